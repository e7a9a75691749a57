#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

namespace tecleo_fecha {
struct Linea;
}

// The date field of every window: what the bookkeeper types is the date used, or none.
//
// Qt's date edit reads a typed date section by section and mends what it reads: a day the month
// lacks becomes the month's last day, a day typed over a whole selection is refused while the
// month and year are taken, so a run could go on a date nobody typed. Here the keys only edit
// the text (tecleo_fecha: whole or section by section, with or without separators, pasted,
// emptied), and the date stays the one shown before the typing began until the edit ends (the
// field left, Tab, Enter, a step, the calendar, or a run that confirms it; the context menu
// opening or another program coming forward does not end it). Then the text is read
// once: exactly the typed date is taken, or a notice names the text and the field shows its
// earlier date again. A field with a special value text (a date that may be blank) takes an
// emptied text as that blank.
class EditFecha : public QDateEdit {
    Q_OBJECT
public:
    explicit EditFecha(QWidget* parent = nullptr);
    EditFecha(const QDate& fecha, QWidget* parent);

    // Ends a pending edit as leaving the field does: false, after the notice, when the text is
    // no date the field takes (the field then shows its earlier date).
    bool Confirmar();
    // Drops a pending edit without a word: the field shows its date again (Escape in a cell).
    void Descartar();

    // Lets the date be blank: shown as a blank text, an emptied text is taken as blank.
    void AdmitirEnBlanco();
    // The date shown; invalid when blank.
    QDate Fecha() const;
    void SetFecha(const QDate& fecha);

    // The focus leaves only for a while (the context menu, another program brought forward):
    // a text being typed stays as it is.
    static bool SalidaPasajera(const QFocusEvent& Evento);

protected:

    QValidator::State validate(QString& texto, int& posicion) const override;
    void fixup(QString& texto) const override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void stepBy(int pasos) override;
    // Tab leaves the field, as Enter does: "/" and the arrows move between its sections.
    bool focusNextPrevChild(bool siguiente) override;

private:
    void iniciar();
    // The text the field shows for its date.
    QString textoDeLaFecha() const;
    bool hayTecleo() const;
    bool esVacia() const;
    tecleo_fecha::Linea linea() const;
    void mostrar(const tecleo_fecha::Linea& linea);
    void editarTexto(QEvent* evento);
    void seguirSecciones();
    void rechazar(const QString& aviso, const QDate& anterior);
};

// Confirms every enabled EditFecha of a window before a run reads them: a text that is no date
// is told (EditFecha) and ends the click with ui::SilentAbort.
void ExigirFechasTecleadas(const QWidget& Ventana);
