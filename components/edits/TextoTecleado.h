#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// What a typed text may hold.
enum class ClaseTexto {
    // Any character that both the management database (ISO8859-1) and the export files
    // (cp1252) carry: Latin-1 without its control characters. "€" is cp1252 but not Latin-1.
    Libre,
    // An account code or an account prefix: digits only, no more than the company's digits.
    CuentaContable,
};

// Why `texto` cannot be taken as a text of `clase`: the first sentence of the notice, naming
// the characters it refuses; nothing when it can. `digitos` is the company's number of account
// digits (0 or less: no limit).
std::optional<QString> RechazoTexto(const QString& texto, ClaseTexto clase, int digitos);

// The guard of one typed edit. The database would store a character it cannot hold as "?" and
// an export file would deliver it so, without a word; instead, when the typing ends (the edit
// left, Enter, or a run that confirms it), a text the edit cannot take is refused: the edit
// gets back what it held before the typing began and a notice names what was refused. Text put
// into the edit by the program is not checked: it comes from the database or from the program.
//
// A child of its edit, found by TextoTecleado::De; it watches the edit's events.
class TextoTecleado final : public QObject {
    Q_OBJECT
public:
    // The edit's guard, made the first time (free text until told otherwise).
    static TextoTecleado& De(QLineEdit& edit);

    ClaseTexto Clase() const { return m_clase; }
    // `digitos` gives the company's number of account digits when the typing ends.
    void SetClase(ClaseTexto clase, std::function<int()> digitos = {});

    // The edit stores into a field of `largo()` characters (0 or less: no limit), which the
    // notice names `campo`: a longer text is refused when the typing ends, never cut short.
    void SetLargo(const QString& campo, std::function<int()> largo);

    // How the edit shows its earlier value again (a data edit shows its field): true when it
    // did; otherwise the edit gets back the text it held before the typing began.
    void SetRestaurar(std::function<bool()> restaurar) { m_restaurar = std::move(restaurar); }

    // Something was typed since the typing last ended.
    bool Pendiente() const { return m_pendiente; }

    // Ends the typing: true when the text stays; false after the notice, with the earlier
    // value back in the edit.
    bool Terminar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit TextoTecleado(QLineEdit& edit);
    // Why the text cannot be taken; nothing when it can.
    std::optional<QString> rechazo(const QString& texto) const;

    QLineEdit& m_edit;
    ClaseTexto m_clase = ClaseTexto::Libre;
    std::function<int()> m_digitos;
    std::function<bool()> m_restaurar;
    QString m_campo;
    std::function<int()> m_largo;
    QString m_anterior;
    bool m_pendiente = false;
};

// Gives every typed edit of `ventana` its guard; the ones whose object name is in `cuentas`
// take account codes of at most `digitos()` digits, the rest free text. The text parts of date
// and number fields are left to those fields.
void VigilarTextosTecleados(QWidget& ventana, const QStringList& cuentas, const std::function<int()>& digitos);

// Ends every pending typing of `ventana` before a run reads its edits (a click on a button
// that takes no focus leaves the typing pending): a refused text, after its notice, ends the
// click with ui::SilentAbort.
void ExigirTextosTecleados(const QWidget& ventana);
