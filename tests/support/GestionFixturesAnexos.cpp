/*
 * Builds the side rows that hang off invoices: collection addresses, cost-centre rows, correction
 * links and delivery notes with their articles. Every row goes through insertar, so each id comes
 * from that table's generator. rectificada and albaran open a Lote first, so the reads and inserts
 * they make join one transaction and are committed together at lote.terminar(). albaran serves
 * both the sales and the purchase variant, picking tables and columns on one flag. It takes the
 * company and series from the fixtures, making them when they are still missing.
 */
#include "GestionFixtures.h"

#include "GestionFixturesDetalle.h"

namespace test {

int GestionFixtures::domicilioCobro(int cliente, const QString& codigoBanco,
                                    const QString& nombreBanco)
{
    // The customer id is stored as given; no customer is looked up or made here, so the caller
    // passes an existing CLIENTES id.
    return insertar(QStringLiteral("DOMICILIOSCOBRO"), QStringLiteral("IDDOMICILIOSCOBRO"),
                    QStringLiteral("GENIDDOMICILIOSCOBRO"),
                    {{QStringLiteral("CLIENTE"), cliente},
                     {QStringLiteral("CODIGOBANCO"), codigoBanco},
                     {QStringLiteral("NOMBRE"), nombreBanco}});
}

int GestionFixtures::centroCoste(int facturaVenta, const QString& cuentaContable, double importe,
                                 const QString& centroCoste)
{
    // The invoice id and amount are stored as given, with no check against the invoice's bases.
    return insertar(QStringLiteral("BASESCENTROCOSTE"), QStringLiteral("IDBASESCENTROCOSTE"),
                    QStringLiteral("GENIDBASESCENTROCOSTE"),
                    {{QStringLiteral("IDFACTURAVENTA"), facturaVenta},
                     {QStringLiteral("CUENTACONTABLE"), cuentaContable},
                     {QStringLiteral("IMPORTE"), importe},
                     {QStringLiteral("CENTROCOSTE"), centroCoste}});
}

int GestionFixtures::rectificada(int rectificativa, int rectificada, const QString& tipoFactura,
                                 const QString& tipoRectificada)
{
    // The three reads, the insert and the update below all run in this batch's transaction.
    Lote lote(*this);
    // Any tipoFactura other than "V", not only "C", selects the purchase tables.
    const QString tabla = tipoFactura == QLatin1String("V") ? QStringLiteral("FACTURASVENTA")
                                                            : QStringLiteral("FACTURASCOMPRA");
    const QString clave = tipoFactura == QLatin1String("V") ? QStringLiteral("IDFACTURASVENTA")
                                                            : QStringLiteral("IDFACTURASCOMPRA");
    const test::Columnas id{{QStringLiteral("ID"), rectificada}};
    // Number, date and base are copied from the corrected invoice; for an id with no row valor
    // gives null, so the number becomes an empty string and the date and base stay null.
    const QVariant numero =
        valor(QStringLiteral("SELECT NUMERO FROM %1 WHERE %2 = :ID").arg(tabla, clave), id);
    const QVariant fecha = valor(
        QStringLiteral("SELECT FECHAALTAFACTURA FROM %1 WHERE %2 = :ID").arg(tabla, clave), id);
    const QVariant base =
        valor(QStringLiteral("SELECT TOTALBASE FROM %1 WHERE %2 = :ID").arg(tabla, clave), id);
    const int resultado = insertar(QStringLiteral("FACTURASRECTIFICATIVAS"),
                                   QStringLiteral("IDFACTURASRECTIFICATIVAS"),
                                   QStringLiteral("GENIDFACTURASRECTIFICATIVAS"),
                                   {{QStringLiteral("IDFACTURARECTIFICATIVA"), rectificativa},
                                    {QStringLiteral("ID_FACTURARECTIFICADA"), rectificada},
                                    {QStringLiteral("TIPOFACTURA"), tipoFactura},
                                    {QStringLiteral("TIPORECTIFICADA"), tipoRectificada},
                                    {QStringLiteral("FACTURARECITIFICATIVA"), numero.toString()},
                                    {QStringLiteral("FECHAFACTURARECITIFICATIVA"), fecha},
                                    {QStringLiteral("BASERECTIFICADA"), base},
                                    {QStringLiteral("USUARIOALTA"), m_empresa.usuario}});
    // The flag goes on the correcting invoice, looked up in the same table, so both invoices must
    // be of the kind given by tipoFactura.
    ejecutar(
        QStringLiteral("UPDATE %1 SET FACTURARECTIFICATIVASN = 1 WHERE %2 = :ID").arg(tabla, clave),
        {{QStringLiteral("ID"), rectificativa}});
    // Commits the link and the flag together; nothing is committed if an earlier step throws.
    lote.terminar();
    return resultado;
}

int GestionFixtures::albaranVenta(int facturaVenta, const QDateTime& fecha,
                                  const QStringList& familias)
{
    return albaran(true, facturaVenta, fecha, familias);
}

int GestionFixtures::albaranCompra(int facturaCompra, const QDateTime& fecha,
                                   const QStringList& familias)
{
    return albaran(false, facturaCompra, fecha, familias);
}

int GestionFixtures::albaran(bool ventas, int factura, const QDateTime& fecha,
                             const QStringList& familias)
{
    Lote lote(*this);
    // NUMERO takes the invoice id, not its number: invoice id 7 gives delivery note 7. Company and
    // series come from the fixtures and are made on the fly when missing.
    const int id =
        ventas ? insertar(QStringLiteral("ALBARANESVENTA"), QStringLiteral("IDALBARANESVENTA"),
                          QStringLiteral("GENIDALBARANESVENTA"),
                          {{QStringLiteral("EMPRESA"), asegurarEmpresa()},
                           {QStringLiteral("SERIE"), serieDe(true)},
                           {QStringLiteral("NUMERO"), factura},
                           {QStringLiteral("FECHAALBARAN"), fecha},
                           {QStringLiteral("FACTURAVENTA"), factura}})
               : insertar(QStringLiteral("ALBARANESCOMPRA"), QStringLiteral("IDALBARANESCOMPRA"),
                          QStringLiteral("GENIDALBARANESCOMPRA"),
                          {{QStringLiteral("EMPRESA"), asegurarEmpresa()},
                           {QStringLiteral("SERIE"), serieDe(false)},
                           {QStringLiteral("NUMERO"), factura},
                           {QStringLiteral("FECHAALBARAN"), fecha},
                           {QStringLiteral("FACTURACOMPRA"), factura}});
    // Each name gets its own family, article and line, even when names repeat, so two equal names
    // give two families with the same code.
    for (const QString& nombre : familias) {
        QVariant familia;
        QVariant tipo;
        // An empty name gives a text article: TIPOARTICULO "T", no family, code and name "TEXTO".
        if (nombre.isEmpty()) {
            tipo = QStringLiteral("T");
        } else {
            // The family code keeps the first 7 characters, so "ALIMENTACION" becomes "ALIMENT".
            familia = insertar(
                QStringLiteral("FAMILIASARTICULOS"), QStringLiteral("IDFAMILIASARTICULOS"),
                QStringLiteral("GENIDFAMILIASARTICULOS"),
                {{QStringLiteral("CODIGO"), nombre.left(7)}, {QStringLiteral("NOMBRE"), nombre}});
        }
        // The article code keeps up to 20 characters of the name, while the name is stored whole.
        const int articulo = insertar(
            QStringLiteral("ARTICULOS"), QStringLiteral("IDARTICULOS"),
            QStringLiteral("GENIDARTICULOS"),
            {{QStringLiteral("CODIGO"),
              nombre.isEmpty() ? QStringLiteral("TEXTO") : nombre.left(20)},
             {QStringLiteral("NOMBRE"), nombre.isEmpty() ? QStringLiteral("TEXTO") : nombre},
             {QStringLiteral("FAMILIA"), familia},
             {QStringLiteral("TIPOARTICULO"), tipo}});
        // Every line is one unit of its article, with no price or amount set.
        if (ventas)
            insertar(QStringLiteral("LINEASALBARANVENTA"), QStringLiteral("IDLINEASALBARANVENTA"),
                     QStringLiteral("GENIDLINEASALBARANVENTA"),
                     {{QStringLiteral("ALBARANVENTA"), id},
                      {QStringLiteral("ARTICULO"), articulo},
                      {QStringLiteral("CANTIDAD"), 1.0}});
        else
            insertar(QStringLiteral("LINEASALBARANCOMPRA"), QStringLiteral("IDLINEASALBARANCOMPRA"),
                     QStringLiteral("GENIDLINEASALBARANCOMPRA"),
                     {{QStringLiteral("ALBARANCOMPRA"), id},
                      {QStringLiteral("ARTICULO"), articulo},
                      {QStringLiteral("CANTIDAD"), 1.0}});
    }
    // Commits the delivery note, families, articles and lines together.
    lote.terminar();
    return id;
}

} // namespace test
