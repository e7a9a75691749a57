/*
 * Builds and runs the sales transfer window, with a configuration tab holding the company's
 * accounts and a selection tab holding the invoice state, series, dates, number range and
 * repetition reference. Settings are loaded from the company's values once both tabs exist.
 * FormShow then resets the ranges and shows only the controls the accounting program uses.
 * Opciones gathers the tabs into TraspasoVentas options, which m_traspaso uses to open the
 * selection and to run, repeat or preview the transfer, while Entregas supplies each run's
 * delivery table. The journal and concept appear on both tabs as separate edits loaded from the
 * same columns, but only the selection tab's edits feed the run.
 */
#include "TFormTraspasoContableVentas.h"

#include "AsientoInicialGolden.h"
#include "CampoFecha.h"
#include "EditFecha.h"
#include "AyudaTraspaso.h"
#include "BusquedaDiario.h"
#include "ControlNombrado.h"
#include "EtiquetaFoco.h"
#include "RangoNumerosFactura.h"
#include "ReferenciaRepeticion.h"
#include "SelectorDocumentos.h"
#include "FormFacturasTraspasoVentas.h"
#include "ModuloDatos.h"
#include "PanelLsConta.h"
#include "Varios.h"
#include "FormProgreso.h"
#include "TFormListadoApuntes.h"
#include "VentanasTraspaso.h"
#include "run/TablaEntregas.h"
#include "run/VistaPreviaApuntes.h"

#include "seam/SilentAbort.h"
#include "ui/DirectoryEdit.h"
#include "ui/EventLoop.h"
#include "ui/Guarded.h"
#include "ui/Modal.h"

#include "TvxBoton.h"
#include "TvxDBEditLookup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Guarded global pointer to the window; QPointer becomes null once the window is destroyed.
QPointer<TFormTraspasoContableVentas> FormTraspasoContableVentas;

// Uses the base window with the sales description, renames the accept button to Traspasar and puts
// the two tabs in the window area.
TFormTraspasoContableVentas::TFormTraspasoContableVentas(QWidget* parent)
    : TFormTraspasoContable(DescripcionVentana(TipoVentanaTraspaso::Ventas), parent)
{
    BitBtnAceptar->setText(QStringLiteral("&Traspasar"));
    cxPageControlTraspaso = Nuevo<QTabWidget>(AreaVentana(), "cxPageControlTraspaso");
    auto* area = new QVBoxLayout(AreaVentana());
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(cxPageControlTraspaso);
    auto* configuracion = Nuevo<QWidget>(cxPageControlTraspaso, "cxTabSheetConfiguracion");
    auto* seleccion = Nuevo<QWidget>(cxPageControlTraspaso, "cxTabSheetSeleccionDatos");
    cxPageControlTraspaso->addTab(configuracion, QStringLiteral("    Configuración    "));
    cxPageControlTraspaso->addTab(seleccion, QStringLiteral("    Selección de Datos     "));
    construirConfiguracion(configuracion);
    construirSeleccion(seleccion);
    // Both tabs must be built first. PanelLsConta takes their form layouts, which exist only after
    // the construir methods run, along with the company-code and file-name edits. cargarAjustes
    // must follow too, because it writes into the edits those methods create.
    LsConta = new PanelLsConta(qobject_cast<QFormLayout*>(configuracion->layout()),
                               qobject_cast<QFormLayout*>(seleccion->layout()), EditCodigoEmpresaContable,
                               EditFicheroTraspaso, this);
    cargarAjustes();
    cxPageControlTraspaso->setCurrentWidget(seleccion);
    const QString programa = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    // With program Otros, the title names the company's other program instead of Otros.
    LabelTitulo->setText(QStringLiteral("Traspaso de Ventas a  ")
                         + (programa == QLatin1String("Otros")
                                ? TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE_OTROS"))
                                : programa));
}

TFormTraspasoContableVentas::~TFormTraspasoContableVentas() = default;

// Lays out the configuration tab in this order: the journal and concept copies, the company code
// on its own row, the remaining twelve edits two to a row, then the check boxes and the discount
// help button.
void TFormTraspasoContableVentas::construirConfiguracion(QWidget* pagina)
{
    auto* form = new QFormLayout(pagina);
    const struct {
        QLineEdit** codigo;
        QLineEdit** nombre;
        const char* nombreCodigo;
        const char* nombreNombre;
        const char* etiqueta;
    } copias[] = {{&EditDiarioTraspaso2, &EditNombreDiarioventas2, "EditDiarioTraspaso2",
                   "EditNombreDiarioventas2", "Diario Traspaso"},
                  {&EditCodigoConceptoVentas2, &EditNombreConceptoVentas2, "EditCodigoConceptoVentas2",
                   "EditNombreConceptoVentas2", "Código Concepto"}};
    // Each copy writes its code and name edits back into the window's members through the stored
    // pointers, so those members are set before cargarAjustes reads them.
    for (const auto& c : copias) {
        const CopiaMostrada copia = CrearCopiaMostrada(pagina, QLatin1String(c.nombreCodigo),
                                                       QLatin1String(c.nombreNombre), QString::fromUtf8(c.etiqueta));
        *c.codigo = copia.Codigo;
        *c.nombre = copia.Nombre;
        auto* fila = new QHBoxLayout;
        fila->addWidget(copia.Codigo);
        fila->addWidget(copia.Nombre, 1);
        form->addRow(copia.Etiqueta, fila);
    }
    const struct {
        QLineEdit** edit;
        const char* nombre;
        const char* etiqueta;
        const char* nombreEtiqueta;
    } edits[] = {{&EditCodigoEmpresaContable, "EditCodigoEmpresaContable", "Código Empresa",
                  "LabelCodigoEmpresaContable"},
                 {&EditPreClientes, "EditPreClientes", "Clientes", "LabelPreClientes"},
                 {&EditPreAbonos, "EditPreAbonos", "Abonos ", "Label6"},
                 {&EditPreBancos, "EditPreBancos", "Bancos", "LabelPreBancos"},
                 {&EditPreAgen, "EditPreAgen", "Agentes", "LabelPreAgentes"},
                 {&EditCtaContadoVentas, "EditCtaContadoVentas", "Clientes de Caja", "LabelCtaContadoVentas"},
                 {&EditCtaClientesVarios, "EditCtaClientesVarios", "Clientes Varios", "LabelCtaClientesVentas"},
                 {&EditCtaVentas, "EditCtaVentas", "Ventas", "LabelCtaVentas"},
                 {&EditCtadppVtas, "EditCtadppVtas", "Dto. Pronto Pago", "LabelCtaDtoPp"},
                 {&EditIncFinancieroV, "EditIncFinancieroV", "Inc. Financiero", "LabelIncFinanciero"},
                 {&EditCtaPortesV, "EditCtaPortesV", "Portes", "LabelCtaPortes"},
                 {&EditIRPFV, "EditIRPFV", "IRPF", "LabelIRPF"},
                 {&EditCtaGastosV, "EditCtaGastosV", "Gastos", "LabelCtaGastos"}};
    // Account codes are short: two to a row, so that the page fits the window with the link
    // folder and the run button below it.
    auto* cuentas = new QGridLayout;
    cuentas->setContentsMargins(0, 0, 0, 0);
    int n = 0;
    for (const auto& e : edits) {
        *e.edit = Nuevo<QLineEdit>(pagina, e.nombre);
        QLabel* etiqueta =
            CrearEtiquetaFoco(pagina, QString::fromUtf8(e.etiqueta), {*e.edit}, ColorEtiqueta::Marino());
        etiqueta->setObjectName(QLatin1String(e.nombreEtiqueta));
        // Item 0, the company code, takes a form row. Item n≥1 goes to grid row (n-1)/2 and column
        // (n-1)%2*2, with its edit one column to the right. For example, Clientes (n=1) lands at
        // row 0, columns 0–1, Abonos (n=2) at row 0, columns 2–3, and Bancos (n=3) at row 1,
        // columns 0–1.
        if (n == 0) {
            form->addRow(etiqueta, *e.edit);
        } else {
            const int fila = (n - 1) / 2;
            const int columna = (n - 1) % 2 * 2;
            cuentas->addWidget(etiqueta, fila, columna);
            cuentas->addWidget(*e.edit, fila, columna + 1);
        }
        ++n;
    }
    // Columns 1 and 3 hold the edits, so they take the spare width while the labels keep their
    // size.
    cuentas->setColumnStretch(1, 1);
    cuentas->setColumnStretch(3, 1);
    form->addRow(cuentas);
    EditCtadppVtas->setToolTip(QStringLiteral(
        "Si tiene cta. contable, mostrará en el DEBE el importe correspondiente\r\nal Dto. por "
        "Pronto Pago."));
    CheckBoxAplicarCuentaVentas = Nuevo<QCheckBox>(pagina, "CheckBoxAplicarCuentaVentas");
    CheckBoxAplicarCuentaVentas->setText(QStringLiteral("Aplicar Cuenta de Ventas"));
    CheckBoxAplicarCuentaVentas->setToolTip(
        QStringLiteral("Aplicar la Cuenta de Ventas indicada para este traspaso"));
    CheckBoxUnSoloAsiento = Nuevo<QCheckBox>(pagina, "CheckBoxUnSoloAsiento");
    CheckBoxUnSoloAsiento->setText(QStringLiteral("Generar un solo Asiento "));
    CheckBoxUnSoloAsiento->setToolTip(QStringLiteral(
        "Generar un solo Asiento contable para todas las Facturas a traspasar"));
    form->addRow(QString(), CheckBoxAplicarCuentaVentas);
    form->addRow(QString(), BotonAyuda(pagina, QStringLiteral("vxBotonBuscar"), QStringLiteral("Nota informativa"),
                                       AyudasTraspaso::NotaDescuentoProntoPago()));
    form->addRow(QString(), CheckBoxUnSoloAsiento);
}

// Lays out the selection tab and wires its check boxes so that each Todas disables its own range.
void TFormTraspasoContableVentas::construirSeleccion(QWidget* pagina)
{
    auto* form = new QFormLayout(pagina);
    auto* estado = Nuevo<QGroupBox>(pagina, "RadioGroupSeleccionFacturas");
    auto* radios = new QHBoxLayout(estado);
    RadioSinContabilizar = Nuevo<QRadioButton>(estado, "RadioSinContabilizar");
    RadioSinContabilizar->setText(QStringLiteral("  Sin Contabilizar"));
    RadioContabilizadas = Nuevo<QRadioButton>(estado, "RadioContabilizadas");
    RadioContabilizadas->setText(QStringLiteral("  Contabilizadas"));
    RadioTodas = Nuevo<QRadioButton>(estado, "RadioTodas");
    RadioTodas->setText(QStringLiteral("  Todas"));
    for (QRadioButton* r : {RadioSinContabilizar, RadioContabilizadas, RadioTodas})
        radios->addWidget(r);
    // Pending invoices are the default. Opciones maps Todas to state 2, Contabilizadas to 1, and
    // this button to 0.
    RadioSinContabilizar->setChecked(true);
    form->addRow(estado);

    // The journal and the concept of the lines.
    EditNombreDiarioventas = Nuevo<QLineEdit>(pagina, "EditNombreDiarioventas");
    EditNombreDiarioventas->setReadOnly(true);
    EditDiarioTraspaso = CrearBusquedaDiario(pagina, QStringLiteral("EditDiarioTraspaso"),
                                             EditNombreDiarioventas);
    auto* diario = new QHBoxLayout;
    diario->addWidget(EditDiarioTraspaso);
    diario->addWidget(EditNombreDiarioventas, 1);
    form->addRow(EtiquetaDiario(pagina, QStringLiteral("Diario Traspaso"), EditDiarioTraspaso), diario);
    const ParEtiquetado concepto = CrearParEtiquetado(pagina, QStringLiteral("EditCodigoConceptoVentas"),
                                                      QStringLiteral("EditNombreConceptoVentas"),
                                                      QStringLiteral("Código Concepto"));
    concepto.Etiqueta->setObjectName(QStringLiteral("LabelCodConceptoVta"));
    EditCodigoConceptoVentas = concepto.Codigo;
    EditNombreConceptoVentas = concepto.Nombre;
    auto* filaConcepto = new QHBoxLayout;
    filaConcepto->addWidget(EditCodigoConceptoVentas);
    filaConcepto->addWidget(EditNombreConceptoVentas, 1);
    form->addRow(concepto.Etiqueta, filaConcepto);

    // Builds a from/to pair of edits with its Todas check box on one form row; used below for the
    // invoice numbers.
    const auto rango = [&](QLineEdit*& desde, const char* nDesde, QLineEdit*& hasta,
                           const char* nHasta, QCheckBox*& todas, const char* nTodas,
                           const char* etiqueta) {
        desde = Nuevo<QLineEdit>(pagina, nDesde);
        hasta = Nuevo<QLineEdit>(pagina, nHasta);
        todas = Nuevo<QCheckBox>(pagina, nTodas);
        todas->setText(QStringLiteral("Todas"));
        auto* fila = new QHBoxLayout;
        fila->addWidget(desde);
        fila->addWidget(hasta);
        fila->addWidget(todas);
        form->addRow(QString::fromUtf8(etiqueta), fila);
    };
    vxDBEditLookupSeriesDesde = CrearBusquedaSeries(pagina, QStringLiteral("vxDBEditLookupSeriesDesde"));
    vxDBEditLookupSeriesHasta = CrearBusquedaSeries(pagina, QStringLiteral("vxDBEditLookupSeriesHasta"));
    // A chosen "from" series is the "to" series too until another one is chosen.
    vxDBEditLookupSeriesDesde->OnConfirmarCambios = [this](TvxDBEditLookup& l) {
        vxDBEditLookupSeriesHasta->setText(l.text());
    };
    SeriesTodas = Nuevo<QCheckBox>(pagina, "SeriesTodas");
    SeriesTodas->setText(QStringLiteral("Todas"));
    auto* series = new QHBoxLayout;
    series->addWidget(vxDBEditLookupSeriesDesde);
    series->addWidget(vxDBEditLookupSeriesHasta);
    series->addWidget(SeriesTodas);
    form->addRow(QStringLiteral("Series"), series);
    DateTimePickerFechaInicial = Nuevo<EditFecha>(pagina, "DateTimePickerFechaInicial");
    DateTimePickerFechaFinal = Nuevo<EditFecha>(pagina, "DateTimePickerFechaFinal");
    FechasTodas = Nuevo<QCheckBox>(pagina, "FechasTodas");
    FechasTodas->setText(QStringLiteral("Todas"));
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(DateTimePickerFechaInicial);
    fechas->addWidget(DateTimePickerFechaFinal);
    fechas->addWidget(FechasTodas);
    form->addRow(QStringLiteral("Fechas"), fechas);
    rango(FacturasDesde, "FacturasDesde", FacturasHasta, "FacturasHasta", FacturasTodas,
          "FacturasTodas", "Facturas");
    // Each picker button is built for its own number edit, and its click opens ElegirFactura for
    // the start or for the end of the range.
    RxDBComboEditFacturaInicio = BotonDocumento(pagina, QStringLiteral("RxDBComboEditFacturaInicio"), FacturasDesde);
    RxDBComboEditFacturaFin = BotonDocumento(pagina, QStringLiteral("RxDBComboEditFacturaFin"), FacturasHasta);
    DBTextNombreClienteDesde = Nuevo<QLabel>(pagina, "DBTextNombreClienteDesde");
    DBTextNombreClienteHasta = Nuevo<QLabel>(pagina, "DBTextNombreClienteHasta");
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(RxDBComboEditFacturaInicio);
    pickers->addWidget(DBTextNombreClienteDesde, 1);
    pickers->addWidget(RxDBComboEditFacturaFin);
    pickers->addWidget(DBTextNombreClienteHasta, 1);
    form->addRow(QString(), pickers);
    connect(RxDBComboEditFacturaInicio, &QToolButton::clicked, this, ui::guarded([this] { ElegirFactura(true); }));
    connect(RxDBComboEditFacturaFin, &QToolButton::clicked, this, ui::guarded([this] { ElegirFactura(false); }));

    CheckBoxTraspasoCtaAbono = Nuevo<QCheckBox>(pagina, "CheckBoxTraspasoCtaAbono");
    CheckBoxTraspasoCtaAbono->setText(QStringLiteral("Traspaso Cta de Abonos"));
    // Only its checked state is set, from TRASPASOABONOSENPOSITIVO in cargarAjustes; the user
    // cannot change it on this tab.
    CheckBoxTraspasoCtaAbono->setEnabled(false);
    auto* abonos = new QHBoxLayout;
    abonos->addWidget(CheckBoxTraspasoCtaAbono);
    abonos->addWidget(BotonAyuda(pagina, QStringLiteral("vxBotonAyudaCtaAbono"), QStringLiteral("Información"),
                                 AyudasTraspaso::CuentaAbonos()));
    abonos->addStretch();
    form->addRow(QString(), abonos);
    LabelAsientoInicial = new QLabel(QStringLiteral("Asiento Inicial"), pagina);
    EditAsientoInicial = Nuevo<QLineEdit>(pagina, "EditAsientoInicial");
    form->addRow(LabelAsientoInicial, EditAsientoInicial);
    LabelReferencia = new QLabel(QStringLiteral("Referencia de Repetición de Traspaso"), pagina);
    EditReferencia = Nuevo<QLineEdit>(pagina, "EditReferencia");
    EditReferencia->setToolTip(QStringLiteral("Debe teclear el motivo de la repetición"));
    form->addRow(LabelReferencia, EditReferencia);
    // Applied to the two edits that the run checks when they are shown: the reference for
    // repetitions and the initial entry for Golden.
    MantenerFocoSiVacio(EditReferencia);
    MantenerFocoSiVacio(EditAsientoInicial);
    SpeedButtonVistaPrevia = Nuevo<QPushButton>(pagina, "SpeedButtonVistaPrevia");
    SpeedButtonVistaPrevia->setText(QStringLiteral("Vista Previa"));
    SpeedButtonVistaPrevia->setToolTip(QStringLiteral("Imprimir Listado"));
    form->addRow(QString(), SpeedButtonVistaPrevia);
    connect(SpeedButtonVistaPrevia, &QPushButton::clicked, this,
            UnaEjecucion([this] { SpeedButtonVistaPreviaClick(); }));

    // "Todas" disables its range; unchecking the numbers restores their full range.
    connect(SeriesTodas, &QCheckBox::toggled, this, [this](bool todas) {
        // Checking clears both series edits, so no series from before stays in the filter.
        // Unchecking only enables them and keeps what they hold.
        for (TvxDBEditLookup* e : {vxDBEditLookupSeriesDesde, vxDBEditLookupSeriesHasta}) {
            e->setEnabled(!todas);
            if (todas)
                e->clear();
        }
    });
    connect(FechasTodas, &QCheckBox::toggled, this, [this](bool todas) {
        DateTimePickerFechaInicial->setEnabled(!todas);
        DateTimePickerFechaFinal->setEnabled(!todas);
    });
    connect(FacturasTodas, &QCheckBox::toggled, this, [this](bool todas) {
        for (QWidget* w : std::initializer_list<QWidget*>{FacturasDesde, FacturasHasta, RxDBComboEditFacturaInicio,
                                                          RxDBComboEditFacturaFin})
            w->setEnabled(!todas);
        // Unchecking resets the numbers to 0 and 9999999, the same full range that FormShow
        // writes.
        if (!todas) {
            FacturasDesde->setText(QStringLiteral("0"));
            FacturasHasta->setText(QStringLiteral("9999999"));
        }
    });
}

// Lets the user pick the start invoice (Inicio true) or the end invoice from the candidates opened
// in qFacturasVentaTCV. After a choice, unchecking SeriesTodas only re-enables the series edits,
// so the series the choice wrote into them stay.
void TFormTraspasoContableVentas::ElegirFactura(bool Inicio)
{
    // The list offers every invoice of the other criteria: the range is what is being chosen.
    FiltroVentas filtro = Opciones().Filtro;
    filtro.SeriesTodas = true;
    filtro.FacturasTodas = true;
    AbrirCandidatosVentas(qFacturasVentaTCV, filtro);
    ListaDocumentos lista;
    // Each column is given as tab-separated parts, with the field name first and the caption last.
    lista.Columnas = {QStringLiteral("CODIGO\t4\tCódigo"), QStringLiteral("NUMERO\t10\tFactura"),
                      QStringLiteral("NOMBRECLIENTE\t50\tCliente"), QStringLiteral("TOTALFACTURA\t10\tTotal Fra."),
                      QStringLiteral("FECHAALTAFACTURA\t18\tFecha Factura"),
                      QStringLiteral("CONTABILIZADO\t1\tContabilizado")};
    lista.CampoNumero = QStringLiteral("NUMERO");
    lista.CampoNombre = QStringLiteral("NOMBRECLIENTE");
    // The series of the chosen invoices narrow the selection from now on (the run reads the
    // series edits whenever both hold a code).
    if (ElegirDocumento(this, Inicio, qFacturasVentaTCV, lista,
                        {vxDBEditLookupSeriesDesde, FacturasDesde, vxDBEditLookupSeriesHasta, FacturasHasta,
                         DBTextNombreClienteDesde, DBTextNombreClienteHasta}))
        SeriesTodas->setChecked(false);
}

// Fills every settings edit from the company's value in its row. Both copies of the journal and
// the concept read the same columns.
void TFormTraspasoContableVentas::cargarAjustes()
{
    const struct {
        QLineEdit* edit;
        const char* columna;
    } ajustes[] = {{EditDiarioTraspaso, "DIARIOTRASPASOVENTAS"},
                   {EditDiarioTraspaso2, "DIARIOTRASPASOVENTAS"},
                   {EditNombreDiarioventas, "NOMBREDIARIOVENTAS"},
                   {EditNombreDiarioventas2, "NOMBREDIARIOVENTAS"},
                   {EditCodigoConceptoVentas, "CONCEPTOVENTAS"},
                   {EditCodigoConceptoVentas2, "CONCEPTOVENTAS"},
                   {EditNombreConceptoVentas, "NOMBRECONCEPTOVENTAS"},
                   {EditNombreConceptoVentas2, "NOMBRECONCEPTOVENTAS"},
                   {EditCodigoEmpresaContable, "CODIGO_EMPRESACONTABLE"},
                   {EditPreClientes, "PREFIJOCLIENTES"},
                   {EditPreAbonos, "PREFIJO_CUENTA_ABONO"},
                   {EditPreBancos, "PREFIJOBANCOS"},
                   {EditPreAgen, "PREFIJOAGENTES"},
                   {EditCtaContadoVentas, "CUENTACONTADOVENTAS"},
                   {EditCtaClientesVarios, "CUENTACLIENTESVARIOSVENTA"},
                   {EditCtaVentas, "CUENTAVENTAS"},
                   {EditCtadppVtas, "CUENTADTOPRONTOPAGOVENTAS"},
                   {EditIncFinancieroV, "CUENTAINCFINANCIEROVENTAS"},
                   {EditCtaPortesV, "CUENTAPORTESVENTAS"},
                   {EditIRPFV, "CUENTAIRPFVENTAS"},
                   {EditCtaGastosV, "CUENTAGASTOSVENTAS"}};
    for (const auto& a : ajustes)
        a.edit->setText(TFormTraspasoContable::ValorEmpresa(QLatin1String(a.columna)));
    // An empty early-payment discount account becomes 706 padded with zeros to the account digit
    // count. With 8 digits it is 70600000. A missing or smaller count keeps 706, because
    // leftJustified never shortens the text.
    if (EditCtadppVtas->text().isEmpty()) {
        const int digitos = TFormTraspasoContable::ValorEmpresa(QStringLiteral("DIGITOS_CUENTAS_CONTABLES")).toInt();
        EditCtadppVtas->setText(QStringLiteral("706").leftJustified(qMax(3, digitos), u'0'));
    }
    // Each check box is checked only when the company value is exactly 1.
    CheckBoxTraspasoCtaAbono->setChecked(TFormTraspasoContable::ValorEmpresa(QStringLiteral("TRASPASOABONOSENPOSITIVO")) == QLatin1String("1"));
    CheckBoxUnSoloAsiento->setChecked(TFormTraspasoContable::ValorEmpresa(QStringLiteral("UNSOLOASIENTOVENTAS_SN")) == QLatin1String("1"));
}

// Resets the selection on each show to the last 30 days, all series, dates and numbers, and
// numbers 0 to 9999999. The Todas boxes start unchecked, so on the first show setChecked emits
// toggled, which disables their ranges and clears the series edits.
void TFormTraspasoContableVentas::FormShow()
{
    TFormTraspasoContable::FormShow();
    const QDate hoy = QDate::currentDate();
    DateTimePickerFechaInicial->setDate(hoy.addDays(-30));
    DateTimePickerFechaFinal->setDate(hoy);
    for (QCheckBox* c : {SeriesTodas, FechasTodas, FacturasTodas})
        c->setChecked(true);
    FacturasDesde->setText(QStringLiteral("0"));
    FacturasHasta->setText(QStringLiteral("9999999"));
    const QString programa = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    // The single-entry choice is offered only for Tevla5 SQL, and the initial entry only for
    // Golden.
    CheckBoxUnSoloAsiento->setVisible(programa == QLatin1String("Tevla5 SQL"));
    const bool golden = programa == QLatin1String("Golden");
    LabelAsientoInicial->setVisible(golden);
    EditAsientoInicial->setVisible(golden);
    // The reference is shown only when repeating, and the preview button is disabled in that case.
    LabelReferencia->setVisible(RepetirTraspaso);
    EditReferencia->setVisible(RepetirTraspaso);
    SpeedButtonVistaPrevia->setEnabled(!RepetirTraspaso);
    if (programa == QLatin1String("Golden"))
        EditFicheroTraspaso->setText(QStringLiteral("I") + TFormTraspasoContable::ValorEmpresa(QStringLiteral("NOMBRECORTOEMPRESAGOLDEN"))
                                     + QStringLiteral(".FAC"));
    else if (programa != QLatin1String("Conta Plus") && programa != QLatin1String("Otros"))
        MostrarFicheroConsecutivo(FormaConsecutiva::Extension);
    // Ls-Conta ("Otros"): its own file name, fiscal year and company code, for this transfer.
    const bool lsConta = programa == QLatin1String("Otros")
                         && TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE_OTROS")) == QLatin1String("Ls-Conta");
    LsConta->Mostrar(lsConta, TFormTraspasoContable::ValorEmpresa(QStringLiteral("FICHEROTRASPASOVENTAS")), TFormTraspasoContable::ValorEmpresa(QStringLiteral("EJERCICIOT5")),
                     TFormTraspasoContable::ValorEmpresa(QStringLiteral("CODIGO_EMPRESACONTABLE")), hoy.year());
    // Ls-Conta drops the credit-note account option and its help, and selects the fixed link
    // folder taken from the company's RUTAENLACECONTABLE.
    if (lsConta) {
        CheckBoxTraspasoCtaAbono->hide();
        if (auto* ayuda = findChild<QWidget*>(QStringLiteral("vxBotonAyudaCtaAbono")))
            ayuda->hide();
        RadioButtonFijo->setChecked(true);
        DirectoryEditEnlaceGeneral2->SetText(TFormTraspasoContable::ValorEmpresa(QStringLiteral("RUTAENLACECONTABLE")));
    }
    // On a repetition with a stored header, the file name and the client names of its first and
    // last invoice ids come from that header.
    if (RepetirTraspaso && CabeceraTraspaso().Active() && !CabeceraTraspaso().IsEmpty()) {
        const db::IBDataSet& cabecera = CabeceraTraspaso();
        EditFicheroTraspaso->setText(cabecera.FieldByName(QStringLiteral("NOMBREFICHERO")).AsString());
        NombrarExtremosGuardados(QStringLiteral("select C.NOMBRE from FACTURASVENTA FV\n"
                                                "inner join CLIENTES C on C.IDCLIENTES = FV.CLIENTE\n"
                                                "where FV.IDFACTURASVENTA = :ID"),
                                 cabecera.FieldByName(QStringLiteral("FACTURAINICIO")).AsInteger(),
                                 cabecera.FieldByName(QStringLiteral("FACTURAFIN")).AsInteger(),
                                 DBTextNombreClienteDesde, DBTextNombreClienteHasta);
    }
}

// Takes a snapshot of the accounts for the run. The program, other program, sales account and name
// option come from company values, the journal and concept from the selection tab, and the rest
// from the configuration edits.
ConfiguracionVentas TFormTraspasoContableVentas::configuracion() const
{
    ConfiguracionVentas c;
    c.Programa = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    c.ProgramaOtros = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE_OTROS"));
    c.CuentaVentasEmpresa = TFormTraspasoContable::ValorEmpresa(QStringLiteral("CUENTAVENTAS"));
    c.RazonSocialComoNombre = TFormTraspasoContable::ValorEmpresa(QStringLiteral("T5_RAZONSOCIALCOMONOMBRESN")) == QLatin1String("1");
    c.CodigoEmpresaContable = EditCodigoEmpresaContable->text();
    c.Diario = EditDiarioTraspaso->text();
    c.CodigoConcepto = EditCodigoConceptoVentas->text();
    c.NombreConcepto = EditNombreConceptoVentas->text();
    c.PreClientes = EditPreClientes->text();
    c.CtaClientesVarios = EditCtaClientesVarios->text();
    c.PreAbonos = EditPreAbonos->text();
    c.CtaVentas = EditCtaVentas->text();
    c.AplicarCuentaVentas = CheckBoxAplicarCuentaVentas->isChecked();
    c.CtaDtoProntoPago = EditCtadppVtas->text();
    c.CtaIncFinanciero = EditIncFinancieroV->text();
    c.CtaIRPF = EditIRPFV->text();
    c.CtaPortes = EditCtaPortesV->text();
    c.CtaGastos = EditCtaGastosV->text();
    c.TraspasoCtaAbono = CheckBoxTraspasoCtaAbono->isChecked();
    return c;
}

TraspasoVentas::Opciones TFormTraspasoContableVentas::Opciones() const
{
    TraspasoVentas::Opciones o;
    o.Configuracion = configuracion();
    FiltroVentas& f = o.Filtro;
    f.IdEmpresa = TFormTraspasoContable::ValorEmpresa(QStringLiteral("IDEMPRESAS")).toInt();
    // Todas wins over Contabilizadas; with neither checked, the state is 0, meaning pending
    // invoices.
    f.Estado = RadioTodas->isChecked() ? 2 : RadioContabilizadas->isChecked() ? 1 : 0;
    f.SerieDesde = vxDBEditLookupSeriesDesde->text();
    f.SerieHasta = vxDBEditLookupSeriesHasta->text();
    f.SeriesTodas = SeriesTodas->isChecked();
    f.FechasTodas = FechasTodas->isChecked();
    f.FechaInicial = DateTimePickerFechaInicial->date();
    f.FechaFinal = DateTimePickerFechaFinal->date();
    f.FacturasTodas = FacturasTodas->isChecked();
    f.FacturaDesde = FacturasDesde->text();
    f.FacturaHasta = FacturasHasta->text();
    o.DirectorioEnlace = DirectorioEnlace();
    o.FicheroTraspaso = FicheroTraspaso();
    // The Ls-Conta file name is the Ls-Conta label's text when it has any, and the run's file name
    // otherwise.
    o.FicheroLsConta = TextoEtiqueta("LabelNombreFicheroLsConta", FicheroTraspaso());
    o.FicheroSubcuentas = FicheroSubcuentas();
    o.Referencia = EditReferencia->text();
    o.UnSoloAsiento = CheckBoxUnSoloAsiento->isChecked();
    // Without Datos, the user id is 0.
    o.IdUsuarioGestion = Datos ? Datos->IdUsuario : 0;
    return o;
}

// Builds the delivery table for one run. Directo is passed in by the run itself, so the same
// window serves both a direct delivery and a file delivery.
EntregasTraspaso TFormTraspasoContableVentas::Entregas(bool Directo)
{
    PerfilEntregas p;
    p.Ventana = TipoVentanaTraspaso::Ventas;
    AjustesExportacion& a = p.Ajustes;
    a.Repeticion = RepetirTraspaso;
    a.CuentaRetencion = EditIRPFV->text();
    a.AsientoInicial = EditAsientoInicial->text();
    a.AbonosEnPositivo = CheckBoxTraspasoCtaAbono->isChecked();
    a.CodigoEmpresaContable = EditCodigoEmpresaContable->text();
    // Ls-Conta: the file name and fiscal year of the window's Ls-Conta data when it shows them;
    // otherwise the run's file name (the company's) and the company's fiscal year.
    a.FicheroLsConta = TextoEtiqueta("LabelNombreFicheroLsConta", FicheroTraspaso());
    a.EjercicioLsConta = TextoEtiqueta("LabelEjercicicioLsConta", TFormTraspasoContable::ValorEmpresa(QStringLiteral("EJERCICIOT5")));
    p.Directo = Directo;
    p.Directa.VariosAsientos = CheckBoxUnSoloAsiento->isChecked() ? 1 : 0;
    p.Directa.IdUsuarioGestion = Datos ? Datos->IdUsuario : 0;
    p.Directa.OrigenDatos = QStringLiteral("V");
    p.Directa.TipoTraspaso = QStringLiteral("V");
    // A repetition writes the file again; the import is started after a first delivery only.
    if (!RepetirTraspaso)
        p.Cobol = ImportacionCobol::Carpeta::Enlace;
    return TablaEntregas(*this, p);
}

// Looks up the label by object name among all the window's children. A missing label or empty text
// gives Omision.
QString TFormTraspasoContableVentas::TextoEtiqueta(const char* Nombre, const QString& Omision) const
{
    const auto* etiqueta = findChild<QLabel*>(QLatin1String(Nombre));
    return etiqueta && !etiqueta->text().isEmpty() ? etiqueta->text() : Omision;
}

// Marks the delivered lines on the run in progress; with no run, it does nothing.
void TFormTraspasoContableVentas::ActualizarContabilizado(const LineasEntregadas& Lineas)
{
    if (EjecucionTraspaso* run = m_traspaso.Ejecucion())
        run->Marcar(Lineas);
}

// m_cerrada makes the base close happen at most once, whichever run or path calls this.
void TFormTraspasoContableVentas::CerrarDataset()
{
    if (m_cerrada)
        return;
    m_cerrada = true;
    TFormTraspasoContable::CerrarDataset();
}

// A window opened for a repetition demands the reason and then repeats; otherwise it runs a new
// transfer.
void TFormTraspasoContableVentas::BitBtnAceptarClick()
{
    TFormTraspasoContable::BitBtnAceptarClick();
    if (RepetirTraspaso) {
        ExigirMotivoRepeticion(EditReferencia);
        repetir();
        return;
    }
    ejecutar();
}

// Checks the dates, range and Golden initial entry, opens the selection and asks for confirmation.
// Only after that does it number the file names and run. No selection or a cancelled dialog ends
// it before the run starts.
void TFormTraspasoContableVentas::ejecutar()
{
    ExigirFechasTecleadas(*this);
    TraspasoVentas::Opciones o = Opciones();
    // The header keeps both numbers as whole 32-bit numbers: refuse before writing anything.
    ExigirRangoFacturas(o.Filtro.FacturaDesde, o.Filtro.FacturaHasta, IntervaloVentas(o.Filtro));
    ExigirAsientoInicialGolden(*EditAsientoInicial);
    if (!m_traspaso.AbrirSeleccion(o)) {
        Varios::Aviso(QStringLiteral("No hay facturas en ese intervalo o facturas ya traspasadas"));
        return;
    }
    TFormFacturasTraspasoVentas dialogo(this);
    dialogo.Inicializar(false, &m_traspaso.FuenteSeleccion());
    // Direct posting is offered only for Tevla5 and Tevla5 SQL. For other programs,
    // TraspasoDirecto is still read from the dialog, with its button hidden.
    dialogo.ButtonTraspasoDirecto->setVisible(o.Configuracion.Es("Tevla5")
                                              || o.Configuracion.Es("Tevla5 SQL"));
    if (ui::ejecutarModal(dialogo) != QDialog::Accepted)
        return;
    Traspaso_Directo_Tevla5 = dialogo.TraspasoDirecto;
    // Another run may have taken the counter while the list was open: the numbered names take
    // the one this run's header is about to get, and the one it gets once it is written.
    NumerarConSiguienteContador();
    // The options were built before the numbering, so their file names are read again here.
    o.FicheroTraspaso = FicheroTraspaso();
    o.FicheroSubcuentas = FicheroSubcuentas();
    // The run calls this with the header to be numbered. It numbers the file from that header and
    // refreshes both names in the options the run uses.
    o.NumerarCabecera = [this](db::DataSet& Cabecera, TraspasoVentas::Opciones& Numeradas) {
        NumerarFicheroConsecutivo(Cabecera);
        Numeradas.FicheroTraspaso = FicheroTraspaso();
        Numeradas.FicheroSubcuentas = FicheroSubcuentas();
    };
    o.Anfitrion = this;
    m_traspaso.Ejecutar(o, Traspaso_Directo_Tevla5,
                        [this](bool directo) { return Entregas(directo); });
    // Only a run that delivered closes the dataset.
    if (m_traspaso.Ejecucion()->Entregado())
        CerrarDataset();
}

// Null until the first preview is built; after that, the listing of the latest preview.
TFormListadoApuntes* TFormTraspasoContableVentas::Informe() const
{
    return m_vistaPrevia ? &m_vistaPrevia->Listado() : nullptr;
}

// Builds a new preview, replacing any earlier one, using the same options and range check as a
// run. The preview is shown even when no invoice was found, after the warning.
void TFormTraspasoContableVentas::SpeedButtonVistaPreviaClick()
{
    DescripcionVistaPrevia descripcion;
    descripcion.Procedencia = QStringLiteral("V");
    descripcion.Orden = QStringLiteral("CodigoSerieFactura;NumeroFactura;FechaFactura");
    descripcion.TituloRechazos = QStringLiteral("Estas facturas no se traspasarían:");
    ExigirFechasTecleadas(*this);
    const TraspasoVentas::Opciones o = Opciones();
    // The range is read as "Traspasar" reads it: the same answer from either button.
    ExigirRangoFacturas(o.Filtro.FacturaDesde, o.Filtro.FacturaHasta, IntervaloVentas(o.Filtro));
    m_vistaPrevia = std::make_unique<VistaPreviaApuntes>(std::make_unique<TFormListadoApuntes>(),
                                                         descripcion, EditFicheroTraspaso->text());
    TFormProgreso progreso(this);
    progreso.show();
    // The callback writes each message to the progress label and processes pending events, so the
    // label is repainted while the preview is built.
    const int filas = m_traspaso.VistaPrevia(o, *m_vistaPrevia, [&progreso](const QString& t) {
        progreso.LabelMensaje->setText(t);
        ui::procesarMensajes();
    });
    progreso.hide();
    if (filas == 0)
        Varios::Aviso(QStringLiteral("\r\n\r\nNo hay facturas en ese intervalo o facturas ya traspasadas"));
    m_vistaPrevia->Mostrar(this);
}

// The repetition is direct exactly when the reference edit holds text. The choice is also stored
// in Traspaso_Directo_Tevla5 for the rest of the window's code.
void TFormTraspasoContableVentas::repetir()
{
    const bool directo = !EditReferencia->text().isEmpty();
    Traspaso_Directo_Tevla5 = directo;
    TraspasoVentas::Opciones o = Opciones();
    o.Anfitrion = this;
    m_traspaso.Repetir(o, directo, [this](bool d) { return Entregas(d); });
    if (m_traspaso.Ejecucion()->Entregado())
        CerrarDataset();
}
