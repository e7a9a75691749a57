#pragma once

#include "TFormTraspasoContable.h"
#include "TraspasoVentas.h"

#include "run/TablaEntregas.h"

#include "db/IBQuery.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QPushButton;
class TFormListadoApuntes;
class VistaPreviaApuntes;
class QDateEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class PanelLsConta;
class TvxDBEditLookup;

// The sales invoice transfer window: the configuration page (accounts, prefixes, concept and
// journal of this transfer, loaded from the company row and never written back) and the
// selection page (posting state, series, dates, invoice range, repetition reference). It lays
// out and forwards: the selection and the run are TraspasoVentas.
class TFormTraspasoContableVentas : public TFormTraspasoContable {
    Q_OBJECT
public:
    explicit TFormTraspasoContableVentas(QWidget* parent = nullptr);
    ~TFormTraspasoContableVentas() override;

    // What the controls say, for the run.
    TraspasoVentas::Opciones Opciones() const;
    TraspasoVentas& Traspaso() { return m_traspaso; }

    // The deliveries of a run, by program, given its direct choice.
    EntregasTraspaso Entregas(bool Directo);

    void ActualizarContabilizado(const LineasEntregadas& Lineas) override;
    // Leaves the window once, whoever asks first (the writer or the run).
    void CerrarDataset() override;

    QTabWidget* cxPageControlTraspaso;
    // Configuration page. The journal and the concept there only show the company's; the run
    // takes those of the selection page.
    QLineEdit* EditDiarioTraspaso2;
    QLineEdit* EditNombreDiarioventas2;
    QLineEdit* EditCodigoConceptoVentas2;
    QLineEdit* EditNombreConceptoVentas2;
    QLineEdit* EditCodigoEmpresaContable;
    QLineEdit* EditPreClientes;
    QLineEdit* EditPreAbonos;
    // The company's bank and agent prefixes and cash customers' account, shown for reference:
    // the sales lines do not use them.
    QLineEdit* EditPreBancos;
    QLineEdit* EditPreAgen;
    QLineEdit* EditCtaContadoVentas;
    QLineEdit* EditCtaClientesVarios;
    QLineEdit* EditCtaVentas;
    QLineEdit* EditCtadppVtas;
    QLineEdit* EditIncFinancieroV;
    QLineEdit* EditCtaPortesV;
    QLineEdit* EditIRPFV;
    QLineEdit* EditCtaGastosV;
    QCheckBox* CheckBoxAplicarCuentaVentas;
    QCheckBox* CheckBoxUnSoloAsiento;
    // Selection page.
    TvxDBEditLookup* EditDiarioTraspaso;
    QLineEdit* EditNombreDiarioventas;
    QLineEdit* EditCodigoConceptoVentas;
    QLineEdit* EditNombreConceptoVentas;
    QRadioButton* RadioSinContabilizar;
    QRadioButton* RadioContabilizadas;
    QRadioButton* RadioTodas;
    TvxDBEditLookup* vxDBEditLookupSeriesDesde;
    TvxDBEditLookup* vxDBEditLookupSeriesHasta;
    QCheckBox* SeriesTodas;
    QDateEdit* DateTimePickerFechaInicial;
    QDateEdit* DateTimePickerFechaFinal;
    QCheckBox* FechasTodas;
    QLineEdit* FacturasDesde;
    QLineEdit* FacturasHasta;
    QCheckBox* FacturasTodas;
    // The invoice pickers ("..." or F2 in the number edits) and each end's client.
    QToolButton* RxDBComboEditFacturaInicio;
    QToolButton* RxDBComboEditFacturaFin;
    QLabel* DBTextNombreClienteDesde;
    QLabel* DBTextNombreClienteHasta;
    QCheckBox* CheckBoxTraspasoCtaAbono;
    QLabel* LabelAsientoInicial;
    QLineEdit* EditAsientoInicial;
    QLabel* LabelReferencia;
    // The Ls-Conta data of the run (shown for "Otros" with "Ls-Conta").
    PanelLsConta* LsConta;
    QLineEdit* EditReferencia;
    QPushButton* SpeedButtonVistaPrevia;

    // "Vista Previa": the lines the selection would give, listed and shown; nothing stored.
    void SpeedButtonVistaPreviaClick();
    // The listing of the last preview (kept until the next one), or nullptr.
    TFormListadoApuntes* Informe() const;

protected:
    void FormShow() override;
    void BitBtnAceptarClick() override;
    void CopiarPlantillasContaPlus() override { PrepararPlantillasContaPlus(); }

private:
    void construirConfiguracion(QWidget* pagina);
    void construirSeleccion(QWidget* pagina);
    void cargarAjustes();
    void ejecutar();
    void repetir();
    ConfiguracionVentas configuracion() const;
    // The text of the window's label of that name, or Omision when it has none or it is empty.
    QString TextoEtiqueta(const char* Nombre, const QString& Omision) const;
    // The invoice pickers over the candidates of the current criteria.
    void ElegirFactura(bool Inicio);

    TraspasoVentas m_traspaso;
    db::IBQuery qFacturasVentaTCV{QStringLiteral("qFacturasVentaTCV")};
    std::unique_ptr<VistaPreviaApuntes> m_vistaPrevia;
    bool m_cerrada = false;
};

extern QPointer<TFormTraspasoContableVentas> FormTraspasoContableVentas;

