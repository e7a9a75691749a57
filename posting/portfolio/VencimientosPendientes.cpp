/*
 * Reads an account's open portfolio maturities into rows, lets a collection or payment tick and
 * size what it settles, and writes that choice. Cargar fills m_cabecera with the account's first
 * portfolio row and m_filas with its pending ("I") and returned ("D") maturities. Marcar,
 * FijarImporteACobrar, Quitar and Ordenar then change only those in-memory rows. Aceptar sets
 * m_aceptada once the settled amounts add up to the amount to settle, Aplicar copies an earlier
 * accepted choice onto a fresh loading, and Escribir writes the rows only while m_aceptada is set.
 * EliminarCartera deletes the heading portfolio row and reloads the same account.
 */
#include "VencimientosPendientes.h"

#include "ModuloDatos.h"

#include "fmt/Numbers.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <variant>

namespace Asentra {

CabeceraCartera LeerCabeceraCartera(TDatos& datos, const QString& cuenta)
{
    CabeceraCartera cabecera;
    // FIRST 1 with this ORDER BY picks the row with the lowest NUMEROVTO_CAR, ties broken by id.
    // The left joins keep that row even when the account has no auxiliary account or auxiliary
    // data.
    db::IBSQL& c = datos.contabilidad(
        QStringLiteral("SELECT FIRST 1 C.IDCARTERA_CAR, C.CUENTA_CAR, C.DOCUMENTO_CAR, C.FECHAEMISION_CAR, "
                       "C.IMPORTEFACTURA_CAR, A.NOMBRE_CTA, A.IDCUENTASAUXILIARES_CTA, D.NIF_DAT FROM CARTERA C "
                       "LEFT OUTER JOIN CUENTASAUXILIARES A ON (C.CUENTA_CAR = A.CODIGO_CTA) "
                       "LEFT OUTER JOIN DATOSAUXILIARES D ON (A.IDCUENTASAUXILIARES_CTA = D.ID_CUENTASAUXILIARES_DAT) "
                       "WHERE (C.CUENTA_CAR = :ParCuenta) ORDER BY C.NUMEROVTO_CAR, C.IDCARTERA_CAR"),
        {{QStringLiteral("ParCuenta"), cuenta}});
    // With no portfolio row for the account, the default header is returned with idCartera 0,
    // which EliminarCartera takes as nothing to delete.
    if (!c.Eof()) {
        const auto texto = [&c](const char* campo) { return c.FieldByName(QString::fromLatin1(campo)).AsString().trimmed(); };
        cabecera.idCartera = c.FieldByName(QStringLiteral("IDCARTERA_CAR")).AsInteger();
        cabecera.cuenta = texto("CUENTA_CAR");
        cabecera.documento = texto("DOCUMENTO_CAR");
        cabecera.fechaEmision = c.FieldByName(QStringLiteral("FECHAEMISION_CAR")).AsDate();
        cabecera.importeFactura = c.FieldByName(QStringLiteral("IMPORTEFACTURA_CAR")).AsFloat();
        cabecera.nombre = texto("NOMBRE_CTA");
        cabecera.nif = texto("NIF_DAT");
        cabecera.idCuentaAuxiliar = c.FieldByName(QStringLiteral("IDCUENTASAUXILIARES_CTA")).AsInteger();
    }
    c.Close();
    return cabecera;
}

std::vector<FilaPendiente> LeerFilasVencimientos(TDatos& datos, const QString& condicion,
                                                 const QString& orden,
                                                 const std::vector<std::pair<QString, QVariant>>& parametros)
{
    // condicion and orden are pasted into the statement text, so they must be SQL written by the
    // caller; only parametros are bound as values.
    db::IBSQL& q = datos.contabilidad(
        QStringLiteral("SELECT CA.IDCARTERA_CAR, CA.ID_DIARIO_CAR, CA.CUENTA_CAR, CA.DOCUMENTO_CAR, "
                       "VC.IDVTOSCARTERA_VTO, VC.ID_TIPOCARTERA_VTO, VC.ID_DIARIO_VTO, VC.PAGARENUMERO_VTO, "
                       "VC.FECHAVTO_VTO, VC.IMPORTEVTO_VTO, VC.ESTADO_VTO, VC.CUENTABANCO_VTO, "
                       "VC.CONCEPTOCODIGO_VTO, VC.CONCEPTODESCRIPCION_VTO, T.CODIGO_TCAR, T.NOMBRE_TCAR "
                       "FROM VTOSCARTERA VC INNER JOIN CARTERA CA ON (VC.ID_CARTERA_VTO = CA.IDCARTERA_CAR) "
                       "LEFT OUTER JOIN TIPOCARTERA T ON (VC.ID_TIPOCARTERA_VTO = T.IDTIPOCARTERA_TCAR) "
                       "WHERE ")
            + condicion + QStringLiteral(" ORDER BY ") + orden,
        parametros);
    std::vector<FilaPendiente> filas;
    for (; !q.Eof(); q.Next()) {
        FilaPendiente f;
        f.vencimiento = LeerVencimientoCartera(q);
        f.vencimiento.codigoCartera = q.FieldByName(QStringLiteral("CODIGO_TCAR")).AsString().trimmed();
        f.vencimiento.nombreCartera = q.FieldByName(QStringLiteral("NOMBRE_TCAR")).AsString().trimmed();
        // Rows are numbered 1, 2, 3… in the query's order, so sorting by Linea later restores the
        // loaded order.
        f.linea = static_cast<int>(filas.size()) + 1;
        // A query that lists settled maturities gives rows that start ticked. Cargar asks only for
        // "I" and "D", so all its rows start unticked with importeACobrar 0.
        f.cobrar = f.vencimiento.estado != u"I" && f.vencimiento.estado != u"D";
        filas.push_back(std::move(f));
    }
    q.Close();
    return filas;
}

void BorrarCartera(TDatos& datos, int idCartera)
{
    datos.EscribirContabilidad([&] {
        // The maturities go with their row, whatever the database cascades by itself.
        datos.contabilidad(QStringLiteral("DELETE FROM VTOSCARTERA WHERE (ID_CARTERA_VTO = :ParIdCartera)"),
                           {{QStringLiteral("ParIdCartera"), idCartera}});
        datos.contabilidad(QStringLiteral("DELETE FROM CARTERA WHERE (IDCARTERA_CAR = :ParIdCartera)"),
                           {{QStringLiteral("ParIdCartera"), idCartera}});
    });
}

void OrdenarFilas(std::vector<FilaPendiente>& filas, CampoVencimiento campo, bool ascendente)
{
    // Numbers and dates by value, texts by their letters whatever their case.
    const auto clave = [campo](const FilaPendiente& f) -> std::variant<double, QDate, QString> {
        const VencimientoCartera& v = f.vencimiento;
        // Integer fields and the tick become doubles, so every numeric key shares one variant
        // alternative. For example, a ticked row keys as 1.0 and sorts after unticked rows when
        // ascending.
        switch (campo) {
        case CampoVencimiento::Linea: return double(f.linea);
        case CampoVencimiento::CodigoCartera: return v.codigoCartera;
        case CampoVencimiento::NombreCartera: return v.nombreCartera;
        case CampoVencimiento::Banco: return v.banco;
        case CampoVencimiento::Descripcion: return v.conceptoDescripcion;
        case CampoVencimiento::FechaVto: return v.fecha;
        case CampoVencimiento::Numero: return double(v.numero);
        case CampoVencimiento::Importe: return v.importe;
        case CampoVencimiento::Estado: return v.estado;
        case CampoVencimiento::Cobrar: return f.cobrar ? 1.0 : 0.0;
        case CampoVencimiento::ImporteACobrar: return f.importeACobrar;
        }
        // Reached only for a value outside the enumerators; such a key is 0.0.
        return 0.0;
    };
    const auto menor = [](const std::variant<double, QDate, QString>& a, const std::variant<double, QDate, QString>& b) {
        // Both keys always come from the same campo and so hold the same alternative. That lets
        // b's QString be taken unchecked, and lets the variant's own < compare doubles or dates.
        if (const auto* texto = std::get_if<QString>(&a))
            return QString::compare(*texto, std::get<QString>(b), Qt::CaseInsensitive) < 0;
        return a < b;
    };
    // Descending order swaps the arguments instead of negating the result, so tied rows keep their
    // current order in both directions. Each comparison builds the key again.
    std::stable_sort(filas.begin(), filas.end(), [&](const FilaPendiente& x, const FilaPendiente& y) {
        return ascendente ? menor(clave(x), clave(y)) : menor(clave(y), clave(x));
    });
}

// Only stores its inputs; the rows stay empty until Cargar. datos is held by reference and must
// outlive the object.
VencimientosPendientes::VencimientosPendientes(TDatos& datos, const QString& tipo, double importe,
                                               const LineaTraspaso& linea, std::optional<FilaDiario> diario)
    : m_datos(datos), m_tipo(tipo), m_importeATratar(importe), m_linea(linea), m_diario(std::move(diario))
{
}

QString VencimientosPendientes::CobroPago() const
{
    return Cobros() ? QStringLiteral("Cobrar") : QStringLiteral("Pagar");
}

void VencimientosPendientes::Cargar(const QString& cuenta)
{
    // Kept so that EliminarCartera can reload the same account.
    m_cuenta = cuenta;
    m_filas.clear();
    m_cabecera = LeerCabeceraCartera(m_datos, cuenta);

    // Rows are ordered by PAGARENUMERO_VTO, then the portfolio row's NUMEROVTO_CAR, then the
    // maturity id, so rows with equal numbers still load in a fixed order.
    m_filas = LeerFilasVencimientos(
        m_datos,
        QStringLiteral("(CA.CUENTA_CAR = :ParCuenta) AND ((VC.ESTADO_VTO = 'I') OR (VC.ESTADO_VTO = 'D'))"),
        QStringLiteral("VC.PAGARENUMERO_VTO, CA.NUMEROVTO_CAR, VC.IDVTOSCARTERA_VTO"),
        {{QStringLiteral("ParCuenta"), cuenta}});
}

// Sums the full maturity amounts of ticked rows, not the amounts settled now. Marcar caps further
// ticks by this total, and EscribirFilas compares it with the amount to settle.
double VencimientosPendientes::ImporteTotalMarcado() const
{
    double total = 0.0;
    for (const FilaPendiente& f : m_filas) {
        if (f.cobrar)
            total += f.vencimiento.importe;
    }
    return TDatos::Redondear(total, 2);
}

// Sums only the amounts settled now; Aceptar requires this total to equal m_importeATratar.
double VencimientosPendientes::ImporteACobrar() const
{
    double total = 0.0;
    for (const FilaPendiente& f : m_filas) {
        if (f.cobrar)
            total += f.importeACobrar;
    }
    return TDatos::Redondear(total, 2);
}

// Includes unticked rows.
double VencimientosPendientes::TotalVencimientos() const
{
    double total = 0.0;
    for (const FilaPendiente& f : m_filas)
        total += f.vencimiento.importe;
    return TDatos::Redondear(total, 2);
}

QString VencimientosPendientes::Marcar(int fila, bool cobrar)
{
    // at() throws std::out_of_range for an index outside the list.
    FilaPendiente& f = m_filas.at(static_cast<std::size_t>(fila));
    // Setting a row to the state it already has changes nothing, so a partial amount set by
    // FijarImporteACobrar is kept.
    if (f.cobrar == cobrar)
        return {};
    if (cobrar) {
        // A maturity more may be ticked while what is marked does not exceed the amount; a refund
        // may tick its first whatever its amount.
        const qint64 marcado = Centimos(ImporteTotalMarcado());
        const qint64 aTratar = Centimos(m_importeATratar);
        // The check runs before the new tick is added. With 100.00 to settle and 60.00 already
        // ticked, 10000 >= 6000, so a maturity of 80.00 may still be ticked and the total reaches
        // 140.00; the next tick is then refused. With -50.00 to settle and nothing ticked, the
        // second clause admits the first tick.
        if (!(aTratar >= marcado || (marcado == 0 && aTratar < 0)))
            return QStringLiteral("\t\n\t\nEl Importe a cobrar (")
                   + fmt::FloatToStr(TDatos::Redondear(m_importeATratar, 2))
                   + QStringLiteral(") seleccionado ya fue supererado en la anterior selección (")
                   + fmt::FloatToStr(TDatos::Redondear(ImporteTotalMarcado(), 2)) + QStringLiteral(").");
        f.cobrar = true;
        // A fresh tick settles the whole maturity; FijarImporteACobrar can narrow it.
        f.importeACobrar = f.vencimiento.importe;
        return {};
    }
    // Unticking also clears the amount, so ImporteACobrar stops counting the row.
    f.cobrar = false;
    f.importeACobrar = 0.0;
    return {};
}

QString VencimientosPendientes::FijarImporteACobrar(int fila, double importe)
{
    FilaPendiente& f = m_filas.at(static_cast<std::size_t>(fila));
    // A zero amount is handled as unticking the row through Marcar.
    if (Centimos(importe) == 0)
        return Marcar(fila, false);
    const qint64 vencimiento = Centimos(f.vencimiento.importe);
    // Settled with the maturity's sign and up to its amount.
    if (std::llabs(Centimos(importe)) > std::llabs(vencimiento) || (Centimos(importe) < 0) != (vencimiento < 0)) {
        f.cobrar = true;
        f.importeACobrar = f.vencimiento.importe;
        return QStringLiteral("\t\nLa cantidad indicada a ") + CobroPago()
               + QStringLiteral(" no puede ser superior a la del vencimiento.");
    }
    f.cobrar = true;
    // Stored rounded to two decimals.
    f.importeACobrar = TDatos::Redondear(importe, 2);
    return {};
}

void VencimientosPendientes::Quitar(int fila)
{
    // fila is not checked here; the caller must pass an index inside the list.
    m_filas.erase(m_filas.begin() + fila);
}

QString VencimientosPendientes::Aceptar()
{
    // Compares settled amounts, not full ticked amounts. With 100.00 to settle and maturities of
    // 60.00 and 80.00 ticked, this passes only after one is narrowed, for example to 60.00 and
    // 40.00.
    if (Centimos(ImporteACobrar()) != Centimos(m_importeATratar))
        return QStringLiteral("\t\n\t\nEl Importe ") + (Cobros() ? QStringLiteral("Cobrado") : QStringLiteral("Pagado"))
               + QStringLiteral(" (") + fmt::FormatFloat(QStringLiteral("#,##0.00"), ImporteACobrar())
               + QStringLiteral(") no coincide con el Importe a ") + CobroPago() + QStringLiteral(" (")
               + fmt::FormatFloat(QStringLiteral("#,##0.00"), m_importeATratar) + QStringLiteral(").");
    // m_aceptada is set only here and in Aplicar, and Escribir writes nothing without it.
    m_aceptada = true;
    return {};
}

bool VencimientosPendientes::Aplicar(const VencimientosPendientes& eleccion)
{
    // Leaving the window settles nothing, whatever the maturities have become since.
    if (!eleccion.m_aceptada) {
        m_aceptada = false;
        return true;
    }
    if (Centimos(eleccion.m_importeATratar) != Centimos(m_importeATratar))
        return false;
    // Works on a copy, so a refusal partway through leaves m_filas unchanged.
    std::vector<FilaPendiente> filas = m_filas;
    for (const FilaPendiente& elegida : eleccion.m_filas) {
        if (!elegida.cobrar)
            continue;
        // Matched by maturity id. Cargar lists only open maturities, so one settled or removed
        // since then is absent here.
        const auto fila = std::find_if(filas.begin(), filas.end(), [&](const FilaPendiente& f) {
            return f.vencimiento.idVencimiento == elegida.vencimiento.idVencimiento;
        });
        // A changed amount, for example after an earlier partial settlement, rejects the whole
        // choice.
        if (fila == filas.end() || Centimos(fila->vencimiento.importe) != Centimos(elegida.vencimiento.importe))
            return false;
        fila->cobrar = true;
        fila->importeACobrar = elegida.importeACobrar;
    }
    m_filas = std::move(filas);
    // Always true at this point, because an unaccepted choice has already returned above.
    m_aceptada = eleccion.m_aceptada;
    return true;
}

void VencimientosPendientes::Escribir()
{
    // An unaccepted choice, including one applied from an unaccepted eleccion, writes nothing.
    if (m_aceptada)
        m_datos.EscribirContabilidad([this] { EscribirFilas(); });
}

void VencimientosPendientes::EscribirFilas()
{
    // True when the ticked maturities exceed what is to settle, so the line itself leaves a rest.
    // For example, 100.00 to settle against ticked 60.00 and 80.00 gives 10000 < 14000. This flag
    // picks the rest's description and its journal link.
    const bool restoPropio = Centimos(m_importeATratar) < Centimos(ImporteTotalMarcado());
    for (const FilaPendiente& f : m_filas) {
        if (!f.cobrar)
            continue;
        const VencimientoCartera& v = f.vencimiento;
        // Partial when the settled amount is smaller in size than the maturity, for example 40.00
        // of 80.00.
        const bool parcial = std::llabs(Centimos(f.importeACobrar)) < std::llabs(Centimos(v.importe));
        // The maturity's own row takes state m_tipo and, when partial, an amount cut to the
        // settled part, so the settled part keeps the original id.
        m_datos.contabilidad(
            QStringLiteral("UPDATE VTOSCARTERA SET ESTADO_VTO = :ParEstado, IMPORTEVTO_VTO = :ParImporteVto, "
                           "CONCEPTOCODIGO_VTO = :ParCodigoConcepto, CONCEPTODESCRIPCION_VTO = :ParDescripcion, "
                           "FECHAMODIFICACION_VTO = :ParAhora "
                           "WHERE ((ID_CARTERA_VTO = :ParIdCartera) AND (IDVTOSCARTERA_VTO = :ParIdVencimiento))"),
            {{QStringLiteral("ParEstado"), m_tipo},
             {QStringLiteral("ParImporteVto"), parcial ? f.importeACobrar : v.importe},
             {QStringLiteral("ParCodigoConcepto"), m_linea.CodigoConcepto.left(4)},
             {QStringLiteral("ParDescripcion"), ConceptoLiquidacion(m_linea)},
             {QStringLiteral("ParAhora"), QDateTime::currentDateTime()},
             {QStringLiteral("ParIdCartera"), v.idCartera},
             {QStringLiteral("ParIdVencimiento"), v.idVencimiento}});
        if (!parcial)
            continue;
        // The rest stays pending, dated and banked by the journal row the window stands on.
        const QString descripcion =
            restoPropio ? v.conceptoDescripcion
                        : QStringLiteral("Vencimiento parcial Generado al ") + CobroPago()
                              + QStringLiteral(" de Vtos. Doc nº. ") + m_cabecera.documento;
        // A new id is drawn from GENIDVTOSCARTERA before the insert that uses it.
        db::IBSQL& g = m_datos.contabilidad(QStringLiteral("SELECT GEN_ID(GENIDVTOSCARTERA, 1) AS ID FROM RDB$DATABASE"));
        const int id = g.FieldByName(QStringLiteral("ID")).AsInteger();
        g.Close();
        // The rest is added to the same portfolio row as a pending "I" maturity worth v.importe
        // less the settled part, for example 80.00 - 40.00 = 40.00. It links to the window's
        // journal row only when restoPropio holds and a journal row exists. It takes that row's
        // date when there is one, and otherwise the old maturity's date.
        m_datos.contabilidad(
            QStringLiteral("INSERT INTO VTOSCARTERA (IDVTOSCARTERA_VTO, ID_CARTERA_VTO, ID_TIPOCARTERA_VTO, "
                           "ID_DIARIO_VTO, PAGARENUMERO_VTO, FECHAVTO_VTO, IMPORTEVTO_VTO, ESTADO_VTO, "
                           "LISTADOSN_VTO, CONCEPTOCODIGO_VTO, CONCEPTODESCRIPCION_VTO, CUENTABANCO_VTO, "
                           "FECHAALTA_VTO) VALUES (:ID, :IDCARTERA, :IDTIPO, :IDDIARIO, :NUMERO, :FECHAVTO, "
                           ":IMPORTE, 'I', 0, :CONCEPTOCODIGO, :CONCEPTO, :BANCO, :FECHAALTA)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("IDCARTERA"), v.idCartera},
             {QStringLiteral("IDTIPO"), idONulo(v.idTipoCartera)},
             {QStringLiteral("IDDIARIO"), restoPropio && m_diario ? idONulo(m_diario->idDiario) : QVariant()},
             {QStringLiteral("NUMERO"), SiguientePagareNumero(m_datos, v.idCartera)},
             {QStringLiteral("FECHAVTO"), m_diario ? QVariant(m_diario->fecha) : QVariant(v.fecha)},
             {QStringLiteral("IMPORTE"), TDatos::Redondear(v.importe - f.importeACobrar, 2)},
             {QStringLiteral("CONCEPTOCODIGO"), textoONulo(v.conceptoCodigo.left(4))},
             {QStringLiteral("CONCEPTO"), textoONulo(descripcion.left(50))},
             {QStringLiteral("BANCO"), m_diario ? textoONulo(m_diario->contrapartida.left(12)) : QVariant()},
             {QStringLiteral("FECHAALTA"), QDateTime::currentDateTime()}});
    }
}

void VencimientosPendientes::EliminarCartera()
{
    // idCartera 0 means Cargar found no portfolio row, so there is nothing to delete.
    if (m_cabecera.idCartera == 0)
        return;
    BorrarCartera(m_datos, m_cabecera.idCartera);
    // Reloads so the deleted row's maturities leave the list and the heading moves to the
    // account's next portfolio row.
    Cargar(m_cuenta);
}

} // namespace Asentra
