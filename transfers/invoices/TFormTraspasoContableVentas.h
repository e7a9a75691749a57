#pragma once

#include "TFormTraspasoContable.h"

#include <QPointer>

// The sales invoice transfer window. Its selection, journal lines and delivery are built on this
// frame; the frame gives it the link folder, the Conta Plus settings and the marking.
class TFormTraspasoContableVentas : public TFormTraspasoContable {
    Q_OBJECT
public:
    explicit TFormTraspasoContableVentas(QWidget* parent = nullptr);
};

extern QPointer<TFormTraspasoContableVentas> FormTraspasoContableVentas;
