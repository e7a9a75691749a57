#pragma once

#include "TFormTraspasoContableRemesaBase.h"

#include <QPointer>

// The transfer window of collection parts: a reduced remittance window (one bank line, no
// interest, commission or breakdown); marking runs the procedure that records the part.
class TFormTraspasoContablePartesCobro : public TFormTraspasoContableRemesaBase {
    Q_OBJECT
public:
    explicit TFormTraspasoContablePartesCobro(QWidget* parent = nullptr);
};

extern QPointer<TFormTraspasoContablePartesCobro> FormTraspasoContablePartesCobro;
