#pragma once

#include "TFormTraspasoContableRemesaBase.h"

#include <QPointer>

// The transfer window of bank remittances of collections.
class TFormTraspasoContableRemesas : public TFormTraspasoContableRemesaBase {
    Q_OBJECT
public:
    explicit TFormTraspasoContableRemesas(QWidget* parent = nullptr);
};

extern QPointer<TFormTraspasoContableRemesas> FormTraspasoContableRemesas;
