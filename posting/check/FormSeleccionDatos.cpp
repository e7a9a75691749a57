/*
 * Builds and runs the selection dialog that fills a CriteriosChequeo before a check. The
 * constructor creates the range groups (series with document numbers, clients, suppliers, dates,
 * VAT types), each with an "all" checkbox. It wires every control so that Criterios follows what
 * the user types or picks, records in m_rangos which controls and Criterios fields each checkbox
 * governs, and lays everything out. Reiniciar runs at construction and on every show; it resets
 * Criterios and the controls and adapts the visible groups, radio options and explanatory text to
 * m_datos.OrigenDeDatos. Aceptar confirms the dates and copies the checkbox states into Criterios.
 */
#include "FormSeleccionDatos.h"

#include "ActualizacionAuxiliar.h"
#include "EditFecha.h"
#include "ModuloDatos.h"
#include "TvxDBEditLookup.h"

#include "fb/Error.h"
#include "os/Reloj.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Asentra {

namespace {

// Style of a disabled range control. Habilitar switches between this and a white background, so
// the state is visible beyond setEnabled alone.
const QString Deshabilitado = QStringLiteral("background: palette(button);");

void Habilitar(QWidget* w, bool on)
{
    w->setEnabled(on);
    w->setStyleSheet(on ? QStringLiteral("background: white;") : Deshabilitado);
}

// Creates an empty titled group with a vertical layout, plus a button group owned by it that is
// handed back through botones; Opciones fills it later.
QGroupBox* GrupoRadio(QWidget* padre, const QString& nombre, const QString& titulo, QButtonGroup*& botones)
{
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(nombre);
    new QVBoxLayout(g);
    botones = new QButtonGroup(g);
    return g;
}

// Rebuilds the radio buttons from scratch. The old buttons are removed and deleted first, because
// the options depend on the origin and Reiniciar runs on each show. Each id is the button's list
// position, which the idClicked handlers store directly in Criterios. Checking the default here
// emits no idClicked, so Criterios keeps its reset values until the user clicks. An out-of-range
// marcada checks nothing.
void Opciones(QGroupBox* grupo, QButtonGroup* botones, const QStringList& textos, int marcada)
{
    for (QAbstractButton* b : botones->buttons()) {
        botones->removeButton(b);
        delete b;
    }
    for (int i = 0; i < textos.size(); ++i) {
        auto* r = new QRadioButton(textos[i], grupo);
        grupo->layout()->addWidget(r);
        botones->addButton(r, i);
    }
    if (QAbstractButton* b = botones->button(marcada))
        b->setChecked(true);
}

} // namespace

// Any origin other than C, CO, PA and AN, V included, is shown as sales invoices.
QString TFormSeleccionDatos::TextoOrigen(const QString& origen)
{
    if (origen == u"C")
        return QStringLiteral("FACTURAS DE COMPRA");
    if (origen == u"CO")
        return QStringLiteral("COBROS");
    if (origen == u"PA")
        return QStringLiteral("PAGOS");
    if (origen == u"AN")
        return QStringLiteral("ANTICIPOS DE COBRO");
    return QStringLiteral("FACTURAS DE VENTA");
}

TFormSeleccionDatos::TFormSeleccionDatos(TDatos& datos, QWidget* parent) : QDialog(parent), m_datos(datos)
{
    setObjectName(QStringLiteral("FormSeleccionDatos"));
    setWindowTitle(QStringLiteral("  Selección de Datos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    LabelTitulo = new QLabel(QStringLiteral("CHEQUEO:  SELECCIÓN DE DATOS"), this);
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    LabelTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    fcLabelOrigen = new QLabel(QStringLiteral("FACTURAS DE VENTA"), this);
    fcLabelOrigen->setObjectName(QStringLiteral("fcLabelOrigen"));
    fcLabelOrigen->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt; color: #000080;"));
    Memo = new QTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setStyleSheet(QStringLiteral("color: gray;"));

    // Each format entry has the form column@width@heading; Busqueda takes the column name that
    // comes before the first '@'.
    const QStringList formatoSeries{QStringLiteral("CODIGO@4@Código"), QStringLiteral("NOMBRE@35@Nombre")};
    SeriesDesde = Busqueda(this, QStringLiteral("SeriesDesde"), QStringLiteral("SERIESFACTURAS"), formatoSeries, true);
    SeriesHasta = Busqueda(this, QStringLiteral("SeriesHasta"), QStringLiteral("SERIESFACTURAS"), formatoSeries, true);
    // Whole document numbers only: the range is compared as numbers.
    const auto numero = [this](const QString& nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setAlignment(Qt::AlignRight);
        // Allows up to nine digits, which fits the 999999999 upper bound set when a series is
        // chosen.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
        return e;
    };
    FacturasDesde = numero(QStringLiteral("FacturasDesde"));
    FacturasHasta = numero(QStringLiteral("FacturasHasta"));
    GroupBoxSeries = Rango(QStringLiteral("GroupBoxSeries"), QStringLiteral(" Series   "), SeriesTodas,
                           QStringLiteral("SeriesTodas"), SeriesDesde, SeriesHasta, FacturasDesde, FacturasHasta);

    const QStringList formatoClientes{QStringLiteral("CODIGO@7@Código"), QStringLiteral("NOMBRE@50@Cliente")};
    ClientesDesde = Busqueda(this, QStringLiteral("ClientesDesde"), QStringLiteral("CLIENTES"), formatoClientes, false);
    ClientesHasta = Busqueda(this, QStringLiteral("ClientesHasta"), QStringLiteral("CLIENTES"), formatoClientes, false);
    GroupBoxClientes = Rango(QStringLiteral("GroupBoxClientes"), QStringLiteral(" Clientes   "), ClientesTodos,
                             QStringLiteral("ClientesTodos"), ClientesDesde, ClientesHasta);
    const QStringList formatoProveedores{QStringLiteral("CODIGO@4@Código"), QStringLiteral("NOMBRE@35@Proveedor")};
    ProveedoresDesde = Busqueda(this, QStringLiteral("ProveedoresDesde"), QStringLiteral("PROVEEDORES"),
                                formatoProveedores, false);
    ProveedoresHasta = Busqueda(this, QStringLiteral("ProveedoresHasta"), QStringLiteral("PROVEEDORES"),
                                formatoProveedores, false);
    GroupBoxProveedores = Rango(QStringLiteral("GroupBoxProveedores"), QStringLiteral(" Proveedores "),
                                ProveedoresTodos, QStringLiteral("ProveedoresTodos"), ProveedoresDesde, ProveedoresHasta);

    FechasDesde = new EditFecha(this);
    FechasDesde->setObjectName(QStringLiteral("FechasDesde"));
    FechasHasta = new EditFecha(this);
    FechasHasta->setObjectName(QStringLiteral("FechasHasta"));
    GroupBoxFechas = Rango(QStringLiteral("GroupBoxFechas"), QStringLiteral(" Fecha  "), FechasTodas,
                           QStringLiteral("FechasTodas"), FechasDesde, FechasHasta);

    const QStringList formatoIva{QStringLiteral("CODIGO@4@Código"), QStringLiteral("NOMBRE@35@Nombre"),
                                 QStringLiteral("PORCENTAJEIVA@6@%   I.V.A.")};
    TipoIvasDesde = Busqueda(this, QStringLiteral("TipoIvasDesde"), QStringLiteral("TABLAIVA"), formatoIva, false);
    TipoIvasHasta = Busqueda(this, QStringLiteral("TipoIvasHasta"), QStringLiteral("TABLAIVA"), formatoIva, false);
    GroupBoxArticulos = Rango(QStringLiteral("GroupBoxArticulos"), QStringLiteral(" Tipo IVA "), TipoIvasTodos,
                              QStringLiteral("TipoIvasTodos"), TipoIvasDesde, TipoIvasHasta);

    RadioGroupTipoDocumentos = GrupoRadio(this, QStringLiteral("RadioGroupTipoDocumentos"),
                                          QStringLiteral(" Tipo Documentos "), TipoDocumentos);
    RadioGroupOrdenacion = GrupoRadio(this, QStringLiteral("RadioGroupOrdenacion"), QStringLiteral(" Ordenar Por "),
                                      Ordenacion);
    connect(TipoDocumentos, &QButtonGroup::idClicked, this, [this](int i) { Criterios.Tipo_Documentos = i; });
    connect(Ordenacion, &QButtonGroup::idClicked, this, [this](int i) { Criterios.Ordenacion = i; });

    suiButtonActualizar = new QPushButton(this);
    suiButtonActualizar->setObjectName(QStringLiteral("suiButtonActualizar"));
    suiButtonActualizar->hide();
    BotonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BotonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    BotonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BotonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    connect(suiButtonActualizar, &QPushButton::clicked, this, [this] { suitempsuiButtonActualizarClick(); });
    connect(BotonAceptar, &QPushButton::clicked, this, [this] { suitempBitBtnAceptarClick(); });
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The range texts follow the controls.
    const auto confirmar = [](TvxDBEditLookup* e, QString& destino) {
        // The lambda keeps a reference to a field of Criterios. Reiniciar assigns a new value to
        // Criterios rather than replacing the member, so the reference stays valid.
        e->OnConfirmarCambios = [&destino](TvxDBEditLookup& l) { destino = l.text().trimmed(); };
    };
    // Example: picking series A fills both series bounds with A and sets the numbers to 0 and
    // 999999999. setText emits textChanged, not textEdited, so NumeroDesde becomes "0" and
    // NumeroHasta becomes "999999999".
    SeriesDesde->OnConfirmarCambios = [this](TvxDBEditLookup& l) {
        // A series chosen alone covers every number of that series.
        Criterios.SerieDesde = Criterios.SerieHasta = l.text().trimmed();
        SeriesHasta->setText(Criterios.SerieDesde);
        FacturasDesde->setText(QStringLiteral("0"));
        FacturasHasta->setText(QStringLiteral("999999999"));
    };
    confirmar(SeriesHasta, Criterios.SerieHasta);
    confirmar(ClientesDesde, Criterios.ClienteDesde);
    confirmar(ClientesHasta, Criterios.ClienteHasta);
    confirmar(ProveedoresDesde, Criterios.ProveedorDesde);
    confirmar(ProveedoresHasta, Criterios.ProveedorHasta);
    confirmar(TipoIvasDesde, Criterios.TipoIvaDesde);
    confirmar(TipoIvasHasta, Criterios.TipoIvaHasta);
    // Typing a lower number copies it into the upper bound, so a single number selects one
    // document. The textChanged handlers below then keep each bound in step with later edits to
    // either field.
    connect(FacturasDesde, &QLineEdit::textEdited, this, [this](const QString& t) {
        Criterios.NumeroDesde = Criterios.NumeroHasta = t;
        FacturasHasta->setText(t);
    });
    connect(FacturasDesde, &QLineEdit::textChanged, this, [this](const QString& t) { Criterios.NumeroDesde = t; });
    connect(FacturasHasta, &QLineEdit::textChanged, this, [this](const QString& t) { Criterios.NumeroHasta = t; });
    // Dates are stored at midnight of the chosen day. dateChanged fires only when the date
    // actually changes, which is why Reiniciar also writes Criterios directly.
    connect(FechasDesde, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { Criterios.FechaDesde = QDateTime(d, QTime(0, 0)); });
    connect(FechasHasta, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { Criterios.FechaHasta = QDateTime(d, QTime(0, 0)); });
    using C = CriteriosChequeo;
    // Each entry ties an "all" checkbox to its bound controls and the Criterios fields they fill.
    // The date entries carry nullptr, so ticking FechasTodas only disables the date controls and
    // keeps the shown dates. m_rangos must be filled before Reiniciar runs, because Reiniciar
    // walks it.
    m_rangos = {{SeriesTodas,
                 {{SeriesDesde, &C::SerieDesde}, {SeriesHasta, &C::SerieHasta},
                  {FacturasDesde, &C::NumeroDesde}, {FacturasHasta, &C::NumeroHasta}}},
                {ClientesTodos, {{ClientesDesde, &C::ClienteDesde}, {ClientesHasta, &C::ClienteHasta}}},
                {ProveedoresTodos, {{ProveedoresDesde, &C::ProveedorDesde}, {ProveedoresHasta, &C::ProveedorHasta}}},
                {TipoIvasTodos, {{TipoIvasDesde, &C::TipoIvaDesde}, {TipoIvasHasta, &C::TipoIvaHasta}}},
                {FechasTodas, {{FechasDesde, nullptr}, {FechasHasta, nullptr}}}};
    // The checkbox is captured, so one handler serves all five ranges.
    for (const Limites& rango : m_rangos) {
        QCheckBox* c = rango.casilla;
        connect(c, &QCheckBox::toggled, this, [this, c] { SeriesTodasClick(c); });
    }

    // Clients and suppliers share the cell at row 1, column 0; Reiniciar always shows exactly one
    // of the two.
    auto* rangos = new QGridLayout;
    rangos->addWidget(GroupBoxSeries, 0, 0);
    rangos->addWidget(GroupBoxClientes, 1, 0);
    rangos->addWidget(GroupBoxProveedores, 1, 0);
    rangos->addWidget(GroupBoxFechas, 2, 0);
    rangos->addWidget(GroupBoxArticulos, 3, 0);
    auto* radios = new QVBoxLayout;
    radios->addWidget(RadioGroupTipoDocumentos);
    radios->addWidget(RadioGroupOrdenacion);
    radios->addStretch();
    // The radio groups span all four rows beside the ranges.
    rangos->addLayout(radios, 0, 1, 4, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(suiButtonActualizar);
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTitulo);
    layout->addWidget(fcLabelOrigen);
    layout->addWidget(Memo);
    layout->addLayout(rangos);
    layout->addLayout(botones);
    Reiniciar();
}

// Builds a lookup over tabla in the management database. Format entries after the second add
// columns to the query; for the VAT format, the third entry adds ", T.PORCENTAJEIVA" after
// T.NOMBRE. With porEmpresa the search filters by the company id, otherwise by the company group
// id. Only the series lookups pass true.
TvxDBEditLookup* TFormSeleccionDatos::Busqueda(QWidget* padre, const QString& nombre, const QString& tabla,
                                               const QStringList& formato, bool porEmpresa)
{
    auto* e = new TvxDBEditLookup(padre);
    e->setObjectName(nombre);
    e->SetDataBase(&m_datos.IBDGestion);
    QString extra;
    for (qsizetype i = 2; i < formato.size(); ++i)
        extra += QStringLiteral(", T.") + formato[i].section(QLatin1Char('@'), 0, 0);
    e->SetSQL({QStringLiteral("SELECT T.CODIGO, "), QStringLiteral("T.NOMBRE") + extra,
               QStringLiteral("FROM %1 T").arg(tabla)});
    e->SetFormatoCampos(formato);
    e->SetOpcionesBusqueda({porEmpresa ? Filtrar_por_Empresa : Filtrar_por_Grupo_de_Empresas});
    e->SetValorGrupoEmpresas(porEmpresa ? m_datos.IdEmpresas : m_datos.IdGrupoEmpresas);
    return e;
}

QGroupBox* TFormSeleccionDatos::Rango(const QString& nombre, const QString& titulo, QCheckBox*& todas,
                                      const QString& nombreTodas, QWidget* desde, QWidget* hasta, QWidget* desde2,
                                      QWidget* hasta2)
{
    auto* g = new QGroupBox(titulo, this);
    g->setObjectName(nombre);
    todas = new QCheckBox(nombreTodas.endsWith(QStringLiteral("Todas")) ? QStringLiteral("Todas") : QStringLiteral("Todos"), g);
    todas->setObjectName(nombreTodas);
    auto* grid = new QGridLayout(g);
    grid->addWidget(todas, 0, 0, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Desde"), g), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Hasta"), g), 1, 1);
    grid->addWidget(desde, 0, 2);
    grid->addWidget(hasta, 1, 2);
    if (desde2 && hasta2) {
        grid->addWidget(desde2, 0, 3);
        grid->addWidget(hasta2, 1, 3);
    }
    return g;
}

// Returns the dialog to its starting state for the current origin. Each range is ticked and
// SeriesTodasClick is also called directly, so the bound controls are disabled and cleared even
// when a box was already ticked and therefore emits no toggled.
void TFormSeleccionDatos::Reiniciar()
{
    const QString& origen = m_datos.OrigenDeDatos;
    Criterios = CriteriosChequeo{};
    const QDate hoy = os::hoy();
    // Written directly because setDate below emits dateChanged only when the date differs from the
    // one already shown.
    Criterios.FechaDesde = Criterios.FechaHasta = QDateTime(hoy, QTime(0, 0));
    for (const Limites& rango : m_rangos) {
        rango.casilla->setChecked(true);
        SeriesTodasClick(rango.casilla);
    }
    FechasDesde->setDate(hoy);
    FechasHasta->setDate(hoy);
    const bool facturas = EsOrigenFacturas(origen);
    // Sales invoices, collections and advances work with clients; every other origin, purchases
    // and payments included, works with suppliers.
    const bool clientes = origen == u"V" || origen == u"CO" || origen == u"AN";
    // Advances have no series, so their range is hidden and their first ordering option reads
    // "Número".
    GroupBoxSeries->setVisible(origen != u"AN");
    GroupBoxClientes->setVisible(clientes);
    GroupBoxProveedores->setVisible(!clientes);
    GroupBoxArticulos->setVisible(facturas);
    // The update button is shown only for invoice origins; its text names clients for V and
    // suppliers for any other origin.
    suiButtonActualizar->setVisible(facturas);
    suiButtonActualizar->setText(origen == u"V" ? QStringLiteral("Actualizar Datos de Clientes en Tevla5 SQL")
                                                : QStringLiteral("Actualizar Datos de Proveedores en Tevla5 SQL"));
    Opciones(RadioGroupTipoDocumentos, TipoDocumentos,
             {QStringLiteral("Sin Contabilizar"), QStringLiteral("Contabilizado"), QStringLiteral("Todo")}, 2);
    QStringList orden{origen == u"AN" ? QStringLiteral("Número") : QStringLiteral("Serie / Número"),
                      clientes ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"), QStringLiteral("Fecha")};
    if (facturas)
        orden << QStringLiteral("Tipo I.V.A.");
    Opciones(RadioGroupOrdenacion, Ordenacion, orden, 0);

    const QString texto = TextoOrigen(origen);
    fcLabelOrigen->setText(texto);
    // Keeps the Spanish text in agreement: invoices take "las" and "seleccionadas", the other
    // origins "los" and "seleccionados".
    const QString articulo = facturas ? QStringLiteral("as ") : QStringLiteral("os ");
    QStringList lineas{
        QStringLiteral("Este proceso, previa selección, realiza un chequeo entre l") + articulo + texto,
        QStringLiteral("seleccionad") + articulo + QStringLiteral("en el programa Dravena5 SQL y l") + articulo + texto,
        QStringLiteral("contabilizad") + articulo
            + QStringLiteral("en Tevla5 SQL, comprobando de los documentos seleccionados las"),
        QStringLiteral("siguientes cuestiones:"),
        QStringLiteral("    - Que exista el Asiento correspondiente al Documento."),
        QStringLiteral("    - Que no existan descuadres entre el Documento y el Asiento en el Diario.")};
    if (facturas)
        lineas << QStringLiteral("    - Que no exista descuadres en el Libro de I.V.A.");
    Memo->setPlainText(lineas.join(QLatin1Char('\n')));
}

// Reiniciar runs on each show, so an origin changed since the last use takes effect and earlier
// choices are discarded.
void TFormSeleccionDatos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Reiniciar();
}

// Acts only on the range whose checkbox is casilla. Its controls are enabled while the box is
// unticked and disabled when it is ticked.
void TFormSeleccionDatos::SeriesTodasClick(QCheckBox* casilla)
{
    const bool abierto = !casilla->isChecked();
    for (const Limites& rango : m_rangos) {
        if (rango.casilla != casilla)
            continue;
        for (const auto& [control, limite] : rango.controles) {
            Habilitar(control, abierto);
            // Ticking "Todas" again forgets the bounds typed.
            if (!abierto && limite) {
                static_cast<QLineEdit*>(control)->clear();
                (Criterios.*limite).clear();
            }
        }
    }
}

void TFormSeleccionDatos::suitempBitBtnAceptarClick()
{
    // A date still being typed is taken (or refused) before the criteria are read.
    for (EditFecha* f : {FechasDesde, FechasHasta})
        if (!f->Confirmar())
            return;
    // The _SN flags are written only here, from the checkbox states at the moment of acceptance.
    Criterios.ClientesTodos_SN = ClientesTodos->isChecked();
    Criterios.ProveedoresTodos_SN = ProveedoresTodos->isChecked();
    Criterios.TipoIvaTodos_SN = TipoIvasTodos->isChecked();
    Criterios.FechasTodas_SN = FechasTodas->isChecked();
    Criterios.SeriesTodas_SN = SeriesTodas->isChecked();
    accept();
}

// Origin V sends the client range and "430"; any other origin sends the supplier range and "400".
// The bounds are whatever Criterios holds at the click, and the matching "all" checkbox state is
// passed as well.
void TFormSeleccionDatos::suitempsuiButtonActualizarClick()
{
    try {
        if (m_datos.OrigenDeDatos == u"V")
            ActualizarDatosAuxiliares(m_datos, QStringLiteral("430"), Criterios.ClienteDesde, Criterios.ClienteHasta,
                                      ClientesTodos->isChecked());
        else
            ActualizarDatosAuxiliares(m_datos, QStringLiteral("400"), Criterios.ProveedorDesde,
                                      Criterios.ProveedorHasta, ProveedoresTodos->isChecked());
    } catch (const std::exception& e) {
        // Reading the parties failed: nothing was updated. Nothing may leave the click.
        const auto* error = dynamic_cast<const fb::Error*>(&e);
        m_datos.Aviso(QStringLiteral("Error en la carga de los Datos Auxiliares de una Cuenta.\r\n")
                      + (error ? error->message() : QString::fromUtf8(e.what())));
    }
}

} // namespace Asentra
