/*
 * Keeps a required reference edit from being left empty and blinks its prompt until it is filled.
 * FocoSiVacio is an event filter owned by the edit it watches, and ExigirMotivoRepeticion is the
 * check made on the click. ParpadeoReferencia drives a 500 ms timer whose ticks flip the prompt's
 * colour and caption through pintar. The blinking stops once text is typed and restarts when
 * textChanged leaves the edit blank.
 */
#include "ReferenciaRepeticion.h"

#include "Varios.h"

#include "ui/Guarded.h"
#include "seam/SilentAbort.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

class FocoSiVacio : public QObject {
public:
    // The filter is parented to the edit, so it is deleted with it.
    explicit FocoSiVacio(QLineEdit* edit) : QObject(edit), m_edit(edit) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == m_edit && evento->type() == QEvent::FocusOut) {
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
            // Only reasons that move the focus within the window count; window switches, popups
            // and the menu bar are let go.
            const bool dentroDeLaVentana = razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason
                                           || razon == Qt::MouseFocusReason || razon == Qt::OtherFocusReason
                                           || razon == Qt::ShortcutFocusReason;
            if (dentroDeLaVentana && m_edit->isVisible() && m_edit->isEnabled()
                && m_edit->text().trimmed().isEmpty()) {
                // Not from inside the focus change: Qt is still moving the focus away.
                QPointer<QLineEdit> edit = m_edit;
                // The QPointer and the second test cover the edit being destroyed, hidden or
                // filled before the zero-delay timer fires.
                QTimer::singleShot(0, m_edit, [edit] {
                    if (edit && edit->isVisible() && edit->text().trimmed().isEmpty())
                        edit->setFocus(Qt::OtherFocusReason);
                });
            }
        }
        // The focus-out is never eaten, so the edit still receives it.
        return false;
    }

private:
    QLineEdit* m_edit;
};

} // namespace

void MantenerFocoSiVacio(QLineEdit* Edit)
{
    Edit->installEventFilter(new FocoSiVacio(Edit));
}

void ExigirMotivoRepeticion(QLineEdit* Edit)
{
    // Text made only of blanks counts as empty, as in the filter.
    if (Edit->isHidden() || !Edit->text().trimmed().isEmpty())
        return;
    Varios::Aviso(QStringLiteral("Debe teclear el motivo de la repetición"));
    Edit->setFocus();
    throw ui::SilentAbort();
}

const QString ParpadeoReferencia::kDebeTeclear = QStringLiteral("         Debe Teclear una           ");
const QString ParpadeoReferencia::kReferencia = QStringLiteral("Referencia de Repetición de Traspaso");

ParpadeoReferencia::ParpadeoReferencia(QLineEdit* Referencia, QLabel* Repeticion, QLabel* Etiqueta,
                                       QObject* parent)
    : QObject(parent), Timer1(new QTimer(this)), m_referencia(Referencia), m_repeticion(Repeticion),
      m_etiqueta(Etiqueta)
{
    MantenerFocoSiVacio(Referencia);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, ui::guarded([this] { Timer1Timer(); }));
    // Typing stops the blinking only on the next tick. Emptying the edit calls start, which also
    // restarts a running timer.
    connect(Referencia, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto.trimmed().isEmpty())
            Timer1->start();
    });
    pintar(true);
    Timer1->start();
}

void ParpadeoReferencia::Timer1Timer()
{
    if (!m_referencia->text().trimmed().isEmpty()) {
        Timer1->stop();
        pintar(true);
        return;
    }
    // Each tick with the edit still blank flips between the red caption and the button-coloured
    // "Debe Teclear una" state.
    pintar(!m_rojo);
}

void ParpadeoReferencia::pintar(bool rojo)
{
    m_rojo = rojo;
    m_repeticion->setStyleSheet(rojo ? QStringLiteral("color: red; font-weight: bold;")
                                     : QStringLiteral("color: palette(button); font-weight: bold;"));
    m_etiqueta->setText(rojo ? kReferencia : kDebeTeclear);
}
