#include "ListadoCaja.h"

#include "TFormListadoApuntes.h"

#include "db/DataSet.h"

namespace ListadoCaja {

void Volcar(db::DataSet& T, const ApuntesTraspaso& Apuntes, const QString& NombreFichero,
            const QString& Procedencia)
{
    int numero = 0;
    for (const ApunteCaja& a : Apuntes.Apuntes) {
        T.Append();
        const auto texto = [&T](const char* campo, const QString& valor) {
            T.FieldByName(QLatin1String(campo)).SetAsString(valor);
        };
        T.FieldByName(QStringLiteral("NumeroLinea")).SetAsInteger(++numero);
        T.FieldByName(QStringLiteral("Documento")).SetAsInteger(a.Documento);
        if (a.NumeroFactura)
            T.FieldByName(QStringLiteral("NumeroFactura")).SetAsInteger(*a.NumeroFactura);
        T.FieldByName(QStringLiteral("FechaFactura")).SetAsDateTime(a.FechaFactura);
        T.FieldByName(QStringLiteral("DebeHaber")).SetAsInteger(a.DebeHaber);
        texto("CuentaContable", a.CuentaContable);
        texto("NombreCuentaContable", a.NombreCuentaContable);
        texto("CodigoConcepto", a.CodigoConcepto);
        texto("NombreConcepto", a.NombreConcepto);
        texto("Ampliacion", a.Ampliacion);
        texto("Contrapartida", a.Contrapartida);
        texto("CodigoSerieFactura", a.CodigoSerieFactura);
        T.FieldByName(QStringLiteral("ImporteApunte")).SetAsFloat(a.ImporteApunte);
        T.FieldByName(QStringLiteral("MonedaFactura")).SetAsInteger(a.MonedaFactura);
        // The listing groups by this column: one group per source document.
        T.FieldByName(QStringLiteral("FacturaVenta")).SetAsInteger(a.IdDocumento);
        T.FieldByName(QStringLiteral("IdDocumento")).SetAsInteger(a.IdDocumento);
        texto("NombreFichero", NombreFichero);
        texto("Procedencia", Procedencia);
        texto("AmpliacionTotal", a.AmpliacionTotal.isEmpty()
                                     ? a.NombreConcepto + QLatin1Char(' ') + a.Ampliacion
                                     : a.AmpliacionTotal);
        texto(a.DebeHaber == 0 ? "CuentaDebe" : "CuentaHaber", a.CuentaContable);
        T.FieldByName(a.DebeHaber == 0 ? QStringLiteral("ImporteDebe") : QStringLiteral("ImporteHaber"))
            .SetAsFloat(a.ImporteApunte);
        T.Post();
    }
}

void Previsualizar(const ApuntesTraspaso& Apuntes, const QString& NombreFichero,
                   const QString& Procedencia, QWidget* parent)
{
    TFormListadoApuntes listado;
    db::DataSet& tabla = listado.vxRxLineasTraspasoContable();
    tabla.Close();
    tabla.Open();
    Volcar(tabla, Apuntes, NombreFichero, Procedencia);
    tabla.First();
    listado.Preview(parent);
}

} // namespace ListadoCaja
