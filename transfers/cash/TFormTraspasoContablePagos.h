#pragma once

#include "ApuntesPagos.h"
#include "SeleccionPagos.h"
#include "TFormTraspasoCaja.h"

#include "run/SeleccionDiferida.h"

#include "db/DataLink.h"
#include "db/IBQuery.h"

#include <QPointer>

#include <memory>

class QButtonGroup;
class QDateEdit;
class QGroupBox;

// The payments transfer window: payment documents of the company's purchase invoices, each
// crediting its bank (or cash) and debiting its supplier, or, broken down, one debit per paid
// maturity; a fixed counterpart takes one credit for the whole transfer. The selection page
// narrows the documents by posted state, series, numbers, dates, portfolios and suppliers.
class TFormTraspasoContablePagos : public TFormTraspasoCaja {
    Q_OBJECT
public:
    explicit TFormTraspasoContablePagos(QWidget* parent = nullptr);
    ~TFormTraspasoContablePagos() override;

    // "Sin Contabilizar", "Contabilizados", "Todos".
    QGroupBox* RadioGroupSeleccionFacturas;
    QButtonGroup* GrupoSeleccionFacturas;
    QCheckBox* CarterasTodas;
    TvxDBEditLookup* vxDBEditLookupCarteraDesde;
    TvxDBEditLookup* vxDBEditLookupCarteraHasta;
    QCheckBox* ProveedoresTodos;
    TvxDBEditLookup* vxDBEditLookupProveedorDesde;
    TvxDBEditLookup* vxDBEditLookupProveedorHasta;
    QCheckBox* CheckBoxDesglosePagos;
    QLineEdit* EditCodigoConceptoPagos;
    QLineEdit* EditNombreConceptoPagos;
    // The journal again on the configuration page ("Diario"), kept in step with the selection
    // page's EditDiarioTraspaso: a journal chosen on either page is the run's.
    TvxDBEditLookup* EditDiarioTraspaso2;
    QLineEdit* EditNombreDiarioPagos2;

    // The pick list of the range ends and the writers' pending lines.
    std::unique_ptr<db::IBQuery> qDocumentosLookup;
    std::unique_ptr<db::IBQuery> qActualizarContabilizado;
    // The selected payment documents (SeleccionPagos), one row each or per paid maturity,
    // read as the confirmation shows them or the run walks them.
    SeleccionDiferida vxRxSeleccionDocumentos;
    db::DataSource dsRxSeleccionDocumentos;

    db::DataSet* DatosTerceros() override { return &vxRxSeleccionDocumentos; }

    // The criteria and line settings the controls hold now.
    CriteriosPagos Criterios() const;
    OpcionesApuntesPagos Opciones() const;
    // Opens the selection table on the current criteria.
    void CargarRxSeleccionDocumentos();
    // The journal lines the preview lists, as a run would build them for the current criteria.
    void SpeedButtonVistaPreviaClick();

protected:
    void FormShow() override;
    void IniciarTraspaso() override;
    QString TipoTraspasoAsentra() const override { return QStringLiteral("PA"); }
    std::vector<DocumentosAMarcar> MarcasTraspasados(const std::vector<DocumentoTraspasado>& Documentos) const override;
    std::optional<FuenteReclamo> Reclamo(const DocumentoTraspasado& Documento) const override;
    FuenteReclamo Lectura(const DocumentoTraspasado& Documento) const override;

private:
    void construirSeleccion();
    void construirConfiguracion();
    // Asks about each posted document (repetition dialog): a "No" leaves it out, "Cancelar"
    // ends the run before anything is written. False when cancelled.
    bool PreguntarRepeticion();
    void ElegirFactura(bool Inicio) override;
};

extern QPointer<TFormTraspasoContablePagos> FormTraspasoContablePagos;
