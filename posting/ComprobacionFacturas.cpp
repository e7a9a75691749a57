#include "Comprobacion.h"

#include "ReparacionLibroIva.h"
#include "Reintentos.h"
#include "ValoresLibroIva.h"

#include "fmt/Numbers.h"

#include <algorithm>
#include <cmath>

namespace Asentra {

namespace {

// This is the number of attempts Reintentar gets for each repair statement.
constexpr int kIntentosChequeo = 3;
// Differences up to this much may be repaired without asking once the user said "a Todo".
constexpr double kDiferenciaMenor = 0.2;

// This separates the two value lines in a question; the row's comment replaces it with a space.
const QString Salto = QStringLiteral("\t\n\t\n");

// Both sides are rounded the same way, so the exact == comparisons below compare cents.
double Centimos(double valor) { return TDatos::Redondear(valor, 2); }
QString Texto(double valor) { return fmt::FloatToStr(valor); }
// Answers 2 and 4 carry over to later invoices, and 1 and 2 repair. So 2 repairs this and later
// minor differences, 4 leaves them unrepaired, and 1 repairs only this one.
bool ATodo(int respuesta) { return respuesta == 2 || respuesta == 4; }
bool Reparar(int respuesta) { return respuesta == 1 || respuesta == 2; }

// One base row of a VAT-book record of the invoice (a record without bases gives one row
// with conBase false).
struct FilaLibro {
    int idLibroIva = 0;
    int asiento = 0;
    double total = 0.0;
    double retencion = 0.0;
    // All base rows of one record share this value; a row whose value differs from the first row's
    // marks the invoice as posted more than once.
    int contador = 0;
    QString serieInterna;
    QString numeroInterno;
    // This is false when the LEFT JOIN found no base; the base values are then read from null
    // fields and are never compared.
    bool conBase = false;
    BaseGestion base;
};

// The code is not compared here; every caller compares it separately.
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
// Fields are compared in the listed order and only the first difference is reported. For example,
// base 100 against 100 and % Iva 21 against 10 gives "% Iva" with an importe of 11. If all fields
// are equal, the text is empty and the importe is zero.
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

} // namespace

FilaChequeo Chequeo::ComprobarFactura(const FacturaGestion& factura)
{
    FilaChequeo fila;
    fila.Fecha = factura.fecha;
    fila.TotalFactura = TDatos::Redondear(factura.total, m_datos.Decimales);
    fila.Cliente_Proveedor = factura.nombre;
    fila.FacturaNumero = factura.serie + QLatin1Char('/') + factura.numero;
    fila.Contabilizado = factura.contabilizado;
    const Diario diario = LeerDiario(factura.id);
    // With no journal groups, every flag stays zero and only this comment explains the row.
    if (diario.grupos.empty()) {
        // An invoice without its entry has no journal, VAT book or withholding to be right.
        fila.ApunteDiario = 0;
        fila.ApunteIVA = 0;
        fila.ApunteIRPF = 0;
        fila.ComentarioDescuadre = QStringLiteral("No encontrado el Asiento contable correspondiente a esta Factura.");
        return fila;
    }
    ComprobarDiario(fila, diario, std::nullopt);
    ComprobarLibroIva(factura, diario, fila);
    return fila;
}

void Chequeo::ComprobarLibroIva(const FacturaGestion& factura, const Diario& diario, FilaChequeo& fila)
{
    const QString& origen = m_datos.OrigenDeDatos;
    const QString posicion = QStringLiteral("Asiento / Línea ") + Posicion(diario);
    std::vector<FilaLibro> libro;
    // The ordering puts the rows of one record next to each other and puts the lowest entry's
    // first record at the front. Every later check compares against that first record.
    db::IBSQL& q = m_datos.contabilidad(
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
        {{QStringLiteral("ParOrigen"), origen}, {QStringLiteral("ParIdDocumento"), factura.id}});
    for (; !q.Eof(); q.Next()) {
        const auto campo = [&](const char* c) -> const db::Param& { return q.FieldByName(QString::fromLatin1(c)); };
        FilaLibro f;
        f.idLibroIva = campo("IDLIBROIVA_LIVA").AsInteger();
        f.asiento = campo("NUMASIENTOREORDENADO_DIA").AsInteger();
        f.total = Centimos(campo("TOTALFACTURA_LIVA").AsFloat());
        f.retencion = Centimos(campo("IMPORTERETENCION_LIVA").AsFloat());
        f.contador = campo("CONTADOR_LIVA").AsInteger();
        f.serieInterna = campo("SERIEINTERNA_LIVA").AsString().trimmed();
        f.numeroInterno = campo("NUMEROINTERNO_LIVA").AsString().trimmed();
        f.conBase = !campo("IDBASESLIBROIVA_BIVA").IsNull();
        f.base = {Centimos(campo("BASEIMPONIBLE_BIVA").AsFloat()), Centimos(campo("PORCENTAJEIVA_BIVA").AsFloat()),
                  Centimos(campo("PORCENTAJERECARGO_BIVA").AsFloat()), Centimos(campo("IMPORTEIVA_BIVA").AsFloat()),
                  Centimos(campo("IMPORTERECARGO_BIVA").AsFloat()), campo("CODIGO_IVA").AsString().trimmed()};
        libro.push_back(f);
    }
    q.Close();

    const double retencion = Centimos(factura.retencion);
    if (libro.empty()) {
        // A posted invoice without its VAT-book record is a fault, not a clean row.
        fila.ApunteIVA = 0;
        AnadirComentario(fila.ComentarioDescuadre,
                         QStringLiteral("No encontrado el registro del Libro de I.V.A. correspondiente a esta Factura."));
        // Without a record, the withholding counts as right only when the invoice has none.
        fila.ApunteIRPF = retencion == 0.0 ? 1 : 0;
        return;
    }
    const FilaLibro& primera = libro.front();

    // A purchase record without an internal number takes the invoice's own.
    if (origen == u"C" && primera.serieInterna.isEmpty() && primera.numeroInterno.isEmpty()) {
        Reintentar(m_datos, kIntentosChequeo, [&] {
            m_datos.contabilidad(QStringLiteral("UPDATE LIBROIVA SET SERIEINTERNA_LIVA = :SERIE, "
                                                "NUMEROINTERNO_LIVA = :NUMERO WHERE (IDLIBROIVA_LIVA = :ID)"),
                                 {{QStringLiteral("SERIE"), factura.serie},
                                  {QStringLiteral("NUMERO"), RellenarCerosSeisDigitos(factura.numero)},
                                  {QStringLiteral("ID"), primera.idLibroIva}});
        });
    }

    // Total.
    const double totalGestion = Centimos(factura.total);
    if (totalGestion != primera.total) {
        const double diferencia = std::fabs(totalGestion - primera.total);
        if (diferencia > kDiferenciaMenor)
            m_respuestaTotales = 0;
        const QString descuadre =
            QStringLiteral("Descuadre en el Total de Factura entre Dravena5 SQL y Tevla5 SQL ") + posicion;
        // While an answer of 2 or 4 stands, a minor difference is repaired or left without any
        // question.
        if (!ATodo(m_respuestaTotales))
            m_respuestaTotales = m_pregunta(QStringLiteral("Descuadre en Totales de Factura."),
                                            descuadre + Salto + QStringLiteral("Total Factura en Gestión: ")
                                                + Texto(totalGestion) + Salto
                                                + QStringLiteral("Total Factura en Contabilidad: ")
                                                + Texto(primera.total),
                                            diferencia);
        if (Reparar(m_respuestaTotales)) {
            Reintentar(m_datos, kIntentosChequeo, [&] {
                m_datos.contabilidad(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = :TOTAL "
                                                    "WHERE (IDLIBROIVA_LIVA = :ID)"),
                                     {{QStringLiteral("TOTAL"), totalGestion}, {QStringLiteral("ID"), primera.idLibroIva}});
            });
            // A repaired total counts as right.
            fila.ApunteIVA = 1;
        } else {
            fila.ApunteIVA = 0;
            AnadirComentario(fila.ComentarioDescuadre,
                             descuadre + QStringLiteral("  -  Total Fact. Gestión: ") + Texto(totalGestion)
                                 + QStringLiteral("  -  Total Fact. Contabilidad: ") + Texto(primera.total));
        }
    } else {
        fila.ApunteIVA = 1;
    }

    // Withholding.
    if (retencion != primera.retencion) {
        fila.ApunteIRPF = 0;
        AnadirComentario(fila.ComentarioDescuadre,
                         QStringLiteral("Descuadre en el I.R.P.F. de Total de Factura entre Dravena5 SQL y Tevla5 SQL ")
                             + posicion);
    } else {
        fila.ApunteIRPF = 1;
    }

    // Posted more than once: records of other numbers.
    QString asientos = fmt::IntToStr(primera.asiento);
    bool duplicada = false;
    // Rows come ordered by entry, so each entry number is listed once; entries 5, 5, 8 give "5,
    // 8".
    for (std::size_t i = 1; i < libro.size(); ++i) {
        if (libro[i].asiento != libro[i - 1].asiento)
            asientos += QStringLiteral(", ") + fmt::IntToStr(libro[i].asiento);
        duplicada = duplicada || libro[i].contador != primera.contador;
    }
    if (duplicada) {
        fila.ApunteDuplicado = 1;
        AnadirComentario(fila.ComentarioDescuadre,
                         QStringLiteral("Factura Duplicada en Contabilidad. Asientos: (") + asientos + QStringLiteral(")"));
    }

    // Bases: every management base must be in the record with the same code and values, and
    // (when every VAT type was selected) the record must hold no other.
    std::optional<Diferencia> diferencia;
    // A management base matches if any record holds its code with the same values. Otherwise the
    // first row with that code in the first record is used for the report. Only the first
    // unmatched base is reported.
    for (const BaseGestion& b : factura.bases) {
        bool encontrada = false;
        const FilaLibro* mismoCodigo = nullptr;
        for (const FilaLibro& f : libro) {
            if (!f.conBase || f.base.codigo != b.codigo)
                continue;
            if (MismosValores(f.base, b)) {
                encontrada = true;
                break;
            }
            if (!mismoCodigo && f.idLibroIva == primera.idLibroIva)
                mismoCodigo = &f;
        }
        if (encontrada || diferencia)
            continue;
        // With no row of that code in the first record, the comparison is against zeros, so the
        // management values appear against 0.
        diferencia = mismoCodigo ? PrimeraDiferencia(b, mismoCodigo->base) : PrimeraDiferencia(b, BaseGestion{});
    }
    // The reverse check only looks at the first record and runs only when no difference was found
    // yet.
    if (!diferencia && m_criterios.TipoIvaTodos_SN) {
        for (const FilaLibro& f : libro) {
            if (!f.conBase || f.idLibroIva != primera.idLibroIva)
                continue;
            const bool enGestion = std::any_of(factura.bases.cbegin(), factura.bases.cend(), [&](const BaseGestion& b) {
                return b.codigo == f.base.codigo && MismosValores(f.base, b);
            });
            if (!enGestion) {
                diferencia = PrimeraDiferencia(BaseGestion{}, f.base);
                break;
            }
        }
    }
    if (!diferencia)
        return;

    fila.ApunteIVA = 0;
    // A bases mismatch sets ApunteDuplicado to 1 as well as clearing ApunteIVA.
    fila.ApunteDuplicado = 1;
    const QString descuadre = QStringLiteral("Descuadre en las Bases de I.V.A. entre Dravena5 SQL y Tevla5 SQL ") + posicion;
    QString enUnaLinea = diferencia->valores;
    enUnaLinea.replace(Salto, QStringLiteral(" "));
    // When the record has cash-book entries, the difference is only reported: the user is not
    // asked and the answers are left unchanged.
    if (TieneLibroCaja(m_datos, primera.idLibroIva)) {
        AnadirComentario(fila.ComentarioDescuadre,
                         descuadre + QStringLiteral("  -  ") + enUnaLinea
                             + QStringLiteral(" - El registro del Libro de I.V.A. tiene cobros o pagos en el Libro "
                                              "de Caja: no se reparan sus bases."));
        return;
    }
    if (diferencia->importe > kDiferenciaMenor)
        m_respuestaBases = 0;
    if (!ATodo(m_respuestaBases))
        m_respuestaBases = m_pregunta(QStringLiteral("Descuadre en Bases Imponibles"),
                                      descuadre + Salto + diferencia->valores, diferencia->importe);
    QString resultado;
    if (Reparar(m_respuestaBases)) {
        // This reads the counterpart account of the first group's VAT line; it is empty when that
        // line is not found.
        db::IBSQL& c = m_datos.contabilidad(
            QStringLiteral("SELECT FIRST 1 CUENTACONTRAPARTIDA_DIA FROM DIARIO WHERE (ORIGEN_DIA = :ParOrigen) "
                           "AND (IDDOCUMENTO_DIA = :ParIdDocumento) AND (NUMASIENTOREORDENADO_DIA = :ParAsiento) "
                           "AND (LINEA_DIA = :ParLinea)"),
            {{QStringLiteral("ParOrigen"), origen},
             {QStringLiteral("ParIdDocumento"), factura.id},
             {QStringLiteral("ParAsiento"), diario.grupos.front().asiento},
             {QStringLiteral("ParLinea"), diario.grupos.front().lineaIva}});
        const QString contrapartida = c.Eof() ? QString() : c.FieldByName(QStringLiteral("CUENTACONTRAPARTIDA_DIA")).AsString().trimmed();
        c.Close();
        const ResultadoReparacion hecho =
            CuadrarBasesLibroIva(m_datos, factura.id, primera.idLibroIva, totalGestion, contrapartida, origen,
                                 origen == u"V" ? QStringLiteral("R") : QStringLiteral("S"));
        // Any result other than Reparado is reported with the missing-VAT-type text.
        resultado = hecho == ResultadoReparacion::Reparado
                        ? QStringLiteral(" - ( SOLUCIONADO )")
                        : QStringLiteral(" - No reparado: ninguna base de la factura tiene su Tipo de I.V.A. en "
                                         "Tevla5 SQL.");
    }
    // The comment is added even when the bases were repaired. In that case " - ( SOLUCIONADO )" is
    // appended, and without a repair nothing is appended.
    AnadirComentario(fila.ComentarioDescuadre, descuadre + QStringLiteral("  -  ") + enUnaLinea + resultado);
}

} // namespace Asentra
