// The run and the preview of the remittance and collection-part window.

#include "TFormTraspasoContableRemesaBase.h"

#include "ModuloDatos.h"
#include "ReferenciaRepeticion.h"
#include "TFormListadoApuntes.h"
#include "run/LineaCaja.h"
#include "run/VistaPreviaApuntes.h"
#include "TvxDBEditLookup.h"
#include "TvxRadioGroup.h"
#include "Varios.h"

#include "db/MemoryData.h"
#include "os/Reloj.h"
#include "seam/SilentAbort.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <utility>
#include <limits>

namespace {


// A check box counts only when it exists, is not hidden and is ticked. For example,
// CheckBoxDesglose is null for parts, and a tick left in a hidden CheckBoxTraspasoDirecto is
// ignored.
bool marcada(const QCheckBox* c) { return c && !c->isHidden() && c->isChecked(); }

// An interest or commission amount that is typed must be a number; the run stops before
// anything is written otherwise.
std::optional<double> importeTecleado(const QLineEdit* e, const QString& que)
{
    // A null edit, as for a part, returns no amount and skips the check.
    std::optional<double> importe;
    if (e && !LeerImporteRemesa(e->text(), importe)) {
        Varios::Aviso(QStringLiteral("El importe de %1 \"%2\" no es un número.").arg(que, e->text()));
        // After the notice, the silent abort leaves BitBtnAceptarClick before anything is read or
        // written.
        throw ui::SilentAbort();
    }
    return importe;
}

} // namespace

AjustesRemesa TFormTraspasoContableRemesaBase::Ajustes() const
{
    AjustesRemesa a;
    // SEPA unless the radio group exists and index 1 is chosen, so a collection part is always
    // SEPA.
    a.SegunNormaSepa = !rgFormaContabilizarRemesa || rgFormaContabilizarRemesa->ItemIndex() != 1;
    a.Desglose = marcada(CheckBoxDesglose);
    // The parse result is ignored here. BitBtnAceptarClick has already rejected text that is not a
    // number, but the preview has not.
    if (vxDBEditImporteIntereses)
        LeerImporteRemesa(vxDBEditImporteIntereses->text(), a.Intereses);
    if (vxDBEditImporteComisiones)
        LeerImporteRemesa(vxDBEditImporteComisiones->text(), a.Comisiones);
    a.CuentaBanco = EditCtaBancos->text();
    // Prefixes and accounts are read from the company at call time, so an edit made through the
    // company fields on the settings page is what the run uses.
    a.PrefijoBancos = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PREFIJOBANCOS"));
    a.PrefijoTerceros = TFormTraspasoContable::ValorEmpresa(m_lado.ColumnaPrefijo);
    a.CuentaIntereses = TFormTraspasoContable::ValorEmpresa(QStringLiteral("CUENTAINTERESES"));
    a.CuentaComisiones = TFormTraspasoContable::ValorEmpresa(QStringLiteral("CUENTACOMISIONES"));
    a.CodigoConcepto = EditCodigoConcepto->text();
    a.NombreConcepto = EditNombreConcepto->text();
    // The journal comes from the selection page's lookup, not from the settings page's copy.
    a.NumeroDiario = EditDiarioTraspaso->text();
    a.ProgramaContable = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    return a;
}

std::optional<AjustesRemesa> TFormTraspasoContableRemesaBase::LeerDocumentos(bool VistaPrevia)
{
    // Cleared first, so a failed read never leaves the rows of an earlier document behind.
    m_filas.clear();
    if (IdRemesa == 0 || !Datos)
        return std::nullopt;
    // The document as the database holds it now.
    DocumentosRemesa lectura(m_lado, Datos->IBDatabase, Datos->Transaccion, Datos->IdEmpresas);
    // Remesa is read again and replaces the earlier snapshot. If the document is gone, Remesa is
    // left empty and no settings are returned.
    Remesa = lectura.Remesa(IdRemesa);
    if (!Remesa)
        return std::nullopt;
    AjustesRemesa a = Ajustes();
    a.VistaPrevia = VistaPrevia;
    // Which documents are returned depends on the breakdown setting.
    m_filas = lectura.Documentos(*Remesa, a.Desglose);
    return a;
}

ApuntesRemesa TFormTraspasoContableRemesaBase::Apuntes(bool VistaPrevia)
{
    const std::optional<AjustesRemesa> a = LeerDocumentos(VistaPrevia);
    // Returns an empty set of lines when nothing could be read.
    return a ? GenerarApuntesRemesa(m_lado, *Remesa, m_filas, *a) : ApuntesRemesa{};
}

namespace {

// A line of the remittance or part as the shared run stores it.
LineaApunte linea(const ApunteRemesa& a)
{
    // The invoice number is clamped to the int range: for example, 3000000000 is stored as
    // 2147483647. The invoice date is stored as the start of its day.
    return LineaCajaTraspaso(
        a, a.NombreCuentaContable,
        {{QStringLiteral("NUMEROFACTURA"),
          int(std::min<qint64>(a.NumeroFactura, std::numeric_limits<int>::max()))},
         {QStringLiteral("NUMERODIARIO"), a.NumeroDiario},
         {QStringLiteral("FECHAFACTURA"), a.FechaFactura.startOfDay()},
         {QStringLiteral("REGIMENCRITERIOCAJA_SN"), ValorOpcional(a.CriterioCaja)}});
}

} // namespace

ColumnasFila TFormTraspasoContableRemesaBase::ColumnasCabecera() const
{
    // front() needs m_filas not to be empty; the only caller runs this after the check has found
    // lines. Start and end of series and number are the same, because a run has one document.
    const DocumentoRemesa& primero = m_filas.front();
    const int numero = int(std::min<qint64>(primero.Documento, std::numeric_limits<int>::max()));
    ColumnasFila c = {
        {QStringLiteral("TIPOTRASPASO"), m_lado.TipoTraspaso},
        {QStringLiteral("FECHATRASPASO"), os::ahora()},
        {QStringLiteral("NOMBREFICHERO"), FicheroTraspaso()},
        {QStringLiteral("PROGRAMAENLACE"), TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"))},
        {QStringLiteral("SERIEFACTURAINICIO"), primero.CodigoSerieFactura},
        {QStringLiteral("SERIEFACTURAFIN"), primero.CodigoSerieFactura},
        {QStringLiteral("NUMEROFACTURAINICIO"), numero},
        {QStringLiteral("NUMEROFACTURAFIN"), numero},
        {QStringLiteral("TRASPASOCOMPROBADO"), 0},
        {QStringLiteral("GRUPOEMPRESAS"), Datos->IdGrupoEmpresas},
        {QStringLiteral("REMESAINICIO"), IdRemesa},
        {QStringLiteral("REMESAFIN"), IdRemesa},
        {QStringLiteral("REFERENCIATRASPASO"), m_idRepetido != 0 ? EditReferencia->text() : QString()},
        {QStringLiteral("RUTAENLACECONTABLE"), DirectorioEnlace()},
        {QStringLiteral("NOTAS"), Traspaso_Directo_Tevla5 ? QStringLiteral("Traspaso Directo a Tevla5")
                                                          : QStringLiteral("Traspaso a Fichero")},
    };
    if (m_idRepetido != 0)
        c.emplace_back(QStringLiteral("REPETICIONTRASPASO"), m_idRepetido);
    return c;
}

void TFormTraspasoContableRemesaBase::BitBtnAceptarClick()
{
    // The link folder must be reachable (the base window's check ends the run otherwise).
    TFormTraspasoContable::BitBtnAceptarClick();
    // The values are discarded because these calls only validate; Ajustes parses the text again.
    importeTecleado(vxDBEditImporteIntereses, QStringLiteral("los intereses"));
    importeTecleado(vxDBEditImporteComisiones, QStringLiteral("las comisiones"));
    ExigirMotivoRepeticion(EditReferencia);
    // The entry is checked before anything is stored, and built again line by line as it is
    // stored: a remittance of many thousand documents is never held whole.
    const std::optional<AjustesRemesa> ajustes = LeerDocumentos(false);
    const ComprobacionRemesa comprobada =
        ajustes ? ComprobarApuntesRemesa(m_lado, *Remesa, m_filas, *ajustes) : ComprobacionRemesa{};
    // With no lines, the side's notice is shown and nothing is written.
    if (comprobada.Lineas == 0) {
        Varios::Aviso(m_lado.AvisoSinDocumentos);
        return;
    }
    if (!comprobada.Aceptado()) {
        Varios::Aviso(comprobada.Rechazo);
        return;
    }
    // Set before ColumnasCabecera and Entregas run, because both read it.
    Traspaso_Directo_Tevla5 = marcada(CheckBoxTraspasoDirecto);
    const QString programa = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));

    // The remittance or part is the run's one document.
    db::MemoryData seleccion(QStringLiteral("vxRxSeleccionDatos"));
    seleccion.AddField(QStringLiteral("ID"), db::FieldType::Integer);
    seleccion.AddField(QStringLiteral("CONTABILIZADO"), db::FieldType::Integer);
    seleccion.Open();
    seleccion.Append();
    seleccion.FieldByName(QStringLiteral("ID")).SetAsInteger(IdRemesa);
    seleccion.FieldByName(QStringLiteral("CONTABILIZADO")).SetAsInteger(0);
    seleccion.Post();
    seleccion.First();

    DatosEjecucion d;
    d.Cabecera = &CabeceraTraspaso();
    d.Anfitrion = this;
    // Opens the transfer datasets when the header is closed.
    if (!d.Cabecera->Active())
        Datos->AbrirDsTraspasos();
    d.ColumnasCabecera = ColumnasCabecera();
    d.CompletarCabecera = [this](db::DataSet& cabecera) { NumerarFicheroConsecutivo(cabecera); };
    d.Seleccion = &seleccion;
    d.CampoId = QStringLiteral("ID");
    d.CampoContabilizado = QStringLiteral("CONTABILIZADO");
    d.Repeticion = ModoRepeticion::Detener;
    // ajustes and comprobada are captured by reference. This holds because the run executes and
    // ends inside this method, and each line is built again from m_filas as it is stored.
    d.Construir = [this, &ajustes, &comprobada] {
        DocumentoTraspaso asiento;
        asiento.Nombre = m_lado.NombreDocumento + QString::number(NumeroRemesa);
        asiento.Flujo = [this, &ajustes, &comprobada](const DestinoLinea& Guardar) {
            EntregarAsientoPorLineas(
                [&](const DestinoLinea& Linea) {
                    RecorrerApuntesRemesa(m_lado, *Remesa, m_filas, *ajustes, comprobada,
                                          [&](const ApunteRemesa& a) { Linea(linea(a)); });
                },
                Guardar);
        };
        return asiento;
    };
    d.Programa = programa;
    d.Entregas = Entregas();
    // After a direct posting and after the COBOL import the window marks nothing.
    d.Directo = Traspaso_Directo_Tevla5
                && (programa == QLatin1String("Tevla5 SQL") || programa == QLatin1String("Tevla5"));
    d.TipoVerificacion = m_lado.VerificarTrasDirecto && programa == QLatin1String("Tevla5 SQL")
                             ? m_lado.OrigenDatos
                             : QString();
    d.Marca = m_lado.Marca;
    // A remittance chosen posted is a repetition the person asked for: nothing to claim. One
    // chosen unposted is claimed, whatever the reading above found: posted by another run since
    // it was chosen, it is left out and named.
    d.FuentesReclamo = [this, repeticion = m_repeticionElegida](int Id) {
        return repeticion ? std::vector<FuenteReclamo>{}
                          : std::vector<FuenteReclamo>{{m_lado.SqlReclamar, Id}};
    };
    d.AvisoFinal = [this, programa] { return TextoAvisoTerminado(programa); };
    EjecucionTraspaso ejecucion(std::move(d));
    // The pointer refers to a local run and is cleared on both normal and exceptional exit, so
    // ActualizarContabilizado forwards to it only while Ejecutar runs.
    m_ejecucion = &ejecucion;
    try {
        ejecucion.Ejecutar();
    } catch (...) {
        m_ejecucion = nullptr;
        throw;
    }
    m_ejecucion = nullptr;
    // Reached only after a run that returns normally; when an exception escapes, the choice stays.
    Limpiar_Info_Otra_Remesa();
}

EntregasTraspaso TFormTraspasoContableRemesaBase::Entregas()
{
    PerfilEntregas p;
    p.Ventana = Descripcion().Tipo;
    // The profile carries the document number, the direct flag set at the click, the user and the
    // side's origin and type codes.
    p.Ajustes.NumeroRemesa = NumeroRemesa;
    p.Directo = Traspaso_Directo_Tevla5;
    p.Directa.IdUsuarioGestion = Datos->IdUsuario;
    p.Directa.OrigenDatos = m_lado.OrigenDatos;
    p.Directa.TipoTraspaso = m_lado.TipoAsentra;
    // "Traspaso Directo" to Tevla5: the accounting product's COBOL import reads the file.
    p.Cobol = ImportacionCobol::Carpeta::Tevla5Mayusculas;
    return TablaEntregas(*this, p);
}

void TFormTraspasoContableRemesaBase::ActualizarContabilizado(const LineasEntregadas& Lineas)
{
    // Forwards to the run while one is in hand; at other times the base window's marking applies.
    if (m_ejecucion)
        m_ejecucion->Marcar(Lineas);
    else
        TFormTraspasoContable::ActualizarContabilizado(Lineas);
}

void TFormTraspasoContableRemesaBase::CerrarDataset()
{
    // Closes only the grid's query.
    qGirosRemesas->Close();
}

void TFormTraspasoContableRemesaBase::vxBotonDetallesClick()
{
    DescripcionVistaPrevia descripcion;
    descripcion.Procedencia = QStringLiteral("R");
    const AjustesRemesa ajustes = Ajustes();
    // The listing order follows the case: parts sort by debit or credit, then date and invoice; a
    // single bank line sorts by debit or credit, then series; a SEPA breakdown sorts by line, then
    // document; any other SEPA case sorts by document, then debit or credit.
    descripcion.Orden = m_lado.Clase == ClaseRemesa::ParteCobro
                            ? QStringLiteral("DebeHaber;FechaFactura;CodigoSerieFactura;NumeroFactura")
                        : !ajustes.SegunNormaSepa
                            ? QStringLiteral("DebeHaber;CodigoSerieFactura;FacturaVto;FechaFactura")
                        : ajustes.Desglose ? QStringLiteral("NumeroLinea;IdDocumento;DebeHaber")
                                           : QStringLiteral("IdDocumento;DebeHaber");
    VistaPreviaApuntes vista(std::make_unique<TFormListadoApuntes>(), descripcion,
                             EditFicheroTraspaso->text());
    // Reads the document again from the database, so the preview matches what a run would store
    // now.
    const ApuntesRemesa apuntes = Apuntes(true);
    // With no lines, the notice depends on the filter, and the empty listing is still shown.
    if (apuntes.Lineas.empty())
        Varios::Aviso(RadioGroupSeleccionFacturas->ItemIndex() == 0 ? m_lado.AvisoVistaPreviaPendientes
                                                                    : m_lado.AvisoVistaPrevia);
    for (const ApunteRemesa& a : apuntes.Lineas) {
        LineaApunte l = linea(a);
        // Only the preview adds the line number, a zero STATUS, the full extension and the invoice
        // or due-date text to each line.
        l.Campos.insert(l.Campos.end(), {{QStringLiteral("NUMEROLINEA"), a.NumeroLinea},
                                         {QStringLiteral("STATUS"), 0},
                                         {QStringLiteral("AMPLIACIONTOTAL"), a.AmpliacionTotal},
                                         {QStringLiteral("FACTURAVTO"), a.FacturaVto}});
        vista.Agregar(l);
    }
    vista.Mostrar(this);
}
