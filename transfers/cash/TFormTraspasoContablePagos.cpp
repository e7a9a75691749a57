/*
 * Transfers the company's payment documents to the accounting program and previews the journal
 * lines such a transfer would write. The constructor creates the pick-list and pending-lines
 * queries and builds the selection and configuration pages. FormShow loads the journal, concept
 * and single-entry settings from the company values and opens every range. A run checks the typed
 * ranges, opens the selection table through Criterios, shows it in a confirmation dialog and asks
 * about each posted document. It then builds the entries with AsientosPagos from Opciones and
 * hands them, with a header, to Traspasar. Marking, claiming and reading of delivered documents
 * are passed to MarcadoCaja.
 */
#include "TFormTraspasoContablePagos.h"

#include "AyudaTraspaso.h"
#include "BusquedaDiario.h"
#include "EtiquetaFoco.h"
#include "ConsultaTraspaso.h"
#include "EditEmpresa.h"
#include "FormFacturasTraspasoCompras.h"
#include "TFormListadoApuntesPagos.h"
#include "run/VistaPreviaApuntes.h"
#include "MarcadoCaja.h"
#include "ModuloDatos.h"
#include "SeleccionTerceros.h"
#include "TvxBoton.h"
#include "TvxDBEdit.h"
#include "TvxDBEditLookup.h"
#include "Varios.h"
#include "VentanasTraspaso.h"

#include "fmt/Numbers.h"
#include "ui/Guarded.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include <tuple>
#include <utility>

// Guarded pointer to the open window; QPointer turns null once the window is destroyed, so callers
// must test it before use.
QPointer<TFormTraspasoContablePagos> FormTraspasoContablePagos;

// dsRxSeleccionDocumentos takes the address of vxRxSeleccionDocumentos, so it depends on the
// header declaring the selection before the data source: members are built in declaration order,
// not in the order of this list.
TFormTraspasoContablePagos::TFormTraspasoContablePagos(QWidget* parent)
    : TFormTraspasoCaja(DescripcionVentana(TipoVentanaTraspaso::Pagos), parent),
      vxRxSeleccionDocumentos(QStringLiteral("vxRxSeleccionDocumentos")),
      dsRxSeleccionDocumentos(&vxRxSeleccionDocumentos)
{
    // Starts with no SQL; ElegirFactura gives it its text through SeleccionPagos::PrepararConsulta
    // each time a range end is picked.
    qDocumentosLookup = ConsultaGestion(QStringLiteral("qDocumentosLookup"), QString());
    // Holds the pending-lines SQL that the writers read after a delivery.
    qActualizarContabilizado = ConsultaGestion(QStringLiteral("qActualizarContabilizado"),
                                               SqlLineasPendientes());
    // The selection is prepared before the pages are built, so the confirmation dialog and the
    // preview can bind to it later.
    SeleccionPagos::DeclararSeleccion(vxRxSeleccionDocumentos);
    construirSeleccion();
    construirConfiguracion();
    connect(SpeedButtonVistaPrevia, &QPushButton::clicked, this,
            UnaEjecucion([this] { SpeedButtonVistaPreviaClick(); }));
}

TFormTraspasoContablePagos::~TFormTraspasoContablePagos() = default;

// The grid has label, "all" box, from and to in columns 0 to 3 and help buttons in column 4. Its
// rows are 0 posted state, 1 series, 2 numbers, 3 dates, 4 portfolio, 5 supplier, 6 breakdown and
// 7 journal.
void TFormTraspasoContablePagos::construirSeleccion()
{
    QWidget* p = TabSeleccion;
    auto* rejilla = new QGridLayout;
    RadioGroupSeleccionFacturas = new QGroupBox(p);
    RadioGroupSeleccionFacturas->setObjectName(QStringLiteral("RadioGroupSeleccionFacturas"));
    auto* estados = new QHBoxLayout(RadioGroupSeleccionFacturas);
    GrupoSeleccionFacturas = new QButtonGroup(RadioGroupSeleccionFacturas);
    // Button ids 0, 1 and 2 are the values Criterios stores in Contabilizados and
    // PreguntarRepeticion tests; id 0 is the default.
    int i = 0;
    for (const char* texto : {"Sin Contabilizar", "Contabilizados", "Todos"}) {
        auto* b = new QRadioButton(QString::fromUtf8(texto), RadioGroupSeleccionFacturas);
        GrupoSeleccionFacturas->addButton(b, i++);
        estados->addWidget(b);
    }
    GrupoSeleccionFacturas->button(0)->setChecked(true);
    rejilla->addWidget(RadioGroupSeleccionFacturas, 0, 0, 1, 4);

    // Places one range row: the label, the "all" box and the two ends, in columns 0 to 3 of row n.
    const auto fila = [&](int n, const QString& titulo, QCheckBox* todas, QWidget* desde, QWidget* hasta) {
        rejilla->addWidget(new QLabel(titulo, p), n, 0);
        rejilla->addWidget(todas, n, 1);
        rejilla->addWidget(desde, n, 2);
        rejilla->addWidget(hasta, n, 3);
    };
    CrearSeries(p);
    fila(1, QStringLiteral("  Series   "), SeriesTodas, vxDBEditLookupSeriesDesde, vxDBEditLookupSeriesHasta);

    // CrearNumeros places the document-number row itself, at row 2 of this grid.
    CrearNumeros(p, rejilla, 2, QStringLiteral("  Nº Documento    "), QStringLiteral("9999999"));
    // Ticking "all" widens the typed limits to 0 and 999999999, so the range read later covers
    // every number; unticking leaves the last limits in place.
    connect(FacturasTodas, &QCheckBox::toggled, this, [this](bool todas) {
        if (todas) {
            FacturasDesde->setText(QStringLiteral("0"));
            FacturasHasta->setText(QStringLiteral("999999999"));
        }
    });
    // Emits the signal directly without changing the box's state, so the limits start filled with
    // 0 and 999999999.
    FacturasTodas->toggled(true);

    CrearFechas(p);
    fila(3, QStringLiteral("  Fechas   "), FechasTodas, DateTimePickerFechaInicial, DateTimePickerFechaFinal);

    // RangoBusqueda returns the "all" box and both lookups over CARTERAS as one tuple; std::tie
    // stores them in the members that Criterios reads.
    std::tie(CarterasTodas, vxDBEditLookupCarteraDesde, vxDBEditLookupCarteraHasta) =
        RangoBusqueda(p, QStringLiteral("CARTERAS"), false,
                      QStringLiteral("vxDBEditLookupCarteraDesde"),
                      QStringLiteral("vxDBEditLookupCarteraHasta"),
                      QStringLiteral("CarterasTodas"), QStringLiteral("Todas"));
    fila(4, QStringLiteral(" Cartera "), CarterasTodas, vxDBEditLookupCarteraDesde, vxDBEditLookupCarteraHasta);

    // Suppliers of the signed-in company's group.
    std::tie(ProveedoresTodos, vxDBEditLookupProveedorDesde, vxDBEditLookupProveedorHasta) =
        RangoBusqueda(p, QStringLiteral("PROVEEDORES"), false,
                      QStringLiteral("vxDBEditLookupProveedorDesde"),
                      QStringLiteral("vxDBEditLookupProveedorHasta"),
                      QStringLiteral("ProveedoresTodos"), QStringLiteral("Todos"));
    fila(5, QStringLiteral(" Proveedor "), ProveedoresTodos, vxDBEditLookupProveedorDesde,
         vxDBEditLookupProveedorHasta);

    // The journal widgets come from the base window; they go on row 7, under the breakdown box
    // added on row 6.
    rejilla->addWidget(LabelDiarioTraspaso, 7, 0);
    rejilla->addWidget(EditDiarioTraspaso, 7, 2);
    rejilla->addWidget(EditNombreDiario, 7, 3);

    CheckBoxDesglosePagos = new QCheckBox(QStringLiteral("Desglose en contabilidad de los pagos agrupados"), p);
    CheckBoxDesglosePagos->setObjectName(QStringLiteral("CheckBoxDesglosePagos"));
    rejilla->addWidget(CheckBoxDesglosePagos, 6, 0, 1, 4);
    // The row-6 button explains the breakdown; the row-0 button gives the general help for this
    // transfer.
    rejilla->addWidget(BotonAyuda(p, QStringLiteral("vxBotonAyudaDireccion"), QStringLiteral("Información"),
                                  [] {
                                      Varios::Aviso(QStringLiteral("   Información"),
                                                    AyudasTraspaso::AvisoDesglosePagos());
                                  }),
                       6, 4);
    rejilla->addWidget(BotonAyuda(p, QStringLiteral("vxBoton1"), QStringLiteral("Información"),
                                  AyudasTraspaso::TraspasoPagos()),
                       0, 4);
    AreaSeleccion()->addLayout(rejilla);
    AreaSeleccion()->addStretch();
}

// The concept row is inserted at index 0 and the prefix row at index 1, so the concept stays on
// top. The journal copy goes into the form layout's first row.
void TFormTraspasoContablePagos::construirConfiguracion()
{
    EditNombreDiario->setObjectName(QStringLiteral("EditNombreDiarioPagos"));
    auto* fila = new QHBoxLayout;
    EditCodigoConceptoPagos = new QLineEdit(TabConfiguracion);
    EditCodigoConceptoPagos->setObjectName(QStringLiteral("EditCodigoConceptoPagos"));
    EditNombreConceptoPagos = new QLineEdit(TabConfiguracion);
    EditNombreConceptoPagos->setObjectName(QStringLiteral("EditNombreConceptoPagos"));
    QLabel* concepto = CrearEtiquetaFoco(TabConfiguracion, QStringLiteral("Concepto "),
                                         {EditCodigoConceptoPagos, EditNombreConceptoPagos},
                                         ColorEtiqueta::Marino());
    concepto->setObjectName(QStringLiteral("LabelConceptoPagos"));
    fila->addWidget(concepto);
    fila->addWidget(EditCodigoConceptoPagos);
    fila->addWidget(EditNombreConceptoPagos, 1);
    AreaConfiguracion()->insertLayout(0, fila);
    // The copy's code and name editors are tied to EditDiarioTraspaso and EditNombreDiario, so a
    // journal typed on either page is the one the run uses.
    const CopiaDiario copia = CrearCopiaDiario(TabConfiguracion, QStringLiteral("EditDiarioTraspaso2"),
                                               QStringLiteral("EditNombreDiarioPagos2"), QStringLiteral("Diario"),
                                               EditDiarioTraspaso, EditNombreDiario);
    EditDiarioTraspaso2 = copia.Codigo;
    EditNombreDiarioPagos2 = copia.Nombre;
    auto* diario = new QHBoxLayout;
    diario->addWidget(EditDiarioTraspaso2);
    diario->addWidget(EditNombreDiarioPagos2, 1);
    FormConfiguracion()->insertRow(0, copia.Etiqueta, diario);
    auto* prefijo = new QHBoxLayout;
    prefijo->addWidget(new QLabel(QStringLiteral("Prefijo  Proveedores"), TabConfiguracion));
    // The editor works on the company field PREFIJOPROVEEDORES, the same value Criterios reads
    // through ValorEmpresa.
    prefijo->addWidget(EditEmpresa(TabConfiguracion, QStringLiteral("vxDBEditPrefijoProveedores"),
                                   QStringLiteral("PREFIJOPROVEEDORES")));
    prefijo->addStretch();
    AreaConfiguracion()->insertLayout(1, prefijo);
    AreaConfiguracion()->addStretch();
}

// Runs the base FormShow first, so the company values set here override whatever the base puts in
// the shared widgets.
void TFormTraspasoContablePagos::FormShow()
{
    TFormTraspasoCaja::FormShow();
    LabelTitulo->setText(QStringLiteral("Traspaso de Pagos a  ") + ProgramaContable());
    MostrarFicheroTraspaso();
    EditDiarioTraspaso->setText(ValorEmpresa(QStringLiteral("DIARIOTRASPASOPAGOS")));
    EditNombreDiario->setText(ValorEmpresa(QStringLiteral("NOMBREDIARIOPAGOS")));
    EditCodigoConceptoPagos->setText(ValorEmpresa(QStringLiteral("CONCEPTOPAGOS")));
    EditNombreConceptoPagos->setText(ValorEmpresa(QStringLiteral("NOMBRECONCEPTOPAGOS")));
    // The single-entry box is ticked only when the stored value is exactly "1"; an empty or any
    // other value leaves it unticked.
    CheckBoxUnSoloAsiento->setChecked(ValorEmpresa(QStringLiteral("UNSOLOASIENTOPAGOS_SN")) == QLatin1String("1"));
    // Every show starts with all five ranges open; FacturasTodas refills the number limits only if
    // it was unticked, since setChecked signals only on a change.
    for (QCheckBox* c : {SeriesTodas, FechasTodas, CarterasTodas, FacturasTodas, ProveedoresTodos})
        c->setChecked(true);
}

CriteriosPagos TFormTraspasoContablePagos::Criterios() const
{
    // LeerCriteriosComunes fills the criteria kept by the base first; the rest come from this
    // window's own controls.
    CriteriosPagos c;
    LeerCriteriosComunes(c);
    c.Contabilizados = GrupoSeleccionFacturas->checkedId();
    c.Carteras = Rango(CarterasTodas, vxDBEditLookupCarteraDesde, vxDBEditLookupCarteraHasta);
    c.Proveedores = Rango(ProveedoresTodos, vxDBEditLookupProveedorDesde, vxDBEditLookupProveedorHasta);
    c.Desglose = CheckBoxDesglosePagos->isChecked();
    // The prefix is read from the stored company value, not from the configuration editor's
    // current text.
    c.PrefijoProveedores = ValorEmpresa(QStringLiteral("PREFIJOPROVEEDORES"));
    return c;
}

OpcionesApuntesPagos TFormTraspasoContablePagos::Opciones() const
{
    OpcionesApuntesPagos o;
    o.ProgramaContable = ProgramaContable();
    o.CodigoConcepto = EditCodigoConceptoPagos->text();
    o.NombreConcepto = EditNombreConceptoPagos->text();
    // Trimmed, so a counterpart of only spaces counts as none, as in the preview's isEmpty test.
    o.ContrapartidaFija = EditContrapartidaFija->text().trimmed();
    o.FechaFija = FechaFija();
    o.Desglose = CheckBoxDesglosePagos->isChecked();
    // With no company data loaded the currency is 0.
    o.MonedaEmpresa = Datos ? Datos->MonedaEmpresa : 0;
    return o;
}

void TFormTraspasoContablePagos::CargarRxSeleccionDocumentos()
{
    SeleccionPagos::Abrir(vxRxSeleccionDocumentos, Criterios());
}

bool TFormTraspasoContablePagos::PreguntarRepeticion()
{
    // With "Sin Contabilizar" chosen there is nothing to ask about, so the run goes on at once.
    if (GrupoSeleccionFacturas->checkedId() == 0)
        return true;
    int traspasada = 0;
    int todas = 0;
    db::DataSet& s = vxRxSeleccionDocumentos;
    // Walks the table, skipping unposted rows and, once the user answers "to all" (todas == 1),
    // every later row. For example, with rows A posted, B unposted and C posted, answering yes to
    // A and no to C runs A and B.
    for (s.First(); !s.Eof();) {
        if (s.FieldByName(QStringLiteral("Contabilizado")).AsInteger() == 0 || todas == 1) {
            s.Next();
            continue;
        }
        // AvisoRepeticion receives traspasada and todas by name and sets them from the user's
        // answer: 0 leave out, 1 repeat, 2 cancel.
        Varios::AvisoRepeticion(
            QStringLiteral("        Este Documento ya está traspasado.\r\n"
                           "        ¿Desea repetir el traspaso?,\r\n")
                + QString(43, QLatin1Char(' ')) + QStringLiteral("\r\n        documento Nº: ")
                + s.FieldByName(QStringLiteral("Codigo")).AsString() + QLatin1Char('/')
                + s.FieldByName(QStringLiteral("Numero")).AsString()
                + QStringLiteral("\r\n        Proveedor : ") + s.FieldByName(QStringLiteral("NombreProveedor")).AsString()
                + QStringLiteral("\r\n        Importe   : ")
                + fmt::FloatToStr(s.FieldByName(QStringLiteral("ImporteDocumento")).AsFloat()),
            traspasada, todas);
        if (traspasada == 2)
            return false;
        // Next is not called after Delete: the loop relies on the deletion leaving the cursor on
        // the following row.
        if (traspasada == 0)
            s.Delete();   // declined: left out of the run
        else
            s.Next();
    }
    return true;
}

// Fills the pick list for the start or end of the document range, chosen by Inicio.
void TFormTraspasoContablePagos::ElegirFactura(bool Inicio)
{
    // The list offers every document of the other criteria: the range is what is being chosen.
    CriteriosPagos criterios = Criterios();
    criterios.Documentos = {};
    SeleccionPagos::PrepararConsulta(*qDocumentosLookup, criterios);
    qDocumentosLookup->Open();
    // Each column entry holds a field name, a width and a heading separated by tabs.
    ElegirDocumento(Inicio, *qDocumentosLookup,
                    {QStringLiteral("FACTURAVTO\t12\tFac. Vto"), QStringLiteral("CODIGO\t4\tCódigo"),
                     QStringLiteral("NUMERODOCUMENTO\t10\tDocumento"),
                     QStringLiteral("IMPORTEDOCUMENTO\t10\tImporte"), QStringLiteral("FECHA\t18\tFECHA"),
                     QStringLiteral("NOMBREPROVEEDOR\t20\tProveedor"),
                     QStringLiteral("CONTABILIZADO\t10\tContabilizado")},
                    QStringLiteral("NOMBREPROVEEDOR"));
}

namespace {

// %1 takes the typed upper end and %2 the lower one; the run and the preview both check the ranges
// with this text.
const QString IntervaloPagosInvertido = QStringLiteral(
    "El pago hasta (%1) es anterior al pago desde (%2).\r\nCorrija el intervalo de pagos.");

} // namespace

// The ranges are checked before the table is loaded, and the repetition questions come after
// confirmation, so rows left out are gone before AsientosPagos reads the table.
void TFormTraspasoContablePagos::IniciarTraspaso()
{
    ExigirSeleccionTecleada(IntervaloPagosInvertido);
    CargarRxSeleccionDocumentos();
    if (vxRxSeleccionDocumentos.IsEmpty()) {
        Varios::Aviso(QStringLiteral("No hay Pagos  en ese intervalo o Pagos ya traspasados"));
        return;
    }
    TFormFacturasTraspasoCompras dialogo(this);
    dialogo.Inicializar(true, &dsRxSeleccionDocumentos);
    if (!ConfirmarSeleccion(dialogo) || !PreguntarRepeticion())
        return;
    std::unique_ptr<AsientosCaja> asientos = AsientosPagos(vxRxSeleccionDocumentos, Opciones());
    CabeceraCaja cabecera;
    cabecera.TipoTraspaso = QStringLiteral("Pago-Facturas");
    cabecera.SerieFacturaInicio = vxDBEditLookupSeriesDesde->text();
    cabecera.SerieFacturaFin = vxDBEditLookupSeriesHasta->text();
    // The header keeps the typed number limits; with every number chosen these are 0 and
    // 999999999.
    cabecera.NumeroFacturaInicio = GrabacionCaja::NumeroCabecera(FacturasDesde->text());
    cabecera.NumeroFacturaFin = GrabacionCaja::NumeroCabecera(FacturasHasta->text());
    // The notes record whether the entries go straight to the accounting database or to a file.
    cabecera.Notas = Traspaso_Directo_Tevla5 ? QStringLiteral("Traspaso Directo a Tevla5 / Tevla5 SQL")
                                             : QStringLiteral("Traspaso a Fichero");
    Traspasar(cabecera, std::move(asientos));
}

std::vector<DocumentosAMarcar> TFormTraspasoContablePagos::MarcasTraspasados(const std::vector<DocumentoTraspasado>& Documentos) const
{
    return MarcadoCaja::MarcasPagos(Documentos);
}

// An already posted document yields no claim; any other is claimed through
// MarcadoCaja::ReclamoPago.
std::optional<FuenteReclamo> TFormTraspasoContablePagos::Reclamo(const DocumentoTraspasado& Documento) const
{
    if (Documento.Contabilizado)
        return std::nullopt;
    return MarcadoCaja::ReclamoPago(Documento);
}

// The preview checks the ranges like a run but never asks about posted documents, so it lists them
// as well. An empty selection is reported by MostrarVistaPrevia with the message passed here.
void TFormTraspasoContablePagos::SpeedButtonVistaPreviaClick()
{
    ExigirSeleccionTecleada(IntervaloPagosInvertido);
    CargarRxSeleccionDocumentos();
    DescripcionVistaPrevia descripcion;
    descripcion.Orden = QStringLiteral("TipoFactura;DocumentoPago;FechaFactura;CodigoSerieFactura;NumeroFactura");
    // The listing is told whether a fixed counterpart is typed; the lambda builds the lines with
    // VistaPrevia set and a reader of the paid invoices, only when the preview asks for them.
    MostrarVistaPrevia(
        std::make_unique<TFormListadoApuntesPagos>(!EditContrapartidaFija->text().trimmed().isEmpty()),
        descripcion, vxRxSeleccionDocumentos,
        QStringLiteral("No hay facturas en ese intervalo o facturas ya traspasadas"), [this] {
            OpcionesApuntesPagos opciones = Opciones();
            opciones.VistaPrevia = true;
            opciones.FacturasPagadas = LectorFacturasPagadas();
            return GenerarApuntesPagos(vxRxSeleccionDocumentos, opciones);
        });
}

// Reading a delivered document goes through MarcadoCaja, with no posted-state test, unlike
// Reclamo.
FuenteReclamo TFormTraspasoContablePagos::Lectura(const DocumentoTraspasado& Documento) const
{
    return MarcadoCaja::LecturaPago(Documento);
}
