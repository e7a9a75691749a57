#pragma once

#include "TFormTraspasoContable.h"

#include "ApuntesRemesa.h"
#include "LadoRemesa.h"

#include "run/TablaEntregas.h"

#include "db/DataLink.h"
#include "db/IBQuery.h"

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ParpadeoReferencia;
class TvxBoton;
class TvxDBEdit;
class TvxDBEditLookup;
class TvxDBGrid;
class TvxRadioGroup;

// The transfer window of one remittance of collections, one remittance of payments or one
// collection part: the three are one window whose differences are data (LadoRemesa). The user
// chooses the document, sees its receipts or payments, chooses how the bank side is posted and
// starts the run: the journal entry is built and checked, stored, delivered to the company's
// accounting program or posted directly, and then marked.
class TFormTraspasoContableRemesaBase : public TFormTraspasoContable {
    Q_OBJECT
public:
    TFormTraspasoContableRemesaBase(const DescripcionVentanaTraspaso& Descripcion,
                                    ClaseRemesa Clase, QWidget* parent);
    ~TFormTraspasoContableRemesaBase() override;

    const LadoRemesa& Lado() const { return m_lado; }

    // The chosen remittance or part (Id 0 when none).
    int IdRemesa = 0;
    int NumeroRemesa = 0;
    int IdBancoRemesa = 0;
    std::optional<RemesaElegida> Remesa;

    // Chooses a remittance or part of the company (what a choice in the lookup does); false
    // when it is not one of the company's.
    bool ElegirRemesa(int Id);
    // Forgets the chosen document (after every run).
    void Limpiar_Info_Otra_Remesa();
    // The run's settings as the window shows them.
    AjustesRemesa Ajustes() const;
    // The lines a run of the chosen document would store, from the database as it is now.
    ApuntesRemesa Apuntes(bool VistaPrevia);
    // Reads the chosen document and its documents as the database holds them now (the run's
    // one copy of them) and returns the settings of their lines; none when there is none.
    std::optional<AjustesRemesa> LeerDocumentos(bool VistaPrevia);
    // "Vista Previa": the lines in the journal-line listing.
    void vxBotonDetallesClick();
    // "&Traspasar".
    void BitBtnAceptarClick() override;
    // "    Salir".
    void SpeedButtonCerrarClick();

    // The receipts or payments of the chosen document, with the parties' data (the grid's and
    // the writers').
    std::unique_ptr<db::IBQuery> qGirosRemesas;
    db::DataSource dsGirosRemesas;
    db::DataSet* DatosTerceros() override { return qGirosRemesas.get(); }
    // Closes the documents and the run's datasets; the window stays open for the next run.
    void CerrarDataset() override;
    // The writers' call after a delivery: the run marks the delivered lines and the document
    // (nothing after a direct posting or the COBOL import).
    void ActualizarContabilizado(const LineasEntregadas& Lineas) override;
    using TFormTraspasoContable::ActualizarContabilizado;

    // Controls.
    QTabWidget* PageControl;
    QLineEdit* EditCodigoConcepto;
    QLineEdit* EditNombreConcepto;
    QLineEdit* EditDiarioTraspaso2;
    QLineEdit* EditNombreDiario2;
    TvxDBEdit* vxDBEditPrefijo;
    TvxDBEdit* vxDBEditCtaIntereses = nullptr;
    TvxDBEdit* vxDBEditComisiones = nullptr;
    QLineEdit* vxDBEditImporteIntereses = nullptr;
    QLineEdit* vxDBEditImporteComisiones = nullptr;
    QLineEdit* EditCtaBancos;
    TvxDBEditLookup* vxDBEditLookupRemesa;
    QLineEdit* EditFecha;
    QLineEdit* EditImporte;
    QLineEdit* EditCartera = nullptr;
    QLineEdit* EditNumeroRemesa;
    QLineEdit* EditDocumento;
    QLabel* LabelBanco;
    TvxRadioGroup* RadioGroupSeleccionFacturas;
    QCheckBox* CheckBoxDesglose = nullptr;
    TvxRadioGroup* rgFormaContabilizarRemesa = nullptr;
    QCheckBox* CheckBoxTraspasoDirecto;
    TvxDBEditLookup* EditDiarioTraspaso;
    QLineEdit* EditNombreDiario;
    TvxDBGrid* vxDBGridGirosRemesas;
    TvxBoton* vxBotonDetalles;
    QLabel* LabelRepetirtraspaso;
    QLabel* LabelReferenciaTraspaso;
    QLineEdit* EditReferencia;
    QPushButton* BitBtnAceptar2;
    QPushButton* SpeedButtonCerrar;
    // The blinking prompt of a repetition and the focus kept on an empty reason.
    ParpadeoReferencia* Parpadeo;

protected:
    void FormShow() override;
    void CopiarPlantillasContaPlus() override { PrepararPlantillasContaPlus(); }
    void MarcarDocumentos() override;

private:
    void construirConfiguracion(QWidget* pagina);
    void construirSeleccion(QWidget* pagina);
    void construirPie();
    void PrepararSeleccionDocumentos(int Opcion);
    void mostrarRemesa();
    void vxDBEditLookupRemesaConfirmarCambios();
    // The deliveries by target program, for the shared run.
    EntregasTraspaso Entregas();
    // The header columns of a run.
    ColumnasFila ColumnasCabecera() const;
    int idTraspasoRepetido() const;

    const LadoRemesa& m_lado;
    int m_idRepetido = 0;
    // The chosen document was posted when the person chose it (or she chose it from the posted
    // view): its run is a repetition she asked for. What the database says at the click never
    // makes one: a document another run posted since it was chosen is left out by the claim.
    bool m_repeticionElegida = false;
    std::vector<DocumentoRemesa> m_filas;   // the documents of the last lines built
    EjecucionTraspaso* m_ejecucion = nullptr;   // the run in hand
};
