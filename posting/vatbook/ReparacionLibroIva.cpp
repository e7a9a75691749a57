/*
 * Repairs a VAT-book record from the management data. CuadrarBasesLibroIva keeps the record and
 * only rewrites its bases through ReescribirBasesFactura. ReescribirLibroIva deletes every record
 * of the invoice's journal row and writes a new one through InsertarIva. Both refuse a record the
 * cash book references, checked before any write. Both write inside a TransaccionUnica that is
 * confirmed only once bases exist, and every return after it is opened and before Confirmar leaves
 * it unconfirmed.
 */
#include "ReparacionLibroIva.h"

#include "LibroIva.h"
#include "LineaTraspaso.h"
#include "ModuloDatos.h"
#include "TransaccionUnica.h"

namespace Asentra {

bool TieneLibroCaja(TDatos& datos, int idLibroIva)
{
    db::IBSQL& q = datos.contabilidad(QStringLiteral("SELECT FIRST 1 IDLIBROCAJA_LCAJA FROM LIBROCAJA "
                                                     "WHERE (ID_LIBROIVA_LCAJA = :ParIdLibroIva)"),
                                      {{QStringLiteral("ParIdLibroIva"), idLibroIva}});
    // FIRST 1 makes this an existence test: one referencing row is enough.
    const bool tiene = !q.Eof();
    q.Close();
    return tiene;
}

ResultadoReparacion CuadrarBasesLibroIva(TDatos& datos, int IdDocumento, int IdLibroIva, double TotalFactura,
                                         const QString& CuentaContraPartida, const QString& OrigenDeDatos,
                                         const QString& Tipo)
{
    // A non-positive id is treated as no record and returns before any query.
    if (IdLibroIva <= 0)
        return ResultadoReparacion::SinRegistro;
    if (TieneLibroCaja(datos, IdLibroIva))
        return ResultadoReparacion::ConLibroCaja;
    db::IBSQL& q = datos.contabilidad(QStringLiteral("SELECT ESCRITERIOCAJASN_LIVA FROM LIBROIVA "
                                                     "WHERE (IDLIBROIVA_LIVA = :ParIdLibroIva)"),
                                      {{QStringLiteral("ParIdLibroIva"), IdLibroIva}});
    const bool existe = !q.Eof();
    RegistroIva registro;
    // Only the cash-criterion flag is read from the stored record; the other RegistroIva flags and
    // the withholding keep their defaults.
    registro.criterioCaja = existe ? q.FieldByName(QStringLiteral("ESCRITERIOCAJASN_LIVA")).AsInteger() : 0;
    q.Close();
    if (!existe)
        return ResultadoReparacion::SinRegistro;
    registro.idLibroIva = IdLibroIva;
    registro.soporRepercutido = Tipo;
    // Rounded to cents as RegistroIva::total holds it, e.g. 121.004 becomes 121.0.
    registro.total = TDatos::Redondear(TotalFactura, 2);
    registro.contrapartida = CuentaContraPartida;

    TransaccionUnica transaccion(datos);
    // Only "V" selects the sales bases; any other origin reads purchase bases. With zero rows
    // written this returns before Confirmar, so the deletion of the old base rows is not kept.
    if (ReescribirBasesFactura(datos, registro, IdDocumento, OrigenDeDatos == u"V") == 0)
        return ResultadoReparacion::SinBases;
    transaccion.Confirmar();
    return ResultadoReparacion::Reparado;
}

ResultadoVerificacion ReescribirLibroIva(TDatos& datos, int idDocumento, const QString& serie,
                                         const QString& numero)
{
    // The journal row of the record: the one that holds it now, else the document's VAT line,
    // else the document's first line of its entry.
    db::IBSQL& d = datos.contabilidad(
        QStringLiteral("SELECT D.IDDIARIO_DIA, D.NUMASIENTOREORDENADO_DIA, D.LINEA_DIA, "
                       "(SELECT COUNT(*) FROM LIBROIVA L WHERE (L.ID_DIARIO_LIVA = D.IDDIARIO_DIA)) AS REGISTROS "
                       "FROM DIARIO D WHERE (D.IDDOCUMENTO_DIA = :ParIdDocumento) AND (D.ORIGEN_DIA = :ParOrigen) "
                       "AND (D.TIPOX_DIA = 0) "
                       "ORDER BY 4 DESC, IIF(D.SOPOR_REPER_DIA IN ('R', 'S'), 0, 1), "
                       "IIF(D.LINEA_DIA = D.LINEAIVA_DIA, 0, 1), D.NUMASIENTOREORDENADO_DIA, D.LINEA_DIA"),
        {{QStringLiteral("ParIdDocumento"), idDocumento}, {QStringLiteral("ParOrigen"), datos.OrigenDeDatos}});
    // The first row is the one used. ORDER BY 4 sorts on the REGISTROS count, so a row already
    // holding a record comes first. Next comes a row whose SOPOR_REPER_DIA is R or S, then one
    // that is its entry's VAT line, then the earliest entry and line. Only rows with TIPOX_DIA 0
    // of the current origin are candidates.
    if (d.Eof()) {
        d.Close();
        return ResultadoVerificacion::SinAsiento;
    }
    const int idDiario = d.FieldByName(QStringLiteral("IDDIARIO_DIA")).AsInteger();
    const int asiento = d.FieldByName(QStringLiteral("NUMASIENTOREORDENADO_DIA")).AsInteger();
    const int linea = d.FieldByName(QStringLiteral("LINEA_DIA")).AsInteger();
    d.Close();

    // The check covers every record of the chosen journal row, since the delete below removes all
    // of them, not just one.
    db::IBSQL& c = datos.contabilidad(
        QStringLiteral("SELECT FIRST 1 C.IDLIBROCAJA_LCAJA FROM LIBROCAJA C INNER JOIN LIBROIVA L "
                       "ON (C.ID_LIBROIVA_LCAJA = L.IDLIBROIVA_LIVA) WHERE (L.ID_DIARIO_LIVA = :ParIdDiario)"),
        {{QStringLiteral("ParIdDiario"), idDiario}});
    const bool conCaja = !c.Eof();
    c.Close();
    if (conCaja)
        return ResultadoVerificacion::ConLibroCaja;

    // From here every early return leaves the transaction unconfirmed, so neither the delete nor
    // any record InsertarIva wrote is kept.
    TransaccionUnica transaccion(datos);
    datos.contabilidad(QStringLiteral("DELETE FROM LIBROIVA WHERE (ID_DIARIO_LIVA = :ParIdDiario)"),
                       {{QStringLiteral("ParIdDiario"), idDiario}});
    LineaTraspaso lineaFactura;
    lineaFactura.Serie = serie;
    lineaFactura.NumeroFacturaIva = numero;
    // Cleared first so that an InsertarIva call that writes no record shows as 0 here, instead of
    // an id left by an earlier posting.
    datos.IdLibroIva = 0;
    // Only Serie and NumeroFacturaIva are set on the line; its other fields keep their defaults.
    InsertarIva(datos, linea, asiento, idDocumento, lineaFactura);
    if (datos.IdLibroIva <= 0)
        return ResultadoVerificacion::SinRegistro;
    db::IBSQL& b = datos.contabilidad(QStringLiteral("SELECT COUNT(*) AS BASES FROM BASESLIBROIVA "
                                                     "WHERE (ID_LIBROIVA_BIVA = :ParIdLibroIva)"),
                                      {{QStringLiteral("ParIdLibroIva"), datos.IdLibroIva}});
    const int bases = b.FieldByName(QStringLiteral("BASES")).AsInteger();
    b.Close();
    // A record without base rows counts as a failure, the same as no record at all.
    if (bases == 0)
        return ResultadoVerificacion::SinRegistro;
    // A credit note's record carries its total below zero, as the posting leaves it.
    if (datos.Abono_SN)
        datos.contabilidad(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = (TOTALFACTURA_LIVA * (-1)) "
                                          "WHERE (IDLIBROIVA_LIVA = :ParIdLibroIva)"),
                           {{QStringLiteral("ParIdLibroIva"), datos.IdLibroIva}});
    transaccion.Confirmar();
    return ResultadoVerificacion::Reescrito;
}

} // namespace Asentra
