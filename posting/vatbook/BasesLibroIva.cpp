/*
 * Writes the VAT book's base rows for a sales, purchase or expense invoice read from the
 * management database, then the record's sums and keys. BuscarTipoIva matches each management base
 * to an accounting VAT type, and InsertarBase inserts it, returning the type's class or, after a
 * notice, nothing. Only accepted bases receive consecutive LINEA_BIVA numbers.
 * InsertarBasesFactura and ReescribirBasesFactura read invoice bases through LeerBasesFactura, the
 * latter after deleting the record's existing rows, while InsertarBasesLibroIva reads the five
 * fixed bases of an expense invoice. Intra-community or reverse-charge invoices then run
 * PRINSERTARIVAINTRACOMUNITARIO and confirm.
 */
#include "LibroIva.h"

#include "ModuloDatos.h"
#include "Reintentos.h"
#include "ValoresLibroIva.h"

#include <QDateTime>

#include <vector>

namespace Asentra {

namespace {

// Shown whenever a base finds no accounting type, or finds one whose rate differs from the base's.
const QString AvisoTipoIva = QStringLiteral(
    "\t\n\t\nEl Tipo de Iva indicado en la Tabla de I.V.A. de Dravena5 SQL para los traspasos "
    "contables, debe coincidir con el Código IVA, Porcentaje Iva y Porcentaje Recargo de la Tabla "
    "de I.V.A. de Tevla5 SQL.");

// One management base, with what the accounting type lookup needs.
struct Base {
    QString codigo;
    // The management base's VAT class. Class 5 switches an ordinary purchase base to its
    // reverse-charge code and sends a sales base to the class 6 lookup.
    int clase = 0;
    double porcentaje = 0.0;
    double base = 0.0;
    double cuota = 0.0;
    double porcentajeRecargo = 0.0;
    double recargo = 0.0;
    // Set from LINEAREBU_SN for ordinary purchase bases only.
    bool rebu = false;
    bool porClase6 = false;    // a sales base of class 5 is matched on class 6 at rate 0
    // When false, BIEN_O_SERVICIO_BIVA is written as null instead of the type's value.
    bool bienOServicio = true;
    QString avisoSinCodigo;    // notice when the base has no accounting code (empty: none)
};

// One TABLAIVA row of the accounting database, as InsertarBase writes it.
struct TipoIva {
    int id = 0;
    double porcentaje = 0.0;
    int clase = 0;
    QString cuentaIva;
    QString cuentaRecargo;
    QString operacion;
    int deducible = 1;
    QString bienOServicio;
};

// The accounting VAT types do not change while a transfer is posted: each is read once per run.
std::optional<TipoIva> BuscarTipoIva(TDatos& datos, const Base& b, const QString& soporRepercutido)
{
    const QString columnas = QStringLiteral(
        "SELECT FIRST 1 IDTABLAIVA_IVA, PORCENTAJEIVA_IVA, CLASEIVA_IVA, CUENTAIVA_IVA, "
        "CUENTARECARGO_IVA, OPERACIONIVA_IVA, DEDUCIBLESN_IVA, BIEN_O_SERVICIO_IVA FROM TABLAIVA ");
    // A class 6 lookup matches on class, rate 0 and side only, ignoring the code. Any other base
    // needs rate, code and side (soporRepercutido) to match. FIRST 1 takes a single row when
    // several match.
    const TDatos::Fila* q =
        b.porClase6
            ? datos.LeerFila(columnas + QStringLiteral("WHERE (PORCENTAJEIVA_IVA = 0) AND (CLASEIVA_IVA = 6) "
                                                       "AND (SOPOR_REPER_IVA = :SR)"),
                             {{QStringLiteral("SR"), soporRepercutido}})
            : datos.LeerFila(columnas + QStringLiteral("WHERE (PORCENTAJEIVA_IVA = :PORCENTAJE) "
                                                       "AND (CODIGO_IVA = :CODIGO) AND (SOPOR_REPER_IVA = :SR)"),
                             {{QStringLiteral("PORCENTAJE"), b.porcentaje},
                              {QStringLiteral("CODIGO"), b.codigo},
                              {QStringLiteral("SR"), soporRepercutido}});
    if (!q)
        return std::nullopt;
    const auto campo = [&](const char* c) -> const db::Param& { return (*q)[QString::fromLatin1(c)]; };
    const auto s = [&](const char* c) { return campo(c).AsString().trimmed(); };
    const TipoIva t{campo("IDTABLAIVA_IVA").AsInteger(), campo("PORCENTAJEIVA_IVA").AsFloat(),
                    campo("CLASEIVA_IVA").AsInteger(), s("CUENTAIVA_IVA"), s("CUENTARECARGO_IVA"),
                    s("OPERACIONIVA_IVA"), campo("DEDUCIBLESN_IVA").AsInteger(), s("BIEN_O_SERVICIO_IVA")};
    // A row with an id below 1 also counts as no type.
    if (t.id < 1)
        return std::nullopt;
    return t;
}

// Inserts the row of an accepted base; returns the accounting class of its type, or nothing
// (after the notice) when the base matches no accounting type.
std::optional<int> InsertarBase(TDatos& datos, const RegistroIva& r, const Base& b, int linea,
                                bool gastos)
{
    const std::optional<TipoIva> tipo = BuscarTipoIva(datos, b, r.soporRepercutido);
    // Both rates are rounded to datos.Decimales before comparing, so a type found whose rate
    // differs still counts as missing and gets the notice.
    if (!tipo || TDatos::Redondear(b.porcentaje, datos.Decimales)
                     != TDatos::Redondear(tipo->porcentaje, datos.Decimales)) {
        datos.Aviso(AvisoTipoIva);
        return std::nullopt;
    }
    // The rate written is the type's, rounded to two decimals.
    const double porcentaje = TDatos::Redondear(tipo->porcentaje, 2);
    // Expense bases never carry a surcharge. An invoice base does when its surcharge amount is
    // nonzero; it then writes percentage, amount and account, and otherwise zeros and a null
    // account.
    const bool conRecargo = !gastos && b.recargo != 0.0;
    // Expense bases get no exemption cause, and their cash criterion is written as null.
    const QString causa = gastos ? QString() : CausaExencion(r.soporRepercutido, tipo->clase, porcentaje, b.cuota);
    // The insert runs through Reintentar with kIntentosLibroIva. The generator inside the
    // statement supplies the id, and both collected-or-paid columns start at 0.
    Reintentar(datos, kIntentosLibroIva, [&] {
        datos.contabilidad(
            QStringLiteral("INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, LINEA_BIVA, ID_LIBROIVA_BIVA, "
                           "ID_TABLAIVA_BIVA, BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, IMPORTEIVA_BIVA, "
                           "RECARGOSN_BIVA, PORCENTAJERECARGO_BIVA, IMPORTERECARGO_BIVA, CUENTARECARGO_BIVA, "
                           "CLASEIVA_BIVA, CUENTAIVABASE_BIVA, INVERSIONSN_BIVA, DEDUCIBLESN_BIVA, "
                           "CONTRAPARTIDA_BIVA, FECHAALTA_BIVA, BIEN_O_SERVICIO_BIVA, CAUSAEXENCION_BIVA, "
                           "ESCRITERIOCAJASN_BIVA, IMPORTE_COBRADO_PAGADO_BIVA, COBRADA_PAGADASN_BIVA) "
                           "VALUES (GEN_ID(GENIDBASESLIBROIVA, 1), :LINEA, :IDLIBROIVA, :IDTABLAIVA, :BASE, "
                           ":PORCENTAJE, :CUOTA, :RECARGOSN, :PORCENTAJERECARGO, :RECARGO, :CUENTARECARGO, "
                           ":CLASE, :CUENTAIVA, :INVERSION, :DEDUCIBLE, :CONTRAPARTIDA, :FECHAALTA, "
                           ":BIENOSERVICIO, :CAUSA, :CRITERIOCAJA, 0.0, 0)"),
            {{QStringLiteral("LINEA"), linea},
             {QStringLiteral("IDLIBROIVA"), r.idLibroIva},
             {QStringLiteral("IDTABLAIVA"), tipo->id},
             {QStringLiteral("BASE"), b.base},
             {QStringLiteral("PORCENTAJE"), porcentaje},
             {QStringLiteral("CUOTA"), b.cuota},
             {QStringLiteral("RECARGOSN"), conRecargo ? 1 : 0},
             {QStringLiteral("PORCENTAJERECARGO"), conRecargo ? b.porcentajeRecargo : 0.0},
             {QStringLiteral("RECARGO"), conRecargo ? b.recargo : 0.0},
             {QStringLiteral("CUENTARECARGO"), conRecargo ? textoONulo(tipo->cuentaRecargo) : QVariant()},
             {QStringLiteral("CLASE"), tipo->clase},
             {QStringLiteral("CUENTAIVA"), textoONulo(tipo->cuentaIva)},
             {QStringLiteral("INVERSION"), tipo->operacion == u"I" ? 1 : 0},
             {QStringLiteral("DEDUCIBLE"), tipo->deducible},
             {QStringLiteral("CONTRAPARTIDA"), textoONulo(r.contrapartida)},
             {QStringLiteral("FECHAALTA"), QDateTime::currentDateTime()},
             {QStringLiteral("BIENOSERVICIO"), b.bienOServicio ? textoONulo(tipo->bienOServicio) : QVariant()},
             {QStringLiteral("CAUSA"), textoONulo(causa)},
             {QStringLiteral("CRITERIOCAJA"), gastos ? QVariant() : QVariant(r.criterioCaja)}});
    });
    return tipo->clase;
}

double centimos(db::IBSQL& q, const QString& columna)
{
    // Reads a numeric column rounded to two decimals; every invoice amount and stored sum here
    // goes through it.
    return TDatos::Redondear(q.FieldByName(columna).AsFloat(), 2);
}

// The record's sums from its stored rows, with its total, withholding and keys.
void ActualizarRegistro(TDatos& datos, const RegistroIva& r, const ClavesBase& claves, bool conRetencion)
{
    // The sums cover every stored base row of the record, so calling this after each insert keeps
    // LIBROIVA matching the rows written so far.
    db::IBSQL& s = datos.contabilidad(
        QStringLiteral("SELECT SUM(BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA, SUM(IMPORTEIVA_BIVA) AS "
                       "IMPORTEIVA_BIVA, SUM(IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA FROM BASESLIBROIVA "
                       "WHERE (ID_LIBROIVA_BIVA = :ParLibroIva)"),
        {{QStringLiteral("ParLibroIva"), r.idLibroIva}});
    // Sums of cents in binary floating point stray from the cents (0.1 + 0.2): rounded again.
    const double base = centimos(s, QStringLiteral("BASEIMPONIBLE_BIVA"));
    const double cuota = centimos(s, QStringLiteral("IMPORTEIVA_BIVA"));
    const double recargo = centimos(s, QStringLiteral("IMPORTERECARGO_BIVA"));
    s.Close();
    // Without withholding, its amounts are written as 0 and its type and account as null.
    Reintentar(datos, kIntentosLibroIva, [&] {
        datos.contabilidad(
            QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = :TOTAL, SUMBASEIMPONIBLE_LIVA = :BASE, "
                           "SUMIMPORTEIVA_LIVA = :CUOTA, SUMIMPORTERECARGO_LIVA = :RECARGO, "
                           "BASERETENCION_LIVA = :BASERET, PORCENTAJERETENCION_LIVA = :PORCENTAJERET, "
                           "IMPORTERETENCION_LIVA = :IMPORTERET, TIPORETENCIONIRPF_LIVA = :TIPORET, "
                           "CUENTARETENCION_LIVA = :CUENTARET, CLAVEOPERACION_LIVA = :CLAVE, "
                           "CLAVE_REG_ESPECIAL_TRANSC_LIVA = :REGIMEN, TIPOFACTURA_LIVA = :TIPOFACTURA "
                           "WHERE (IDLIBROIVA_LIVA = :ID)"),
            {{QStringLiteral("TOTAL"), r.total},
             {QStringLiteral("BASE"), base},
             {QStringLiteral("CUOTA"), cuota},
             {QStringLiteral("RECARGO"), recargo},
             {QStringLiteral("BASERET"), conRetencion ? r.baseRetencion : 0.0},
             {QStringLiteral("PORCENTAJERET"), conRetencion ? r.porcentajeRetencion : 0.0},
             {QStringLiteral("IMPORTERET"), conRetencion ? r.importeRetencion : 0.0},
             {QStringLiteral("TIPORET"), conRetencion ? textoONulo(r.tipoRetencion) : QVariant()},
             {QStringLiteral("CUENTARET"), conRetencion ? textoONulo(r.cuentaRetencion) : QVariant()},
             {QStringLiteral("CLAVE"), claves.claseOperacion},
             {QStringLiteral("REGIMEN"), textoONulo(claves.regimenEspecial)},
             {QStringLiteral("TIPOFACTURA"), claves.tipoFactura},
             {QStringLiteral("ID"), r.idLibroIva}});
    });
}

// The bases of a sales or purchase invoice as the VAT book takes them: a purchase without
// ordinary bases is read from its intra-community table.
struct BasesFactura {
    std::vector<Base> bases;
    bool intracomunitaria = false;
    bool inversion = false;
};

BasesFactura LeerBasesFactura(TDatos& datos, bool ventas, int idFactura)
{
    const QString sqlVentas = QStringLiteral(
        "SELECT B.BASEIMPONIBLE, B.PORCENTAJEIVA, B.IMPORTEIVA, B.PORCENTAJERECARGO, B.IMPORTERECARGO, "
        "B.CLASEIVA, T.CODIGO_IVA_CONTA_VENTA AS CODIGOTIPOIVA FROM BASESFACTURAVENTA B "
        "INNER JOIN TABLAIVA T ON (B.IVA = T.IDTABLAIVA) WHERE (B.FACTURA = :ParIdDocumento) "
        "ORDER BY B.PORCENTAJEIVA");
    const QString sqlCompras = QStringLiteral(
        "SELECT B.BASEIMPONIBLE, B.PORCENTAJEIVA, B.IMPORTEIVA, B.PORCENTAJERECARGO, B.IMPORTERECARGO, "
        "B.CLASEIVA, B.LINEAREBU_SN, T.CODIGO_IVA_CONTA_ISP, T.PORCENTAJEIVA AS PORCENTAJETABLAIVA, "
        "T.CODIGO_IVA_CONTA_COMPRA AS CODIGOTIPOIVA FROM BASESFACTURACOMPRA B "
        "INNER JOIN TABLAIVA T ON (B.IVA = T.IDTABLAIVA) WHERE (B.FACTURA = :ParIdDocumento) "
        "ORDER BY T.PORCENTAJEIVA DESC");
    const QString sqlIntracomunitarias = QStringLiteral(
        "SELECT B.BASEIMPONIBLE, B.PORCENTAJEIVA, B.IMPORTEIVA, B.PORCENTAJERECARGO, B.IMPORTERECARGO, "
        "B.CLASEIVA, T.CODIGO_IVA_CONTA_INTRA AS CODIGOTIPOIVA FROM BASESFACTURACOMPRAINTRACOM B "
        "INNER JOIN TABLAIVA T ON (B.IVA = T.IDTABLAIVA) WHERE (B.FACTURA = :ParIdDocumento) "
        "ORDER BY B.PORCENTAJEIVA DESC");

    BasesFactura r;
    bool& intracomunitaria = r.intracomunitaria;
    std::vector<Base>& bases = r.bases;
    const auto leer = [&](const QString& sql) {
        db::IBSQL& q = datos.gestion(sql, {{QStringLiteral("ParIdDocumento"), idFactura}});
        for (; !q.Eof(); q.Next()) {
            Base b;
            b.clase = q.FieldByName(QStringLiteral("CLASEIVA")).AsInteger();
            // A reverse-charge base is a class 5 base of an ordinary, not intra-community,
            // purchase invoice; it takes the ISP code.
            const bool isp = b.clase == 5 && !ventas && !intracomunitaria;
            // LINEAREBU_SN is read only for ordinary purchases, the one query that selects it. The
            // short-circuit stops the field from being asked for on sales and intra-community
            // rows.
            b.rebu = !ventas && !intracomunitaria && q.FieldByName(QStringLiteral("LINEAREBU_SN")).AsInteger() == 1;
            b.codigo = (isp ? q.FieldByName(QStringLiteral("CODIGO_IVA_CONTA_ISP"))
                            : q.FieldByName(QStringLiteral("CODIGOTIPOIVA"))).AsString().trimmed();
            // Marks any class 5 purchase base, intra-community ones included, so the procedure
            // runs afterwards.
            r.inversion = r.inversion || (b.clase == 5 && !ventas);
            b.base = centimos(q, QStringLiteral("BASEIMPONIBLE"));
            b.porcentajeRecargo = centimos(q, QStringLiteral("PORCENTAJERECARGO"));
            b.recargo = centimos(q, QStringLiteral("IMPORTERECARGO"));
            if (isp) {
                const double tabla = centimos(q, QStringLiteral("PORCENTAJETABLAIVA"));
                // The reverse-charge rate comes from the VAT table, or 21 when that is not
                // positive. The quota is then computed: base 200.00 at 21 gives 42.00.
                b.porcentaje = tabla > 0.0 ? tabla : 21.0;
                b.cuota = TDatos::Redondear(b.base * b.porcentaje / 100.0, 2);
            } else {
                b.porcentaje = centimos(q, QStringLiteral("PORCENTAJEIVA"));
                b.cuota = centimos(q, QStringLiteral("IMPORTEIVA"));
            }
            // A class 5 sales base is looked up on class 6 at rate 0, whatever its stored rate.
            if (ventas && b.clase == 5) {
                b.porClase6 = true;
                b.porcentaje = 0.0;
            }
            bases.push_back(b);
        }
        q.Close();
    };
    leer(ventas ? sqlVentas : sqlCompras);
    // A purchase with no ordinary bases is read again from the intra-community table.
    // intracomunitaria is set first, so the lambda treats those rows as intra-community.
    if (!ventas && bases.empty()) {
        intracomunitaria = true;
        leer(sqlIntracomunitarias);
    }
    return r;
}

} // namespace

void InsertarBasesFactura(TDatos& datos, const RegistroIva& registro, int idFactura)
{
    // Sales when OrigenDeDatos is "V", otherwise purchases.
    const BasesFactura leidas = LeerBasesFactura(datos, datos.OrigenDeDatos == u"V", idFactura);
    const std::vector<Base>& bases = leidas.bases;
    double sumaBases = 0.0;
    for (const Base& b : bases)
        sumaBases += b.base;
    // A credit note posted with positive amounts: its bases add up below zero while the journal
    // amount is positive, and its record's total turns negative afterwards.
    const bool abono = sumaBases < 0.0 && registro.total > 0.0;
    int aceptadas = 0;
    // regimen carries the special-regime key from one ClavesDeBase call to the next, starting from
    // "01".
    QString regimen = QStringLiteral("01");
    for (const Base& b : bases) {
        const std::optional<int> clase = InsertarBase(datos, registro, b, aceptadas + 1, false);
        if (!clase)
            continue;
        ++aceptadas;
        const ClavesBase claves =
            ClavesDeBase(registro.soporRepercutido, *clase, aceptadas, NotaDeCredito(sumaBases, registro.total),
                         b.rebu, registro.rectificativa,
                         registro.sinIdentificacion, registro.arrendamiento, regimen);
        regimen = claves.regimenEspecial;
        // The record is updated after each accepted base with the sums so far and that base's
        // keys, so the keys of the last accepted base remain.
        ActualizarRegistro(datos, registro, claves, true);
    }
    // Set after the loop from the sign test above, whether or not any base was accepted.
    datos.Abono_SN = abono;
    if (leidas.intracomunitaria || leidas.inversion) {
        datos.contabilidad(QStringLiteral("EXECUTE PROCEDURE PRINSERTARIVAINTRACOMUNITARIO (:PARIDLIBROIVA)"),
                           {{QStringLiteral("PARIDLIBROIVA"), registro.idLibroIva}});
        datos.ConfirmarContabilidad();
    }
}

int ReescribirBasesFactura(TDatos& datos, const RegistroIva& registro, int idFactura, bool ventas)
{
    // The record's old base rows are deleted first, so the new rows replace them instead of adding
    // to them.
    datos.contabilidad(QStringLiteral("DELETE FROM BASESLIBROIVA WHERE (ID_LIBROIVA_BIVA = :ParIdLibroIva)"),
                       {{QStringLiteral("ParIdLibroIva"), registro.idLibroIva}});
    // ventas comes from the caller, not from OrigenDeDatos.
    const BasesFactura leidas = LeerBasesFactura(datos, ventas, idFactura);
    int escritas = 0;
    for (const Base& b : leidas.bases) {
        if (InsertarBase(datos, registro, b, escritas + 1, false))
            ++escritas;
    }
    // With no base written, returns 0 without updating LIBROIVA or running the procedure.
    if (escritas == 0)
        return 0;
    db::IBSQL& s = datos.contabilidad(
        QStringLiteral("SELECT SUM(BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA, SUM(IMPORTEIVA_BIVA) AS "
                       "IMPORTEIVA_BIVA, SUM(IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA FROM BASESLIBROIVA "
                       "WHERE (ID_LIBROIVA_BIVA = :ParLibroIva)"),
        {{QStringLiteral("ParLibroIva"), registro.idLibroIva}});
    // Only the sums and the total are updated here; keys and withholding keep their stored values.
    const Parametros sumas{{QStringLiteral("BASE"), centimos(s, QStringLiteral("BASEIMPONIBLE_BIVA"))},
                           {QStringLiteral("CUOTA"), centimos(s, QStringLiteral("IMPORTEIVA_BIVA"))},
                           {QStringLiteral("RECARGO"), centimos(s, QStringLiteral("IMPORTERECARGO_BIVA"))},
                           {QStringLiteral("TOTAL"), registro.total},
                           {QStringLiteral("ID"), registro.idLibroIva}};
    s.Close();
    Reintentar(datos, kIntentosLibroIva, [&] {
        datos.contabilidad(QStringLiteral("UPDATE LIBROIVA SET SUMBASEIMPONIBLE_LIVA = :BASE, "
                                          "SUMIMPORTEIVA_LIVA = :CUOTA, SUMIMPORTERECARGO_LIVA = :RECARGO, "
                                          "TOTALFACTURA_LIVA = :TOTAL WHERE (IDLIBROIVA_LIVA = :ID)"),
                           sumas);
    });
    if (leidas.intracomunitaria || leidas.inversion) {
        datos.contabilidad(QStringLiteral("EXECUTE PROCEDURE PRINSERTARIVAINTRACOMUNITARIO (:PARIDLIBROIVA)"),
                           {{QStringLiteral("PARIDLIBROIVA"), registro.idLibroIva}});
        datos.ConfirmarContabilidad();
    }
    // The number of base rows written.
    return escritas;
}

void InsertarBasesLibroIva(TDatos& datos, const RegistroIva& registro, int idFactura)
{
    // The column names of one fixed base of FACTURASGASTOS, and the notice to show when its type
    // code is empty.
    struct Categoria {
        const char* base;
        const char* porcentaje;
        const char* cuota;
        const char* codigo;
        bool bienOServicio;
        QString aviso;
    };
    const QString prefijo = QStringLiteral("\t\n\t\nNo existe Tipo de Iva para ");
    const QString sufijo = QStringLiteral(" indicar en la Tabla de I.V.A. de DRAVENA5 SQL. el tipo correspondiente.");
    // The two VARIO bases carry no notice, so an empty code on them is skipped silently.
    const Categoria categorias[] = {
        {"BASEFLETESIVA", "PORCENTAJEFLETESIVA", "IMPIVAFLETESIVA", "CODIGOTIPOIVAFC", true,
         prefijo + QStringLiteral("los FLETES CON IVA") + sufijo},
        {"BASEFLETESSINIVA", "PORCENTAJEFLETESSINIVA", "IMPIVAFLETESSINIVA", "CODIGOTIPOIVAFS", false,
         prefijo + QStringLiteral("los FLETES EXENTOS") + sufijo},
        {"BASEIVAIMP", "PORCENTAJEIVAIMP", "IMPORTEIVAIMP", "CODIGOTIPOIVAIM", false,
         prefijo + QStringLiteral("el Iva de Importación") + sufijo},
        {"BASEVARIO1", "PORCENTAJEVARIO1", "IMPIVAVARIO1", "CODIGOTIPOIVAV1", false, {}},
        {"BASEVARIO2", "PORCENTAJEVARIO2", "IMPIVAVARIO2", "CODIGOTIPOIVAV2", false, {}}};
    // Each of the five bases takes its accounting purchase code through its own left join, so the
    // invoice row is read even when some type ids match no TABLAIVA row.
    db::IBSQL& q = datos.gestion(
        QStringLiteral("SELECT F.BASEFLETESIVA, F.PORCENTAJEFLETESIVA, F.IMPIVAFLETESIVA, "
                       "F.BASEFLETESSINIVA, F.PORCENTAJEFLETESSINIVA, F.IMPIVAFLETESSINIVA, F.BASEIVAIMP, "
                       "F.PORCENTAJEIVAIMP, F.IMPORTEIVAIMP, F.BASEVARIO1, F.PORCENTAJEVARIO1, F.IMPIVAVARIO1, "
                       "F.BASEVARIO2, F.PORCENTAJEVARIO2, F.IMPIVAVARIO2, "
                       "T1.CODIGO_IVA_CONTA_COMPRA AS CODIGOTIPOIVAFC, T2.CODIGO_IVA_CONTA_COMPRA AS CODIGOTIPOIVAFS, "
                       "T3.CODIGO_IVA_CONTA_COMPRA AS CODIGOTIPOIVAIM, T4.CODIGO_IVA_CONTA_COMPRA AS CODIGOTIPOIVAV1, "
                       "T5.CODIGO_IVA_CONTA_COMPRA AS CODIGOTIPOIVAV2 FROM FACTURASGASTOS F "
                       "LEFT JOIN TABLAIVA T1 ON (F.TIPOIVAFLETESIVA = T1.IDTABLAIVA) "
                       "LEFT JOIN TABLAIVA T2 ON (F.TIPOIVAFLETESSINIVA = T2.IDTABLAIVA) "
                       "LEFT JOIN TABLAIVA T3 ON (F.TIPOIVAIVAIMP = T3.IDTABLAIVA) "
                       "LEFT JOIN TABLAIVA T4 ON (F.TIPOIVAVARIO1 = T4.IDTABLAIVA) "
                       "LEFT JOIN TABLAIVA T5 ON (F.TIPOIVAVARIO2 = T5.IDTABLAIVA) "
                       "WHERE (F.IDFACTURASGASTOS = :ParIdDocumento)"),
        {{QStringLiteral("ParIdDocumento"), idFactura}});
    std::vector<Base> bases;
    // With no expense invoice of that id, no bases are read, but the record is still updated
    // below.
    if (!q.Eof()) {
        for (const Categoria& c : categorias) {
            Base b;
            b.codigo = q.FieldByName(QString::fromLatin1(c.codigo)).AsString().trimmed();
            b.base = centimos(q, QString::fromLatin1(c.base));
            b.porcentaje = centimos(q, QString::fromLatin1(c.porcentaje));
            b.cuota = centimos(q, QString::fromLatin1(c.cuota));
            b.bienOServicio = c.bienOServicio;
            b.avisoSinCodigo = c.aviso;
            bases.push_back(b);
        }
    }
    q.Close();

    double sumaBases = 0.0;
    int aceptadas = 0;
    for (const Base& b : bases) {
        // sumaBases counts every category, including those skipped below.
        sumaBases += b.base;
        if (b.codigo.isEmpty()) {
            // Most shipments carry no exempt freight or import VAT: a missing type matters
            // only for an amount to record.
            if (!b.avisoSinCodigo.isEmpty() && (b.base != 0.0 || b.cuota != 0.0))
                datos.Aviso(b.avisoSinCodigo);
            continue;
        }
        // A zero base is not written, even when its quota is nonzero.
        if (b.base == 0.0)
            continue;
        // true marks an expense base: no surcharge, no exemption cause and a null cash criterion.
        if (InsertarBase(datos, registro, b, aceptadas + 1, true))
            ++aceptadas;
    }
    const bool abono = sumaBases < 0.0 && registro.total > 0.0;
    ClavesBase claves;
    // The key is "D" when NotaDeCredito holds for these sums; otherwise "C" with two or more
    // accepted bases, and "M" with one or none.
    claves.claseOperacion = NotaDeCredito(sumaBases, registro.total) ? QStringLiteral("D")
                            : aceptadas > 1                         ? QStringLiteral("C")
                                                                    : QStringLiteral("M");
    claves.regimenEspecial = QStringLiteral("01");
    // Gives "R1" for a rectifying invoice, "F2" for one without identification, otherwise "F1";
    // rectificativa wins when both are set.
    claves.tipoFactura = registro.rectificativa ? QStringLiteral("R1")
                         : registro.sinIdentificacion ? QStringLiteral("F2") : QStringLiteral("F1");
    // Unlike invoice bases, the record is updated once, after all bases, and without withholding.
    ActualizarRegistro(datos, registro, claves, false);
    datos.Abono_SN = abono;
}

} // namespace Asentra
