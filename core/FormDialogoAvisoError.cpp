/*
 * Error box that folds and unfolds its long text. EstadoDeDetalles maps the flag to height, button
 * text and memo visibility, and AplicarDetalles applies them, fixing the size folded and letting
 * it grow unfolded. showEvent resets to folded and copies fMensajeCorto and fMensajeLargo into the
 * widgets, so the caller sets those fields before showing. Escape accepts rather than rejects.
 */
#include "FormDialogoAvisoError.h"

#include "PanelBlanco.h"

#include "ui/WholeMessage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// The width in both states; only the height changes between them.
constexpr int Anchura = 440;
}

EstadoDetalles EstadoDeDetalles(bool Detalles)
{
    // Unfolded: 300 px tall, "<<" text. Folded: 140 px, ">>". The & makes Alt+E the button's
    // shortcut.
    if (Detalles)
        return {300, QStringLiteral("<< D&etalles"), true};
    return {140, QStringLiteral(">> D&etalles"), false};
}

TFormDialogoAvisoError::TFormDialogoAvisoError(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormDialogoAvisoError");
    setWindowTitle("Aviso");

    LabelMensajeCorto = EtiquetaMensaje(this, "LabelMensajeCorto");
    LabelMensajeCorto->setMinimumSize(343, 33);

    MemoMensajeLargo = new QTextEdit(this);
    MemoMensajeLargo->setObjectName("MemoMensajeLargo");
    MemoMensajeLargo->setReadOnly(true);
    MemoMensajeLargo->setAcceptRichText(false);
    QPalette palette = MemoMensajeLargo->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 225));
    MemoMensajeLargo->setPalette(palette);

    BotonDetalles = new QPushButton(this);
    BotonDetalles->setObjectName("BotonDetalles");
    // So Enter keeps accepting through Aceptar even while "Detalles" has the focus, instead of
    // toggling.
    BotonDetalles->setAutoDefault(false);
    connect(BotonDetalles, &QPushButton::clicked, this, &TFormDialogoAvisoError::BotonDetallesClick);

    BotonAceptar = new QPushButton("&Aceptar", this);
    BotonAceptar->setObjectName("BotonAceptar");
    BotonAceptar->setDefault(true);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto* botones = new QHBoxLayout;
    botones->addWidget(BotonDetalles);
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelMensajeCorto);
    layout->addLayout(botones);
    layout->addWidget(MemoMensajeLargo, 1);
    // Applies the folded state so the box has its fixed size before it is ever shown.
    AplicarDetalles();
}

void TFormDialogoAvisoError::showEvent(QShowEvent* event)
{
    // Every show starts folded, even when the last showing was unfolded.
    fDetalles = false;
    AplicarDetalles();
    LabelMensajeCorto->setText(fMensajeCorto);
    MemoMensajeLargo->clear();
    // Shown as plain text, so markup in the long message appears literally.
    MemoMensajeLargo->setPlainText(fMensajeLargo);
    QDialog::showEvent(event);
}

void TFormDialogoAvisoError::keyPressEvent(QKeyEvent* event)
{
    // "Aceptar" is also the cancel button: Escape answers it, it does not reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormDialogoAvisoError::AplicarDetalles()
{
    const EstadoDetalles estado = EstadoDeDetalles(fDetalles);
    MemoMensajeLargo->setVisible(estado.MemoVisible);
    BotonDetalles->setText(estado.TextoBoton);
    if (!estado.MemoVisible) {
        // setFixedSize sets both minimum and maximum: folded, the box cannot be resized.
        setFixedSize(Anchura, estado.Altura);
    } else {
        // Unfolded, the box grows to show the whole long text, up to the screen.
        setMinimumSize(Anchura, estado.Altura);
        // Lifts the 140 px maximum the folded state left behind; without it the box could not grow
        // to 300 or beyond.
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(minimumSize());
        // Only while shown; in the constructor and showEvent the state is folded, so this runs
        // after a click on "Detalles".
        if (isVisible())
            ui::growToShowWhole(*this, *MemoMensajeLargo);
    }
    // Focus returns to Aceptar after each toggle, so Enter and Space accept.
    BotonAceptar->setFocus();
}

void TFormDialogoAvisoError::BotonDetallesClick()
{
    fDetalles = !fDetalles;
    AplicarDetalles();
}
