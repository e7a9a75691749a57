#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The rich-text editor's per-user default font and the files it lives in, all in the program
// folder: "UsuarioRTF.ini" (left by the management program: section "RTF", keys "Usuario" and
// "ArticuloNuevo") names the user, and "EscritorioD5SQL" + user + ".ini" (section
// "ConfiguracionRTF") holds the default. Files that cannot be read read as empty; a default that
// cannot be written throws fmt::IniFileError.
class ConfiguracionRTF {
public:
    struct LetraPorDefecto {
        QString Font = QStringLiteral("Segoe UI");
        QString Size = QStringLiteral("9");
        QString Color = QStringLiteral("clBlack");   // a colour name or "$00BBGGRR"
        int Neg1 = 0;   // 1: bold
        int Ita1 = 0;   // 1: italic
        int Und1 = 0;   // 1: underlined
        bool operator==(const LetraPorDefecto&) const = default;
    };

    // `carpeta` empty means the program folder.
    explicit ConfiguracionRTF(const QString& carpeta = QString());

    // "Usuario" of "UsuarioRTF.ini", as read (empty without a file).
    QString NombreUsuarioActivo() const { return m_usuario; }
    // "ArticuloNuevo" ("SI" without a file): the text being edited is new.
    QString ArticuloNuevoRTF() const { return m_articuloNuevo; }
    bool EsArticuloNuevo() const { return m_articuloNuevo == QLatin1String("SI"); }

    // The per-user file. The user name comes from a file anybody may write, so only a safe
    // file-name part of it names the file: no path separators, drive colons, wildcards, "..",
    // control characters or surrounding blanks ("EscritorioD5SQL.ini" when nothing is left).
    QString FicheroUsuario() const;
    static QString ParteSeguraNombre(const QString& usuario);

    LetraPorDefecto Leer() const;
    void Guardar(const LetraPorDefecto& letra) const;

    // Colours as the files write them: the sixteen standard names ("clBlack", "clRed", ...) or
    // "$00BBGGRR" (blue first, as the platform stores a colour). A text that is neither gives
    // nullopt.
    static QString ColorToString(const QColor& color);
    static std::optional<QColor> StringToColor(const QString& texto);

private:
    QString m_carpeta;
    QString m_usuario;
    QString m_articuloNuevo;
};
