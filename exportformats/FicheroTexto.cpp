#include "FicheroTexto.h"

#include "CausaError.h"
#include "EntregasInterrumpidas.h"

#include "fmt/Cp1252.h"
#include "os/AtomicFile.h"
#include "os/AtomicFileSet.h"
#include "os/FileOperations.h"

#include <QDir>

#include <algorithm>

namespace {

// Runs a step of the file, a refusal of the system becoming the file's ErrorEntrega.
template <class Paso>
void paso(const QString& destino, Paso&& hacer)
{
    try {
        hacer();
    } catch (const os::FileError& e) {
        throw ErrorEntrega(destino, CausaError(e));
    }
}

} // namespace

ErrorEntrega::ErrorEntrega(const QString& fichero, const QString& causa)
    : std::runtime_error(
          (QStringLiteral("Error al grabar el fichero ") + QDir::toNativeSeparators(fichero) +
           QStringLiteral("\r\n") + causa)
              .toStdString()),
      m_fichero(fichero)
{
}

QString ErrorEntrega::Mensaje() const { return QString::fromStdString(what()); }

FicheroTexto::FicheroTexto(const QString& destino) : m_destino(destino)
{
    paso(m_destino, [&] { m_fichero = std::make_unique<os::AtomicFile>(destino); });
}

FicheroTexto::~FicheroTexto() = default;

void FicheroTexto::Escribir(const QString& registro)
{
    // A line break inside a record would split it: it is written as a blank. Records seldom
    // hold one, and a file holds many thousand records: the record is copied only then.
    const auto salto = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    QByteArray bytes;
    if (std::any_of(registro.cbegin(), registro.cend(), salto)) {
        QString linea = registro;
        std::replace_if(linea.begin(), linea.end(), salto, QLatin1Char(' '));
        bytes = fmt::toCp1252(linea);
    } else {
        bytes = fmt::toCp1252(registro);
    }
    bytes.append("\r\n", 2);
    paso(m_destino, [&] { m_fichero->write(bytes); });
    ++m_registros;
}

void FicheroTexto::Entregar()
{
    paso(m_destino, [&] { m_fichero->commit(); });
}

void FicheroTexto::EntregarJuntos(const std::vector<FicheroTexto*>& ficheros)
{
    std::vector<os::AtomicFile*> conjunto;
    for (FicheroTexto* f : ficheros)
        conjunto.push_back(f->m_fichero.get());
    try {
        os::commitAll(conjunto);
    } catch (const os::SetNotRestored& e) {
        throw ErrorEntrega(e.path(), CausaError(e) + QStringLiteral("\r\n") + TextoConjuntoNoRepuesto(e));
    } catch (const os::FileError& e) {
        throw ErrorEntrega(e.path(), CausaError(e));
    }
}
