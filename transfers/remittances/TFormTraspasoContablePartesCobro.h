#pragma once

#include "TFormTraspasoContableRemesaBase.h"

#include <QPointer>

// The transfer window of collection parts: the frame and what the export writers use of it;
// marking also runs the procedure that records the part as posted.
class TFormTraspasoContablePartesCobro : public TFormTraspasoContableRemesaBase {
    Q_OBJECT
public:
    explicit TFormTraspasoContablePartesCobro(QWidget* parent = nullptr);

protected:
    void MarcarDocumentos() override;
};

extern QPointer<TFormTraspasoContablePartesCobro> FormTraspasoContablePartesCobro;
