#pragma once

#include "FormFacturasTraspaso.h"

// Confirmation of the sales invoices (or, for the collections window, the collection documents)
// about to be transferred: to file, direct (shown only when the caller shows the button), or
// cancel. Both start buttons leave the selection on its first row.
class TFormFacturasTraspasoVentas : public TFormFacturasTraspaso {
    Q_OBJECT
public:
    explicit TFormFacturasTraspasoVentas(QWidget* parent = nullptr);

    // True when the documents panel is in use.
    bool Cobros_SN = false;

    QPushButton* ButtonTraspasoFichero;
    QPushButton* ButtonTraspasoDirecto;
    QPushButton* ButtonCancelar;

    void Inicializar(bool CobrosDirectos, db::DataSource* Ds);

private:
    void iniciar(bool directo);
};
