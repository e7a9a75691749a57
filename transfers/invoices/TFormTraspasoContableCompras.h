#pragma once

#include "TFormTraspasoContable.h"

#include <QPointer>

// The purchases invoice transfer window. Its selection, journal lines and delivery are built on this
// frame; the frame gives it the link folder, the Conta Plus settings and the marking.
class TFormTraspasoContableCompras : public TFormTraspasoContable {
    Q_OBJECT
public:
    explicit TFormTraspasoContableCompras(QWidget* parent = nullptr);
};

extern QPointer<TFormTraspasoContableCompras> FormTraspasoContableCompras;
