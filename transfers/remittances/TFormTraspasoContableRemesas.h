#pragma once

#include "TFormTraspasoContableRemesaBase.h"

#include <QPointer>

// The transfer window of bank remittances of collections: the frame and what the export
// writers use of it; marking also records the remittance as transferred.
class TFormTraspasoContableRemesas : public TFormTraspasoContableRemesaBase {
    Q_OBJECT
public:
    explicit TFormTraspasoContableRemesas(QWidget* parent = nullptr);

protected:
    void MarcarDocumentos() override;
};

extern QPointer<TFormTraspasoContableRemesas> FormTraspasoContableRemesas;
