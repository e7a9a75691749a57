/*
 * Fills the listing window's in-memory line table for tests and provides a small set of sample
 * lines for two invoices.
 */
#include "ListadoFixture.h"

#include "TFormListadoApuntes.h"

#include "TvxRxMemoryData.h"

namespace prueba {

void Rellenar(TFormListadoApuntes& listado, const std::vector<Linea>& lineas, const QString& fichero)
{
    // Close then Open empties the table, so each call replaces the earlier rows; every row gets
    // the same file name and is saved by Post.
    TvxRxMemoryData& tabla = listado.vxRxLineasTraspasoContable();
    tabla.Close();
    tabla.Open();
    for (const Linea& l : lineas) {
        tabla.Append();
        tabla.FieldByName("FacturaVenta").SetAsInteger(l.factura);
        tabla.FieldByName("FechaFactura").SetAsDate(l.fecha);
        tabla.FieldByName("DebeHaber").SetAsInteger(l.debeHaber);
        tabla.FieldByName("CuentaContable").SetAsString(l.cuenta);
        tabla.FieldByName("CodigoConcepto").SetAsString(l.concepto);
        tabla.FieldByName("AmpliacionTotal").SetAsString(l.ampliacion);
        tabla.FieldByName("Documento").SetAsInteger(l.documento);
        tabla.FieldByName("ImporteApunte").SetAsFloat(l.importe);
        tabla.FieldByName("Procedencia").SetAsString(l.procedencia);
        tabla.FieldByName("NombreFichero").SetAsString(fichero);
        tabla.Post();
    }
}

std::vector<Linea> LineasDeEjemplo()
{
    // Values fill the first five fields in declaration order, and the rest keep their defaults.
    // Invoice 10 balances: 1020.25 + 214.25 = 1234.5.
    return {
        {10, 0, "4300000001", 1234.5, 123},
        {10, 1, "7000000000", 1020.25, 123},
        {10, 1, "4770000021", 214.25, 123},
        {11, 0, "4300000002", 50.25, 124},
    };
}

} // namespace prueba
