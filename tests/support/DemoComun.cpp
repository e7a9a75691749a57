// What the families of the demo's documents share.

#include "DemoComun.h"

namespace test::demo {

BaseIvaData base(double importe, double porcentaje, int tipoIva, double recargo)
{
    // Only the four given fields are set; anything else in BaseIvaData keeps its default.
    BaseIvaData b;
    b.baseImponible = importe;
    b.porcentajeIva = porcentaje;
    b.tipoIva = tipoIva;
    b.porcentajeRecargo = recargo;
    return b;
}

BaseCuentaData cuenta(const char* codigo, const char* nombre, double neto, double descuento,
                      double financiacion)
{
    BaseCuentaData c;
    // The code is read as Latin-1 and the name as UTF-8, so names may carry accented letters.
    c.cuentaContable = QString::fromLatin1(codigo);
    c.nombreCuentaContable = QString::fromUtf8(nombre);
    c.importeNeto = neto;
    c.importeDescuento = descuento;
    c.importeFinanciacion = financiacion;
    return c;
}

int idFactura(GestionFixtures& fx, const char* tabla, const char* serie, int numero)
{
    // The table is one of two names of this file's callers, never a typed value.
    const QString t = QString::fromLatin1(tabla);
    // Both %1 become the table's name, so FACTURASCOMPRA selects the column IDFACTURASCOMPRA; the
    // series and the number go in as bound parameters.
    return fx.valor(QStringLiteral("SELECT F.ID%1 FROM %1 F "
                                   "JOIN SERIESFACTURAS S ON S.IDSERIESFACTURAS = F.SERIEFACTURA "
                                   "WHERE S.CODIGO = :S AND F.NUMERO = :N")
                        .arg(t),
                    {{QStringLiteral("S"), QString::fromLatin1(serie)}, {QStringLiteral("N"), numero}})
        .toInt();
}

void extranjera(FacturaData& f, const char* pais, const char* numero, int clave)
{
    // Appends to extra rather than replacing it, so a second call leaves two sets of the three
    // columns.
    f.extra.emplace_back(QStringLiteral("NIF_CODIGOPAIS"), QString::fromLatin1(pais));
    f.extra.emplace_back(QStringLiteral("NIF_NUM_IDENT_PAIS_RESI"), QString::fromLatin1(numero));
    f.extra.emplace_back(QStringLiteral("NIF_CLAVE_IDENT_PAIS_RESI"), clave);
}

FacturaData entregaIntracomunitaria(const Demo& demo, int numero, const QDateTime& fecha, double importe,
                                    const QDate& vencimiento)
{
    FacturaData f;
    f.tercero = demo.terceros.portugues;
    f.numero = numero;
    f.fecha = fecha;
    // The series and the regime come from demo.tablas and stay 0 when its fields were never
    // filled.
    f.serie = demo.tablas.serieExportacion;
    f.regimenIva = demo.tablas.regimenIntracomunitario;
    // With a zero rate the total equals the base, so the single due date below carries the whole
    // importe.
    BaseIvaData intracomunitaria = base(importe, 0.0, demo.tablas.ivaEntregaIntracomunitaria);
    intracomunitaria.claseIva = 3;
    f.bases = {intracomunitaria};
    extranjera(f, "PT", "501234567", 2);
    VencimientoData v;
    v.fecha = vencimiento;
    v.importe = importe;
    f.vencimientos = {v};
    return f;
}

Columnas tiposIvaGastos(const Tablas& tablas)
{
    // Each call returns a new list of six columns; importacion merges its own amounts and accounts
    // into it with detalle::mezclar.
    return {{QStringLiteral("TIPOIVAFLETESIVA"), tablas.ivaGeneral},
            {QStringLiteral("TIPOIVAFLETESSINIVA"), tablas.ivaExento},
            {QStringLiteral("TIPOIVAARANCEL"), tablas.ivaExento},
            {QStringLiteral("TIPOIVAIVAIMP"), tablas.ivaGeneral},
            {QStringLiteral("TIPOIVAVARIO1"), tablas.ivaGeneral},
            {QStringLiteral("TIPOIVAVARIO2"), tablas.ivaGeneral}};
}

} // namespace test::demo
