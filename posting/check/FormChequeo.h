#pragma once

#include "Comprobacion.h"
#include "TvxRxMemoryData.h"

#include "db/DataLink.h"

#include <QDialog>

#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
class TvxDBGrid;

namespace Asentra {

class TDatos;

// The window of the check of management against accounting data: the result of the last
// check, one row per document in RxChequeo, with a new selection ("Seleccionar Datos"), the
// printed report ("Listado": complete or only the faulty documents), the rewrite of the VAT
// book ("Verificar Libro de I.V.A.", invoices only) and "Cerrar".
class TFormChequeoGestionContabilidad : public QDialog {
    Q_OBJECT
public:
    explicit TFormChequeoGestionContabilidad(TDatos& datos, QWidget* parent = nullptr);
    ~TFormChequeoGestionContabilidad() override;

    bool Continuar_ChequeoSN = false;
    CriteriosChequeo Criterios;
    std::vector<FilaChequeo> Filas;
    TvxRxMemoryData RxChequeo;
    db::DataSource dsRxChequeo{&RxChequeo};

    QLabel* LabelTitulo;
    QLabel* fcLabelOrigen;
    QPushButton* SpeedButtonSeleccion;
    QPushButton* SpeedButtonListado;
    QPushButton* vxBotonCerrar;
    TvxDBGrid* vxDBGridChequeo;
    QWidget* PanelChequeo;
    QPushButton* SpeedButton1;
    QMenu* PopupMenuListados;
    QAction* ListadoCompleto1;
    QAction* Sololoserrneos1;

    // The selection window; when accepted, the check with the chosen criteria.
    void SeleccionarDatosChequeo();
    void RealizarChequeo();
    // The report, complete or only the faulty documents.
    void ListadoCompleto1Click(bool completo);
    // Rewrites the VAT-book records of the selected invoices from the management data.
    void SpeedButton1Click();

private:
    void MostrarFilas();
    void ListadoCompleto();
    void ListadoErroneos();

    TDatos& m_datos;
};

// The repair question, timed: unanswered for ten seconds it answers "No" (nothing is changed
// behind the user's back). A difference over 0.2 is shown in red and offers no "a Todo".
int PreguntarRepararDescuadre(const QString& MensajeCorto, const QString& MensajeLargo, bool Temporizar,
                              double Diferencia);

// The check, as the export's mode 5 runs it: the selection first; when accepted, the check
// and its window until it is closed. Errors are shown here and end the check.
void ProcesoChequeo(TDatos& datos);

} // namespace Asentra
