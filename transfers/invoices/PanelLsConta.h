#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class TvxBoton;

// The Ls-Conta data of the sales window. On the configuration page the panel "Plantilla
// LSConta": the file name without ".TXT", the fiscal year and the accounting company code, with
// a help button; on the selection page the group " Datos Traspaso Ls-Conta" that shows what the
// run will use. The writer reads the two labels of the group (LabelNombreFicheroLsConta,
// LabelEjercicicioLsConta) and the company code edit. Changes last for this transfer only: the
// company row is never written.
class PanelLsConta : public QObject {
    Q_OBJECT
public:
    // CodigoEmpresaContable is the window's company-code edit, FicheroTraspaso its file name.
    PanelLsConta(QFormLayout* Configuracion, QFormLayout* Seleccion, QLineEdit* CodigoEmpresaContable,
                 QLineEdit* FicheroTraspaso, QObject* parent);

    // Shows both parts filled with the company's values (file name, fiscal year as the choice
    // among the eleven years around AnioActual, accounting company code), or hides them.
    void Mostrar(bool Visible, const QString& Fichero, const QString& Ejercicio, const QString& CodigoEmpresa,
                 int AnioActual);

    QGroupBox* PanelPantillaLsConta;
    QLineEdit* EditNombreFicheroLsConta;
    QComboBox* DBComboBoxEjercicioLsConta;
    QLineEdit* CodigoEmpresaLsConta;
    TvxBoton* vxBotonAyudaLsConta;
    QGroupBox* GroupBoxDatosLsConta;
    QLabel* LabelNombreFicheroLsConta;
    QLabel* CurrencyEditCodigoEmpresaLsConta;
    QLabel* LabelEjercicicioLsConta;

private:
    QLineEdit* m_fichero;
};
