#include "GrabacionCaja.h"

#include "ModuloDatos.h"

#include "db/DataSet.h"
#include "db/IBQuery.h"

#include <QDateTime>

#include <limits>

namespace GrabacionCaja {

namespace {

void Texto(db::DataSet& DS, const char* Campo, const QString& Valor)
{
    DS.FieldByName(QLatin1String(Campo)).SetAsString(Valor);
}

void Entero(db::DataSet& DS, const char* Campo, int Valor)
{
    DS.FieldByName(QLatin1String(Campo)).SetAsInteger(Valor);
}

// Removes a run that could not be stored whole, in its own statements on the management
// transaction.
void BorrarTraspaso(int IdTraspaso)
{
    for (const char* sql : {"DELETE FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :Id",
                            "DELETE FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :Id"}) {
        db::IBQuery q(QStringLiteral("qBorrarTraspaso"));
        q.SetDatabase(&Datos->IBDatabase);
        q.SetTransaction(&Datos->Transaccion);
        q.SQL().SetText(QString::fromLatin1(sql));
        q.ParamByName(QStringLiteral("Id")).SetAsInteger(IdTraspaso);
        q.ExecSQL();
    }
    Datos->Commit();
}

} // namespace

int NumeroCabecera(const QString& Texto)
{
    bool ok = false;
    const qint64 n = Texto.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return 0;
    return n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                               : static_cast<int>(n);
}

int GrabarCabecera(db::DataSet& C, const CabeceraCaja& d)
{
    C.Append();
    Texto(C, "TIPOTRASPASO", d.TipoTraspaso);
    C.FieldByName(QStringLiteral("FECHATRASPASO")).SetAsDateTime(QDateTime::currentDateTime());
    Texto(C, "NOMBREFICHERO", d.NombreFichero);
    Texto(C, "PROGRAMAENLACE", d.ProgramaEnlace);
    Texto(C, "SERIEFACTURAINICIO", d.SerieFacturaInicio);
    Texto(C, "SERIEFACTURAFIN", d.SerieFacturaFin);
    Entero(C, "NUMEROFACTURAINICIO", d.NumeroFacturaInicio);
    Entero(C, "NUMEROFACTURAFIN", d.NumeroFacturaFin);
    Entero(C, "TRASPASOCOMPROBADO", 0);
    Entero(C, "GRUPOEMPRESAS", d.GrupoEmpresas);
    Texto(C, "REFERENCIATRASPASO", d.ReferenciaTraspaso);
    if (d.RepeticionTraspaso)
        Entero(C, "REPETICIONTRASPASO", *d.RepeticionTraspaso);
    if (d.Remesa) {
        Entero(C, "REMESAINICIO", *d.Remesa);
        Entero(C, "REMESAFIN", *d.Remesa);
    }
    Texto(C, "RUTAENLACECONTABLE", d.RutaEnlaceContable);
    Texto(C, "NOTAS", d.Notas);
    C.Post();
    return C.FieldByName(QStringLiteral("IDTRASPASOCONTABLE")).AsInteger();
}

void GrabarApuntes(db::DataSet& L, db::DataSet& Cabeceras, int IdTraspaso,
                   const QString& NumeroDiario, const std::vector<ApunteCaja>& Apuntes)
{
    int numero = 0;
    try {
        for (const ApunteCaja& a : Apuntes) {
            L.Append();
            Entero(L, "NUMEROLINEA", ++numero);
            Entero(L, "TRASPASOCONTABLE", IdTraspaso);
            for (const char* cero : {"RETENCION", "TIPOFACTURA", "STATUS", "APLICARIVASN",
                                     "APLICARRECARGOSN", "COMUNITARIA"})
                Entero(L, cero, 0);
            Entero(L, "DOCUMENTO", a.Documento);
            if (a.NumeroFactura)
                Entero(L, "NUMEROFACTURA", *a.NumeroFactura);
            else
                L.FieldByName(QStringLiteral("NUMEROFACTURA")).Clear();
            Texto(L, "NUMERODIARIO", NumeroDiario);
            L.FieldByName(QStringLiteral("FECHAFACTURA")).SetAsDateTime(a.FechaFactura);
            Texto(L, "CODIGOCONCEPTO", a.CodigoConcepto);
            Texto(L, "NOMBRECONCEPTO", a.NombreConcepto);
            Texto(L, "AMPLIACION", a.Ampliacion);
            if (db::Field* total = L.FindField(QStringLiteral("AMPLIACIONTOTAL")))
                total->SetAsString(a.AmpliacionTotal);
            Texto(L, "CODIGOSERIEFACTURA", a.CodigoSerieFactura);
            Entero(L, "MONEDAFACTURA", a.MonedaFactura);
            Texto(L, "ORIGENDATOS", a.OrigenDatos);
            Entero(L, "IDDOCUMENTO", a.IdDocumento);
            Entero(L, "DEBEHABER", a.DebeHaber);
            Texto(L, "CUENTACONTABLE", a.CuentaContable);
            Texto(L, "NOMBRECUENTACONTABLE", a.NombreCuentaContable);
            if (!a.Contrapartida.isEmpty())
                Texto(L, "CONTRAPARTIDA", a.Contrapartida);
            L.FieldByName(QStringLiteral("IMPORTEAPUNTE")).SetAsFloat(a.ImporteApunte);
            if (a.RegimenCriterioCaja)
                Entero(L, "REGIMENCRITERIOCAJA_SN", *a.RegimenCriterioCaja);
            L.Post();
        }
    } catch (...) {
        try {
            if (L.State() != db::DataSetState::Browse && L.Active())
                L.Cancel();
            BorrarTraspaso(IdTraspaso);
            Cabeceras.Refresh();
        } catch (...) {
            // The original error is what the user must see.
        }
        throw;
    }
}

} // namespace GrabacionCaja
