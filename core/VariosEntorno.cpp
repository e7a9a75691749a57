#include "Varios.h"

#include "fmt/Numbers.h"
#include "os/Folders.h"
#include "os/Lanzador.h"
#include "os/Version.h"

#include "seam/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace Varios {

bool Trabajar_con_Facturas_Gastos = false;
int NivelAccesoUsuario = 0;

namespace {

const QString ClaveDravena = QStringLiteral("\\Software\\Omnivar\\Dravena5 SQL");

// The browser of the value "Navegador": 1 names the program of its own, anything else leaves
// the page to the desktop's default browser.
QString Navegador(std::int32_t valor)
{
    return valor == 1 ? QStringLiteral("firefox") : QStringLiteral("xdg-open");
}

} // namespace

QString ServidorLocal()
{
    static const QRegularExpression unidad(QStringLiteral("^([A-Za-z]):"));
    const QRegularExpressionMatch m = unidad.match(os::programFolder());
    return m.hasMatch() ? m.captured(1) : QStringLiteral("C");
}

std::optional<os::RegistryValue> LeerClaveRegistroWindows(const QString& Path,
                                                          const QString& Clave)
{
    return os::localMachineRegistry().read(Path, Clave);
}

void GuardarClaveRegistro(const QString& Path, const QString& Clave, const QVariant& ValorClave,
                          TipoDatoRegistro Tipo)
{
    os::Registry registro = os::localMachineRegistry();
    switch (Tipo) {
    case TipoDatoRegistro::Entero: registro.writeInteger(Path, Clave, ValorClave.toInt()); break;
    case TipoDatoRegistro::Cadena: registro.writeString(Path, Clave, ValorClave.toString()); break;
    default: break;
    }
}

void Ayuda(const QString& FicheroAyuda)
{
    try {
        std::int32_t navegador = 0;
        const std::optional<os::RegistryValue> valor =
            LeerClaveRegistroWindows(ClaveDravena, QStringLiteral("Navegador"));
        if (valor && std::holds_alternative<std::int32_t>(*valor)) {
            navegador = std::get<std::int32_t>(*valor);
        } else if (!valor) {
            // Leave the default for next time. A user without the right to write it still
            // gets the help: the default is used all the same.
            try {
                GuardarClaveRegistro(ClaveDravena, QStringLiteral("Navegador"), 0,
                                     TipoDatoRegistro::Entero);
            } catch (const os::RegistryError&) {
            }
        }
        const QString carpeta = os::programFolder();
        const QString pagina =
            QDir(carpeta).filePath(QStringLiteral("Ayuda") + QDir::separator() + FicheroAyuda);
        os::lanzador().start(Navegador(navegador), {QDir::toNativeSeparators(pagina)}, carpeta);
    } catch (const std::exception&) {
        AvisoError(QStringLiteral("Error"), QStringLiteral("No es posible visualizar el fichero de Ayuda ..."));
    }
}

QString GetAppInfo(const QString& Fichero, const QString& De)
{
    // The program carries its version from the build instead of a version resource; only its
    // own file answers.
    const QString programa = QCoreApplication::applicationFilePath();
    const bool esElPrograma = Fichero.isEmpty() || QFileInfo(Fichero) == QFileInfo(programa);
    if (esElPrograma) {
        if (De == QLatin1String("FileVersion") || De == QLatin1String("ProductVersion"))
            return os::versionString();
        if (De == QLatin1String("ProductName"))
            return QStringLiteral("Travesan");
        // The platform the build is for, which the main window's caption names after the
        // version.
        if (De == QLatin1String("Comments"))
            return QStringLiteral("Linux");
    }
    ui::mensaje(QCoreApplication::applicationName(),
                QStringLiteral("No existe ") + De + QStringLiteral(" en este ejecutable ")
                    + fmt::IntToStr(errno));
    return QString();
}

} // namespace Varios
