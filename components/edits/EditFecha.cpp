#include "EditFecha.h"

#include "CampoFecha.h"

#include "fmt/Dates.h"
#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// A whole "dd/mm/yyyy" whose numbers make no date ("31/02/2026", "00/01/2026").
bool DiaInexistente(const QString& Texto)
{
    static const QRegularExpression completa(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = completa.match(Texto);
    return m.hasMatch() && !QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

} // namespace

EditFecha::EditFecha(QWidget* parent) : QDateEdit(parent) { iniciar(); }

EditFecha::EditFecha(const QDate& fecha, QWidget* parent) : QDateEdit(fecha, parent) { iniciar(); }

void EditFecha::iniciar()
{
    FormatoCampoFecha(*this);
    connect(this, &QDateEdit::editingFinished, this, [this] { m_anterior.reset(); });
}

std::optional<QString> EditFecha::FechaInexistente() const
{
    const QString texto = lineEdit()->text();
    return DiaInexistente(texto) ? std::optional(texto) : std::nullopt;
}

bool EditFecha::Confirmar()
{
    if (const std::optional<QString> texto = FechaInexistente()) {
        rechazar(*texto, m_anterior.value_or(date()));
        return false;
    }
    interpretText();
    return true;
}

QValidator::State EditFecha::validate(QString& texto, int& posicion) const
{
    // Kept as typed: the base would move the day into the month.
    if (DiaInexistente(texto))
        return QValidator::Intermediate;
    return QDateEdit::validate(texto, posicion);
}

void EditFecha::fixup(QString& texto) const
{
    if (!DiaInexistente(texto))
        QDateEdit::fixup(texto);
}

void EditFecha::keyPressEvent(QKeyEvent* evento)
{
    if (!m_anterior)
        m_anterior = date();
    const bool fin = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    terminarCon([this, evento] { QDateEdit::keyPressEvent(evento); }, fin);
}

void EditFecha::focusOutEvent(QFocusEvent* evento)
{
    terminarCon([this, evento] { QDateEdit::focusOutEvent(evento); }, true);
}

void EditFecha::terminarCon(const std::function<void()>& Base, bool Termina)
{
    // The base ends the edit (editingFinished forgets the earlier date) and puts back the last
    // date it took while typing: what to go back to and what was typed are read first.
    const std::optional<QString> inexistente = Termina ? FechaInexistente() : std::nullopt;
    const QDate anterior = m_anterior.value_or(date());
    Base();
    if (inexistente)
        rechazar(*inexistente, anterior);
}

void EditFecha::rechazar(const QString& texto, const QDate& anterior)
{
    m_anterior.reset();
    setDate(anterior);
    ui::mensaje(QCoreApplication::applicationName(),
                QStringLiteral("\"%1\" no es una fecha válida: ese día no existe.\r\nLa fecha sigue siendo %2.")
                    .arg(texto, fmt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), anterior)),
                ui::Icono::Aviso);
}

void ExigirFechasTecleadas(const QWidget& Ventana)
{
    for (EditFecha* campo : Ventana.findChildren<EditFecha*>())
        if (campo->isEnabled() && !campo->Confirmar())
            throw ui::SilentAbort();
}
