#pragma once

#include "TFormTraspasoContable.h"

#include "db/DataLink.h"
#include "db/IBQuery.h"

#include <memory>

// What the three windows that transfer one remittance or one collection part share: the chosen
// document and its receipts or payments (qGirosRemesas), as the export writers read them.
class TFormTraspasoContableRemesaBase : public TFormTraspasoContable {
    Q_OBJECT
public:
    // SqlGiros: the receipts or payments of the chosen document, with the parties' data.
    TFormTraspasoContableRemesaBase(const DescripcionVentanaTraspaso& Descripcion,
                                    const QString& SqlGiros, QWidget* parent);
    ~TFormTraspasoContableRemesaBase() override;

    // Id, number and bank id of the remittance or collection part chosen for the run.
    int IdRemesa = 0;
    int NumeroRemesa = 0;
    int IdBancoRemesa = 0;

    std::unique_ptr<db::IBQuery> qGirosRemesas;
    db::DataSource dsGirosRemesasAux;

    db::DataSet* DatosTerceros() override { return qGirosRemesas.get(); }
};
