#include "FicheroTexto.h"

#include "fmt/Cp1252.h"

#include <QDir>
#include <QSaveFile>

ErrorEntrega::ErrorEntrega(const QString& fichero, const QString& causa)
    : std::runtime_error(
          (QStringLiteral("Error al grabar el fichero ") + QDir::toNativeSeparators(fichero) +
           QStringLiteral("\r\n") + causa)
              .toStdString()),
      m_fichero(fichero)
{
}

QString ErrorEntrega::Mensaje() const { return QString::fromStdString(what()); }

FicheroTexto::FicheroTexto(const QString& destino)
    : m_destino(destino), m_fichero(std::make_unique<QSaveFile>(destino))
{
    // Never write straight into the target, not even where a temporary file is refused.
    m_fichero->setDirectWriteFallback(false);
    if (!m_fichero->open(QIODevice::WriteOnly))
        throw ErrorEntrega(m_destino, m_fichero->errorString());
}

FicheroTexto::~FicheroTexto()
{
    if (m_fichero && m_fichero->isOpen())
        m_fichero->cancelWriting();
}

void FicheroTexto::Escribir(const QString& registro)
{
    const QByteArray bytes = fmt::toCp1252(registro) + QByteArrayLiteral("\r\n");
    if (m_fichero->write(bytes) != bytes.size())
        throw ErrorEntrega(m_destino, m_fichero->errorString());
    ++m_registros;
}

void FicheroTexto::Entregar()
{
    if (!m_fichero->commit())
        throw ErrorEntrega(m_destino, m_fichero->errorString());
}
