/*
 * Prepares and hands over the working tables of one Conta Plus run. CopiasContaPlus creates a
 * private temporary folder, makes sure the templates exist, and copies the chosen version's
 * journal and subaccount templates into it as Diario.dbf and SubCta.dbf. After these copies are
 * filled, EntregarTablasContaPlus writes them into the link folder as one atomic set. Each
 * os::FileError is turned into an ErrorContaPlus with native separators and the cause.
 */
#include "ContaPlusCopias.h"

#include "CausaError.h"
#include "EntregasInterrumpidas.h"
#include "ErrorContaPlus.h"

#include "os/AtomicFile.h"
#include "os/AtomicFileSet.h"
#include "os/FileOperations.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const QString kDiario = QStringLiteral("Diario.dbf");
const QString kSubCta = QStringLiteral("SubCta.dbf");

QString nativo(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

// A failure names the path reported by the FileError, not a fixed folder.
os::TemporaryFolder carpetaTemporal()
{
    try {
        return os::TemporaryFolder(QStringLiteral("travesan-contaplus-"));
    } catch (const os::FileError& e) {
        throw ErrorContaPlus(QStringLiteral("No se ha podido crear la carpeta temporal de las "
                                            "tablas de Conta Plus en %1: %2.")
                                 .arg(nativo(e.path()), CausaError(e)));
    }
}

} // namespace

// m_carpeta is declared and built first, so the temporary folder exists before Diario() and
// SubCta() paths are used in the body.
CopiasContaPlus::CopiasContaPlus(const QString& carpetaDatos, VersionContaPlus version)
    : m_carpeta(carpetaTemporal()),
      m_plantillaDiario(PlantillaDiarioContaPlus(version)),
      m_plantillaSubCta(PlantillaSubCtaContaPlus(version))
{
    AsegurarPlantillasContaPlus(carpetaDatos);
    const QDir datos(carpetaDatos);
    const std::pair<QString, QString> copias[] = {{m_plantillaDiario, Diario()},
                                                  {m_plantillaSubCta, SubCta()}};
    for (const auto& [plantilla, copia] : copias) {
        const QString origen = datos.filePath(plantilla);
        // isFile also rejects a directory bearing the template's name, which is reported as a
        // missing template.
        if (!QFileInfo(origen).isFile())
            throw ErrorContaPlus(QStringLiteral("No se encuentra la plantilla de Conta Plus %1.")
                                     .arg(nativo(origen)));
        try {
            os::copyFile(origen, copia, os::Overwrite::Yes);
        } catch (const os::FileError& e) {
            throw ErrorContaPlus(QStringLiteral("No se ha podido copiar la plantilla de Conta "
                                                "Plus %1: %2.")
                                     .arg(nativo(origen), CausaError(e)));
        }
    }
}

QString CopiasContaPlus::Diario() const
{
    return m_carpeta.filePath(kDiario);
}

QString CopiasContaPlus::SubCta() const
{
    return m_carpeta.filePath(kSubCta);
}

ErrorContaPlus ErrorTablaNoEntregada(const QString& carpetaEnlace, const QString& nombre, const QString& causa)
{
    return ErrorContaPlus(QStringLiteral("No se ha podido entregar la tabla %1 en %2: %3.")
                              .arg(nombre, nativo(carpetaEnlace), causa));
}

void EntregarTablasContaPlus(const QString& carpetaEnlace, const std::vector<TablaEntregada>& tablas)
{
    const QDir enlace(carpetaEnlace);
    auto error = [&](const QString& nombre, const QString& causa) {
        return ErrorTablaNoEntregada(carpetaEnlace, nombre, causa);
    };
    // The AtomicFile objects stay owned here until the set is committed. A write failure in this
    // loop throws before any target in the link folder changes.
    std::vector<std::unique_ptr<os::AtomicFile>> copias;
    for (const TablaEntregada& t : tablas) {
        try {
            copias.push_back(std::make_unique<os::AtomicFile>(enlace.filePath(t.Nombre)));
            copias.back()->writeFrom(t.Origen);
        } catch (const os::FileError& e) {
            throw error(t.Nombre, CausaError(e));
        }
    }
    std::vector<os::AtomicFile*> conjunto;
    for (const auto& c : copias)
        conjunto.push_back(c.get());
    try {
        os::commitAll(conjunto);
    } catch (const os::SetNotRestored& e) {
        // When the old set cannot be put back, the table's own message is followed on a new line
        // (CRLF) by TextoConjuntoNoRepuesto's account of what was left.
        throw ErrorContaPlus(error(QFileInfo(e.path()).fileName(), CausaError(e)).Mensaje()
                             + QStringLiteral("\r\n") + TextoConjuntoNoRepuesto(e));
    } catch (const os::FileError& e) {
        throw error(QFileInfo(e.path()).fileName(), CausaError(e));
    }
}
