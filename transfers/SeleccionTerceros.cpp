/*
 * Declares the party columns of a cash run's selection and supplies the query over the run's
 * pending lines.
 */
#include "SeleccionTerceros.h"

#include "db/DataSet.h"

void DeclararTercero(db::DataSet& Seleccion, Tercero Tipo)
{
    // With Cliente this adds CuentaContableCliente (10 characters) and NombreCliente (35
    // characters).
    const QString sufijo = Tipo == Tercero::Cliente ? QStringLiteral("Cliente")
                                                    : QStringLiteral("Proveedor");
    const struct {
        const char* columna;
        int ancho;
    } columnas[] = {{"CuentaContable", 10}, {"Nombre", 35}};
    for (const auto& c : columnas)
        Seleccion.AddField(QLatin1String(c.columna) + sufijo, db::FieldType::String, c.ancho);
}

QString SqlLineasPendientes()
{
    // Keeps only the run's lines with status 0, in id order.
    return QStringLiteral("Select *\nFrom LineasTraspasoContable\n"
                          "Where (Status = 0) and (TraspasoContable = :ParIdTraspaso)\n"
                          "Order By IdLineasTraspasoContable");
}
