#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

#include <functional>
#include <optional>

// A date field that never changes a typed date by itself.
//
// Qt's date edit turns a day the month does not have into the month's last day as the month is
// typed ("31" then "02" reads "28/02/2026"), so a run would go on a date nobody typed. Here the
// text stays as typed; when the edit ends (the field left, Enter, or a run that confirms it) on
// a day that does not exist, a notice says so and the field goes back to the date it held before
// the typing began: what the field shows is always the date a run uses.
class EditFecha : public QDateEdit {
public:
    explicit EditFecha(QWidget* parent = nullptr);
    EditFecha(const QDate& fecha, QWidget* parent);

    // The text typed, when it is a whole "dd/mm/yyyy" that names no day of the calendar.
    std::optional<QString> FechaInexistente() const;

    // Ends a pending edit as leaving the field does: false, after the notice, when the typed
    // day does not exist.
    bool Confirmar();

protected:
    QValidator::State validate(QString& texto, int& posicion) const override;
    void fixup(QString& texto) const override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void iniciar();
    // Runs the base's handling of an event; when it Termina the edit on a day that does not
    // exist, the field goes back to its earlier date with the notice.
    void terminarCon(const std::function<void()>& Base, bool Termina);
    void rechazar(const QString& texto, const QDate& anterior);

    // The date the field held when the bookkeeper began typing over it.
    std::optional<QDate> m_anterior;
};

// Confirms every enabled EditFecha of a window before a run reads them: a day that does not
// exist is told (EditFecha) and ends the click with ui::SilentAbort.
void ExigirFechasTecleadas(const QWidget& Ventana);
