/*
 * Reads and writes the preview's settings in one INI file in the program folder. Leer and
 * IndiceFiltro open the file afresh on each call, so changes made outside take effect at the next
 * read. EscribirAdjunto sets the attachment path and format for the mail program.
 */
#include "preview/ListaDireccionesEMail.h"

#include "preview/FormatosInforme.h"

#include "fmt/IniFile.h"
#include "os/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Seccion = QStringLiteral("Configuracion");
// This is index 2 of the format table.
constexpr int IndiceFiltroPorDefecto = 2;   // PDF

} // namespace

QString ListaDireccionesEMail::Fichero()
{
    return QDir(os::programFolder()).filePath(QStringLiteral("ListaDireccionesEMail.ini"));
}

bool ListaDireccionesEMail::Existe() { return QFileInfo::exists(Fichero()); }

ListaDireccionesEMail::Ajustes ListaDireccionesEMail::Leer()
{
    const fmt::IniFile ini(Fichero());
    Ajustes ajustes;
    ajustes.NombreArchivo = ini.ReadString(Seccion, QStringLiteral("NombreArchivo"), QString());
    ajustes.PuedeImprimir = ini.ReadBool(Seccion, QStringLiteral("PuedeImprimir"), true);
    ajustes.PuedeGuardar = ini.ReadBool(Seccion, QStringLiteral("PuedeGuardar"), true);
    ajustes.GenerarPDF = ini.ReadBool(Seccion, QStringLiteral("GenerarPDF"), true);
    return ajustes;
}

int ListaDireccionesEMail::IndiceFiltro()
{
    const int indice = fmt::IniFile(Fichero()).ReadInteger(
        Seccion, QStringLiteral("IndiceFiltroQRDefecto"), IndiceFiltroPorDefecto);
    // A stored 9 or -1 gives 2, so callers can index the eight filters with the result directly.
    return indice >= 0 && indice < NumeroFormatosInforme ? indice : IndiceFiltroPorDefecto;
}

void ListaDireccionesEMail::EscribirAdjunto(const QString& rutaAdjunto, int indiceFiltro)
{
    // Both keys are set on this object and then written by the single UpdateFile call.
    fmt::IniFile ini(Fichero(), fmt::IniFile::Saving::OnUpdateFile);
    ini.WriteString(Seccion, QStringLiteral("RutaAdjunto"), rutaAdjunto);
    ini.WriteInteger(Seccion, QStringLiteral("IndiceFiltroQRDefecto"), indiceFiltro);
    ini.UpdateFile();
}
