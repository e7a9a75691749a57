#pragma once

#include "ApuntesCobros.h"
#include "SeleccionCobros.h"
#include "TFormTraspasoCaja.h"

#include "run/SeleccionDiferida.h"

#include "db/DataLink.h"
#include "db/IBQuery.h"

#include <QPointer>

#include <memory>

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QRadioButton;
class QSpinBox;

// The direct collections and advances window: collection documents paid outside any remittance
// ("  Cobros", mode "D"), advance movements of clients ("  Anticipos", "A") or both ("  Todos",
// "T"). Each becomes a debit on its bank, cash or counterpart account and credits on the client
// and, for a collection above its document, on the advance. A repetition delivers a stored
// transfer again.
class TFormTraspasoContableCobrosDirectos : public TFormTraspasoCaja {
    Q_OBJECT
public:
    explicit TFormTraspasoContableCobrosDirectos(QWidget* parent = nullptr);
    ~TFormTraspasoContableCobrosDirectos() override;

    QRadioButton* RadioButtonCobros;
    QRadioButton* RadioButtonAnticipos;
    QRadioButton* RadioButtonTodos;
    QButtonGroup* RadioGroupSeleccionCobros;
    QCheckBox* ParteCobroTodos;
    QSpinBox* RxSpinEditNumeroParteCobro;
    QCheckBox* ClientesTodos;
    TvxDBEditLookup* vxDBEditLookupClientesDesde;
    TvxDBEditLookup* vxDBEditLookupClientesHasta;
    QCheckBox* CarterasTodas;
    TvxDBEditLookup* vxDBEditLookupCarterasDesde;
    TvxDBEditLookup* vxDBEditLookupCarterasHasta;
    // The journal on the selection page: the configuration page's journal, kept in step both ways.
    TvxDBEditLookup* EditDiarioTraspaso2;
    QLineEdit* EditNombreDiario2;
    QCheckBox* CheckBoxDesglose;
    // Advances.
    QGroupBox* GroupBoxAnticipos;
    QButtonGroup* RadioGroupSeleccionAnticipos;
    QButtonGroup* vxRadioGroupTratarAnticipos;   // "  Libres ", "  Facturados", "  Todos"
    QCheckBox* FechasTodasAnticipos;
    QDateEdit* DateTimePickerFechaInicialAnticipos;
    QDateEdit* DateTimePickerFechaFinalAnticipos;
    QCheckBox* ClientesTodosAnticipos;
    TvxDBEditLookup* vxDBEditLookupClientesDesdeAnticipos;
    TvxDBEditLookup* vxDBEditLookupClientesHastaAnticipos;
    QCheckBox* BancosTodos;
    TvxDBEditLookup* vxDBEditLookupBancoDesde;
    TvxDBEditLookup* vxDBEditLookupBancoHasta;
    // The journal again on the advances group, kept in step like EditDiarioTraspaso2.
    TvxDBEditLookup* EditDiarioTraspaso3;
    QLineEdit* EditNombreDiario3;
    // The advances' own preview: unlike the collections one, it stays usable in a repetition.
    QPushButton* SpeedButtonVistaPreviaAnticipos;
    // Configuration.
    QLineEdit* EditCodigoConceptoVentas;
    QLineEdit* EditNombreConceptoVentas;
    QLineEdit* EditCodigoConceptoAnticipos;
    QLineEdit* EditNombreConceptoAnticipos;
    QCheckBox* CheckBoxUnApuntePorBanco;

    // "D", "A" or "T", as the mode buttons show.
    QString TipoTraspaso() const;

    // The pick list of the document pickers.
    std::unique_ptr<db::IBQuery> qDocumentosLookup;
    // The pending lines of a run (parameter ParIdTraspaso), read by the writers.
    std::unique_ptr<db::IBQuery> qActualizarContabilizado;
    // The selected documents and advances (SeleccionCobros), read as the confirmation shows
    // them or the run walks them.
    SeleccionDiferida vxRxSeleccionDatos;
    db::DataSource dsRxSeleccionDatos;

    db::DataSet* DatosTerceros() override { return &vxRxSeleccionDatos; }
    // The marking after a delivery: the run's pending lines, its documents and movements, the
    // closing notice (nothing after a direct posting).
    void ActualizarContabilizadoLineas() { ActualizarContabilizado(); }

    CriteriosCobros Criterios() const;
    OpcionesApuntesCobros Opciones() const;
    // Loads the selection table for the current criteria.
    void ProcesarDatos();
    void vxBotonDetallesClick();

protected:
    void FormShow() override;
    void IniciarTraspaso() override;
    QString TipoTraspasoAsentra() const override;
    std::vector<DocumentosAMarcar> MarcasTraspasados(const std::vector<DocumentoTraspasado>& Documentos) const override;
    std::optional<FuenteReclamo> Reclamo(const DocumentoTraspasado& Documento) const override;
    FuenteReclamo Lectura(const DocumentoTraspasado& Documento) const override;

private:
    void construirSeleccion();
    void construirAnticipos();
    void construirConfiguracion();
    void ElegirFactura(bool Inicio) override;
};

extern QPointer<TFormTraspasoContableCobrosDirectos> FormTraspasoContableCobrosDirectos;
