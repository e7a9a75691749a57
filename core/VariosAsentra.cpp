/*
 * Binds the posting library at run time: it finds the file beside the program, checks that it
 * exports the entry point, and runs one posting through it. Each failure ends the operation with
 * an exception, so the caller marks nothing as posted. AsentraNadaContabilizado means nothing can
 * have been posted; ui::SilentAbort covers the rest. Before either is thrown, exactly one notice
 * is shown, by this code or by the library itself.
 */
#include "Varios.h"

#include "AsentraAbi.h"
#include "AsentraNadaContabilizado.h"

#include "os/Biblioteca.h"
#include "os/Folders.h"
#include "seam/SilentAbort.h"

#include <QByteArray>
#include <QDir>

namespace Varios {

namespace {

const QString TituloTraspasoDirecto = QStringLiteral("Traspaso directo a Tevla5 SQL");
// This is appended to each of this file's own notices. The leading blank line sets it apart from
// the cause.
const QString SinContabilizar =
    QStringLiteral("\r\n\r\nEl traspaso no se ha contabilizado en Tevla5 SQL.");

// The flag picks the exception: it is true only when the library never ran (it failed to load or
// lacks the export), so nothing can have been posted.
[[noreturn]] void Fallo(const QString& texto, bool NadaContabilizado)
{
    Aviso(TituloTraspasoDirecto, texto + SinContabilizar);
    if (NadaContabilizado)
        throw AsentraNadaContabilizado();
    throw ui::SilentAbort();
}

} // namespace

QString FicheroAsentra() { return QDir(os::programFolder()).filePath(QStringLiteral("Asentra.so")); }

bool ComprobarExisteAsentra()
{
    try {
        const os::Biblioteca biblioteca(FicheroAsentra());
        // The library is unloaded when biblioteca leaves scope. Any throw while loading or looking
        // up counts as the library being absent.
        return biblioteca.findSymbol(ASENTRA_NOMBRE_EXPORTACION) != nullptr;
    } catch (...) {
        return false;
    }
}

void GenerarFicheroTraspasoTevla5SQL(int IdEmpresa, int IdUsuarioG, int IdUsuarioC,
                                     int VariosAsientos, int IDDocumento,
                                     const QString& RutaBaseDatosGestion,
                                     const QString& RutaBaseDatosConta,
                                     const QString& NombreUsuarioG, const QString& PasswordG,
                                     const QString& NombreUsuarioC, const QString& PasswordC,
                                     const QString& OrigenDatos, const QString& TipoTraspaso)
{
    const QString fichero = FicheroAsentra();
    // Loaded for this posting only; the destructor unloads it on every way out.
    std::optional<os::Biblioteca> biblioteca;
    try {
        // Only os::LibraryError becomes a notice here. Any other exception from loading passes on
        // to the caller without one.
        biblioteca.emplace(fichero);
    } catch (const os::LibraryError&) {
        Fallo(QStringLiteral("No se ha podido cargar la librería de traspaso directo ") + fichero
                  + QStringLiteral("."),
              true);
    }
    // The cast relies on the export having the TAsentra signature declared in AsentraAbi.h.
    auto* abrirBaseDeDatos =
        reinterpret_cast<TAsentra*>(biblioteca->findSymbol(ASENTRA_NOMBRE_EXPORTACION));
    if (!abrirBaseDeDatos)
        Fallo(QStringLiteral("La librería de traspaso directo ") + fichero
                  + QStringLiteral(" no contiene la función AbrirBaseDeDatos."),
              true);

    // Our own UTF-8 copies, alive for the whole call: the library copies what it keeps.
    const QByteArray gestion = RutaBaseDatosGestion.toUtf8();
    const QByteArray conta = RutaBaseDatosConta.toUtf8();
    const QByteArray usuarioG = NombreUsuarioG.toUtf8();
    const QByteArray passwordG = PasswordG.toUtf8();
    const QByteArray usuarioC = NombreUsuarioC.toUtf8();
    const QByteArray passwordC = PasswordC.toUtf8();
    const QByteArray origen = OrigenDatos.toUtf8();
    const QByteArray tipo = TipoTraspaso.toUtf8();
    const int resultado = abrirBaseDeDatos(IdEmpresa, IdUsuarioG, IdUsuarioC, VariosAsientos,
                                           IDDocumento, gestion.constData(), conta.constData(),
                                           usuarioG.constData(), passwordG.constData(),
                                           usuarioC.constData(), passwordC.constData(),
                                           origen.constData(), tipo.constData());
    // The library's own notice has told why: one failure, one notice.
    if (resultado == ASENTRA_NADA_CONTABILIZADO_AVISADO)
        throw AsentraNadaContabilizado();
    // The library has already shown its notice but may not have posted everything, so the
    // operation simply stops.
    if (resultado == ASENTRA_NO_HECHO_AVISADO)
        throw ui::SilentAbort();
    // Any other code, including one this program does not know, gets this file's notice. It is not
    // taken to mean that nothing was posted.
    if (resultado != ASENTRA_HECHO)
        Fallo(QStringLiteral("La librería de traspaso directo ") + fichero
                  + QStringLiteral(" no ha podido contabilizar el traspaso."),
              false);
}

} // namespace Varios
