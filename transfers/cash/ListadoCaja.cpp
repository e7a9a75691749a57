#include "ListadoCaja.h"

#include "run/VistaPreviaApuntes.h"

namespace ListadoCaja {

LineaApunte Linea(const ApunteCaja& a)
{
    LineaApunte l;
    l.CuentaContable = a.CuentaContable;
    l.DebeHaber = a.DebeHaber;
    l.Importe = a.ImporteApunte;
    l.Campos = {
        {QStringLiteral("Documento"), a.Documento},
        {QStringLiteral("NumeroFactura"), a.NumeroFactura ? QVariant(*a.NumeroFactura) : QVariant()},
        {QStringLiteral("TipoFactura"), 0},
        {QStringLiteral("FechaFactura"), a.FechaFactura},
        {QStringLiteral("NombreCuentaContable"), a.NombreCuentaContable},
        {QStringLiteral("CodigoConcepto"), a.CodigoConcepto},
        {QStringLiteral("NombreConcepto"), a.NombreConcepto},
        {QStringLiteral("Ampliacion"), a.Ampliacion},
        {QStringLiteral("Contrapartida"), a.Contrapartida},
        {QStringLiteral("CodigoSerieFactura"), a.CodigoSerieFactura},
        {QStringLiteral("MonedaFactura"), a.MonedaFactura},
        {QStringLiteral("FacturaVenta"), a.IdDocumento},
        {QStringLiteral("DocumentoPago"), a.IdDocumento},
        {QStringLiteral("IdDocumento"), a.IdDocumento},
        {QStringLiteral("AmpliacionTotal"), a.AmpliacionTotal.isEmpty()
                                                ? a.NombreConcepto + QLatin1Char(' ') + a.Ampliacion
                                                : a.AmpliacionTotal},
        {a.DebeHaber == 0 ? QStringLiteral("CuentaDebe") : QStringLiteral("CuentaHaber"),
         a.CuentaContable},
        {a.DebeHaber == 0 ? QStringLiteral("ImporteDebe") : QStringLiteral("ImporteHaber"),
         a.ImporteApunte}};
    return l;
}

void Agregar(VistaPreviaApuntes& Vista, const ApuntesTraspaso& Apuntes)
{
    for (const ApunteCaja& a : Apuntes.Apuntes)
        Vista.Agregar(Linea(a));
    for (const QString& rechazo : Apuntes.Rechazos)
        Vista.Rechazar(rechazo);
}

} // namespace ListadoCaja
