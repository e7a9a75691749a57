#pragma once

#include "TFormTraspasoContableRemesaBase.h"

#include <QPointer>

// The transfer window of remittances of payments: the remittance window with the sides
// swapped.
class TFormTraspasoContableRemesasPagos : public TFormTraspasoContableRemesaBase {
    Q_OBJECT
public:
    explicit TFormTraspasoContableRemesasPagos(QWidget* parent = nullptr);
};

extern QPointer<TFormTraspasoContableRemesasPagos> FormTraspasoContableRemesasPagos;
