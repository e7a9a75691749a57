/*
 * Asks for an account code with the company's number of digits. PedirCuenta builds the window on
 * the stack, fills the edit with the current code, writes both labels from the code and
 * digitosEmp, and runs it modally. It returns the trimmed edit text when accepted and nothing
 * otherwise. showEvent builds the title from the edit's text and focuses the edit.
 */
#include "FormVentanaAviso.h"

#include "TvxButton.h"

#include "TvxDBEdit.h"
#include "ui/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Asentra {

TFormVentanaAviso::TFormVentanaAviso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormVentanaAviso"));
    setWindowTitle(QStringLiteral("AVISO"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("TFormVentanaAviso { background: #F5F5F5; }"));

    LabelTitulo = new QLabel(QStringLiteral("Ventana de Aviso"), this);
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    LabelTitulo->setAlignment(Qt::AlignCenter);
    LabelTitulo->setStyleSheet(QStringLiteral("background: #D4D4D4; padding: 6px;"));
    LabelTexto = new QLabel(this);
    LabelTexto->setObjectName(QStringLiteral("LabelTexto"));
    LabelTexto->setWordWrap(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    vxDBEdittTexto = new TvxDBEdit(this);
    vxDBEdittTexto->setObjectName(QStringLiteral("vxDBEdittTexto"));
    vxButton1 = new TvxButton(QStringLiteral("&Aceptar"), this);
    vxButton1->setObjectName(QStringLiteral("vxButton1"));
    vxButton2 = new TvxButton(QStringLiteral("&Cancelar"), this);
    vxButton2->setObjectName(QStringLiteral("vxButton2"));
    // TvxButton derives from QPushButton, so its clicked signal connects here. With EnterToTab on,
    // Enter on a focused button moves the focus on rather than clicking; Down clicks.
    connect(vxButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(vxButton2, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(vxButton1);
    botones->addWidget(vxButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTitulo);
    layout->addWidget(LabelTexto);
    layout->addWidget(Label1);
    layout->addWidget(vxDBEdittTexto);
    layout->addLayout(botones);
}

void TFormVentanaAviso::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The title uses the edit's text at showing time. For example, code "4300001" with 8 digits
    // gives "La Cuenta ( 4300001 ) no posee … es: 8".
    setWindowTitle(QStringLiteral("La Cuenta ( ") + vxDBEdittTexto->text()
                   + QStringLiteral(" ) no posee el nº de dígitos definido en la empresa que es: ")
                   + QString::number(digitosEmp));
    vxDBEdittTexto->setFocus();
}

std::optional<QString> TFormVentanaAviso::PedirCuenta(const QString& cuenta, int digitosEmp)
{
    TFormVentanaAviso ventana;
    ventana.vxDBEdittTexto->setText(cuenta);
    // This must be set before the modal run, because showEvent reads it for the title.
    ventana.digitosEmp = digitosEmp;
    ventana.LabelTexto->setText(QStringLiteral("La Cuenta ( ") + cuenta
                                + QStringLiteral(" ) no posee el nº de dígitos definido en la "
                                                 "empresa que es: ")
                                + QString::number(digitosEmp));
    ventana.Label1->setText(QStringLiteral("Indicar código de Cuenta a ") + QString::number(digitosEmp)
                            + QStringLiteral(" dígitos"));
    // Any close other than "Aceptar" (Cancelar, Escape, the window's close) returns nothing.
    if (ui::ejecutarModal(ventana) != QDialog::Accepted)
        return std::nullopt;
    // Accepting a blank edit returns an empty string, not nothing.
    return ventana.vxDBEdittTexto->text().trimmed();
}

} // namespace Asentra
