/*
 * Builds the selection of sales invoices and turns it into a posting run, a repetition of one, a
 * preview or the closing notice. AbrirSeleccion opens vxRxSeleccionFacturas from the filter;
 * Ejecutar and VistaPrevia then build each invoice's lines with ApuntesVentas. Ejecutar and
 * Repetir fill a DatosEjecucion and hand it to an EjecucionTraspaso, kept in m_ejecucion, which
 * replaces any earlier one. Several callbacks read the selection's current record, so they rely on
 * the run keeping it positioned on the invoice being handled.
 */
#include "TraspasoVentas.h"

#include "ApuntesVentas.h"

#include "ModuloDatos.h"
#include "RangoNumerosFactura.h"
#include "TFormTraspasoContable.h"
#include "run/DocumentosPrevistos.h"
#include "run/TraspasoDirecto.h"
#include "run/VistaPreviaApuntes.h"

#include "fmt/Numbers.h"

#include <QDateTime>
#include <QDir>

namespace {

// Line break used in every notice and question built below.
const QString CRLF = QStringLiteral("\r\n");

} // namespace

TraspasoVentas::TraspasoVentas() { DeclararSeleccionVentas(vxRxSeleccionFacturas); }

TraspasoVentas::~TraspasoVentas() = default;

// Returns false when the filter matches no invoice; Seleccionar ignores this and reports the
// record count instead, 0 in that case.
bool TraspasoVentas::AbrirSeleccion(const Opciones& O)
{
    AbrirSeleccionVentas(O.Filtro, vxRxSeleccionFacturas);
    return !vxRxSeleccionFacturas.IsEmpty();
}

int TraspasoVentas::Seleccionar(const Opciones& O)
{
    AbrirSeleccion(O);
    return vxRxSeleccionFacturas.RecordCount();
}

// With "Otros" the chosen program is the one in ProgramaOtros, and that name is what the delivery
// table is keyed by.
QString TraspasoVentas::Programa(const ConfiguracionVentas& C)
{
    return C.Es("Otros") ? C.ProgramaOtros : C.Programa;
}

// For Ls-Conta the path is the link directory plus FicheroLsConta plus ".TXT"; for example
// FicheroLsConta "VEN" gives VEN.TXT there. Otherwise FicheroTraspaso is used.
QString TraspasoVentas::AvisoFinal(const Opciones& O, bool Repeticion)
{
    const ConfiguracionVentas& C = O.Configuracion;
    const QDir enlace(O.DirectorioEnlace);
    const bool lsConta = C.EsOtros("Ls-Conta");
    // The file the writer delivered: Ls-Conta's carries its own name and extension.
    const QString ruta = QDir::toNativeSeparators(enlace.filePath(
        lsConta ? O.FicheroLsConta + QStringLiteral(".TXT") : O.FicheroTraspaso));
    const QString subcuentas = QDir::toNativeSeparators(enlace.filePath(O.FicheroSubcuentas));
    const QString terminado = QStringLiteral("Proceso de traspaso terminado") + CRLF;
    // A companion program's own notice wins on a repetition, and on a first run only for A3 Conta.
    if (const std::optional<QString> companero = TFormTraspasoContable::AvisoTerminadoCompanero(Programa(C));
        companero && (Repeticion || C.Es("A3 Conta")))
        return *companero;
    if (Repeticion) {
        // A repeated Tevla5 SQL run gives no notice at all.
        if (C.Es("Tevla5 SQL"))
            return {};
        if (C.Es("Tevla5") || C.Es("Gextor") || C.Es("Golden") || lsConta)
            return terminado + QStringLiteral("Fichero de Traspaso  ") + CRLF + ruta;
        // Any other program on a repetition lists the transfer file and the subaccount file on one
        // line.
        return terminado + QStringLiteral("Ficheros de Traspaso  ") + CRLF + ruta
               + QStringLiteral("  ") + subcuentas;
    }
    if (C.Es("Tevla5") || C.Es("Gextor") || C.Es("Golden"))
        return terminado + QStringLiteral("Fichero de Traspaso  ") + CRLF + ruta;
    if (C.Es("Tevla5 SQL") || lsConta)
        return terminado + QStringLiteral("Ficheros de Traspaso  ") + CRLF + ruta;
    // Conta Plus is the only first-run case that names the subaccount file.
    if (C.Es("Conta Plus"))
        return terminado + QStringLiteral("Ficheros de Traspaso  Ficheros Diario  ") + ruta + CRLF
               + QStringLiteral("Ficheros Subcta  ") + subcuentas;
    // Programs not matched above end a first run with an empty notice.
    return {};
}

std::vector<int> TraspasoVentas::facturasSeleccionadas()
{
    return IdsDeSeleccion(vxRxSeleccionFacturas, QStringLiteral("IdFacturasVenta"));
}

// Built from the selection's current record, so it describes whichever invoice the run is
// positioned on.
QString TraspasoVentas::preguntaRepeticion() const
{
    const auto& s = vxRxSeleccionFacturas;
    const auto texto = [&](const char* campo) { return s.FieldByName(QLatin1String(campo)).AsString(); };
    return QStringLiteral("        Esta factura ya está traspasada.\r\n"
                          "        ¿Desea repetir el traspaso?,\r\n"
                          "                                           \r\n"
                          "        Factura Nº: ")
           + texto("Codigo") + QLatin1Char('/') + texto("Numero") + CRLF
           + QStringLiteral("        Cliente : ") + texto("NombreCliente") + CRLF
           + QStringLiteral("        Importe   : ")
           + fmt::FloatToStr(s.FieldByName(QStringLiteral("TotalFactura")).AsFloat());
}

void TraspasoVentas::Ejecutar(const Opciones& O, bool Directo, const FabricaEntregas& Entregas,
                              const std::function<void(const QString&)>& Avance)
{
    // The range's extreme invoices for the header; a zero end is stored as NULL below.
    const ExtremosVentas extremos = ExtremosRangoVentas(O.Filtro);
    auto apuntes = std::make_shared<ApuntesVentas>(O.Configuracion);
    // The names the header's counter gives the files, for the closing notice too.
    auto opciones = std::make_shared<Opciones>(O);
    // The header's invoice numbers fall back to 0 when NumeroFactura yields no value.
    DatosEjecucion d;
    d.Cabecera = &Datos->tTraspasoContableVentas;
    d.Anfitrion = O.Anfitrion;
    d.ColumnasCabecera = {
        {QStringLiteral("TIPOTRASPASO"), QStringLiteral("Ventas-Factura")},
        {QStringLiteral("FECHATRASPASO"), QDateTime::currentDateTime()},
        {QStringLiteral("NOMBREFICHERO"), O.FicheroTraspaso},
        {QStringLiteral("PROGRAMAENLACE"), O.Configuracion.Programa},
        {QStringLiteral("SERIEFACTURAINICIO"), O.Filtro.SerieDesde},
        {QStringLiteral("SERIEFACTURAFIN"), O.Filtro.SerieHasta},
        {QStringLiteral("NUMEROFACTURAINICIO"), NumeroFactura(O.Filtro.FacturaDesde).value_or(0)},
        {QStringLiteral("NUMEROFACTURAFIN"), NumeroFactura(O.Filtro.FacturaHasta).value_or(0)},
        {QStringLiteral("TRASPASOCOMPROBADO"), 0},
        {QStringLiteral("FACTURAINICIO"), extremos.Inicio ? QVariant(extremos.Inicio) : QVariant()},
        {QStringLiteral("FACTURAFIN"), extremos.Fin ? QVariant(extremos.Fin) : QVariant()},
        {QStringLiteral("REFERENCIATRASPASO"), O.Referencia},
        {QStringLiteral("RUTAENLACECONTABLE"), O.DirectorioEnlace},
        {QStringLiteral("NOTAS"), Directo ? QStringLiteral("Traspaso Directo a Tevla5")
                                          : QStringLiteral("Traspaso a Fichero")}};
    // The ids are registered before any line is built.
    apuntes->Previstas(facturasSeleccionadas());
    d.Seleccion = &vxRxSeleccionFacturas;
    d.CampoId = QStringLiteral("IdFacturasVenta");
    d.CampoContabilizado = QStringLiteral("Contabilizado");
    // Filtro.Estado 0 gives ModoRepeticion::Detener; any other state gives Preguntar, using the
    // question below.
    d.Repeticion = O.Filtro.Estado == 0 ? ModoRepeticion::Detener : ModoRepeticion::Preguntar;
    d.PreguntaRepeticion = [this] { return preguntaRepeticion(); };
    d.NombreSeleccion = [this] {
        const auto texto = [this](const char* campo) {
            return vxRxSeleccionFacturas.FieldByName(QLatin1String(campo)).AsString();
        };
        return QStringLiteral("La factura ") + texto("Codigo") + QLatin1Char('/') + texto("Numero")
               + QStringLiteral(" (") + texto("NombreCliente") + QLatin1Char(')');
    };
    // The progress callback is only wired when the caller passes one.
    if (Avance)
        d.Avance = [this, Avance] {
            Avance(QStringLiteral("Generando Lineas Traspaso: \r\n(Factura Nº: ")
                   + vxRxSeleccionFacturas.FieldByName(QStringLiteral("Codigo")).AsString()
                   + QStringLiteral("/ ")
                   + vxRxSeleccionFacturas.FieldByName(QStringLiteral("Numero")).AsString()
                   + QLatin1Char(')'));
        };
    // The shared ApuntesVentas is captured, so it stays alive as long as the execution holds this
    // callback.
    d.Construir = [this, apuntes] {
        return apuntes->Construir(
            vxRxSeleccionFacturas.FieldByName(QStringLiteral("IdFacturasVenta")).AsInteger());
    };
    d.Programa = Programa(O.Configuracion);
    d.Entregas = Entregas(Directo);
    // Only Tevla5 SQL can run directly; for any other program Directo still selects its deliveries
    // but not this flag.
    d.Directo = Directo && O.Configuracion.Es("Tevla5 SQL");
    d.TipoVerificacion = QStringLiteral("V");
    d.Marca = MarcaDocumentos::FacturasVenta;
    // The copied options outlive O, and the header is only numbered when NumerarCabecera is set.
    d.CompletarCabecera = [opciones](db::DataSet& cabecera) {
        if (opciones->NumerarCabecera)
            opciones->NumerarCabecera(cabecera, *opciones);
    };
    // Each invoice's posted flag is read with a row lock by its id.
    d.FuentesReclamo = ReclamoPorId(QStringLiteral(
        "select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id with lock"));
    d.AvisoFinal = [opciones] { return AvisoFinal(*opciones, false); };
    // Assigning here destroys any previous execution before the new one starts.
    m_ejecucion = std::make_unique<EjecucionTraspaso>(std::move(d));
    m_ejecucion->Ejecutar();
}

int TraspasoVentas::VistaPrevia(const Opciones& O, VistaPreviaApuntes& Vista,
                                const std::function<void(const QString&)>& Avance)
{
    // The preview reopens the selection, so it reflects the current criteria rather than an
    // earlier run.
    AbrirSeleccion(O);
    const std::vector<int> facturas = facturasSeleccionadas();
    // The VistaPrevia destination builds the lines for display only.
    ApuntesVentas apuntes(O.Configuracion, DestinoApuntes::VistaPrevia);
    apuntes.Previstas(facturas);
    const auto texto = [this](const char* campo) {
        return vxRxSeleccionFacturas.FieldByName(QLatin1String(campo)).AsString();
    };
    for (vxRxSeleccionFacturas.First(); !vxRxSeleccionFacturas.Eof(); vxRxSeleccionFacturas.Next()) {
        if (Avance)
            Avance(QStringLiteral("Generando Vista Previa: \r\n(Factura Nº: ") + texto("Codigo")
                   + QStringLiteral("/ ") + texto("Numero") + QLatin1Char(')'));
        // A rejected invoice is listed with its code, number and cause, and the loop goes on;
        // other exceptions are not caught here.
        try {
            Vista.Agregar(apuntes.Construir(
                vxRxSeleccionFacturas.FieldByName(QStringLiteral("IdFacturasVenta")).AsInteger()));
        } catch (const RechazoDocumento& r) {
            Vista.Rechazar(QStringLiteral("Factura ") + texto("Codigo") + QLatin1Char('/')
                           + texto("Numero") + QStringLiteral(": ") + r.Causa);
        }
    }
    // Counts every selected invoice, rejected ones included.
    return static_cast<int>(facturas.size());
}

void TraspasoVentas::Repetir(const Opciones& O, bool Directo, const FabricaEntregas& Entregas)
{
    // A repetition sets no selection, header columns or line builder; EjecucionTraspaso::Repetir
    // works from the header alone.
    DatosEjecucion d;
    d.Cabecera = &Datos->tTraspasoContableVentas;
    d.Anfitrion = O.Anfitrion;
    d.Programa = Programa(O.Configuracion);
    d.Entregas = Entregas(Directo);
    // The companion programs take a run only once; a direct repetition needs its reference.
    d.Entregas.erase(QStringLiteral("A3 Conta"));
    d.Entregas.erase(QStringLiteral("Zorun"));
    // A non-direct Tevla5 SQL repetition drops that program's own delivery as well.
    if (O.Configuracion.Es("Tevla5 SQL") && !Directo)
        d.Entregas.erase(d.Programa);
    d.Directo = Directo && O.Configuracion.Es("Tevla5 SQL");
    d.TipoVerificacion = QStringLiteral("V");
    // O is captured by copy, so the notice still has it after this call returns.
    d.AvisoFinal = [O] { return AvisoFinal(O, true); };
    m_ejecucion = std::make_unique<EjecucionTraspaso>(std::move(d));
    m_ejecucion->Repetir();
}
