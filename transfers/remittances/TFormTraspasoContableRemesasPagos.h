#pragma once

#include "TFormTraspasoContableRemesaBase.h"

#include <QPointer>

// The transfer window of remittances of payments: the frame and what the export writers use
// of it; marking also records the payment remittance as transferred.
class TFormTraspasoContableRemesasPagos : public TFormTraspasoContableRemesaBase {
    Q_OBJECT
public:
    explicit TFormTraspasoContableRemesasPagos(QWidget* parent = nullptr);

protected:
    void MarcarDocumentos() override;
};

extern QPointer<TFormTraspasoContableRemesasPagos> FormTraspasoContableRemesasPagos;
