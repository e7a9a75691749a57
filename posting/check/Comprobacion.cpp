/*
 * Checks management documents of the current origin against the accounting journal.
 * Chequeo::Realizar runs the selection built by SeleccionChequeo and folds its rows into one
 * record per document. It then passes each record either to ComprobarFactura (for invoices) or,
 * for payments, collections and advances, to LeerDiario and ComprobarDiario. The result is one
 * FilaChequeo per document, in selection order. Faults are accumulated in the row's comment
 * through AnadirComentario. The "to all" answers of repair questions live in the Chequeo object
 * and are reset at the start of each run.
 */
#include "Comprobacion.h"

#include "FormProgreso.h"

#include "fmt/Numbers.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace Asentra {

namespace {

// Every compared amount is rounded to two decimals, so equality is tested in cents.
double Centimos(double valor) { return TDatos::Redondear(valor, 2); }

// The number is read as a float and rounded to the nearest whole, so 125.0 shows as "125".
QString Numero(const db::Param& campo) { return fmt::IntToStr(std::llround(campo.AsFloat())); }

// A payment, collection or advance of the selection.
struct DocumentoGestion {
    int id = 0;
    QString serie;
    QString numero;
    QString nombre;
    QDate fecha;
    double importe = 0.0;
    int contabilizado = 0;
};

} // namespace

// An empty comment gets no separator, so the first fault never starts with "  -  ".
void AnadirComentario(QString& comentario, const QString& texto)
{
    if (!comentario.isEmpty())
        comentario += QStringLiteral("  -  ");
    comentario += texto;
}

Chequeo::Chequeo(TDatos& datos, const CriteriosChequeo& criterios, PreguntaReparacion pregunta)
    : m_datos(datos), m_criterios(criterios), m_pregunta(std::move(pregunta))
{
}

std::vector<FilaChequeo> Chequeo::Realizar(TFormProgreso* progreso)
{
    const QString& origen = m_datos.OrigenDeDatos;
    const SentenciaChequeo seleccion = SeleccionChequeo(origen, m_datos.IdEmpresas, m_criterios);
    // An origin with no selection returns no rows and leaves the remembered answers as they were.
    if (seleccion.sql.isEmpty())
        return {};
    m_respuestaTotales = 0;
    m_respuestaBases = 0;
    const bool facturas = EsOrigenFacturas(origen);

    // The selection gives a row per VAT base of an invoice, per forecast of a payment or per
    // movement of a collection: each document is checked once.
    std::vector<FacturaGestion> listaFacturas;
    std::vector<DocumentoGestion> documentos;
    // Maps a document id to its index in listaFacturas or documentos, whichever the origin uses.
    QHash<int, std::size_t> vistos;
    db::IBSQL& q = m_datos.gestion(seleccion.sql, seleccion.parametros);
    for (; !q.Eof(); q.Next()) {
        const auto campo = [&](const char* c) -> const db::Param& { return q.FieldByName(QString::fromLatin1(c)); };
        if (facturas) {
            // The first row of an invoice fills its header; later rows of the same id only add
            // bases.
            const int id = campo("FACTURA").AsInteger();
            auto visto = vistos.constFind(id);
            if (visto == vistos.cend()) {
                FacturaGestion f;
                f.id = id;
                f.serie = campo("CODIGOSERIE").AsString().trimmed();
                f.numero = campo("NUMEROFACTURA").AsString().trimmed();
                f.nombre = campo("NOMBRE").AsString().trimmed();
                f.fecha = campo("FECHAALTAFACTURA").AsDate();
                f.total = campo("TOTALFACTURA").AsFloat();
                f.retencion = campo("IMPORTERETENCION").AsFloat();
                f.contabilizado = campo("CONTABILIZADO").AsInteger();
                visto = vistos.insert(id, listaFacturas.size());
                listaFacturas.push_back(f);
            }
            // A row with a null base still registers the invoice but adds no base, so the invoice
            // can end with an empty base list.
            if (!campo("BASEIMPONIBLE").IsNull())
                listaFacturas[*visto].bases.push_back(
                    {Centimos(campo("BASEIMPONIBLE").AsFloat()), Centimos(campo("PORCENTAJEIVA").AsFloat()),
                     Centimos(campo("PORCENTAJERECARGO").AsFloat()), Centimos(campo("IMPORTEIVA").AsFloat()),
                     Centimos(campo("IMPORTERECARGO").AsFloat()), campo("CODIGOIVACONTA").AsString().trimmed()});
            continue;
        }
        const int id = campo("IDDOCUMENTO").AsInteger();
        // Payments, collections and advances take every value from their first row; later rows are
        // skipped.
        if (vistos.contains(id))
            continue;
        vistos.insert(id, documentos.size());
        DocumentoGestion d;
        d.id = id;
        d.numero = Numero(campo("NUMERO"));
        if (origen != u"AN")
            d.serie = campo("CODIGOSERIE").AsString().trimmed();
        d.nombre = campo("NOMBRE").AsString().trimmed();
        d.fecha = campo("FECHA").AsDate();
        d.importe = campo("IMPORTE").AsFloat();
        // Advances hold CONTABILIZADO as text: "C" counts as 1 and anything else as 0. Other
        // origins read it as an integer.
        d.contabilizado = origen == u"AN" ? (campo("CONTABILIZADO").AsString().trimmed() == u"C" ? 1 : 0)
                                          : campo("CONTABILIZADO").AsInteger();
        documentos.push_back(d);
    }
    q.Close();

    // A purchase without ordinary bases has them in its intra-community table.
    if (origen == u"C" && m_criterios.TipoIvaTodos_SN) {
        for (FacturaGestion& f : listaFacturas) {
            if (!f.bases.empty())
                continue;
            // The intra-community VAT code is aliased as CODIGOIVACONTA, so these bases carry
            // their code in the same field as ordinary ones. Only invoices with no ordinary base
            // at all are read here.
            db::IBSQL& b = m_datos.gestion(
                QStringLiteral("SELECT B.BASEIMPONIBLE, B.PORCENTAJEIVA, B.PORCENTAJERECARGO, B.IMPORTEIVA, "
                               "B.IMPORTERECARGO, T.CODIGO_IVA_CONTA_INTRA AS CODIGOIVACONTA "
                               "FROM BASESFACTURACOMPRAINTRACOM B INNER JOIN TABLAIVA T ON (B.IVA = T.IDTABLAIVA) "
                               "WHERE (B.FACTURA = :ParIdDocumento)"),
                {{QStringLiteral("ParIdDocumento"), f.id}});
            for (; !b.Eof(); b.Next()) {
                // Rounded to cents like the ordinary bases, so the comparison with the VAT book
                // treats them alike.
                const auto v = [&](const char* c) { return Centimos(b.FieldByName(QString::fromLatin1(c)).AsFloat()); };
                f.bases.push_back({v("BASEIMPONIBLE"), v("PORCENTAJEIVA"), v("PORCENTAJERECARGO"), v("IMPORTEIVA"),
                                   v("IMPORTERECARGO"),
                                   b.FieldByName(QStringLiteral("CODIGOIVACONTA")).AsString().trimmed()});
            }
            b.Close();
        }
    }

    const std::size_t total = facturas ? listaFacturas.size() : documentos.size();
    if (progreso)
        progreso->Mostrar(static_cast<int>(total));
    std::vector<FilaChequeo> filas;
    for (std::size_t i = 0; i < total; ++i) {
        // Checked before each document; the rows done so far are returned.
        if (progreso && progreso->Detenido())
            break;
        if (facturas) {
            const FacturaGestion& f = listaFacturas[i];
            if (progreso)
                progreso->Mensaje(QStringLiteral("\t\nChequeando Factura Nº.  ") + f.serie + QLatin1Char('/') + f.numero);
            filas.push_back(ComprobarFactura(f));
        } else {
            const DocumentoGestion& d = documentos[i];
            // Advances have no series.
            const QString documento = origen == u"AN" ? d.numero : d.serie + QLatin1Char('/') + d.numero;
            if (progreso)
                progreso->Mensaje(QStringLiteral("\t\nChequeando Factura Nº.  ") + documento);
            FilaChequeo fila;
            fila.Fecha = d.fecha;
            fila.Cliente_Proveedor = d.nombre;
            // Only collections show "series/number"; payments and advances show the number alone.
            fila.FacturaNumero = origen == u"CO" ? documento : d.numero;
            fila.Contabilizado = d.contabilizado;
            const Diario diario = LeerDiario(d.id);
            // With no entry, only the comment is set: NumeroAsiento and ApunteDiario stay empty.
            // Collections and advances get the invoice wording.
            if (diario.grupos.empty())
                fila.ComentarioDescuadre =
                    origen == u"PA" ? QStringLiteral("No encontrado el Asiento contable correspondiente a este Pago.")
                                    : QStringLiteral("No encontrado el Asiento contable correspondiente a esta Factura.");
            else
                ComprobarDiario(fila, diario, d.importe);
            filas.push_back(fila);
        }
        if (progreso)
            progreso->Avanzar(1);
    }
    return filas;
}

// Groups the document's journal lines by entry number and date, summing debit and credit and
// keeping the lowest VAT line. One entry spread over two dates gives two groups. Groups are
// ordered by entry, then date.
Chequeo::Diario Chequeo::LeerDiario(int idDocumento)
{
    Diario diario;
    db::IBSQL& q = m_datos.contabilidad(
        QStringLiteral("SELECT NUMASIENTOREORDENADO_DIA, FECHAASIENTO_DIA, SUM(IMPORTEDEBE_DIA) AS IMPORTEDEBE_DIA, "
                       "SUM(IMPORTEHABER_DIA) AS IMPORTEHABER_DIA, MIN(LINEAIVA_DIA) AS LINEAIVA_DIA FROM DIARIO "
                       "WHERE (ORIGEN_DIA = :ParOrigen) AND (IDDOCUMENTO_DIA = :ParIdDocumento) "
                       "GROUP BY NUMASIENTOREORDENADO_DIA, FECHAASIENTO_DIA, IDDOCUMENTO_DIA, ORIGEN_DIA, TIPOX_DIA "
                       "ORDER BY NUMASIENTOREORDENADO_DIA, FECHAASIENTO_DIA"),
        {{QStringLiteral("ParOrigen"), m_datos.OrigenDeDatos}, {QStringLiteral("ParIdDocumento"), idDocumento}});
    for (; !q.Eof(); q.Next())
        diario.grupos.push_back({q.FieldByName(QStringLiteral("NUMASIENTOREORDENADO_DIA")).AsInteger(),
                                 q.FieldByName(QStringLiteral("IMPORTEDEBE_DIA")).AsFloat(),
                                 q.FieldByName(QStringLiteral("IMPORTEHABER_DIA")).AsFloat(),
                                 q.FieldByName(QStringLiteral("LINEAIVA_DIA")).AsInteger()});
    q.Close();
    if (diario.grupos.empty())
        return diario;
    // The whole first entry is then summed. AJENAS counts its lines that belong to another
    // document or origin. Being an aggregate with no grouping, it returns one row.
    db::IBSQL& a = m_datos.contabilidad(
        QStringLiteral("SELECT SUM(IMPORTEDEBE_DIA) AS DEBE, SUM(IMPORTEHABER_DIA) AS HABER, "
                       "SUM(IIF((IDDOCUMENTO_DIA = :ParIdDocumento) AND (ORIGEN_DIA = :ParOrigen), 0, 1)) AS AJENAS "
                       "FROM DIARIO WHERE (NUMASIENTOREORDENADO_DIA = :ParAsiento)"),
        {{QStringLiteral("ParIdDocumento"), idDocumento},
         {QStringLiteral("ParOrigen"), m_datos.OrigenDeDatos},
         {QStringLiteral("ParAsiento"), diario.grupos.front().asiento}});
    diario.compartido = a.FieldByName(QStringLiteral("AJENAS")).AsInteger() > 0;
    diario.debeAsiento = a.FieldByName(QStringLiteral("DEBE")).AsFloat();
    diario.haberAsiento = a.FieldByName(QStringLiteral("HABER")).AsFloat();
    a.Close();
    return diario;
}

QString Chequeo::Posicion(const Diario& diario)
{
    const Grupo& g = diario.grupos.front();
    return QStringLiteral("(") + fmt::IntToStr(g.asiento) + QLatin1Char('/') + fmt::IntToStr(g.lineaIva)
           + QStringLiteral(")");
}

// Requires at least one group. Each check may mark the row wrong and add its own text. Later
// checks can turn a 1 into 0, but never the other way round.
void Chequeo::ComprobarDiario(FilaChequeo& fila, const Diario& diario, std::optional<double> importe)
{
    const Grupo& g = diario.grupos.front();
    fila.NumeroAsiento = g.asiento;
    // A shared entry is judged by the whole entry's balance; otherwise by the document's first
    // group alone.
    const double debe = Centimos(diario.compartido ? diario.debeAsiento : g.debe);
    const double haber = Centimos(diario.compartido ? diario.haberAsiento : g.haber);
    // In a shared entry the document's own lines are one side only: its amount is that side.
    const double importeApunte = Centimos(diario.compartido ? std::max(g.debe, g.haber) : g.debe);
    if (debe != haber) {
        fila.ApunteDiario = 0;
        AnadirComentario(fila.ComentarioDescuadre,
                         QStringLiteral("Descuadre por Importe en el Asiento/Línea ") + Posicion(diario));
    } else if (importe && Centimos(*importe) != importeApunte) {
        fila.ApunteDiario = 0;
        AnadirComentario(fila.ComentarioDescuadre,
                         QStringLiteral("Descuadre entre el Importe del Documento de Dravena5 SQL y el Apunte en "
                                        "Tevla5 SQL. Asiento/Línea ")
                             + Posicion(diario));
    } else {
        fila.ApunteDiario = 1;
    }
    // Two or more groups (more entries, or one entry on more dates) mark the row wrong even when
    // it balances and the amount matches.
    if (diario.grupos.size() >= 2) {
        fila.ApunteDiario = 0;
        AnadirComentario(fila.ComentarioDescuadre,
                         QStringLiteral("Descuadre por Fechas en el Asiento/Línea ") + Posicion(diario));
    }
}

} // namespace Asentra
