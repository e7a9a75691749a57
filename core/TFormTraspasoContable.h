#pragma once

#include "AnfitrionTraspaso.h"
#include "ContextoEjecucion.h"

#include "db/Session.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ContextoEjecucion;
class EjecucionUnica;
class QFrame;
class TFormProgreso;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TvxBoton;

namespace db {
class DataSet;
class IBDataSet;
}
namespace ui {
class DirectoryEdit;
}

// How a window ends after its delivery (CerrarDataset): it leaves through Varios::IrAtras, it
// stays open, or it closes itself with the standard close (it has no close handler: hidden).
enum class SalidaVentana { IrAtras, Permanece, Cerrar };

// What tells the transfer windows apart in what they share: names, the header pair they write
// through and their Conta Plus file settings.
struct DescripcionVentanaTraspaso {
    TipoVentanaTraspaso Tipo = TipoVentanaTraspaso::Compras;
    QString Nombre;    // object name, as the global reference: "FormTraspasoContablePagos"
    QString Caption;   // "Traspaso de Pagos"
    QString Titulo;    // text of the title tab
    ParTraspaso Par = ParTraspaso::Compras;
    // Company column of the numbered Conta Plus file name ("FICHEROTRASPASOPAGOS").
    QString ColumnaFichero;
    // Conta Plus layouts offered (3 leaves out "V_2017 (SII)") and whether the company's
    // CONTAPLUS_VERSION presets the choice.
    int VersionesContaPlus = 4;
    bool VersionDeLaEmpresa = true;
    // Shown with numbered ("Consecutivo") file names instead of fixed ones.
    bool ConsecutivoAlMostrar = false;
    // Subaccount file of the fixed names.
    QString SubcuentasFijo = QStringLiteral("XSubCta.dbf");
    QString FicheroAyuda;   // page of the "Ayuda" folder
    // End of a delivery, and whether the header and line pair of TDatos is closed also after a
    // repetition (the sales window keeps it open then).
    SalidaVentana Salida = SalidaVentana::IrAtras;
    bool CierraTraspasoEnRepeticion = true;
    // Targets after whose delivery the marking tells the user what was produced.
    QStringList AvisoFinal = {QStringLiteral("Tevla5 SQL"), QStringLiteral("A3 Conta"),
                              QStringLiteral("Tevla5"), QStringLiteral("Conta Plus"),
                              QStringLiteral("Golden")};
    // Targets whose notice names one file ("Fichero de Traspaso  "); the others say "Ficheros
    // de Traspaso  ". With SaltoTrasFichero the path goes on a line of its own. A companion
    // program's notice names none (AvisoTerminadoCompanero).
    QStringList AvisoFicheroUnico = {QStringLiteral("Tevla5"), QStringLiteral("Golden"),
                                     QStringLiteral("Gextor")};
    bool SaltoTrasFichero = false;
    // Targets this window delivers to (a file, tables, a companion program or the posting).
    // Another company program is told in the window before any run: its transfer is only
    // stored, pending. Empty: every target.
    QStringList ProgramasConEntrega;
    // Object names of the edits where an account code or prefix is typed: digits only, no
    // more than the company's account digits. Every other typed edit takes free text.
    QStringList CuentasTecleadas;
};

// Base of the seven transfer windows, hosted in the main window's container: the frame (title
// tab with help button, accept and cancel, the link folder), the check that the link folder is
// reachable before a run, the dBase session whose alias "Aux_ContaPlus" names the folder of the
// Conta Plus working tables, the settings of the run that the export writers read (file name,
// Conta Plus layout and file names, direct posting) and the fields the windows share for
// repetition and range searches.
//
// The company row is TDatos::TEmpresas; Datos must exist while a window is shown.
class TFormTraspasoContable : public QWidget, public AnfitrionTraspaso {
    Q_OBJECT
public:
    // A column of the company row (TDatos::TEmpresas) as text; empty when the row is not open
    // or has no such column.
    static QString ValorEmpresa(const QString& Columna);

    TFormTraspasoContable(const DescripcionVentanaTraspaso& Descripcion, QWidget* parent);
    ~TFormTraspasoContable() override;

    const DescripcionVentanaTraspaso& Descripcion() const { return m_descripcion; }
    // The header dataset of TDatos the run writes through.
    db::IBDataSet& CabeceraTraspaso() const;

    // True when the folder of DirectoryEditEnlaceGeneral exists; false when not, when empty or
    // when the test fails.
    bool AccesoFichero() const;

    // The folder of the Conta Plus working tables ("Datos" beside the program).
    static QString CarpetaDatosContaPlus();
    // A file of the link folder as the notices name it, with the folder's own separator ("\"
    // for "C:\ENLACE", "/" for "/srv/enlace").
    static QString RutaEnlace(const QString& Carpeta, const QString& Fichero);
    // The closing notice of a delivery to Programa, or empty for the targets that have none.
    QString TextoAvisoTerminado(const QString& Programa) const;
    // The closing notice of a run handed to a companion program ("A3 Conta", "Zorun"), which
    // reads the run from the database: no file of the run exists to be named. Nothing for the
    // other targets.
    static std::optional<QString> AvisoTerminadoCompanero(const QString& Programa);

    // AnfitrionTraspaso: what the writers read.
    QString DirectorioEnlace() const override;
    QString FicheroTraspaso() const override;
    bool TraspasoDirecto() const override { return Traspaso_Directo_Tevla5; }
    ParTraspaso Par() const override { return m_descripcion.Par; }
    int ExtensionFichero() const override { return m_extensionFichero; }
    QStringList FicherosNumerados() const override;
    int VersionContaPlus() const override;
    bool FicheroFijo() const override;
    QString FicheroSubcuentas() const override;
    db::DataSet* DatosTerceros() override { return nullptr; }
    // The header its run named (ContextoEjecucion::IdTraspaso) while the run is under way;
    // otherwise the current row of the window's header dataset.
    int IdTraspasoContable() const override;
    // The context of the run under way (one for each run, from its run button to its closing
    // notice); outside a run, one of no run.
    ContextoEjecucion& Ejecucion() override;
    // What each run of the window starts its context with (tests shorten the waits here).
    ParametrosEjecucion ParametrosDeEjecucion;
    // A run of this window is under way, from its run button to its closing notice; the program
    // runs one at a time (EjecucionUnica).
    bool TraspasoEnCurso() const;
    void OcultarVentana() override { hide(); }
    // The window's progress window, created on the first text and freed at the end.
    void Progreso(const QString& Texto) override;
    void FinProgreso() override;
    bool Esperando(const QString& Texto) override;
    void FinEspera() override;
    // Unless the run was a direct posting: sets the delivered lines of the run to posted, marks
    // the window's documents (MarcarDocumentos), commits and shows the closing notice.
    void ActualizarContabilizado(const LineasEntregadas& Lineas) override;
    // The same for every pending line of the run.
    void ActualizarContabilizado() { ActualizarContabilizado(LineasEntregadas::Pendientes()); }
    // Closes the run's datasets (the window's own, CerrarDatosVentana, and the header and line
    // pair of TDatos unless the description keeps it after a repetition), then ends the window
    // as its description says.
    void CerrarDataset() override;

    // How the window shows the company's numbered file name (the column ColumnaFichero of its
    // description) in EditFicheroTraspaso: the transfer counter as its extension ("COBROS.4":
    // Tevla5, Tevla5 SQL, A3 Conta, Gextor) or before ".dbf" ("COBROS4.dbf": Conta Plus with
    // "Consecutivo", whose subaccount table "XSubC4.dbf" is numbered alike).
    enum class FormaConsecutiva { Extension, ContaPlus };
    void MostrarFicheroConsecutivo(FormaConsecutiva Forma);
    // Every run writes files of its own, also when the window stays open between runs: each
    // numbered name the window showed (the file, the Conta Plus subaccount table) that still
    // carries the counter it was shown with takes `Contador`, which becomes the window's
    // ExtensionFichero. A name the user typed over is kept.
    void NumerarFicherosConsecutivos(int Contador);
    // The same with the counter the next header will take (the highest stored + 1), before a
    // run's checks and questions.
    void NumerarConSiguienteContador();
    // A run's new header row, before it is posted: its own CONTADOR, also in the row's
    // NOMBREFICHERO when the file name took it.
    void NumerarFicheroConsecutivo(db::DataSet& Cabecera);

    // The repeat flag the main window sets before each showing.
    bool RepetirTraspaso = false;
    bool Traspaso_Directo_Tevla5 = false;

    // Frame.
    QFrame* PanelFondo;
    QScrollArea* ScrollBox;
    QFrame* PanelControles;
    QFrame* PanelTituloFicha;
    QLabel* LabelTitulo;
    TvxBoton* vxBotonAyudaFicha;
    QLabel* LabelDirectorioEnlace;
    QLabel* LabelSinEntrega;   // red, shown when the company program gets nothing from here
    ui::DirectoryEdit* DirectoryEditEnlaceGeneral;
    QPushButton* BitBtnAceptar;
    QPushButton* BitBtnCancelar;
    // Settings of the run's delivery.
    QGroupBox* GroupBoxEnlace;
    ui::DirectoryEdit* DirectoryEditEnlaceGeneral2;
    QLabel* LabelFicheroTraspaso;
    QLineEdit* EditFicheroTraspaso;
    QLabel* LabelVersionContaPlus;
    QGroupBox* RadioGroupVersionContaPlus;
    QRadioButton* RadioButtonFijo;
    QRadioButton* RadioButtonConsecutivo;
    QLabel* LabelSubCtas;

    std::unique_ptr<db::Session> SessionContaPlus;

    // The area where a derived window lays out its own controls.
    QWidget* AreaVentana() const { return m_area; }

    void RadioButtonFijoClick();
    void RadioButtonConsecutivoClick();
    // Chooses the Conta Plus layout by index (the same as the user's click).
    void SetVersionContaPlus(int indice);

protected:
    // The slot of a button that starts a run or a preview: `Paso` runs as the program's one run
    // (refused, naming the run under way, while another is under way in this window or in
    // another), its errors reported as ui::guarded reports them.
    std::function<void()> UnaEjecucion(std::function<void()> Paso);
    // Showing: the company's link folder and file name, the Conta Plus settings and alias, and
    // the notice of a company program this window has no delivery for.
    virtual void FormShow();
    // Accept: refuses with a warning and a silent abort when the link folder is unreachable.
    // Derived windows call it first and then run.
    virtual void BitBtnAceptarClick();
    // Cancel: leaves the window.
    virtual void BitBtnCancelarClick();
    // A click on Boton runs the accept step; however the run ends (delivered, stopped, refused),
    // the file name shown afterwards is the one the next run will write: a run takes the counter
    // its numbered name carries, and the window may stay open for another one.
    void ConectarAceptar(QPushButton& Boton);
    // Before a run reads its documents: the direct postings of any workstation whose program
    // died are finished (TerminarTraspasosDirectosAnteriores) and told; a stop is told and ends
    // the run (ui::SilentAbort); a database failure leaves them for the next run.
    void TerminarDirectosAnteriores();
    void MostrarSiguienteFichero() noexcept;
    void MostrarSinEntrega();
    // Copies the Conta Plus templates of the chosen layout to the working tables; the windows
    // that deliver to Conta Plus provide it.
    virtual void CopiarPlantillasContaPlus() {}
    // The window's own marks of its source documents, inside the marking's transaction.
    virtual void MarcarDocumentos() {}
    // Closes the window's own queries and tables after a delivery.
    virtual void CerrarDatosVentana() {}
    // Sets STATUS 1 on the delivered pending lines of the run's header.
    void MarcarLineasTraspaso(const LineasEntregadas& Lineas = LineasEntregadas::Pendientes());
    // "Proceso de traspaso terminado" with the files produced, for the targets that have it.
    void AvisoTraspasoTerminado();

    int TratarTodas = 0;
    int TratarTraspasada = 0;
    int ContadorFichero = 0;
    QString BusquedaDesde1;
    QString BusquedaHasta1;
    QString BusquedaDesde2;
    QString BusquedaHasta2;

    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<ContextoEjecucion> nuevaEjecucion();
    // Where the run's waits show: the run's progress window, made when it has none.
    ui::WaitDisplay* progresoDeEspera();
    void construirMarco();
    void construirEnlace();
    void prepararAlias();
    void prepararContaPlus();
    // The highest stored transfer counter + 1; nothing without a connected database.
    static std::optional<int> siguienteContador();

    // A numbered name as the window formed it: what goes before and after the counter.
    struct NombreConsecutivo {
        QString Antes;
        QString Despues;
        QString Con(int Contador) const { return Antes + QString::number(Contador) + Despues; }
    };
    // Shows `Forma` with the window's counter in `Texto` of a control and keeps the form.
    template <class Control>
    void mostrarConsecutivo(Control& Texto, std::optional<NombreConsecutivo>& Guardada,
                            NombreConsecutivo Forma);

    DescripcionVentanaTraspaso m_descripcion;
    QWidget* m_area;
    QPointer<TFormProgreso> m_progreso;
    EjecucionUnica* m_ejecucionUnica;
    std::unique_ptr<ContextoEjecucion> m_ejecucion;
    int m_extensionFichero = 0;
    // The numbered forms last shown in EditFicheroTraspaso and LabelSubCtas.
    std::optional<NombreConsecutivo> m_ficheroConsecutivo;
    std::optional<NombreConsecutivo> m_subcuentasConsecutivas;
};
