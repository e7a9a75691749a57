/*
 * Turns one remittance run into cash-side records and stores them through GrabacionCaja. Par picks
 * the dataset pair: the sales pair or the general one. The header is stored first because its
 * returned id is what ties the lines to it. Each run entry is then copied field for field into a
 * cash line, and all lines are written under the journal of the first entry.
 */
#include "GrabarTraspasoRemesa.h"

#include "ModuloDatos.h"

#include "cash/GrabacionCaja.h"

#include <algorithm>
#include <limits>

int GrabarTraspasoRemesa(TDatos& Datos, ParTraspaso Par, const LadoRemesa& Lado,
                         const RemesaElegida& Remesa, const DocumentoRemesa& Primero,
                         const std::vector<ApunteRemesa>& Lineas, const CabeceraRemesa& Cabecera)
{
    const bool ventas = Par == ParTraspaso::Ventas;
    db::IBDataSet& cabeceras = ventas ? static_cast<db::IBDataSet&>(Datos.tTraspasoContableVentas)
                                      : static_cast<db::IBDataSet&>(Datos.TTraspasoContable);
    db::IBDataSet& lineas = ventas ? static_cast<db::IBDataSet&>(Datos.tLineasTraspasocontableVentas)
                                   : static_cast<db::IBDataSet&>(Datos.TLineasTraspasoContable);
    // If either dataset of the pair is closed, both are reopened, so storing always works on
    // active datasets.
    if (!cabeceras.Active() || !lineas.Active())
        Datos.AbrirDsTraspasos();

    CabeceraCaja c;
    c.TipoTraspaso = Lado.TipoTraspaso;
    c.NombreFichero = Cabecera.NombreFichero;
    c.ProgramaEnlace = Cabecera.ProgramaEnlace;
    // The header's invoice range starts and ends at the first document alone, for both the series
    // and the number.
    c.SerieFacturaInicio = c.SerieFacturaFin = Primero.CodigoSerieFactura;
    c.NumeroFacturaInicio = c.NumeroFacturaFin =
        GrabacionCaja::NumeroCabecera(QString::number(Primero.Documento));
    c.ReferenciaTraspaso = Cabecera.Referencia;
    // A zero repetition leaves the header field at its default, so a first run records no repeated
    // transfer.
    if (Cabecera.RepeticionTraspaso != 0)
        c.RepeticionTraspaso = Cabecera.RepeticionTraspaso;
    c.RutaEnlaceContable = Cabecera.RutaEnlace;
    c.Notas = Cabecera.Directo ? QStringLiteral("Traspaso Directo a Tevla5")
                               : QStringLiteral("Traspaso a Fichero");
    c.GrupoEmpresas = Datos.IdGrupoEmpresas;
    c.Remesa = Remesa.Id;
    const int id = GrabacionCaja::GrabarCabecera(cabeceras, c);

    std::vector<ApunteCaja> apuntes;
    apuntes.reserve(Lineas.size());
    for (const ApunteRemesa& a : Lineas) {
        ApunteCaja l;
        l.Documento = a.Documento;
        // The number is only capped at the top, for the narrower int field: 3000000000 becomes
        // 2147483647.
        l.NumeroFactura = int(std::min<qint64>(a.NumeroFactura, std::numeric_limits<int>::max()));
        l.FechaFactura = a.FechaFactura.startOfDay();
        l.CodigoConcepto = a.CodigoConcepto;
        l.NombreConcepto = a.NombreConcepto;
        l.Ampliacion = a.Ampliacion;
        l.CodigoSerieFactura = a.CodigoSerieFactura;
        l.MonedaFactura = a.MonedaFactura;
        l.OrigenDatos = a.OrigenDatos;
        l.IdDocumento = a.IdDocumento;
        l.DebeHaber = a.DebeHaber;
        l.CuentaContable = a.CuentaContable;
        l.NombreCuentaContable = a.NombreCuentaContable;
        l.Contrapartida = a.Contrapartida;
        l.ImporteApunte = a.ImporteApunte;
        l.RegimenCriterioCaja = a.CriterioCaja;
        apuntes.push_back(l);
    }
    // With no lines the journal falls back to "01"; otherwise the first line's journal stands for
    // the whole run.
    const QString diario = Lineas.empty() ? QStringLiteral("01") : Lineas.front().NumeroDiario;
    GrabacionCaja::GrabarApuntes(lineas, cabeceras, id, diario, apuntes);
    return id;
}
