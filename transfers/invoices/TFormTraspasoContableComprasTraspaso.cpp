// The run of the purchases window: "&Traspasar" on either data tab, through the shared run.

#include "TFormTraspasoContableCompras.h"

#include "ApuntesGastos.h"
#include "AsientoInicialGolden.h"
#include "ConsultaTraspaso.h"
#include "EditFecha.h"
#include "FacturaCompraTraspaso.h"
#include "FacturaGastosTraspaso.h"
#include "FormFacturasTraspasoCompras.h"
#include "FormProgreso.h"
#include "RangoNumerosFactura.h"
#include "ReferenciaRepeticion.h"
#include "ModuloDatos.h"
#include "TDatosCompras.h"
#include "TvxDBEditLookup.h"
#include "Varios.h"

#include "run/DocumentosPrevistos.h"
#include "run/TablaEntregas.h"
#include "seam/SilentAbort.h"
#include "ui/Modal.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Runs the transfer of purchase or expense invoices from the window's two data tabs. The accept
// button picks the tab, and Traspasar checks the form and the selection, asks for confirmation,
// then builds a DatosEjecucion whose callbacks (header columns, document building, progress,
// repetition question, deliveries, final notice) are called by the shared EjecucionTraspaso kept
// in m_ejecucion. Each PestanaFacturasCompras carries its own edits and selection dataset, and the
// callbacks hold it by reference for the whole run. Traspaso_Directo_Tevla5, taken from the
// confirmation dialog, is read later by the header columns and the deliveries, so it is set before
// DatosDeEjecucion is called.
const QString CRLF = QStringLiteral("\r\n");


// True for the purchases tab; every other tab type takes the expense-invoice branches throughout
// this file.
bool EsCompras(const PestanaFacturasCompras& P) { return P.Tipo == TipoFacturasCompras::Compras; }

} // namespace

// Runs the base class's accept step first, then transfers the tab on show. The expenses tab is
// transferred only when Varios::Trabajar_con_Facturas_Gastos is set, and on any other tab nothing
// is transferred.
void TFormTraspasoContableCompras::BitBtnAceptarClick()
{
    TFormTraspasoContable::BitBtnAceptarClick();
    if (PageControlDatosTraspaso->currentWidget() == Compras.Pagina)
        Traspasar(Compras);
    else if (PageControlDatosTraspaso->currentWidget() == Gastos.Pagina
             && Varios::Trabajar_con_Facturas_Gastos)
        Traspasar(Gastos);
}

// The checks run in a fixed order before the selection is loaded or anything is written: program,
// repetition reason, typed dates, invoice range, fixed expense date, Golden initial entry. An
// empty selection, a first row with id 0, a cancelled confirmation, or an expense run not sent
// directly each end the method without starting a run.
void TFormTraspasoContableCompras::Traspasar(PestanaFacturasCompras& P)
{
    const QString Programa = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    // Expense invoices go only straight into the Tevla5 SQL accounting database.
    if (!EsCompras(P) && Programa != QLatin1String("Tevla5 SQL")) {
        // For expense invoices under any other program, the user is warned and the method returns
        // before any check or query.
        Varios::Aviso(QStringLiteral("Las facturas de gastos solo se traspasan directamente a "
                                     "Tevla5 SQL.") + CRLF
                      + QStringLiteral("El programa contable de la empresa es \"") + Programa
                      + QStringLiteral("\": no se traspasa nada."));
        return;
    }
    ExigirMotivoRepeticion(P.EditReferencia);
    ExigirFechasTecleadas(*this);
    ExigirRangoFacturas(P.FacturasDesde->text(), P.FacturasHasta->text(), P.Rango().Facturas);
    if (!EsCompras(P))
        FechaFijaGastos();   // a wrong date is told before anything is written
    ExigirAsientoInicialGolden(*P.EditAsientoInicial);
    // CargarSeleccion fills P.Seleccion, which both the emptiness test below and every callback of
    // the run read.
    CargarSeleccion(P);
    // Decided for this run: the window opened for a repetition, or posted invoices chosen.
    const bool Repeticion =
        RepetirTraspaso || P.SobreFacturasTraspasadas->isChecked() || P.Estado() != 0;
    // The id field depends on the tab type. A first row whose id reads 0 counts as no selection,
    // the same as an empty dataset.
    const QString Id = CampoIdSeleccion(P.Tipo);
    if (P.Seleccion.IsEmpty() || P.Seleccion.FieldByName(Id).AsInteger() == 0) {
        // The message tells a run over posted invoices apart from one over pending ones, and
        // purchases apart from expenses.
        const bool Sobre = P.SobreFacturasTraspasadas->isChecked();
        Varios::Aviso(
            EsCompras(P)
                ? (Sobre ? QStringLiteral("Ha seleccionado facturas que no están traspasadas.\r\n"
                                          "Se ha marcado Sobre Facturas Traspasadas,\r\n"
                                          "solo se acepta la selección de las facturas "
                                          "traspasadas.\r\nLas pendientes con esta opción no se "
                                          "aceptan.")
                         : QStringLiteral("No hay facturas en ese intervalo o facturas ya "
                                          "traspasadas"))
                : (Sobre ? QStringLiteral("Ha seleccionado facturas de gastos que no están "
                                          "traspasadas.\r\nSe ha marcado Sobre Facturas de Gastos "
                                          "Traspasadas,\r\nsolo se acepta la selección de las "
                                          "facturas de gastos traspasadas.\r\nLas pendientes con "
                                          "esta opción no se aceptan.")
                         : QStringLiteral("No hay facturas de gastos en ese intervalo o facturas "
                                          "de gastos ya traspasadas")));
        return;
    }
    TFormFacturasTraspasoCompras Confirmacion(this);
    Confirmacion.Inicializar(false, &P.dsSeleccion);
    // Expense invoices: direct posting or nothing.
    Confirmacion.BitBtnTraspasoAFichero->setVisible(EsCompras(P));
    // A cancelled dialog leaves Traspaso_Directo_Tevla5 as it was from any earlier run.
    if (ui::ejecutarModal(Confirmacion) != QDialog::Accepted)
        return;
    // ColumnasCabecera, DatosDeEjecucion and Entregas all read this flag, so it is set before any
    // of them runs.
    Traspaso_Directo_Tevla5 = Confirmacion.TraspasoDirecto;
    // The file button is hidden for expenses, so an expense run accepted without the direct choice
    // ends here, before any run is created.
    if (!EsCompras(P) && !Traspaso_Directo_Tevla5)
        return;

    // Built only once every check has passed. For expense invoices, DatosDeEjecucion calls
    // FechaFijaGastos a second time to get the date itself.
    m_ejecucion = std::make_unique<EjecucionTraspaso>(DatosDeEjecucion(P, Repeticion));
    TFormProgreso Progreso(this);
    // FormProgreso points at this local window while Ejecutar runs, so the Avance callback can
    // report each invoice.
    FormProgreso = &Progreso;
    Progreso.LabelMensaje->clear();
    Progreso.show();
    m_ejecucion->Ejecutar();
    Progreso.hide();
    // A run that delivered leaves the window; the A3 Conta companion leaves it open.
    if (m_ejecucion->Entregado() && Programa != QLatin1String("A3 Conta"))
        CerrarDataset();
}

// Builds the header row's column values. The series come from the range's extremes when all series
// are checked, and from the typed edits otherwise. The invoice numbers are the typed text passed
// through toInt, so non-numeric text gives 0.
ColumnasFila TFormTraspasoContableCompras::ColumnasCabecera(PestanaFacturasCompras& P,
                                                            bool Repeticion) const
{
    // The first and last invoices of the range, without dates or suppliers.
    const auto [Inicio, Fin, SerieInicio, SerieFin] = ExtremosRango(P.Tipo, P.Rango(), Datos->IdEmpresas);
    db::IBDataSet& Cabecera = CabeceraTraspaso();
    // The previous header's id is taken only from an active, non-empty header dataset; otherwise
    // it stays an invalid QVariant.
    const QVariant Anterior =
        Cabecera.Active() && !Cabecera.IsEmpty()
            ? Cabecera.FieldByName(QStringLiteral("IDTRASPASOCONTABLE")).Value()
            : QVariant();
    const bool Directo = Traspaso_Directo_Tevla5;
    ColumnasFila C = {
        {QStringLiteral("TIPOTRASPASO"), QStringLiteral("Compras-Factura")},
        {QStringLiteral("FECHATRASPASO"), QDateTime::currentDateTime()},
        {QStringLiteral("NOMBREFICHERO"), FicheroTraspaso()},
        {QStringLiteral("PROGRAMAENLACE"), TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"))},
        {QStringLiteral("SERIEFACTURAINICIO"),
         P.SeriesTodas->isChecked() ? SerieInicio : QVariant(P.SeriesDesde->text())},
        {QStringLiteral("SERIEFACTURAFIN"),
         P.SeriesTodas->isChecked() ? SerieFin : QVariant(P.SeriesHasta->text())},
        {QStringLiteral("NUMEROFACTURAINICIO"), P.FacturasDesde->text().toInt()},
        {QStringLiteral("NUMEROFACTURAFIN"), P.FacturasHasta->text().toInt()},
        {QStringLiteral("TRASPASOCOMPROBADO"), 0},
        {QStringLiteral("GRUPOEMPRESAS"), Datos->IdGrupoEmpresas},
        {QStringLiteral("FACTURAINICIO"), Inicio},
        {QStringLiteral("FACTURAFIN"), Fin},
        {QStringLiteral("REFERENCIATRASPASO"), P.EditReferencia->text()},
        {QStringLiteral("RUTAENLACECONTABLE"), DirectorioEnlace()},
        {QStringLiteral("NOTAS"), Directo ? QStringLiteral("Traspaso Directo a Tevla5 / Tevla5 SQL")
                                          : QStringLiteral("Traspaso a Fichero")},
    };
    // A repetition without a stored previous header gets no REPETICIONTRASPASO column at all.
    if (Repeticion && Anterior.isValid())
        C.emplace_back(QStringLiteral("REPETICIONTRASPASO"), Anterior);
    return C;
}

// Collects everything the shared run needs. The lambdas capture P by reference and this, so the
// tab and the window must outlive the run. Facturas and Consultas are shared pointers, so every
// copy of Construir shares one invoice reader and one set of prepared queries.
DatosEjecucion TFormTraspasoContableCompras::DatosDeEjecucion(PestanaFacturasCompras& P,
                                                              bool Repeticion)
{
    const AjustesTraspasoCompras A = Ajustes();
    const std::optional<QDateTime> FechaFija =
        EsCompras(P) ? std::nullopt : FechaFijaGastos();
    const QString Id = CampoIdSeleccion(P.Tipo);

    DatosEjecucion D;
    D.Cabecera = &CabeceraTraspaso();
    D.Anfitrion = this;
    D.ColumnasCabecera = ColumnasCabecera(P, Repeticion);
    // The run calls this with the header dataset so that the consecutive file name is numbered
    // from it.
    D.CompletarCabecera = [this](db::DataSet& Cabecera) { NumerarFicheroConsecutivo(Cabecera); };
    D.Seleccion = &P.Seleccion;
    D.CampoId = Id;
    D.CampoContabilizado = QStringLiteral("Contabilizado");
    // A selection state of 0 gives the Detener mode; any other state gives Preguntar, which uses
    // PreguntaRepeticion.
    D.Repeticion = P.Estado() == 0 ? ModoRepeticion::Detener : ModoRepeticion::Preguntar;
    // A stopped run delivers nothing: its header and lines stay stored and pending.
    D.EntregarSiSeDetiene = false;
    // Reads the current row of P.Seleccion at call time: code/number, supplier and total. The
    // wording depends on whether the tab holds expenses.
    D.PreguntaRepeticion = [&P, Gastos = !EsCompras(P)] {
        const auto V = [&P](const char* c) {
            return P.Seleccion.FieldByName(QLatin1String(c)).AsString();
        };
        return (Gastos ? QStringLiteral("        Esta factura de gastos ya está traspasada.\r\n")
                       : QStringLiteral("        Esta factura ya está traspasada.\r\n"))
               + QStringLiteral("        ¿Desea repetir el traspaso?,\r\n"
                                "                                           \r\n"
                                "        Factura Nº: ")
               + V("Codigo") + QLatin1Char('/') + V("Numero") + CRLF
               + QStringLiteral("        Proveedor : ") + V("NombreProveedor") + CRLF
               + QStringLiteral("        Importe   : ") + V("TotalFactura");
    };
    D.NombreSeleccion = [&P] {
        const auto V = [&P](const char* c) { return P.Seleccion.FieldByName(QLatin1String(c)).AsString(); };
        return QStringLiteral("Factura ") + V("Codigo") + QLatin1Char('/') + V("Numero") + QStringLiteral(" (")
               + V("NombreProveedor") + QLatin1Char(')');
    };
    D.Avance = [&P] {
        if (FormProgreso)
            FormProgreso->Mensaje(
                QStringLiteral("Generando Lineas Traspaso: \r\n(Factura Nº: ")
                + P.Seleccion.FieldByName(QStringLiteral("Codigo")).AsString()
                + QStringLiteral("/ ")
                + P.Seleccion.FieldByName(QStringLiteral("Numero")).AsString() + QLatin1Char(')'));
    };
    // Purchase invoices are read by blocks of the selection; the queries of an expense invoice
    // and of the side rows stay prepared from one invoice to the next.
    auto Facturas = std::make_shared<LectorFacturasCompra>(
        EsCompras(P) ? IdsDeSeleccion(P.Seleccion, Id) : std::vector<int>());
    // Reads the current invoice by id. It throws RechazoDocumento when the invoice can no longer
    // be read, and the message says why: for expenses, a missing supplier, series, portfolio or
    // VAT regime.
    D.Construir = [&P, A, FechaFija, Id, Facturas,
                   Consultas = std::make_shared<ConsultasPreparadas>()]() -> DocumentoTraspaso {
        const int IdFactura = P.Seleccion.FieldByName(Id).AsInteger();
        AsientoFactura Asiento;
        if (EsCompras(P)) {
            const auto F = Facturas->Leer(IdFactura);
            if (!F)
                throw RechazoDocumento{QStringLiteral("la factura ya no está en la base de datos")};
            Asiento = ApuntesFacturaCompra(*F, A, DestinoApuntes::Traspaso);
        } else {
            const auto F = LeerFacturaGastos(*Consultas, IdFactura);
            if (!F)
                throw RechazoDocumento{QStringLiteral("no tiene proveedor, serie, cartera o "
                                                      "régimen de IVA en la base de datos")};
            Asiento = ApuntesFacturaGastos(*F, A, FechaFija, DestinoApuntes::Traspaso);
        }
        DocumentoTraspaso Documento = DocumentoDeAsiento(Asiento);
        // The side rows of A3 Conta belong to the supplier line, when it is stored.
        if (EsCompras(P) && A.ProgramaContable == QLatin1String("A3 Conta")
            && !Asiento.Apuntes.empty() && Asiento.Apuntes.front().Clase == ClaseApunte::Tercero)
            DatosCompras->ProcesoGenerarTablasAdicionesCompras(*Consultas, Documento, 0,
                                                               IdFactura);
        return Documento;
    };
    D.Programa = A.ProgramaContable;
    // Direct posting needs both the dialog's choice and Tevla5 SQL as the program. Tevla5 with the
    // direct choice still gives Directo false here.
    D.Directo = Traspaso_Directo_Tevla5 && A.ProgramaContable == QLatin1String("Tevla5 SQL");
    D.TipoVerificacion = QStringLiteral("C");
    D.Marca = EsCompras(P) ? MarcaDocumentos::FacturasCompra : MarcaDocumentos::FacturasGastos;
    // Each query reads the posted flag of one invoice by id with a row lock, from the table that
    // matches the tab's type.
    D.FuentesReclamo = ReclamoPorId(
        EsCompras(P) ? QStringLiteral("select CONTABILIZADO from FACTURASCOMPRA "
                                      "where IDFACTURASCOMPRA = :Id with lock")
                     : QStringLiteral("select CONTABILIZADO from FACTURASGASTOS "
                                      "where IDFACTURASGASTOS = :Id with lock"));
    D.Entregas = Entregas(P);
    D.AvisoFinal = [this] { return AvisoFinal(); };
    return D;
}

// Builds the delivery table for the run from the tab's initial entry, the retention account, the
// direct flag and the single-entry check box.
EntregasTraspaso TFormTraspasoContableCompras::Entregas(PestanaFacturasCompras& P)
{
    const bool Compra = EsCompras(P);
    PerfilEntregas Perfil;
    Perfil.Ventana = TipoVentanaTraspaso::Compras;
    // The run's lines are new ones, also when it repeats posted invoices: they are marked
    // once delivered.
    Perfil.Ajustes.CuentaRetencion = EditRetencionIRPF->text();
    Perfil.Ajustes.AsientoInicial = P.EditAsientoInicial->text();
    Perfil.Directo = Traspaso_Directo_Tevla5;
    // The single-entry check box maps to VariosAsientos 1 when checked and 0 when not.
    Perfil.Directa.VariosAsientos = CheckBoxUnSoloAsiento->isChecked() ? 1 : 0;
    Perfil.Directa.IdUsuarioGestion = Datos->IdUsuario;
    Perfil.Directa.OrigenDatos = Compra ? QStringLiteral("C") : QStringLiteral("I");
    Perfil.Directa.TipoTraspaso = Compra ? QStringLiteral("C") : QStringLiteral("GA");
    if (Compra) {
        // "Iniciar Traspaso Directo" on a Tevla5 file also starts the importer.
        Perfil.Cobol = ImportacionCobol::Carpeta::Enlace;
    } else {
        // Expense invoices: only straight into Tevla5 SQL.
        Perfil.Programas = {ProgramaEntrega::Tevla5Sql};
        Perfil.Tevla5SqlAFichero = false;
    }
    return TablaEntregas(*this, Perfil);
}

// Picks the closing message by the company's program. Tevla5, Gextor and Golden get one transfer
// file, Tevla5 SQL gets the same path under a plural label, and Conta Plus gets the journal and
// subaccount files. Any other program gets the companion's message or an empty string.
QString TFormTraspasoContableCompras::AvisoFinal() const
{
    const QString Programa = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    const QString Carpeta = DirectorioEnlace();
    const QString Fichero = QDir(Carpeta).filePath(FicheroTraspaso());
    const QString Terminado = QStringLiteral("Proceso de traspaso terminado\r\n");
    if (Programa == QLatin1String("Tevla5") || Programa == QLatin1String("Gextor")
        || Programa == QLatin1String("Golden"))
        return Terminado + QStringLiteral("Fichero de Traspaso  ") + Fichero;
    if (Programa == QLatin1String("Tevla5 SQL"))
        return Terminado + QStringLiteral("Ficheros de Traspaso  ") + Fichero;
    if (Programa == QLatin1String("Conta Plus"))
        return Terminado + QStringLiteral("Ficheros Diario  ") + Fichero + CRLF
               + QStringLiteral("Ficheros Subcta  ") + QDir(Carpeta).filePath(LabelSubCtas->text());
    return TFormTraspasoContable::AvisoTerminadoCompanero(Programa).value_or(QString());
}
