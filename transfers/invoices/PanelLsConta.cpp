/*
 * Adds the Ls-Conta widgets to the sales window's two form layouts and keeps them linked through
 * signal connections. The file-name edit feeds the window's file edit and the selection label. The
 * year combo feeds its label. The window's company-code edit feeds both the hidden code edit and
 * its label. Mostrar either hides both groups or refills them from the company's values.
 */
#include "PanelLsConta.h"

#include "AyudaTraspaso.h"
#include "ControlNombrado.h"
#include "TvxBoton.h"
#include "Varios.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

PanelLsConta::PanelLsConta(QFormLayout* Configuracion, QFormLayout* Seleccion, QLineEdit* CodigoEmpresaContable,
                           QLineEdit* FicheroTraspaso, QObject* parent)
    : QObject(parent), m_fichero(FicheroTraspaso)
{
    // Each group is created under the widget that owns its form and is then added to that form as
    // a whole row.
    QWidget* configuracion = Configuracion->parentWidget();
    PanelPantillaLsConta = Nuevo<QGroupBox>(configuracion, "PanelPantillaLsConta");
    PanelPantillaLsConta->setTitle(QStringLiteral("Plantilla LSConta"));
    auto* plantilla = new QFormLayout(PanelPantillaLsConta);
    EditNombreFicheroLsConta = Nuevo<QLineEdit>(PanelPantillaLsConta, "EditNombreFicheroLsConta");
    auto* nombre = new QHBoxLayout;
    nombre->addWidget(EditNombreFicheroLsConta);
    nombre->addWidget(new QLabel(QStringLiteral(".TXT"), PanelPantillaLsConta));
    // Clicking the button only shows the Ls-Conta help notice.
    vxBotonAyudaLsConta = BotonAyuda(PanelPantillaLsConta, QStringLiteral("vxBotonAyudaLsConta"),
                                     QStringLiteral("Información"),
                                     [] { Varios::Aviso(AyudasTraspaso::AvisoLsConta()); });
    nombre->addWidget(vxBotonAyudaLsConta);
    plantilla->addRow(QStringLiteral("Nombre Fichero"), nombre);
    DBComboBoxEjercicioLsConta = Nuevo<QComboBox>(PanelPantillaLsConta, "DBComboBoxEjercicioLsConta");
    plantilla->addRow(QStringLiteral("Ejercicio"), DBComboBoxEjercicioLsConta);
    // The code as the accounting program numbers its companies: four digits.
    CodigoEmpresaLsConta = Nuevo<QLineEdit>(PanelPantillaLsConta, "CodigoEmpresaLsConta");
    // The mask accepts digits only; the edit stays hidden and is filled only by the company-code
    // connection and by Mostrar.
    CodigoEmpresaLsConta->setInputMask(QStringLiteral("0000"));
    CodigoEmpresaLsConta->hide();
    Configuracion->addRow(PanelPantillaLsConta);

    QWidget* seleccion = Seleccion->parentWidget();
    GroupBoxDatosLsConta = Nuevo<QGroupBox>(seleccion, "GroupBoxDatosLsConta");
    GroupBoxDatosLsConta->setTitle(QStringLiteral(" Datos Traspaso Ls-Conta"));
    auto* datos = new QFormLayout(GroupBoxDatosLsConta);
    LabelNombreFicheroLsConta = Nuevo<QLabel>(GroupBoxDatosLsConta, "LabelNombreFicheroLsConta");
    CurrencyEditCodigoEmpresaLsConta = Nuevo<QLabel>(GroupBoxDatosLsConta, "CurrencyEditCodigoEmpresaLsConta");
    LabelEjercicicioLsConta = Nuevo<QLabel>(GroupBoxDatosLsConta, "LabelEjercicicioLsConta");
    datos->addRow(QStringLiteral("Fichero"), LabelNombreFicheroLsConta);
    datos->addRow(QStringLiteral("Código Empresa"), CurrencyEditCodigoEmpresaLsConta);
    datos->addRow(QStringLiteral("Ejercicio"), LabelEjercicicioLsConta);
    Seleccion->addRow(GroupBoxDatosLsConta);

    // Typing here also rewrites the window's file-name edit, and the label shows the name without
    // surrounding spaces.
    connect(EditNombreFicheroLsConta, &QLineEdit::textChanged, this, [this](const QString& texto) {
        m_fichero->setText(texto);
        // The writer names the file after the label: spaces around a typed name are no part
        // of it.
        LabelNombreFicheroLsConta->setText(texto.trimmed());
    });
    connect(DBComboBoxEjercicioLsConta, &QComboBox::currentTextChanged, LabelEjercicicioLsConta,
            &QLabel::setText);
    // Both the hidden edit and the label copy every change of the window's company code.
    connect(CodigoEmpresaContable, &QLineEdit::textChanged, this, [this](const QString& texto) {
        CodigoEmpresaLsConta->setText(texto);
        CurrencyEditCodigoEmpresaLsConta->setText(texto);
    });
    // The panel starts hidden; with Visible false, Mostrar returns before it uses the empty
    // values.
    Mostrar(false, {}, {}, {}, 0);
}

void PanelLsConta::Mostrar(bool Visible, const QString& Fichero, const QString& Ejercicio,
                           const QString& CodigoEmpresa, int AnioActual)
{
    PanelPantillaLsConta->setVisible(Visible);
    GroupBoxDatosLsConta->setVisible(Visible);
    if (!Visible)
        return;
    DBComboBoxEjercicioLsConta->clear();
    // The list runs from five years before AnioActual to five years after, eleven entries in all;
    // with AnioActual N, the first item is N-5 and the last is N+5.
    for (int anio = AnioActual - 5; anio <= AnioActual + 5; ++anio)
        DBComboBoxEjercicioLsConta->addItem(QString::number(anio));
    // A year outside the list is kept as the company has it.
    if (!Ejercicio.isEmpty() && DBComboBoxEjercicioLsConta->findText(Ejercicio) < 0)
        DBComboBoxEjercicioLsConta->addItem(Ejercicio);
    // The label is also set directly below, because filling the list already moved the combo to
    // its first year, and setCurrentText changes nothing when the text is not among the items.
    DBComboBoxEjercicioLsConta->setCurrentText(Ejercicio);
    LabelEjercicicioLsConta->setText(Ejercicio);
    // Setting the edit emits textChanged, which writes the name into the window's file-name edit
    // as well.
    EditNombreFicheroLsConta->setText(Fichero);
    LabelNombreFicheroLsConta->setText(Fichero);
    CodigoEmpresaLsConta->setText(CodigoEmpresa);
    CurrencyEditCodigoEmpresaLsConta->setText(CodigoEmpresa);
}
