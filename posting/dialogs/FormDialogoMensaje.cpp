/*
 * Builds a question window with four answers and an optional ten-second timeout. Before showing,
 * the caller sets Temporizar, CambiaDatos, MensajeCorto and MensajeLargo. showEvent copies the
 * texts into the widgets, fits the window and presets TipoControl for a timeout. A button click
 * stops the timer, stores that button's tag in TipoControl and accepts. A timeout rejects and
 * keeps the preset answer.
 */
#include "FormDialogoMensaje.h"

#include "ui/WholeMessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace Asentra {

TFormDialogoMensaje::TFormDialogoMensaje(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDialogoMensaje"));
    setWindowTitle(QStringLiteral("  Ventana de Aviso"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("TFormDialogoMensaje { background: #F5F5F5; }"));
    LabelMensajeCorto = new QLabel(this);
    LabelMensajeCorto->setObjectName(QStringLiteral("LabelMensajeCorto"));
    LabelMensajeCorto->setWordWrap(true);
    MemoMensajeLargo = new QTextEdit(this);
    MemoMensajeLargo->setObjectName(QStringLiteral("MemoMensajeLargo"));
    MemoMensajeLargo->setReadOnly(true);
    MemoMensajeLargo->setStyleSheet(QStringLiteral("background: white;"));

    auto* botones = new QHBoxLayout;
    // Each call creates, names and wires one button and appends it to the row. The call order
    // below therefore sets their order from left to right.
    const auto boton = [&](QPushButton*& b, const QString& nombre, const QString& texto, int tag) {
        b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        connect(b, &QPushButton::clicked, this, [this, tag] {
            // The timer is stopped first, so that a pending timeout cannot fire later and reject a
            // window that was already answered.
            Temporizador->stop();
            TipoControl = tag;
            accept();
        });
        botones->addWidget(b);
    };
    Temporizador = new QTimer(this);
    Temporizador->setObjectName(QStringLiteral("Temporizador"));
    // 10000 ms, single-shot: one timeout for each showing.
    Temporizador->setInterval(10000);
    Temporizador->setSingleShot(true);
    connect(Temporizador, &QTimer::timeout, this, [this] { TemporizadorTimer(); });
    boton(BotonSi, QStringLiteral("BotonSi"), QStringLiteral("&Si"), 1);
    boton(BotonSiATodo, QStringLiteral("BotonSiATodo"), QStringLiteral("Si a Todo"), 2);
    boton(BotonNo, QStringLiteral("BotonNo"), QStringLiteral("&No"), 3);
    boton(BotonNoATodo, QStringLiteral("BotonNoATodo"), QStringLiteral("No a Todo"), 4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelMensajeCorto);
    layout->addWidget(MemoMensajeLargo, 1);
    layout->addLayout(botones);
}

void TFormDialogoMensaje::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The texts are copied only here, so they must be set before the window is shown.
    LabelMensajeCorto->setText(MensajeCorto);
    MemoMensajeLargo->setPlainText(MensajeLargo);
    ui::growToShowWhole(*this, *MemoMensajeLargo);
    BotonSi->setFocus();
    if (Temporizar) {
        // This is the answer a timeout leaves. With the default CambiaDatos true it is 3 ("No");
        // with CambiaDatos false it is 1 ("Si").
        TipoControl = CambiaDatos ? 3 : 1;
        Temporizador->start();
    } else {
        TipoControl = 0;
        // Stopping here clears any timer still running from an earlier timed showing.
        Temporizador->stop();
    }
}

void TFormDialogoMensaje::TemporizadorTimer()
{
    // TipoControl holds the timed answer set on showing.
    reject();
}

} // namespace Asentra
