#pragma once

#include "TFormTraspasoContable.h"

#include "db/DataLink.h"
#include "db/IBQuery.h"
#include "db/MemoryData.h"

#include <QPointer>

#include <memory>

// The direct collections and advances transfer window. The frame and these datasets and fields
// are what the main window and the export writers use of it; its selection and journal lines
// fill them.
class TFormTraspasoContableCobrosDirectos : public TFormTraspasoContable {
    Q_OBJECT
public:
    explicit TFormTraspasoContableCobrosDirectos(QWidget* parent = nullptr);
    ~TFormTraspasoContableCobrosDirectos() override;

    // The pending lines of a run (parameter ParIdTraspaso).
    std::unique_ptr<db::IBQuery> qActualizarContabilizado;
    // Due dates of one sales invoice (parameter ParFacturaVenta).
    std::unique_ptr<db::IBQuery> qLineasGiro;
    // The documents selected for the run, with the client's tax id.
    std::unique_ptr<db::IBQuery> qSeleccionDocumentos;
    db::DataSource dsSeleccionDocumentos;
    // The selected collection documents with the client's data.
    db::MemoryData vxRxSeleccionDatos;
    db::DataSource dsRxSeleccionDatos;

    // True while the journal lines have one counterpart only (ContrapartidaFija empty).
    bool SoloUnaContrapartida = false;
    QString ContrapartidaFija;
    // Entry counter and previous invoice number of the Conta Plus writer.
    int NumeroAsiento = 0;
    int FacturaCorrespondiente = 0;

    db::DataSet* DatosTerceros() override { return &vxRxSeleccionDatos; }
    // Marks the run's delivered lines; its documents are marked while the lines are made.
    using TFormTraspasoContable::ActualizarContabilizado;
    void ActualizarContabilizado(const LineasEntregadas& Lineas) override
    {
        ActualizarContabilizadoLineas(Lineas);
    }
    // Unless the run was a direct posting: sets the pending lines to posted, commits in every
    // case, tells the user when the update failed, and shows the closing notice.
    void ActualizarContabilizadoLineas(const LineasEntregadas& Lineas = LineasEntregadas::Pendientes());
};

extern QPointer<TFormTraspasoContableCobrosDirectos> FormTraspasoContableCobrosDirectos;
