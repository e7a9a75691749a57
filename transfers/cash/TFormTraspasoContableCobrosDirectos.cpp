/*
 * A Qt form that sends direct collections and advances to the accounting program named by
 * ProgramaContable, built on TFormTraspasoCaja. The constructor builds the selection controls, an
 * advances group and the configuration rows, and FormShow fills them from company values each time
 * the form appears. Criterios and Opciones read the widgets into filter criteria and posting
 * options. ProcesarDatos reopens the shared dataset vxRxSeleccionDatos with those criteria, and
 * the transfer, the preview and the document lookup all start from it. Marking, claiming and
 * reading of transferred documents are passed on to MarcadoCaja.
 */
#include "TFormTraspasoContableCobrosDirectos.h"

#include "AyudaTraspaso.h"
#include "BusquedaDiario.h"
#include "EtiquetaFoco.h"
#include "ConsultaTraspaso.h"
#include "EditEmpresa.h"
#include "FormFacturasTraspasoVentas.h"
#include "TFormListadoApuntes.h"
#include "run/VistaPreviaApuntes.h"
#include "MarcadoCaja.h"
#include "ModuloDatos.h"
#include "SeleccionTerceros.h"
#include "TvxBoton.h"
#include "TvxDBEdit.h"
#include "TvxDBEditLookup.h"
#include "Varios.h"
#include "VentanasTraspaso.h"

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
#include <QSpinBox>
#include <QToolButton>

#include <tuple>
#include <utility>

// QPointer turns null on its own once the form is destroyed, so callers must test it before use.
QPointer<TFormTraspasoContableCobrosDirectos> FormTraspasoContableCobrosDirectos;

namespace {

// Adds one radio button per text to Fila and gives each the id of its index, so checkedId()
// returns 0 for the first text, 1 for the second and so on. Textos must not be empty, because the
// first button is checked before returning.
QButtonGroup* GrupoOpciones(QWidget* Padre, QLayout* Fila, const QStringList& Textos)
{
    auto* grupo = new QButtonGroup(Padre);
    for (int i = 0; i < Textos.size(); ++i) {
        auto* b = new QRadioButton(Textos[i], Padre);
        grupo->addButton(b, i);
        Fila->addWidget(b);
    }
    grupo->button(0)->setChecked(true);
    return grupo;
}

} // namespace

TFormTraspasoContableCobrosDirectos::TFormTraspasoContableCobrosDirectos(QWidget* parent)
    : TFormTraspasoCaja(DescripcionVentana(TipoVentanaTraspaso::CobrosDirectos), parent),
      vxRxSeleccionDatos(QStringLiteral("vxRxSeleccionDatos")),
      dsRxSeleccionDatos(&vxRxSeleccionDatos)
{
    // Created with empty SQL; ElegirFactura has SeleccionCobros::PrepararCobros fill it before
    // each open.
    qDocumentosLookup = ConsultaGestion(QStringLiteral("qDocumentosLookup"), QString());
    qActualizarContabilizado = ConsultaGestion(QStringLiteral("qActualizarContabilizado"),
                                               SqlLineasPendientes());
    // The selection's fields are declared once here, before any ProcesarDatos can open the
    // dataset.
    SeleccionCobros::DeclararSeleccion(vxRxSeleccionDatos);
    // Order matters: construirAnticipos connects to RadioButtonCobros, RadioButtonAnticipos and
    // RadioButtonTodos, which only exist once construirSeleccion has run.
    construirSeleccion();
    construirAnticipos();
    construirConfiguracion();
    SpeedButtonVistaPrevia->setToolTip(QStringLiteral("Imprimir Apuntes"));
    // Both preview buttons, this one and the one in the advances group, lead to
    // vxBotonDetallesClick.
    connect(SpeedButtonVistaPrevia, &QPushButton::clicked, this,
            UnaEjecucion([this] { vxBotonDetallesClick(); }));
}

TFormTraspasoContableCobrosDirectos::~TFormTraspasoContableCobrosDirectos() = default;

void TFormTraspasoContableCobrosDirectos::construirSeleccion()
{
    QWidget* p = TabSeleccion;
    auto* modos = new QHBoxLayout;
    RadioButtonCobros = new QRadioButton(QStringLiteral("  Cobros"), p);
    RadioButtonCobros->setObjectName(QStringLiteral("RadioButtonCobros"));
    RadioButtonAnticipos = new QRadioButton(QStringLiteral("  Anticipos"), p);
    RadioButtonAnticipos->setObjectName(QStringLiteral("RadioButtonAnticipos"));
    RadioButtonTodos = new QRadioButton(QStringLiteral("  Todos"), p);
    RadioButtonTodos->setObjectName(QStringLiteral("RadioButtonTodos"));
    // Cobros is the default mode, so the advances group starts disabled when construirAnticipos
    // applies its rule.
    RadioButtonCobros->setChecked(true);
    for (QRadioButton* b : {RadioButtonCobros, RadioButtonAnticipos, RadioButtonTodos})
        modos->addWidget(b);
    modos->addSpacing(20);
    // Id 0 means not yet posted and id 1 means posted; Criterios copies the id into
    // Contabilizados, and vxBotonDetallesClick and Reclamo test it.
    RadioGroupSeleccionCobros = GrupoOpciones(p, modos, {QStringLiteral("  Sin Contabilizar"),
                                                    QStringLiteral("  Contabilizados")});
    modos->addStretch();
    AreaSeleccion()->addLayout(modos);

    auto* rejilla = new QGridLayout;
    int n = 0;
    // Places a label, its "all" box and the from/to widgets in row n of the grid, then moves n
    // down one row; a null hasta leaves column 3 empty.
    const auto fila = [&](const QString& titulo, QCheckBox* todas, QWidget* desde, QWidget* hasta) {
        rejilla->addWidget(new QLabel(titulo, p), n, 0);
        rejilla->addWidget(todas, n, 1);
        rejilla->addWidget(desde, n, 2);
        if (hasta)
            rejilla->addWidget(hasta, n, 3);
        ++n;
    };
    CrearSeries(p);
    fila(QStringLiteral("Series"), SeriesTodas, vxDBEditLookupSeriesDesde, vxDBEditLookupSeriesHasta);

    CrearNumeros(p, rejilla, n, QStringLiteral("Nº Documento"), QStringLiteral("9999999999"));
    // Unticking "all" resets the bounds to the widest range, 0 to 9999999999, so the user narrows
    // it from there.
    connect(FacturasTodas, &QCheckBox::toggled, this, [this](bool todas) {
        if (!todas) {
            FacturasDesde->setText(QStringLiteral("0"));
            FacturasHasta->setText(QStringLiteral("9999999999"));
        }
    });
    ++n;

    CrearFechas(p);
    fila(QStringLiteral("Fechas"), FechasTodas, DateTimePickerFechaInicial, DateTimePickerFechaFinal);

    RxSpinEditNumeroParteCobro = new QSpinBox(p);
    RxSpinEditNumeroParteCobro->setObjectName(QStringLiteral("RxSpinEditNumeroParteCobro"));
    // The upper limit stays within the range of a 32-bit int, which QSpinBox uses.
    RxSpinEditNumeroParteCobro->setRange(0, 999999999);
    ParteCobroTodos = CasillaTodas(p, QStringLiteral("ParteCobroTodos"), QStringLiteral("Todos"),
                                   {RxSpinEditNumeroParteCobro});
    // The payment slip is a single number, not a range, so the row has no "to" widget.
    fila(QStringLiteral("  Parte Cobro"), ParteCobroTodos, RxSpinEditNumeroParteCobro, nullptr);

    std::tie(ClientesTodos, vxDBEditLookupClientesDesde, vxDBEditLookupClientesHasta) =
        RangoBusqueda(p, QStringLiteral("CLIENTES"), false,
                      QStringLiteral("vxDBEditLookupClientesDesde"),
                      QStringLiteral("vxDBEditLookupClientesHasta"),
                      QStringLiteral("ClientesTodos"), QStringLiteral(" Todos  "));
    fila(QStringLiteral("Clientes"), ClientesTodos, vxDBEditLookupClientesDesde, vxDBEditLookupClientesHasta);

    std::tie(CarterasTodas, vxDBEditLookupCarterasDesde, vxDBEditLookupCarterasHasta) =
        RangoBusqueda(p, QStringLiteral("CARTERAS"), false,
                      QStringLiteral("vxDBEditLookupCarterasDesde"),
                      QStringLiteral("vxDBEditLookupCarterasHasta"),
                      QStringLiteral("CarterasTodas"), QStringLiteral("  Todas  "));
    fila(QStringLiteral("Carteras"), CarterasTodas, vxDBEditLookupCarterasDesde, vxDBEditLookupCarterasHasta);

    // A second pair of journal fields built from EditDiarioTraspaso and EditNombreDiario, which
    // construirConfiguracion places on the configuration tab.
    const CopiaDiario copia = CrearCopiaDiario(p, QStringLiteral("EditDiarioTraspaso2"),
                                               QStringLiteral("EditNombreDiario2"), QStringLiteral("Diario"),
                                               EditDiarioTraspaso, EditNombreDiario);
    EditDiarioTraspaso2 = copia.Codigo;
    EditNombreDiario2 = copia.Nombre;
    // Column 1 stays empty because the journal has no "all" box.
    rejilla->addWidget(copia.Etiqueta, n, 0);
    rejilla->addWidget(EditDiarioTraspaso2, n, 2);
    rejilla->addWidget(EditNombreDiario2, n, 3);
    ++n;

    CheckBoxDesglose = new QCheckBox(QStringLiteral("  Desglose en contabilidad de los cobros agrupados"), p);
    CheckBoxDesglose->setObjectName(QStringLiteral("CheckBoxDesglose"));
    // Spans the four filter columns; its help button sits in column 4 of the same row.
    rejilla->addWidget(CheckBoxDesglose, n, 0, 1, 4);
    rejilla->addWidget(BotonAyuda(p, QStringLiteral("vxBotonAyudaDireccion"), QStringLiteral("Información"),
                                  AyudasTraspaso::DesgloseCobros()),
                       n, 4);
    // Row 0, column 4 puts this help button beside the Series row.
    rejilla->addWidget(BotonAyuda(p, QStringLiteral("vxBoton1"), QStringLiteral("Información"),
                                  AyudasTraspaso::FormasApuntesCobros()),
                       0, 4);
    AreaSeleccion()->addLayout(rejilla);
}

void TFormTraspasoContableCobrosDirectos::construirAnticipos()
{
    GroupBoxAnticipos = new QGroupBox(QStringLiteral("Anticipos "), TabSeleccion);
    GroupBoxAnticipos->setObjectName(QStringLiteral("GroupBoxAnticipos"));
    QWidget* p = GroupBoxAnticipos;
    auto* rejilla = new QGridLayout(GroupBoxAnticipos);
    auto* estados = new QHBoxLayout;
    // Same id scheme as the collections group (0 not posted, 1 posted), read by Criterios and
    // Reclamo for advances.
    RadioGroupSeleccionAnticipos = GrupoOpciones(p, estados, {QStringLiteral("  Sin Contabilizar"),
                                                         QStringLiteral("  Contabilizados")});
    estados->addSpacing(20);
    // Ids 0, 1 and 2 stand for free, invoiced and all advances; Criterios copies checkedId
    // straight into SoloLibres.
    vxRadioGroupTratarAnticipos = GrupoOpciones(p, estados, {QStringLiteral("  Libres "),
                                                        QStringLiteral("  Facturados"),
                                                        QStringLiteral("  Todos")});
    rejilla->addLayout(estados, 0, 0, 1, 4);
    DateTimePickerFechaInicialAnticipos =
        CampoFecha(p, QStringLiteral("DateTimePickerFechaInicialAnticipos"), -30);
    DateTimePickerFechaFinalAnticipos = CampoFecha(p, QStringLiteral("DateTimePickerFechaFinalAnticipos"), 0);
    FechasTodasAnticipos = CasillaTodas(p, QStringLiteral("FechasTodasAnticipos"), QStringLiteral(" Todas  "),
                                        {DateTimePickerFechaInicialAnticipos, DateTimePickerFechaFinalAnticipos});
    std::tie(ClientesTodosAnticipos, vxDBEditLookupClientesDesdeAnticipos,
             vxDBEditLookupClientesHastaAnticipos) =
        RangoBusqueda(p, QStringLiteral("CLIENTES"), false,
                      QStringLiteral("vxDBEditLookupClientesDesdeAnticipos"),
                      QStringLiteral("vxDBEditLookupClientesHastaAnticipos"),
                      QStringLiteral("ClientesTodosAnticipos"), QStringLiteral(" Todos  "));
    std::tie(BancosTodos, vxDBEditLookupBancoDesde, vxDBEditLookupBancoHasta) =
        RangoBusqueda(p, QStringLiteral("BANCOS"), false,
                      QStringLiteral("vxDBEditLookupBancoDesde"),
                      QStringLiteral("vxDBEditLookupBancoHasta"),
                      QStringLiteral("BancosTodos"), QStringLiteral(" Todos  "));
    using Fila = std::tuple<QString, QCheckBox*, QWidget*, QWidget*>;
    const Fila filas[] = {
        Fila{QStringLiteral("Fechas"), FechasTodasAnticipos, DateTimePickerFechaInicialAnticipos,
             DateTimePickerFechaFinalAnticipos},
        Fila{QStringLiteral("Clientes"), ClientesTodosAnticipos, vxDBEditLookupClientesDesdeAnticipos,
             vxDBEditLookupClientesHastaAnticipos},
        Fila{QStringLiteral("Bancos"), BancosTodos, vxDBEditLookupBancoDesde, vxDBEditLookupBancoHasta}};
    // Starts at 1 because row 0 holds the two radio groups.
    int n = 1;
    for (const auto& [titulo, todas, desde, hasta] : filas) {
        rejilla->addWidget(new QLabel(titulo, p), n, 0);
        rejilla->addWidget(todas, n, 1);
        rejilla->addWidget(desde, n, 2);
        rejilla->addWidget(hasta, n, 3);
        ++n;
    }
    rejilla->addWidget(BotonAyuda(p, QStringLiteral("vxBoton3"), QStringLiteral("Información"),
                                  AyudasTraspaso::AnticiposCobros()),
                       0, 4);
    // A third copy of the journal fields, shown inside the advances group.
    CopiaDiario copia = CrearCopiaDiario(p, QStringLiteral("EditDiarioTraspaso3"), QStringLiteral("EditNombreDiario3"),
                                         QStringLiteral("Diario Traspaso"), EditDiarioTraspaso, EditNombreDiario);
    EditDiarioTraspaso3 = copia.Codigo;
    EditNombreDiario3 = copia.Nombre;
    rejilla->addWidget(copia.Etiqueta, n, 0);
    rejilla->addWidget(EditDiarioTraspaso3, n, 2);
    rejilla->addWidget(EditNombreDiario3, n, 3);
    ++n;
    SpeedButtonVistaPreviaAnticipos = new QPushButton(QStringLiteral("Vista Previa"), p);
    SpeedButtonVistaPreviaAnticipos->setObjectName(QStringLiteral("SpeedButtonVistaPreviaAnticipos"));
    SpeedButtonVistaPreviaAnticipos->setToolTip(QStringLiteral("Imprimir Apuntes"));
    connect(SpeedButtonVistaPreviaAnticipos, &QPushButton::clicked, this,
            UnaEjecucion([this] { vxBotonDetallesClick(); }));
    rejilla->addWidget(SpeedButtonVistaPreviaAnticipos, n, 0);
    AreaSeleccion()->addWidget(GroupBoxAnticipos);
    AreaSeleccion()->addStretch();
    const auto modo = [this] { GroupBoxAnticipos->setEnabled(!RadioButtonCobros->isChecked()); };
    for (QRadioButton* b : {RadioButtonCobros, RadioButtonAnticipos, RadioButtonTodos})
        connect(b, &QRadioButton::toggled, this, modo);
    // Applied once now, because no toggled signal has fired yet for the initial Cobros choice.
    modo();
}

void TFormTraspasoContableCobrosDirectos::construirConfiguracion()
{
    // Renames the shared journal-name field on this form; anything that looks it up by object name
    // must use this name.
    EditNombreDiario->setObjectName(QStringLiteral("EditNombreDiarioventas"));
    auto* diario = new QHBoxLayout;
    diario->addWidget(EditDiarioTraspaso);
    diario->addWidget(EditNombreDiario, 1);
    // Row 0 puts the journal code and name first on the configuration form.
    FormConfiguracion()->insertRow(0, LabelDiarioTraspaso, diario);
    auto* rejilla = new QGridLayout;
    const auto edit = [this](const char* nombre) {
        auto* e = new QLineEdit(TabConfiguracion);
        e->setObjectName(QLatin1String(nombre));
        return e;
    };
    EditCodigoConceptoVentas = edit("EditCodigoConceptoVentas");
    EditNombreConceptoVentas = edit("EditNombreConceptoVentas");
    EditCodigoConceptoAnticipos = edit("EditCodigoConceptoAnticipos");
    EditNombreConceptoAnticipos = edit("EditNombreConceptoAnticipos");
    const struct {
        QLineEdit* codigo;
        QLineEdit* nombre;
        const char* texto;
        const char* etiqueta;
    } conceptos[] = {{EditCodigoConceptoVentas, EditNombreConceptoVentas, "Concepto Cobros",
                      "LabelConceptoCobros"},
                     {EditCodigoConceptoAnticipos, EditNombreConceptoAnticipos, "Concepto Anticipos",
                      "LabelConceptoAnticipos"}};
    // Rows 0 and 1: the collection concept first, then the advance concept, each as label, code
    // and name.
    for (int i = 0; i < 2; ++i) {
        const auto& c = conceptos[i];
        // The label is tied to both the code and the name field of its concept.
        QLabel* etiqueta = CrearEtiquetaFoco(TabConfiguracion, QLatin1String(c.texto), {c.codigo, c.nombre},
                                             ColorEtiqueta::Marino());
        etiqueta->setObjectName(QLatin1String(c.etiqueta));
        rejilla->addWidget(etiqueta, i, 0);
        rejilla->addWidget(c.codigo, i, 1);
        rejilla->addWidget(c.nombre, i, 2);
    }
    CheckBoxUnApuntePorBanco = new QCheckBox(QStringLiteral(" Generar un Apunte por Banco "), TabConfiguracion);
    CheckBoxUnApuntePorBanco->setObjectName(QStringLiteral("CheckBoxUnApuntePorBanco"));
    // Row 2 across three columns; the help button goes to column 3 of the same row.
    rejilla->addWidget(CheckBoxUnApuntePorBanco, 2, 0, 1, 3);
    // The prefixes are the company's own settings: typing here changes them for good.
    rejilla->addWidget(new QLabel(QStringLiteral("Prefijo Clientes"), TabConfiguracion), 3, 0);
    rejilla->addWidget(EditEmpresa(TabConfiguracion, QStringLiteral("vxDBEditPrefijoClientes"),
                                   QStringLiteral("PREFIJOCLIENTES")),
                       3, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Prefijo Anticipos"), TabConfiguracion), 4, 0);
    rejilla->addWidget(EditEmpresa(TabConfiguracion, QStringLiteral("vxDBEditPrefijoanticipos"),
                                   QStringLiteral("PREFIJOANTICIPOS")),
                       4, 1);
    rejilla->addWidget(BotonAyuda(TabConfiguracion, QStringLiteral("vxBoton2"), QStringLiteral("Información"),
                                  AyudasTraspaso::FormasApuntesCobros()),
                       2, 3);
    // Inserted at the top, with the stretch after it pushing all rows upward.
    AreaConfiguracion()->insertLayout(0, rejilla);
    AreaConfiguracion()->addStretch();
}

void TFormTraspasoContableCobrosDirectos::FormShow()
{
    // The base class runs first, then this form overrides its title and settings.
    TFormTraspasoCaja::FormShow();
    LabelTitulo->setText(QStringLiteral("Traspaso de Cobros a  ") + ProgramaContable());
    MostrarFicheroTraspaso();
    // Only the exact text "Tevla5 SQL" enables the single-entry and per-bank options.
    const bool sql = ProgramaContable() == QLatin1String("Tevla5 SQL");
    // Ticked only for the SQL program and only when the company value is exactly "1".
    CheckBoxUnSoloAsiento->setChecked(sql && ValorEmpresa(QStringLiteral("UNSOLOASIENTOCOBROS_SN")) == QLatin1String("1"));
    // Hidden for other programs; Opciones then ignores its state through isHidden.
    CheckBoxUnApuntePorBanco->setVisible(sql);
    CheckBoxUnApuntePorBanco->setChecked(sql && ValorEmpresa(QStringLiteral("UNSOLOAPUNTEPORBANCOSN")) == QLatin1String("1"));
    EditDiarioTraspaso->setText(ValorEmpresa(QStringLiteral("DIARIOTRASPASOCOBROS")));
    EditNombreDiario->setText(ValorEmpresa(QStringLiteral("NOMBREDIARIOCOBROS")));
    EditCodigoConceptoVentas->setText(ValorEmpresa(QStringLiteral("CONCEPTOCOBROS")));
    EditNombreConceptoVentas->setText(ValorEmpresa(QStringLiteral("NOMBRECONCEPTOCOBROS")));
    EditCodigoConceptoAnticipos->setText(ValorEmpresa(QStringLiteral("CONCEPTOANTICIPO")));
    EditNombreConceptoAnticipos->setText(ValorEmpresa(QStringLiteral("NOMBRECONCEPTOANTICIPO")));
    // Every "all" box is re-ticked on each show, so earlier filters never carry over.
    for (QCheckBox* c : {SeriesTodas, FacturasTodas, FechasTodas, ParteCobroTodos, ClientesTodos, CarterasTodas,
                         FechasTodasAnticipos, ClientesTodosAnticipos, BancosTodos})
        c->setChecked(true);
    // When a stored transfer is repeated there is no new selection to preview.
    SpeedButtonVistaPrevia->setEnabled(!RepetirTraspaso);
}

// "A" for advances only, "T" for both, and "D" otherwise, which covers the Cobros mode.
QString TFormTraspasoContableCobrosDirectos::TipoTraspaso() const
{
    if (RadioButtonAnticipos->isChecked())
        return QStringLiteral("A");
    return RadioButtonTodos->isChecked() ? QStringLiteral("T") : QStringLiteral("D");
}

// Two-letter codes for the same modes: A gives AN, T gives TO and D gives CO.
QString TFormTraspasoContableCobrosDirectos::TipoTraspasoAsentra() const
{
    const QString modo = TipoTraspaso();
    return modo == QLatin1String("A") ? QStringLiteral("AN")
           : modo == QLatin1String("T") ? QStringLiteral("TO")
                                        : QStringLiteral("CO");
}

CriteriosCobros TFormTraspasoContableCobrosDirectos::Criterios() const
{
    CriteriosCobros c;
    // The common criteria are read first; the rest of this method adds the fields that only
    // collections and advances use.
    LeerCriteriosComunes(c);
    c.TipoTraspaso = TipoTraspaso();
    c.Contabilizados = RadioGroupSeleccionCobros->checkedId();
    // With "all" ticked, ParteCobro keeps its default and no slip number is filtered.
    if (!ParteCobroTodos->isChecked())
        c.ParteCobro = RxSpinEditNumeroParteCobro->value();
    c.Clientes = Rango(ClientesTodos, vxDBEditLookupClientesDesde, vxDBEditLookupClientesHasta);
    c.Carteras = Rango(CarterasTodas, vxDBEditLookupCarterasDesde, vxDBEditLookupCarterasHasta);
    c.Desglose = CheckBoxDesglose->isChecked();
    c.SoloLibres = vxRadioGroupTratarAnticipos->checkedId();
    // In the both mode the advances follow the collection filters; banks are still read from the
    // advances group just after.
    if (c.TipoTraspaso == QLatin1String("T")) {
        // Both at once: the advances take the collection criteria.
        c.AnticiposContabilizados = c.Contabilizados;
        c.FechasAnticipos = c.Fechas;
        c.ClientesAnticipos = c.Clientes;
    } else {
        c.AnticiposContabilizados = RadioGroupSeleccionAnticipos->checkedId();
        // With "all" ticked, FechasAnticipos keeps its default and the advances are not filtered
        // by date.
        if (!FechasTodasAnticipos->isChecked())
            c.FechasAnticipos = std::pair{DateTimePickerFechaInicialAnticipos->date(),
                                          DateTimePickerFechaFinalAnticipos->date()};
        c.ClientesAnticipos = Rango(ClientesTodosAnticipos, vxDBEditLookupClientesDesdeAnticipos,
                                    vxDBEditLookupClientesHastaAnticipos);
    }
    c.Bancos = Rango(BancosTodos, vxDBEditLookupBancoDesde, vxDBEditLookupBancoHasta);
    c.PrefijoAnticipos = ValorEmpresa(QStringLiteral("PREFIJOANTICIPOS"));
    // A missing or non-numeric company value gives 0 digits.
    c.DigitosCuentas = ValorEmpresa(QStringLiteral("DIGITOS_CUENTAS_CONTABLES")).toInt();
    // Without a data module the currency falls back to 0.
    c.MonedaEmpresa = Datos ? Datos->MonedaEmpresa : 0;
    return c;
}

OpcionesApuntesCobros TFormTraspasoContableCobrosDirectos::Opciones() const
{
    OpcionesApuntesCobros o;
    o.ProgramaContable = ProgramaContable();
    o.CodigoConceptoCobros = EditCodigoConceptoVentas->text();
    o.NombreConceptoCobros = EditNombreConceptoVentas->text();
    o.CodigoConceptoAnticipos = EditCodigoConceptoAnticipos->text();
    o.NombreConceptoAnticipos = EditNombreConceptoAnticipos->text();
    // Any non-zero integer counts as true; text that is not a number reads as 0, so false.
    o.TratarAnticipoFacturado = ValorEmpresa(QStringLiteral("TRATARANTICIPOFACTURADO")).toInt() != 0;
    o.ContrapartidaFija = EditContrapartidaFija->text().trimmed();
    o.FechaFija = FechaFija();
    // True when either checkbox is visible and ticked. For example, with a program other than the
    // SQL one the per-bank box is hidden, so only the single-entry box can group.
    o.AgruparPorBanco = (!CheckBoxUnSoloAsiento->isHidden() && CheckBoxUnSoloAsiento->isChecked())
                        || (!CheckBoxUnApuntePorBanco->isHidden() && CheckBoxUnApuntePorBanco->isChecked());
    o.Desglose = CheckBoxDesglose->isChecked();
    o.PrefijoClientes = ValorEmpresa(QStringLiteral("PREFIJOCLIENTES"));
    o.PrefijoAnticipos = ValorEmpresa(QStringLiteral("PREFIJOANTICIPOS"));
    o.PrefijoBancos = ValorEmpresa(QStringLiteral("PREFIJOBANCOS"));
    o.MonedaEmpresa = Datos ? Datos->MonedaEmpresa : 0;
    return o;
}

// Reopened with fresh criteria on each call, so the dataset always matches the current widgets.
void TFormTraspasoContableCobrosDirectos::ProcesarDatos()
{
    SeleccionCobros::Abrir(vxRxSeleccionDatos, Criterios());
}

void TFormTraspasoContableCobrosDirectos::ElegirFactura(bool Inicio)
{
    // Documents are cleared so the lookup lists every document that passes the other filters, not
    // only those inside the current number range.
    CriteriosCobros c = Criterios();
    c.Documentos = {};
    SeleccionCobros::PrepararCobros(*qDocumentosLookup, c);
    qDocumentosLookup->Open();
    // Each column spec holds a field, a width and a title separated by tabs.
    ElegirDocumento(Inicio, *qDocumentosLookup,
                    {QStringLiteral("FACTURAVTO\t12\tFact./Vto."), QStringLiteral("CODIGO\t4\tCODIGO"),
                     QStringLiteral("NUMERODOCUMENTO\t10\tDocumento"),
                     QStringLiteral("NOMBRECLIENTE\t30\tCliente"),
                     QStringLiteral("IMPORTEDOCUMENTO\t10\tImporte"),
                     QStringLiteral("FECHAVTOREAL\t10\tFecha Vto"),
                     QStringLiteral("CONTABILIZADO\t10\tCONTABILIZADO")},
                    QStringLiteral("NOMBRECLIENTE"));
}

namespace {

// %1 takes the end of the interval and %2 its start.
const QString IntervaloCobrosInvertido = QStringLiteral(
    "El cobro hasta (%1) es anterior al cobro desde (%2).\r\nCorrija el intervalo de cobros.");

} // namespace

void TFormTraspasoContableCobrosDirectos::IniciarTraspaso()
{
    if (RepetirTraspaso) {
        // A stored transfer is delivered again as it is: no selection, no new header.
        RepetirEntrega();
        return;
    }
    // The criteria must be checked before the dataset is opened; IntervaloCobrosInvertido is the
    // message used for a reversed interval.
    ExigirSeleccionTecleada(IntervaloCobrosInvertido);
    ProcesarDatos();
    // An empty selection stops here with a warning, before any dialog is shown.
    if (vxRxSeleccionDatos.IsEmpty()) {
        Varios::Aviso(QStringLiteral("No hay Cobros directos en ese intervalo o Cobros ya traspasados"));
        return;
    }
    TFormFacturasTraspasoVentas dialogo(this);
    dialogo.Inicializar(true, &dsRxSeleccionDatos);
    const QString programa = ProgramaContable();
    // Direct transfer is offered only to the two Tevla5 programs.
    dialogo.ButtonTraspasoDirecto->setVisible(programa == QLatin1String("Tevla5")
                                              || programa == QLatin1String("Tevla5 SQL"));
    // If the person cancels the dialog, nothing is posted or stored.
    if (!ConfirmarSeleccion(dialogo))
        return;
    // Entries are built from the same dataset the dialog showed, with options read from the form
    // at this moment.
    std::unique_ptr<AsientosCaja> asientos = AsientosCobros(vxRxSeleccionDatos, Opciones());
    CabeceraCaja cabecera;
    cabecera.TipoTraspaso = QStringLiteral("Cobros-Directos");
    // The selection is read to its end, no range end stops it: the header names no series.
    cabecera.SerieFacturaInicio = cabecera.SerieFacturaFin = QString();
    // The notes depend on Traspaso_Directo_Tevla5, which tells whether this is a direct transfer
    // or one to a file.
    cabecera.Notas = Traspaso_Directo_Tevla5 ? QStringLiteral("Traspaso Directo a Tevla5")
                                             : QStringLiteral("Traspaso a Fichero");
    // Ownership of the entries passes to Traspasar.
    Traspasar(cabecera, std::move(asientos));
}

std::vector<DocumentosAMarcar> TFormTraspasoContableCobrosDirectos::MarcasTraspasados(const std::vector<DocumentoTraspasado>& Documentos) const
{
    return MarcadoCaja::MarcasCobros(Documentos);
}

std::optional<FuenteReclamo> TFormTraspasoContableCobrosDirectos::Reclamo(
    const DocumentoTraspasado& Documento) const
{
    // The selection holds posted documents (or advances) only when the person asked for them;
    // both at once take the collections' choice (as Criterios does).
    const bool anticipo = Documento.Procedencia != 0 && TipoTraspaso() != QLatin1String("T");
    // Procedencia other than 0 is treated as an advance. For example, in the both mode an advance
    // with Procedencia 1 still uses the collections group, as Criterios does.
    const int elegidos = anticipo ? RadioGroupSeleccionAnticipos->checkedId()
                                  : RadioGroupSeleccionCobros->checkedId();
    // A non-zero id means posted documents were chosen, so there is nothing to claim.
    if (elegidos != 0)
        return std::nullopt;
    return MarcadoCaja::ReclamoCobro(Documento);
}

void TFormTraspasoContableCobrosDirectos::vxBotonDetallesClick()
{
    // The same validation and selection as a real transfer, so the preview matches what would be
    // posted.
    ExigirSeleccionTecleada(IntervaloCobrosInvertido);
    ProcesarDatos();
    OpcionesApuntesCobros opciones = Opciones();
    // Only this copy is marked for preview; the options read by IniciarTraspaso are not.
    opciones.VistaPrevia = true;
    // Grouped by bank, each entry's lines share its number: the bank line sorts first, then
    // the credits of the documents it gathers.
    const bool agrupado = opciones.AgruparPorBanco;
    DescripcionVistaPrevia descripcion;
    descripcion.Procedencia = QStringLiteral("C");
    // Grouped entries sort by line number and bank account, then debit or credit; ungrouped ones
    // sort by document type, document and invoice.
    descripcion.Orden = agrupado ? QStringLiteral("NumeroLinea;CuentaContableBanco;DebeHaber;IdDocumento;FechaFactura")
                                 : QStringLiteral("TipoFactura;IdDocumento;FechaFactura;CodigoSerieFactura;NumeroFactura");
    // With id 1 (posted) the empty message only says there is nothing to transfer; otherwise it
    // also mentions documents that were already transferred. The generator captures opciones by
    // value, so it keeps VistaPrevia set.
    MostrarVistaPrevia(std::make_unique<TFormListadoApuntes>(), descripcion, vxRxSeleccionDatos,
                       RadioGroupSeleccionCobros->checkedId() == 1
                           ? QStringLiteral("No hay cobros para traspasar.")
                           : QStringLiteral("No hay cobros en ese intervalo o cobros ya traspasados"),
                       [this, opciones] { return GenerarApuntesCobros(vxRxSeleccionDatos, opciones); },
                       agrupado);
}

// Delegated to MarcadoCaja, like Reclamo and MarcasTraspasados.
FuenteReclamo TFormTraspasoContableCobrosDirectos::Lectura(const DocumentoTraspasado& Documento) const
{
    return MarcadoCaja::LecturaCobro(Documento);
}
