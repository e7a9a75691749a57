#pragma once

// The demo's accounting installation; shared by EmpresaDemo.cpp and DemoContabilidad.cpp only.

#include "AccountingDatabases.h"
#include "DemoComun.h"

namespace test::demo {

struct ContabilidadDemo {
    AccountingInstallation instalacion;   // administration and this fiscal year
    QString ejercicioAnterior;   // the previous fiscal year's database
};

// Both fiscal years of `empresa` in the administration folder, with the VAT types the demo's
// management types map to. Throws fb::Error when a database cannot be made.
ContabilidadDemo crearContabilidad(const QString& carpetaAdministrador, const QString& empresa, int anio);

// Last year's invoice of the cash-basis client in the previous year's VAT book, with its client's
// account, not yet collected.
void anotarFacturaAnterior(const ContabilidadDemo& contabilidad, const FacturaAnterior& factura,
                           const QString& cuentaCliente, const QString& nombreCliente);

} // namespace test::demo
