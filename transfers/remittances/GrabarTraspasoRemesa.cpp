#include "GrabarTraspasoRemesa.h"

#include "ModuloDatos.h"

#include "db/IBQuery.h"
#include "os/Reloj.h"

#include <limits>

namespace {

// A document number of ten digits does not fit the header's whole-number columns: it is
// stored as the highest they hold.
int numeroCabecera(qint64 Numero)
{
    return int(std::min<qint64>(Numero, std::numeric_limits<int>::max()));
}

void borrarTraspaso(TDatos& Datos, int IdTraspaso)
{
    for (const QString& sql :
         {QStringLiteral("DELETE FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :Id"),
          QStringLiteral("DELETE FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :Id")}) {
        db::IBQuery q(QStringLiteral("qBorrarTraspaso"));
        q.SetDatabase(&Datos.IBDatabase);
        q.SetTransaction(&Datos.Transaccion);
        q.SQL().SetText(sql);
        q.ParamByName(QStringLiteral("Id")).SetAsInteger(IdTraspaso);
        q.ExecSQL();
    }
    Datos.Commit();
}

void grabarLinea(TvxIBDataSet& L, int IdTraspaso, const ApunteRemesa& a)
{
    L.Append();
    const auto campo = [&L](const char* nombre) -> db::Field& {
        return L.FieldByName(QLatin1String(nombre));
    };
    campo("TRASPASOCONTABLE").SetAsInteger(IdTraspaso);
    campo("NUMEROLINEA").SetAsInteger(a.NumeroLinea);
    for (const char* cero : {"RETENCION", "TIPOFACTURA", "STATUS", "APLICARRECARGOSN", "COMUNITARIA"})
        campo(cero).SetAsInteger(0);
    campo("DOCUMENTO").SetAsInteger(a.Documento);
    campo("NUMEROFACTURA").SetAsInteger(numeroCabecera(a.NumeroFactura));
    campo("NUMERODIARIO").SetAsString(a.NumeroDiario);
    campo("FECHAFACTURA").SetAsDateTime(a.FechaFactura.startOfDay());
    campo("CODIGOCONCEPTO").SetAsString(a.CodigoConcepto);
    campo("NOMBRECONCEPTO").SetAsString(a.NombreConcepto);
    for (const char* nulo : {"FACTURAVENTA", "FACTURACOMPRA", "SOPORTADOREPERCUTIDO", "COBROSPAGOS"})
        campo(nulo).Clear();
    campo("MONEDAFACTURA").SetAsInteger(a.MonedaFactura);
    campo("ORIGENDATOS").SetAsString(a.OrigenDatos);
    campo("IDDOCUMENTO").SetAsInteger(a.IdDocumento);
    campo("DEBEHABER").SetAsInteger(a.DebeHaber);
    campo("CUENTACONTABLE").SetAsString(a.CuentaContable);
    campo("NOMBRECUENTACONTABLE").SetAsString(a.NombreCuentaContable);
    if (a.Contrapartida.isEmpty())
        campo("CONTRAPARTIDA").Clear();
    else
        campo("CONTRAPARTIDA").SetAsString(a.Contrapartida);
    campo("IMPORTEAPUNTE").SetAsFloat(a.ImporteApunte);
    campo("CODIGOSERIEFACTURA").SetAsString(a.CodigoSerieFactura);
    campo("AMPLIACION").SetAsString(a.Ampliacion);
    if (a.CriterioCaja)
        campo("REGIMENCRITERIOCAJA_SN").SetAsInteger(*a.CriterioCaja);
    else
        campo("REGIMENCRITERIOCAJA_SN").Clear();
    L.Post();
}

} // namespace

int GrabarTraspasoRemesa(TDatos& Datos, ParTraspaso Par, const LadoRemesa& Lado,
                         const RemesaElegida& Remesa, const DocumentoRemesa& Primero,
                         const std::vector<ApunteRemesa>& Lineas, const CabeceraRemesa& Cabecera)
{
    const bool ventas = Par == ParTraspaso::Ventas;
    TvxIBDataSet& C = ventas ? Datos.tTraspasoContableVentas : Datos.TTraspasoContable;
    TvxIBDataSet& L = ventas ? Datos.tLineasTraspasocontableVentas : Datos.TLineasTraspasoContable;
    if (!C.Active())
        C.Open();
    C.Append();
    const auto campo = [&C](const char* nombre) -> db::Field& {
        return C.FieldByName(QLatin1String(nombre));
    };
    campo("TIPOTRASPASO").SetAsString(Lado.TipoTraspaso);
    campo("FECHATRASPASO").SetAsDateTime(os::ahora());
    campo("NOMBREFICHERO").SetAsString(Cabecera.NombreFichero);
    campo("PROGRAMAENLACE").SetAsString(Cabecera.ProgramaEnlace);
    campo("SERIEFACTURAINICIO").SetAsString(Primero.CodigoSerieFactura);
    campo("SERIEFACTURAFIN").SetAsString(Primero.CodigoSerieFactura);
    campo("NUMEROFACTURAINICIO").SetAsInteger(numeroCabecera(Primero.Documento));
    campo("NUMEROFACTURAFIN").SetAsInteger(numeroCabecera(Primero.Documento));
    campo("TRASPASOCOMPROBADO").SetAsInteger(0);
    campo("USUARIOALTA").SetAsInteger(Datos.IdUsuario);
    campo("GRUPOEMPRESAS").SetAsInteger(Datos.IdGrupoEmpresas);
    campo("REMESAINICIO").SetAsInteger(Remesa.Id);
    campo("REMESAFIN").SetAsInteger(Remesa.Id);
    campo("REFERENCIATRASPASO").SetAsString(Cabecera.Referencia);
    if (Cabecera.RepeticionTraspaso != 0)
        campo("REPETICIONTRASPASO").SetAsInteger(Cabecera.RepeticionTraspaso);
    campo("RUTAENLACECONTABLE").SetAsString(Cabecera.RutaEnlace);
    campo("NOTAS").SetAsString(Cabecera.Directo ? QStringLiteral("Traspaso Directo a Tevla5")
                                                : QStringLiteral("Traspaso a Fichero"));
    C.Post();
    const int id = campo("IDTRASPASOCONTABLE").AsInteger();
    try {
        L.Close();
        L.Open();
        for (const ApunteRemesa& a : Lineas)
            grabarLinea(L, id, a);
        Datos.Commit();
    } catch (...) {
        try {
            if (L.Active())
                L.Cancel();
            borrarTraspaso(Datos, id);
        } catch (...) {
            // The original error says more than a failed clean-up.
        }
        throw;
    }
    return id;
}
