#pragma once

#include "FormFacturasTraspaso.h"

// Confirmation of the purchase invoices (or, for the payments window, the payment documents)
// about to be transferred: to file, direct, or cancel. The selection is not repositioned, and
// cancelling leaves TraspasoDirecto as it was.
class TFormFacturasTraspasoCompras : public TFormFacturasTraspaso {
    Q_OBJECT
public:
    explicit TFormFacturasTraspasoCompras(QWidget* parent = nullptr);

    QPushButton* BitBtnTraspasoAFichero;
    QPushButton* BitBtn1;
    QPushButton* BitBtnCancelar;

    void Inicializar(bool CobrosDirectos, db::DataSource* Ds);
};
