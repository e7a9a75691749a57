#pragma once

#include "ApuntesCompras.h"
#include "SeleccionFacturasCompras.h"
#include "TFormTraspasoContable.h"

#include "run/TablaEntregas.h"

#include "run/SeleccionDiferida.h"

#include "db/DataLink.h"
#include "db/IBQuery.h"

#include <QPointer>

#include <memory>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TvxBoton;
class TvxDBEditLookup;
class TDatosCompras;
class TFormListadoApuntes;
class VistaPreviaApuntes;
class EjecucionTraspaso;


// The controls of one data tab ("Facturas Compra" or "Facturas Gastos"): posting state and the
// ranges of series, numbers, dates and suppliers, each with its "Todas"/"Todos" box.
struct PestanaFacturasCompras {
    TipoFacturasCompras Tipo = TipoFacturasCompras::Compras;
    QWidget* Pagina = nullptr;
    QRadioButton* Estados[3] = {};
    TvxDBEditLookup* SeriesDesde = nullptr;
    TvxDBEditLookup* SeriesHasta = nullptr;
    QCheckBox* SeriesTodas = nullptr;
    QLineEdit* FacturasDesde = nullptr;
    QLineEdit* FacturasHasta = nullptr;
    QCheckBox* FacturasTodas = nullptr;
    // The invoice pickers ("..." or F2 in the number edits) and each end's supplier.
    QToolButton* RxDBComboEditFacturaInicio = nullptr;
    QToolButton* RxDBComboEditFacturaFin = nullptr;
    QLabel* DBTextNombreProveedorDesde = nullptr;
    QLabel* DBTextNombreProveedorHasta = nullptr;
    QDateEdit* FechaInicial = nullptr;
    QDateEdit* FechaFinal = nullptr;
    QCheckBox* FechasTodas = nullptr;
    TvxDBEditLookup* ProveedorDesde = nullptr;
    TvxDBEditLookup* ProveedorHasta = nullptr;
    QCheckBox* ProveedoresTodos = nullptr;
    QLabel* LabelReferencia = nullptr;
    QLineEdit* EditReferencia = nullptr;
    QLabel* LabelAsientoInicial = nullptr;
    QLineEdit* EditAsientoInicial = nullptr;
    QCheckBox* SobreFacturasTraspasadas = nullptr; // hidden
    QPushButton* VistaPrevia = nullptr;
    SeleccionDiferida Seleccion;
    db::DataSource dsSeleccion{&Seleccion};

    int Estado() const;
    RangoFacturasCompras Rango() const;
};

// The purchases transfer window: the company's purchase settings on the configuration page,
// and the two data tabs (purchase invoices; expense invoices of shipments while
// Varios::Trabajar_con_Facturas_Gastos is set). Its selection, lines and preview are the logic
// classes of this folder; the window lays out, gathers the settings and forwards.
class TFormTraspasoContableCompras : public TFormTraspasoContable {
    Q_OBJECT
public:
    explicit TFormTraspasoContableCompras(QWidget* parent = nullptr);
    ~TFormTraspasoContableCompras() override;

    // The settings of the run as the configuration page holds them.
    AjustesTraspasoCompras Ajustes() const;
    // The fixed date of the expense tab: nothing when empty; a text that is not a date is told
    // and ends the operation (ui::SilentAbort).
    std::optional<QDateTime> FechaFijaGastos() const;

    // The selection of a tab from its current controls (CrearQueryFacturas... and
    // CargarRxSeleccion...): the tab's selection opened on its candidates, read as shown.
    void CargarSeleccion(PestanaFacturasCompras& Pestana);
    // The previews of the two tabs.
    void SpeedButtonVistaPreviaClick();
    void SpeedButtonVistaPreviaGastosClick();

    // The listing of the last preview (kept until the next one).
    TFormListadoApuntes* Informe() const;

    // The run of the last "&Traspasar" (nothing before the first).
    const EjecucionTraspaso* Ejecucion() const { return m_ejecucion.get(); }
    // The writers call it at the end of their work: marks the run's lines and invoices once.
    void ActualizarContabilizado(const LineasEntregadas& Lineas) override;
    // Leaves the window, once per run.
    void CerrarDataset() override;

    // Configuration page.
    QTabWidget* cxPageControlTraspasos;
    QTabWidget* PageControlDatosTraspaso;
    QLineEdit* EditCodigoConceptoCompras;
    QLineEdit* EditNombreConceptoCompras;
    // The company's journal, shown only: the run takes the purchase tab's.
    QLineEdit* EditDiarioTraspaso2;
    QLineEdit* EditNombreDiarioCompras2;
    QLineEdit* EditPreProveedores;
    QLineEdit* EditPreBancos;
    QLineEdit* EditRetencionIRPF;
    QLineEdit* EditCtaCompras;
    QLineEdit* EditCtaPortesC;
    QLineEdit* EditCtadppCompras;
    QLineEdit* EditCtaAumentoFinan;
    QLineEdit* EditCtaProveedoresVarios;
    QCheckBox* CheckBoxAplicarCuentaCompras;
    QCheckBox* CheckBoxCtaDevoluciones;
    QLineEdit* EditPreDevolucion;
    QCheckBox* CheckBoxUnSoloAsiento;
    TvxDBEditLookup* EditDiarioTraspaso;
    QLineEdit* EditNombreDiarioCompras;
    // The concept of the lines, shown on the purchase tab as the configuration page holds it.
    QLineEdit* EditCodigoConceptoCompras2;
    QLineEdit* EditNombreConceptoCompras2;
    QCheckBox* CheckBoxApuntesMismaFecha;
    QDateEdit* DateTimePickerMismaFecha;
    QLineEdit* EditFechaFijaGastos;
    // The journal of the lines on the expense tab too, in step with the purchase tab's.
    TvxDBEditLookup* EditDiarioTraspaso3;
    QLineEdit* EditNombreDiarioCompras3;
    QPushButton* SpeedButtonCerrar;
    QPushButton* BitBtnAceptar2;

    PestanaFacturasCompras Compras;
    PestanaFacturasCompras Gastos;

protected:
    void FormShow() override;
    // "&Traspasar": the link-folder check, then the run of the data tab in front.
    void BitBtnAceptarClick() override;
    void CopiarPlantillasContaPlus() override { PrepararPlantillasContaPlus(); }

private:
    void construirConfiguracion(QWidget* pagina);
    void construirPestana(PestanaFacturasCompras& P, const QString& Titulo);
    void configurarLookups(PestanaFacturasCompras& P);
    void conectarPestana(PestanaFacturasCompras& P);
    void ElegirFactura(PestanaFacturasCompras& P, bool Inicio);
    void cargarAjustes();
    void VistaPrevia(PestanaFacturasCompras& P);
    // The run of a tab: confirmation, then the shared run with the tab's data.
    void Traspasar(PestanaFacturasCompras& P);
    DatosEjecucion DatosDeEjecucion(PestanaFacturasCompras& P, bool Repeticion);
    ColumnasFila ColumnasCabecera(PestanaFacturasCompras& P, bool Repeticion) const;
    EntregasTraspaso Entregas(PestanaFacturasCompras& P);
    QString AvisoFinal() const;

    std::unique_ptr<VistaPreviaApuntes> m_vistaPrevia;
    std::unique_ptr<TDatosCompras> m_datosCompras; // when start-up made none
    std::unique_ptr<EjecucionTraspaso> m_ejecucion;
    bool m_cerrada = false;
};

extern QPointer<TFormTraspasoContableCompras> FormTraspasoContableCompras;
