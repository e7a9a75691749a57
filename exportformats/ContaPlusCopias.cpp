#include "ContaPlusCopias.h"

#include "CausaError.h"
#include "ErrorContaPlus.h"

#include "os/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kDiario = QStringLiteral("Diario.dbf");
const QString kSubCta = QStringLiteral("SubCta.dbf");

QString nativo(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

} // namespace

CopiasContaPlus::CopiasContaPlus(const QString& carpetaDatos, VersionContaPlus version)
    : m_plantillaDiario(PlantillaDiarioContaPlus(version)),
      m_plantillaSubCta(PlantillaSubCtaContaPlus(version))
{
    if (!m_carpeta.isValid())
        throw ErrorContaPlus(QStringLiteral("No se ha podido crear la carpeta temporal de las "
                                            "tablas de Conta Plus: %1.")
                                 .arg(m_carpeta.errorString()));
    AsegurarPlantillasContaPlus(carpetaDatos);
    const QDir datos(carpetaDatos);
    const std::pair<QString, QString> copias[] = {{m_plantillaDiario, Diario()},
                                                  {m_plantillaSubCta, SubCta()}};
    for (const auto& [plantilla, copia] : copias) {
        const QString origen = datos.filePath(plantilla);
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

void EntregarTablasContaPlus(const QString& carpetaEnlace, const std::vector<TablaEntregada>& tablas)
{
    const QDir enlace(carpetaEnlace);
    std::vector<QString> temporales;
    auto limpiar = [&temporales] {
        for (const QString& t : temporales)
            QFile::remove(t);
    };
    auto error = [&](const QString& nombre, const QString& causa) {
        limpiar();
        return ErrorContaPlus(QStringLiteral("No se ha podido entregar la tabla %1 en %2: %3.")
                                  .arg(nombre, nativo(carpetaEnlace), causa));
    };
    for (const TablaEntregada& t : tablas) {
        const QString temporal = enlace.filePath(QStringLiteral("~%1.tmp").arg(t.Nombre));
        temporales.push_back(temporal);
        try {
            os::copyFile(t.Origen, temporal, os::Overwrite::Yes);
        } catch (const os::FileError& e) {
            throw error(t.Nombre, CausaError(e));
        }
        if (QFileInfo(temporal).size() != QFileInfo(t.Origen).size())
            throw error(t.Nombre, QStringLiteral("la copia está incompleta"));
    }
    for (std::size_t i = 0; i < tablas.size(); ++i) {
        const QString destino = enlace.filePath(tablas[i].Nombre);
        try {
            os::moveFile(temporales[i], destino, os::Overwrite::Yes);
        } catch (const os::FileError& e) {
            throw error(tablas[i].Nombre, CausaError(e));
        }
        if (QFileInfo(destino).size() != QFileInfo(tablas[i].Origen).size())
            throw error(tablas[i].Nombre, QStringLiteral("la tabla entregada no coincide"));
    }
}
