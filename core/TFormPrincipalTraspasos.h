#pragma once

#include "ArgumentosTraspaso.h"
#include "FabricaVentanasTraspaso.h"

#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class PanelMenu;
class QComboBox;
class QDateEdit;
class QLabel;
class TFormConfiguracion;
class TvxFormContainer;

// The private message the main window posts itself after its first showing, to open the window
// the command line names once everything shown so far has been painted.
inline constexpr QEvent::Type CM_AFTERSHOW = static_cast<QEvent::Type>(1108);

// The main window: the menu column on the left (work date, the menu panels that open the
// transfer windows and the configuration window, exit, company logo), and on the right the
// header with the accounting company and year and the form container where those windows live,
// one instance each.
//
// Creation reads the command line (Argumentos, argument 0 the program) and hands it to Datos;
// without arguments it refuses with an error box and asks the application to end
// (TerminacionPedida). The first showing connects, sets the caption and posts CM_AFTERSHOW,
// which opens the window that argument 9 names. Closing closes the accounting connections and
// destroys every hosted window. Datos must exist while it lives.
class TFormPrincipalTraspasos : public QWidget {
    Q_OBJECT
public:
    TFormPrincipalTraspasos(FabricasVentanasTraspaso Ventanas, const QStringList& Argumentos,
                            QWidget* parent = nullptr);
    ~TFormPrincipalTraspasos() override;

    TvxFormContainer* FormContainer;
    bool MaximizarVentana = false;
    int Tipo_de_Entrada = 1;
    int IdTraspasoContableInicial = 0;
    bool Traspaso_por_Repeticion = false;

    // True when the program must end without running: creation found no command line, or the
    // first showing could not open the management database or the company (told in one
    // notice). CodigoSalida is then the program's exit code (not 0).
    bool TerminacionPedida() const { return m_terminar; }
    int CodigoSalida() const { return m_codigoSalida; }

    // Opens one transfer window in the container (see VerTraspasoContable).
    void VerTraspasoContableCompras(int idTraspasoContable, bool Repeticion);
    void VerTraspasoContablePagos(int idTraspasoContable, bool Repeticion);
    void VerTraspasoContableVentas(int idTraspasoContable, bool Repeticion);
    void VerTraspasoContableCobrosDirectos(int idTraspasoContable, bool Repeticion);
    void VerTraspasoContableRemesas(int idTraspasoContable, bool Repeticion);
    void VerTraspasoContableRemesasPagos(int idTraspasoContable, bool Repeticion);
    void VerTraspasoContablePartesCobro(int idTraspasoContable, bool Repeticion);
    // Nothing when that window is already on top; otherwise reopens the transfer datasets,
    // positions the window's header dataset on idTraspasoContable (when not 0), creates the
    // window on first use, sets its repeat flag and shows it. A failed creation shows "Error".
    void VerTraspasoContable(TipoVentanaTraspaso Tipo, int idTraspasoContable, bool Repeticion);
    // Opens the configuration window the same way.
    void VerConfiguracion();
    // Opens the window of Tipo_de_Entrada (none for a number outside 1 to 7).
    void CMAfterShow();

    // The window of that kind when it exists.
    TFormTraspasoContable* Ventana(TipoVentanaTraspaso Tipo) const;

    // Menu column.
    QWidget* PanelMenuLateral;
    QLabel* PanelFecha;
    QDateEdit* vxDBDateTimePickerFechaTrabajo;
    PanelMenu* PanelConfiguracion;
    PanelMenu* PanelCompras;
    PanelMenu* PanelPagos;
    PanelMenu* PanelDePagos;
    PanelMenu* PanelRemesasPagos;
    PanelMenu* PanelVentas;
    PanelMenu* PanelCobros;
    PanelMenu* PanelCobrosAnticipos;
    PanelMenu* PanelRemesasCobros;
    PanelMenu* PanelPartesCobro;
    PanelMenu* PanelSalir;
    QLabel* ImageLogotipo;
    // Header.
    QComboBox* DBLookupComboBoxEmpresa;
    QComboBox* DBLookupComboBoxEjercicioT5;
    QLabel* LabelMaquinaCentral;
    QLabel* ImageTevla5sql;
    QLabel* ImageContaplus;
    QLabel* LabelProgramaContable;   // the target program in words, for the others
    QLabel* LabelEmpresa;
    QLabel* LabelEjercicio;
    QLabel* ImagenFondo;

    // Close-up of the accounting company combo: its latest fiscal year, reconnected.
    void EmpresaContableElegida(const QString& Nombre);
    // Close-up of the year combo: remembered, nothing reconnected.
    void EjercicioElegido(const QString& Ejercicio);

    // The weekday caption of the work-date panel ("  Lunes" … "  Domingo").
    static QString CaptionDia(const QDate& Fecha);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(const QStringList& argumentos);
    void FormShow();
    bool abrirGestion();
    void terminar();
    void MostrarProgramaContable(const QString& Programa);
    void construirMenu();
    void construirCabecera(QWidget* derecha);
    void alternarPagos();
    void alternarCobros();
    void plegarCobros();
    void llenarEjercicios();

    FabricasVentanasTraspaso m_ventanas;
    bool m_terminar = false;
    int m_codigoSalida = 0;
    bool m_mostrada = false;
};
