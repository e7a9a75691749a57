#pragma once

#include "TFormTraspasoContable.h"

#include "db/DataLink.h"
#include "db/IBQuery.h"
#include "db/MemoryData.h"

#include <QPointer>

#include <memory>

// The payments transfer window. The frame and these datasets are what the main window and the
// export writers use of it; the selection of the payment documents and their journal lines fill
// them.
class TFormTraspasoContablePagos : public TFormTraspasoContable {
    Q_OBJECT
public:
    explicit TFormTraspasoContablePagos(QWidget* parent = nullptr);
    ~TFormTraspasoContablePagos() override;

    // The pending lines of a run, walked by the writers (parameter ParIdTraspaso).
    std::unique_ptr<db::IBQuery> qActualizarContabilizado;
    // The selected payment documents, one row each, with the supplier's data.
    db::MemoryData vxRxSeleccionDocumentos;
    db::DataSource dsRxSeleccionDocumentos;

    db::DataSet* DatosTerceros() override { return &vxRxSeleccionDocumentos; }
};

extern QPointer<TFormTraspasoContablePagos> FormTraspasoContablePagos;
