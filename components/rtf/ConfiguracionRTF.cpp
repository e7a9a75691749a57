/*
 * Reads and writes the rich-text editor's per-user settings as INI files. The constructor reads
 * the user name and the new-text mark once. FicheroUsuario builds the per-user file name from a
 * filtered form of that name, and Leer and Guardar read and write the default font through it.
 * ColorToString and StringToColor convert between QColor and the text the files store, checking
 * the named-colour table before the hexadecimal form.
 */
#include "ConfiguracionRTF.h"

#include "fmt/IniFile.h"
#include "os/Folders.h"
#include "os/UserFiles.h"

#include <QDir>

#include <utility>

namespace {

// Leer and Guardar share this section, so a value that is written is found again on reading.
const QString seccion = QStringLiteral("ConfiguracionRTF");

// Both directions search in this order. ColorToString returns the first entry whose RGB matches,
// and StringToColor returns the first whose name matches without regard to case.
const std::pair<const char*, QRgb> coloresConNombre[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x800000}, {"clGreen", 0x008000},
    {"clOlive", 0x808000},  {"clNavy", 0x000080},   {"clPurple", 0x800080},
    {"clTeal", 0x008080},   {"clGray", 0x808080},   {"clSilver", 0xC0C0C0},
    {"clRed", 0xFF0000},    {"clLime", 0x00FF00},   {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},
    {"clWhite", 0xFFFFFF}};

} // namespace

ConfiguracionRTF::ConfiguracionRTF(const QString& carpeta)
    : m_carpeta(carpeta.isEmpty() ? os::programFolder() : carpeta)
{
    // Any read error leaves the same values as a file without the keys: no user and "SI", so the
    // text counts as new.
    try {
        const fmt::IniFile ini(QDir(m_carpeta).filePath(QStringLiteral("UsuarioRTF.ini")));
        m_usuario = ini.ReadString(QStringLiteral("RTF"), QStringLiteral("Usuario"), QString());
        m_articuloNuevo = ini.ReadString(QStringLiteral("RTF"), QStringLiteral("ArticuloNuevo"),
                                         QStringLiteral("SI"));
    } catch (const fmt::IniFileError&) {
        m_usuario.clear();
        m_articuloNuevo = QStringLiteral("SI");
    }
}

// Drops characters below 0x20, DEL, other control characters and the nine listed characters, then
// collapses runs of dots and trims. For example, "a/..b" keeps "a..b", which becomes "a.b".
QString ConfiguracionRTF::ParteSeguraNombre(const QString& usuario)
{
    QString r;
    for (const QChar c : usuario) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            continue;
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            continue;
        r += c;
    }
    // Loops because a single replace pass turns "...." into "..", which needs another pass to
    // become ".".
    while (r.contains(QLatin1String("..")))
        r.replace(QLatin1String(".."), QLatin1String("."));
    return r.trimmed();
}

QString ConfiguracionRTF::FicheroUsuario() const
{
    // With user "usr" the name is "EscritorioD5SQLusr.ini"; an empty or fully filtered user gives
    // "EscritorioD5SQL.ini".
    const QString nombre =
        QStringLiteral("EscritorioD5SQL") + ParteSeguraNombre(m_usuario) + QStringLiteral(".ini");
    // In the program folder, or the user's own copy when that folder cannot be written.
    if (QDir(m_carpeta) == QDir(os::programFolder()))
        return os::userFile(nombre);
    // Any folder other than the program folder gets the file directly inside it.
    return QDir(m_carpeta).filePath(nombre);
}

ConfiguracionRTF::LetraPorDefecto ConfiguracionRTF::Leer() const
{
    LetraPorDefecto l;
    // A failure anywhere returns the whole default, never a mix of read and default values;
    // missing keys keep the struct's own defaults.
    try {
        const fmt::IniFile ini(FicheroUsuario());
        l.Font = ini.ReadString(seccion, QStringLiteral("Font"), l.Font);
        l.Size = ini.ReadString(seccion, QStringLiteral("Size"), l.Size);
        l.Color = ini.ReadString(seccion, QStringLiteral("Color"), l.Color);
        l.Neg1 = ini.ReadInteger(seccion, QStringLiteral("fsBold"), 0);
        l.Ita1 = ini.ReadInteger(seccion, QStringLiteral("fsItalic"), 0);
        l.Und1 = ini.ReadInteger(seccion, QStringLiteral("fsUnderline"), 0);
    } catch (const fmt::IniFileError&) {
        return LetraPorDefecto();
    }
    return l;
}

void ConfiguracionRTF::Guardar(const LetraPorDefecto& letra) const
{
    // Writes are held until UpdateFile. Nothing is caught here, so an error writing the file
    // reaches the caller.
    fmt::IniFile ini(FicheroUsuario(), fmt::IniFile::Saving::OnUpdateFile);
    ini.WriteString(seccion, QStringLiteral("Font"), letra.Font);
    ini.WriteString(seccion, QStringLiteral("Size"), letra.Size);
    ini.WriteString(seccion, QStringLiteral("Color"), letra.Color);
    ini.WriteInteger(seccion, QStringLiteral("fsBold"), letra.Neg1);
    ini.WriteInteger(seccion, QStringLiteral("fsItalic"), letra.Ita1);
    ini.WriteInteger(seccion, QStringLiteral("fsUnderline"), letra.Und1);
    ini.UpdateFile();
}

QString ConfiguracionRTF::ColorToString(const QColor& color)
{
    // Alpha is masked off so that a colour with transparency still matches a named colour.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (const auto& [nombre, valor] : coloresConNombre)
        if (valor == rgb)
            return QLatin1String(nombre);
    // For a colour with no name, blue is stored first: RGB 0x123456 gives bgr 0x563412, padded to
    // eight hex digits and upper-cased as "$00563412".
    const unsigned bgr = (static_cast<unsigned>(qBlue(rgb)) << 16) |
                         (static_cast<unsigned>(qGreen(rgb)) << 8) | static_cast<unsigned>(qRed(rgb));
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> ConfiguracionRTF::StringToColor(const QString& texto)
{
    // Names are tried before numbers. A leading "$" means hexadecimal and anything else is read as
    // decimal, so "255" is pure red.
    const QString t = texto.trimmed();
    for (const auto& [nombre, valor] : coloresConNombre)
        if (t.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
            return QColor(valor);
    bool ok = false;
    unsigned bgr = 0;
    if (t.startsWith(QLatin1Char('$')))
        bgr = t.mid(1).toUInt(&ok, 16);
    else
        bgr = t.toUInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    // The lowest byte is red: "$00563412" gives red 0x12, green 0x34 and blue 0x56. Bits above the
    // third byte are ignored.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}
