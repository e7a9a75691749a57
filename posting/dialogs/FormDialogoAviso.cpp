/*
 * Builds the notice window and records that the notice was seen. The constructor lays out a framed
 * panel with an image and a read-only text, a hidden check box, and the "Aceptar" and "Cancelar"
 * buttons. The caller sets the text with setMensaje before showing. Each showing fits the window
 * to the text and gives the focus to "Aceptar". "Aceptar" writes the setting to the file named by
 * FicheroConfiguracionUsuario and then accepts; "Cancelar" rejects and writes nothing.
 */
#include "FormDialogoAviso.h"

#include "fmt/IniFile.h"
#include "os/Folders.h"
#include "ui/WholeMessage.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Asentra {

TFormDialogoAviso::TFormDialogoAviso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDialogoAviso"));
    setWindowTitle(QStringLiteral("Aviso"));
    // The stay-on-top hint is added to the existing flags, so the usual title-bar buttons stay.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // The size of a short notice; a longer one makes it grow when shown.
    setMinimumSize(460, 270);
    resize(minimumSize());

    auto* fondo = new QFrame(this);
    fondo->setObjectName(QStringLiteral("PanelFondo"));
    fondo->setFrameShape(QFrame::StyledPanel);
    fondo->setFrameShadow(QFrame::Sunken);
    // The ID selector matches the object name set just above, so renaming either one drops the
    // background.
    fondo->setStyleSheet(QStringLiteral("#PanelFondo { background: #F5F5F5; }"));
    Imagen = new QLabel(fondo);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setFixedSize(48, 48);
    MemoMensaje = new QTextEdit(fondo);
    MemoMensaje->setObjectName(QStringLiteral("MemoMensaje"));
    MemoMensaje->setReadOnly(true);
    MemoMensaje->setFrameShape(QFrame::NoFrame);
    // The text never keeps the focus: Enter answers "Aceptar".
    MemoMensaje->setFocusPolicy(Qt::NoFocus);
    auto* fondoLayout = new QHBoxLayout(fondo);
    fondoLayout->addWidget(Imagen, 0, Qt::AlignTop);
    // Stretch factor 1 gives the text all the width that the fixed 48×48 image leaves.
    fondoLayout->addWidget(MemoMensaje, 1);

    chkCambioTipoRemesa = new QCheckBox(QStringLiteral("   No volver a mostrar este mensaje"), this);
    chkCambioTipoRemesa->setObjectName(QStringLiteral("chkCambioTipoRemesa"));
    // The check box starts hidden, but BotonAceptarClick still reads its state.
    chkCambioTipoRemesa->hide();
    BotonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BotonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    BotonAceptar->setDefault(true);
    BotonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BotonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    // "Aceptar" goes through BotonAceptarClick so that the setting is written before accept.
    // "Cancelar" rejects at once, so no setting is written.
    connect(BotonAceptar, &QPushButton::clicked, this, [this] { BotonAceptarClick(); });
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    botones->setObjectName(QStringLiteral("PanelBotones"));
    botones->addWidget(chkCambioTipoRemesa);
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);
    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 sends any growth of the window to the panel, not to the button row.
    layout->addWidget(fondo, 1);
    layout->addLayout(botones);
}

void TFormDialogoAviso::setMensaje(const QString& mensaje) { MemoMensaje->setPlainText(mensaje); }

QString TFormDialogoAviso::mensaje() const { return MemoMensaje->toPlainText(); }

void TFormDialogoAviso::showEvent(QShowEvent* event)
{
    // The window is refitted on every showing, so a message set again between showings is measured
    // anew.
    QDialog::showEvent(event);
    ui::growToShowWhole(*this, *MemoMensaje);
    BotonAceptar->setFocus();
}

void TFormDialogoAviso::BotonAceptarClick()
{
    try {
        fmt::IniFile ini(FicheroConfiguracionUsuario());
        // The value is "0" when the box is checked and "1" otherwise.
        ini.WriteString(QStringLiteral("ConfiguracionD5SQL"), QStringLiteral("AvisoCambioTipoRemesa"),
                        chkCambioTipoRemesa->isChecked() ? QStringLiteral("0")
                                                         : QStringLiteral("1"));
    } catch (...) {
        // A read-only documents folder must not turn a notice into an error.
    }
    // The dialog is accepted whether or not the write succeeded.
    accept();
}

QString FicheroConfiguracionUsuario()
{
    // A blank documents folder, after trimming, falls back to the program's folder.
    QString carpeta = os::documentsFolder().trimmed();
    if (carpeta.isEmpty())
        carpeta = os::programFolder();
    // For example, user "contab" with documents folder D gives D/CONFIG_D5SQL_contab.INI. The user
    // name is trimmed so that no spaces end up in the file name.
    return QDir(carpeta).filePath(QStringLiteral("CONFIG_D5SQL_") + os::userName().trimmed()
                                  + QStringLiteral(".INI"));
}

} // namespace Asentra
