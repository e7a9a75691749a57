#include "FicheroTexto.h"

#include "CausaError.h"
#include "EntregasInterrumpidas.h"

#include "fmt/Cp1252.h"
#include "os/AtomicFile.h"
#include "os/AtomicFileSet.h"
#include "os/FileOperations.h"

#include <QDir>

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
    // Code page 1252 gives one byte per character, and CR and LF only for themselves: they are
    // blanked in the bytes, with no copy of the record.
    QByteArray linea = fmt::toCp1252(registro);
    for (char& c : linea)
        if (c == '\r' || c == '\n')
            c = ' ';
    linea.append("\r\n", 2);
    paso(m_destino, [&] { m_fichero->write(linea); });
    ++m_registros;
}

void FicheroTexto::Entregar()
{
    // As a set of one: put in place under the folder's lock, like every delivered file.
    EntregarJuntos({this});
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
