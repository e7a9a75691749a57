/*
 * Checks an invoice's journal entry and VAT-book record and repairs total and base differences the
 * user agrees to. ComprobarFactura runs the journal check, then ComprobarLibroIva. That step reads
 * the invoice's VAT-book rows and judges the first record: its internal number, its total through
 * ComprobarTotal, its withholding, duplicate postings, and its bases through DiferenciaBases and
 * RepararBases. Each repair is an update run through Reintentar. The user's answers are kept in
 * m_respuestaTotales and m_respuestaBases. A "to all" answer is reused only while the differences
 * stay at or below kDiferenciaMenor.
 */
#include "Comprobacion.h"

#include "ReparacionLibroIva.h"
#include "Reintentos.h"
#include "ValoresLibroIva.h"

#include "fmt/Numbers.h"

#include <algorithm>
#include <cmath>

namespace Asentra {

namespace {

// The attempt count given to Reintentar for every update of this check.
constexpr int kIntentosChequeo = 3;
// Differences up to this much may be repaired without asking once the user said "a Todo".
constexpr double kDiferenciaMenor = 0.2;

// Separates lines in question texts; RepararBases swaps it for a space when writing the comment.
const QString Salto = QStringLiteral("\t\n\t\n");

double Centimos(double valor) { return TDatos::Redondear(valor, 2); }
QString Texto(double valor) { return fmt::FloatToStr(valor); }
// Only answers 2 and 4 are remembered for later differences.
bool ATodo(int respuesta) { return respuesta == 2 || respuesta == 4; }
// Answers 1 and 2 repair; 3 and 4 leave the difference.
bool Reparar(int respuesta) { return respuesta == 1 || respuesta == 2; }

// One base row of a VAT-book record of the invoice (a record without bases gives one row
// with conBase false).
struct FilaLibro {
    int idLibroIva = 0;
    int asiento = 0;
    double total = 0.0;
    double retencion = 0.0;
    // Compared between rows to detect an invoice posted as more than one record.
    int contador = 0;
    QString serieInterna;
    QString numeroInterno;
    bool conBase = false;
    BaseGestion base;
};

// Compares the five amounts only, not the code, exactly after rounding to cents.
bool MismosValores(const BaseGestion& a, const BaseGestion& b)
{
    return a.base == b.base && a.porcentaje == b.porcentaje && a.porcentajeRecargo == b.porcentajeRecargo
           && a.cuota == b.cuota && a.recargo == b.recargo;
}

// The first value that differs, as "label en Gestión: x" and "label en Contabilidad: y".
struct Diferencia {
    QString valores;
    double importe = 0.0;
};
// Tests base, % VAT, % surcharge, VAT amount and surcharge amount in that order, and returns the
// first that differs with its absolute gap. For example, a base of 100.00 against 99.90 returns
// about 0.10. Equal values return an empty text and 0.
Diferencia PrimeraDiferencia(const BaseGestion& gestion, const BaseGestion& conta)
{
    const struct {
        const char* etiqueta;
        double gestion;
        double conta;
    } valores[] = {{"Base Imponible", gestion.base, conta.base},
                   {"% Iva", gestion.porcentaje, conta.porcentaje},
                   {"% Recargo", gestion.porcentajeRecargo, conta.porcentajeRecargo},
                   {"Importe Iva", gestion.cuota, conta.cuota},
                   {"Importe Recargo", gestion.recargo, conta.recargo}};
    for (const auto& v : valores) {
        if (v.gestion == v.conta)
            continue;
        const QString etiqueta = QString::fromUtf8(v.etiqueta);
        return {etiqueta + QStringLiteral(" en Gestión: ") + Texto(v.gestion) + Salto + etiqueta
                    + QStringLiteral(" en Contabilidad: ") + Texto(v.conta),
                std::fabs(v.conta - v.gestion)};
    }
    return {};
}

// The base rows of the invoice's VAT-book records (journal rows of the document), entry by
// entry; mirror records of self-assessed purchases are not the invoice's own.
std::vector<FilaLibro> LeerLibroIva(TDatos& datos, int idFactura)
{
    std::vector<FilaLibro> libro;
    db::IBSQL& q = datos.contabilidad(
        QStringLiteral("SELECT L.IDLIBROIVA_LIVA, D.NUMASIENTOREORDENADO_DIA, L.TOTALFACTURA_LIVA, "
                       "L.IMPORTERETENCION_LIVA, L.CONTADOR_LIVA, L.SERIEINTERNA_LIVA, L.NUMEROINTERNO_LIVA, "
                       "B.IDBASESLIBROIVA_BIVA, B.BASEIMPONIBLE_BIVA, B.PORCENTAJEIVA_BIVA, B.PORCENTAJERECARGO_BIVA, "
                       "B.IMPORTEIVA_BIVA, B.IMPORTERECARGO_BIVA, T.CODIGO_IVA FROM DIARIO D "
                       "INNER JOIN LIBROIVA L ON (D.IDDIARIO_DIA = L.ID_DIARIO_LIVA) "
                       "LEFT JOIN BASESLIBROIVA B ON (L.IDLIBROIVA_LIVA = B.ID_LIBROIVA_BIVA) "
                       "LEFT JOIN TABLAIVA T ON (B.ID_TABLAIVA_BIVA = T.IDTABLAIVA_IVA) "
                       "WHERE (D.ORIGEN_DIA = :ParOrigen) AND (D.IDDOCUMENTO_DIA = :ParIdDocumento) "
                       "AND (L.TIPOX_LIVA = 0) AND (L.ID_LIBROIVAORIGEN_LIVA IS NULL) "
                       "ORDER BY D.NUMASIENTOREORDENADO_DIA, L.IDLIBROIVA_LIVA, B.LINEA_BIVA"),
        {{QStringLiteral("ParOrigen"), datos.OrigenDeDatos}, {QStringLiteral("ParIdDocumento"), idFactura}});
    for (; !q.Eof(); q.Next()) {
        const auto campo = [&](const char* c) -> const db::Param& { return q.FieldByName(QString::fromLatin1(c)); };
        const auto centimos = [&](const char* c) { return Centimos(campo(c).AsFloat()); };
        FilaLibro f;
        f.idLibroIva = campo("IDLIBROIVA_LIVA").AsInteger();
        f.asiento = campo("NUMASIENTOREORDENADO_DIA").AsInteger();
        f.total = centimos("TOTALFACTURA_LIVA");
        f.retencion = centimos("IMPORTERETENCION_LIVA");
        f.contador = campo("CONTADOR_LIVA").AsInteger();
        f.serieInterna = campo("SERIEINTERNA_LIVA").AsString().trimmed();
        f.numeroInterno = campo("NUMEROINTERNO_LIVA").AsString().trimmed();
        f.conBase = !campo("IDBASESLIBROIVA_BIVA").IsNull();
        f.base = {centimos("BASEIMPONIBLE_BIVA"), centimos("PORCENTAJEIVA_BIVA"), centimos("PORCENTAJERECARGO_BIVA"),
                  centimos("IMPORTEIVA_BIVA"),    centimos("IMPORTERECARGO_BIVA"), campo("CODIGO_IVA").AsString().trimmed()};
        libro.push_back(f);
    }
    q.Close();
    return libro;
}

// The first difference between the management bases and those of the first record: a
// management base not found with its code and values (compared with the record's base of that
// code, or with nothing), then, when every VAT type is compared, a record base management lacks.
std::optional<Diferencia> DiferenciaBases(const std::vector<BaseGestion>& bases, const std::vector<FilaLibro>& libro,
                                          bool todosLosTipos)
{
    // Requires a non-empty libro. The first record is the one with the lowest entry number.
    const int primero = libro.front().idLibroIva;
    const auto igual = [](const BaseGestion& b, const FilaLibro& f) {
        return f.conBase && f.base.codigo == b.codigo && MismosValores(f.base, b);
    };
    for (const BaseGestion& b : bases) {
        // A management base counts as matched when any record of the invoice has it, but a
        // mismatch is reported against the first record's base of the same code, or against zeros
        // when it lacks that code.
        if (std::any_of(libro.cbegin(), libro.cend(), [&](const FilaLibro& f) { return igual(b, f); }))
            continue;
        const auto mismoCodigo = std::find_if(libro.cbegin(), libro.cend(), [&](const FilaLibro& f) {
            return f.conBase && f.idLibroIva == primero && f.base.codigo == b.codigo;
        });
        return PrimeraDiferencia(b, mismoCodigo != libro.cend() ? mismoCodigo->base : BaseGestion{});
    }
    if (!todosLosTipos)
        return std::nullopt;
    // The reverse check covers only the first record's bases, and is done only when every VAT type
    // is compared.
    for (const FilaLibro& f : libro) {
        if (f.conBase && f.idLibroIva == primero
            && std::none_of(bases.cbegin(), bases.cend(), [&](const BaseGestion& b) { return igual(b, f); }))
            return PrimeraDiferencia(BaseGestion{}, f.base);
    }
    return std::nullopt;
}

// "Factura Duplicada…" when the invoice has records of more than one number.
std::optional<QString> Duplicada(const std::vector<FilaLibro>& libro)
{
    // Rows are ordered by entry, so each entry number is listed once where it changes. For
    // example, rows of entries 10, 10 and 12 list "10, 12".
    QString asientos = fmt::IntToStr(libro.front().asiento);
    bool duplicada = false;
    for (std::size_t i = 1; i < libro.size(); ++i) {
        if (libro[i].asiento != libro[i - 1].asiento)
            asientos += QStringLiteral(", ") + fmt::IntToStr(libro[i].asiento);
        // A duplicate is only a change of counter from the first row. Two entries with the same
        // counter list their numbers but are not reported.
        duplicada = duplicada || libro[i].contador != libro.front().contador;
    }
    if (!duplicada)
        return std::nullopt;
    return QStringLiteral("Factura Duplicada en Contabilidad. Asientos: (") + asientos + QStringLiteral(")");
}

} // namespace

FilaChequeo Chequeo::ComprobarFactura(const FacturaGestion& factura)
{
    FilaChequeo fila;
    fila.Fecha = factura.fecha;
    // The displayed total is rounded to the company's decimals, while every comparison uses cents.
    fila.TotalFactura = TDatos::Redondear(factura.total, m_datos.Decimales);
    fila.Cliente_Proveedor = factura.nombre;
    fila.FacturaNumero = factura.serie + QLatin1Char('/') + factura.numero;
    fila.Contabilizado = factura.contabilizado;
    const Diario diario = LeerDiario(factura.id);
    if (diario.grupos.empty()) {
        // An invoice without its entry has no journal, VAT book or withholding to be right.
        fila.ApunteDiario = 0;
        fila.ApunteIVA = 0;
        fila.ApunteIRPF = 0;
        fila.ComentarioDescuadre = QStringLiteral("No encontrado el Asiento contable correspondiente a esta Factura.");
        return fila;
    }
    // No amount is passed: an invoice's journal is checked for balance and dates only.
    ComprobarDiario(fila, diario, std::nullopt);
    ComprobarLibroIva(factura, diario, fila);
    return fila;
}

void Chequeo::ComprobarLibroIva(const FacturaGestion& factura, const Diario& diario, FilaChequeo& fila)
{
    const QString posicion = QStringLiteral("Asiento / Línea ") + Posicion(diario);
    const std::vector<FilaLibro> libro = LeerLibroIva(m_datos, factura.id);
    const double retencion = Centimos(factura.retencion);
    if (libro.empty()) {
        // A posted invoice without its VAT-book record is a fault, not a clean row.
        fila.ApunteIVA = 0;
        AnadirComentario(fila.ComentarioDescuadre,
                         QStringLiteral("No encontrado el registro del Libro de I.V.A. correspondiente a esta Factura."));
        // Even without a record, the withholding is right only when management has none.
        fila.ApunteIRPF = retencion == 0.0 ? 1 : 0;
        return;
    }
    const FilaLibro& primera = libro.front();

    // A purchase record without an internal number takes the invoice's own.
    if (m_datos.OrigenDeDatos == u"C" && primera.serieInterna.isEmpty() && primera.numeroInterno.isEmpty()) {
        Reintentar(m_datos, kIntentosChequeo, [&] {
            // Only the first record is filled, with the number as RellenarCerosSeisDigitos returns
            // it.
            m_datos.contabilidad(QStringLiteral("UPDATE LIBROIVA SET SERIEINTERNA_LIVA = :SERIE, "
                                                "NUMEROINTERNO_LIVA = :NUMERO WHERE (IDLIBROIVA_LIVA = :ID)"),
                                 {{QStringLiteral("SERIE"), factura.serie},
                                  {QStringLiteral("NUMERO"), RellenarCerosSeisDigitos(factura.numero)},
                                  {QStringLiteral("ID"), primera.idLibroIva}});
        });
    }

    // The first record's total is already in cents, so both sides are compared in cents.
    ComprobarTotal(fila, Centimos(factura.total), primera.total, primera.idLibroIva, posicion);

    // Only the first record's withholding is compared.
    if (retencion != primera.retencion) {
        fila.ApunteIRPF = 0;
        AnadirComentario(fila.ComentarioDescuadre,
                         QStringLiteral("Descuadre en el I.R.P.F. de Total de Factura entre Dravena5 SQL y Tevla5 SQL ")
                             + posicion);
    } else {
        fila.ApunteIRPF = 1;
    }

    if (const std::optional<QString> duplicada = Duplicada(libro)) {
        fila.ApunteDuplicado = 1;
        AnadirComentario(fila.ComentarioDescuadre, *duplicada);
    }

    // A base difference marks ApunteIVA 0, overriding a 1 from ComprobarTotal, and also sets
    // ApunteDuplicado.
    if (const std::optional<Diferencia> diferencia =
            DiferenciaBases(factura.bases, libro, m_criterios.TipoIvaTodos_SN)) {
        fila.ApunteIVA = 0;
        fila.ApunteDuplicado = 1;
        RepararBases(fila, factura, diario, primera.idLibroIva, diferencia->valores, diferencia->importe);
    }
}

void Chequeo::ComprobarTotal(FilaChequeo& fila, double gestion, double conta, int idLibroIva, const QString& posicion)
{
    if (gestion == conta) {
        fila.ApunteIVA = 1;
        return;
    }
    const double diferencia = std::fabs(gestion - conta);
    if (diferencia > kDiferenciaMenor)
        m_respuestaTotales = 0;
    const QString descuadre = QStringLiteral("Descuadre en el Total de Factura entre Dravena5 SQL y Tevla5 SQL ") + posicion;
    if (!ATodo(m_respuestaTotales))
        m_respuestaTotales = m_pregunta(QStringLiteral("Descuadre en Totales de Factura."),
                                        descuadre + Salto + QStringLiteral("Total Factura en Gestión: ") + Texto(gestion)
                                            + Salto + QStringLiteral("Total Factura en Contabilidad: ") + Texto(conta),
                                        diferencia);
    // The record's total is set to the management total in cents, and the row is marked right with
    // no comment.
    if (Reparar(m_respuestaTotales)) {
        Reintentar(m_datos, kIntentosChequeo, [&] {
            m_datos.contabilidad(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = :TOTAL "
                                                "WHERE (IDLIBROIVA_LIVA = :ID)"),
                                 {{QStringLiteral("TOTAL"), gestion}, {QStringLiteral("ID"), idLibroIva}});
        });
        fila.ApunteIVA = 1;
        return;
    }
    // Not repaired: the row is wrong and the comment shows both totals.
    fila.ApunteIVA = 0;
    AnadirComentario(fila.ComentarioDescuadre, descuadre + QStringLiteral("  -  Total Fact. Gestión: ") + Texto(gestion)
                                                   + QStringLiteral("  -  Total Fact. Contabilidad: ") + Texto(conta));
}

void Chequeo::RepararBases(FilaChequeo& fila, const FacturaGestion& factura, const Diario& diario, int idLibroIva,
                           const QString& valores, double diferencia)
{
    const QString& origen = m_datos.OrigenDeDatos;
    const QString descuadre =
        QStringLiteral("Descuadre en las Bases de I.V.A. entre Dravena5 SQL y Tevla5 SQL Asiento / Línea ")
        + Posicion(diario);
    QString enUnaLinea = valores;
    enUnaLinea.replace(Salto, QStringLiteral(" "));
    // A record with cash-book entries is only reported. No question is asked and the remembered
    // answer is unchanged.
    if (TieneLibroCaja(m_datos, idLibroIva)) {
        AnadirComentario(fila.ComentarioDescuadre,
                         descuadre + QStringLiteral("  -  ") + enUnaLinea
                             + QStringLiteral(" - El registro del Libro de I.V.A. tiene cobros o pagos en el Libro "
                                              "de Caja: no se reparan sus bases."));
        return;
    }
    // The same 0.2 rule as for totals, with its own remembered answer.
    if (diferencia > kDiferenciaMenor)
        m_respuestaBases = 0;
    if (!ATodo(m_respuestaBases))
        m_respuestaBases = m_pregunta(QStringLiteral("Descuadre en Bases Imponibles"), descuadre + Salto + valores,
                                      diferencia);
    QString resultado;
    if (Reparar(m_respuestaBases)) {
        // The counterpart account comes from the journal line of the first entry at its lowest VAT
        // line; it is empty when that line is not found.
        const Grupo& g = diario.grupos.front();
        db::IBSQL& c = m_datos.contabilidad(
            QStringLiteral("SELECT FIRST 1 CUENTACONTRAPARTIDA_DIA FROM DIARIO WHERE (ORIGEN_DIA = :ParOrigen) "
                           "AND (IDDOCUMENTO_DIA = :ParIdDocumento) AND (NUMASIENTOREORDENADO_DIA = :ParAsiento) "
                           "AND (LINEA_DIA = :ParLinea)"),
            {{QStringLiteral("ParOrigen"), origen},
             {QStringLiteral("ParIdDocumento"), factura.id},
             {QStringLiteral("ParAsiento"), g.asiento},
             {QStringLiteral("ParLinea"), g.lineaIva}});
        const QString contrapartida =
            c.Eof() ? QString() : c.FieldByName(QStringLiteral("CUENTACONTRAPARTIDA_DIA")).AsString().trimmed();
        c.Close();
        // The last argument is "R" for sales (origin "V") and "S" for any other origin.
        const ResultadoReparacion hecho =
            CuadrarBasesLibroIva(m_datos, factura.id, idLibroIva, Centimos(factura.total), contrapartida, origen,
                                 origen == u"V" ? QStringLiteral("R") : QStringLiteral("S"));
        resultado = hecho == ResultadoReparacion::Reparado
                        ? QStringLiteral(" - ( SOLUCIONADO )")
                        : QStringLiteral(" - No reparado: ninguna base de la factura tiene su Tipo de I.V.A. en "
                                         "Tevla5 SQL.");
    }
    // The comment is always added, with the values on one line. It carries a result only when a
    // repair was attempted, so a "No" answer adds none.
    AnadirComentario(fila.ComentarioDescuadre, descuadre + QStringLiteral("  -  ") + enUnaLinea + resultado);
}

} // namespace Asentra
