/*
 * The search window for the lookup edit: a title panel with the search text, F2/F4/F5 buttons, an
 * other-searches combo and rate/warehouse data, the grid over m_vxQueryScan, and a bottom panel
 * with the row count and Accept/Cancel. The caller runs Inicializar first, which stores the
 * options, turns the "field@width@title" format lines into combo titles and a total width, and
 * prepares the base SQL through ConsultaBusqueda. showEvent then sizes the window, picks the order
 * and search fields from m_tipoOrdenacion and loads the rows through MostrarDatos. Keys on the
 * child widgets pass through eventFilter, which maps Return and F2 to F6 onto the same actions as
 * the buttons.
 */
#include "TvxScan.h"

#include "NombresBusqueda.h"
#include "TvxDBGrid.h"
#include "TvxRadioGroup.h"

#include "db/Convert.h"
#include "db/Field.h"
#include "db/IBDatabase.h"
#include "fmt/Dates.h"
#include "fmt/Numbers.h"
#include "seam/Dialogs.h"
#include "ui/DataSetModel.h"
#include "ui/Guarded.h"
#include "ui/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The label is parented to padre, so Qt deletes it together with that widget; the object name lets
// the label be found by name.
QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

} // namespace

TvxScan::TvxScan(QWidget* parent) : QDialog(parent), m_dsqScan(nullptr)
{
    setObjectName(QStringLiteral("vxScan"));
    setWindowTitle(QStringLiteral("Scan por Nombre"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(864, 595);
    m_vxQueryScan.SetName(QStringLiteral("vxQueryScan"));
    m_vxQueryScan.SetForcedRefresh(true);
    m_vxQueryScan.SetBufferChunks(100);
    m_vxQueryScanCount.SetName(QStringLiteral("vxQueryScanCount"));
    m_vxQueryScanCount.SetUniDirectional(true);

    auto* titulo = new QFrame(this);
    titulo->setObjectName(QStringLiteral("PanelTitulo"));
    titulo->setFixedHeight(81);
    auto* filaTitulo = new QHBoxLayout(titulo);
    auto* columnaBusqueda = new QVBoxLayout;
    columnaBusqueda->addWidget(etiqueta(titulo, "LabelCadenaBuscar", QStringLiteral("Cadena a Buscar")));
    m_busqueda = new QLineEdit(titulo);
    m_busqueda->setObjectName(QStringLiteral("wwIncrementalSearchScan"));
    m_busqueda->setToolTip(QStringLiteral("Posiciona palabra en la lista de abajo."));
    columnaBusqueda->addWidget(m_busqueda);
    m_desactivarAutoscan = new QCheckBox(QStringLiteral("Desactivar autoscan"), titulo);
    m_desactivarAutoscan->setObjectName(QStringLiteral("chkDesactivarAutoscan"));
    m_desactivarAutoscan->setToolTip(QStringLiteral(
        "Desactiva la búsqueda automática de la información al teclear para bsucar."));
    columnaBusqueda->addWidget(m_desactivarAutoscan);
    filaTitulo->addLayout(columnaBusqueda);
    // Each key button's text is its object name minus the first two characters ("SBF2" gives
    // "F2"), and its label sits under it in a column added to the title row.
    const auto botonTecla = [&](const char* nombreBoton, QToolButton*& boton, const char* nombreEtiqueta,
                                QLabel*& label, const QString& texto) {
        auto* columna = new QVBoxLayout;
        boton = new QToolButton(titulo);
        boton->setObjectName(QString::fromLatin1(nombreBoton));
        boton->setText(QString::fromLatin1(nombreBoton).mid(2));
        label = etiqueta(titulo, nombreEtiqueta, texto);
        columna->addWidget(boton);
        columna->addWidget(label);
        filaTitulo->addLayout(columna);
    };
    botonTecla("SBF2", m_sbF2, "LabelF2", m_labelF2, QStringLiteral("   F2\r\nCódigo"));
    botonTecla("SBF4", m_sbF4, "LabelF4", m_labelF4, QStringLiteral("    F4\r\nNombre"));
    botonTecla("SBF5", m_sbF5, "LabelF5", m_labelF5, QStringLiteral("  F5\r\nScan"));
    m_descatalogados = new QCheckBox(QStringLiteral("Ver Descatalogados"), titulo);
    m_descatalogados->setObjectName(QStringLiteral("CheckBoxDescatalogados"));
    m_descatalogados->hide();
    filaTitulo->addWidget(m_descatalogados);
    m_tarifas = new TvxRadioGroup(titulo);
    m_tarifas->setObjectName(QStringLiteral("RGTarifaVentas"));
    m_tarifas->SetCaption(QStringLiteral(" Tarifa Ventas "));
    filaTitulo->addWidget(m_tarifas);
    m_almacen = etiqueta(titulo, "LabelAlmacenStock", QStringLiteral("Almacén: "));
    filaTitulo->addWidget(m_almacen);
    m_otrasBusquedas = new QFrame(titulo);
    m_otrasBusquedas->setObjectName(QStringLiteral("BevelOtrasBusquedas"));
    m_otrasBusquedas->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* otras = new QVBoxLayout(m_otrasBusquedas);
    otras->addWidget(etiqueta(m_otrasBusquedas, "LabelOtrasBusquedas", QStringLiteral("Otras Búsquedas por Scan")));
    m_combo = new QComboBox(m_otrasBusquedas);
    m_combo->setObjectName(QStringLiteral("ComboBoxOtrasBusquedas"));
    otras->addWidget(m_combo);
    filaTitulo->addWidget(m_otrasBusquedas);
    filaTitulo->addStretch();

    m_grid = new TvxDBGrid(this);
    m_grid->setObjectName(QStringLiteral("vxDBGridScan"));
    m_grid->SetRowSelect(true);
    m_grid->SetGuardarColumnas(false);
    m_grid->SetFiltrarRejillas(true);
    m_grid->SetReadOnly(true);
    // Rows are 1.3 font heights plus 4 pixels: a font 16 pixels high gives 16*13/10+4 = 24.
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() * 13 / 10 + 4);
    m_grid->setToolTip(QStringLiteral("Pulse Return o Doble-click\r\npara seleccionar elemento."));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* botones = new QFrame(this);
    botones->setObjectName(QStringLiteral("PanelBotones"));
    // The wildcard hint takes two lines: the panel is at least as tall as they are.
    botones->setFixedHeight(std::max(43, 2 * fontMetrics().lineSpacing() + 8));
    auto* filaBotones = new QHBoxLayout(botones);
    filaBotones->setContentsMargins(6, 2, 6, 2);
    m_numeroRegistros = etiqueta(botones, "StaticTextNumeroRegistros", QStringLiteral("Nº Reg: "));
    m_numeroRegistros->setToolTip(QStringLiteral("Total de registros del scan."));
    // Wide enough for a seven-digit total, so the label does not jump as counts grow.
    m_numeroRegistros->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Nº Reg: 0000000")));
    filaBotones->addWidget(m_numeroRegistros);
    m_botonF6 = new QPushButton(QStringLiteral("F6   Alta Rápida"), botones);
    m_botonF6->setObjectName(QStringLiteral("BotonF6"));
    m_botonF6->hide();
    filaBotones->addWidget(m_botonF6);
    m_comodin = etiqueta(botones, "LabelComodin",
                         QStringLiteral("El carácter comodín es % (similar a *)\r\nEjemplo: %Castellana%10%ofic"));
    filaBotones->addWidget(m_comodin);
    filaBotones->addStretch();
    m_aceptar = new QPushButton(QStringLiteral("&Aceptar"), botones);
    m_aceptar->setObjectName(QStringLiteral("BitBtnAceptar"));
    m_aceptar->setToolTip(QStringLiteral("Acepta el valor de la lista."));
    m_aceptar->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), botones);
    m_cancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    m_cancelar->setToolTip(QStringLiteral("Sale del Scan sin efecto."));
    filaBotones->addWidget(m_aceptar);
    filaBotones->addWidget(m_cancelar);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(3, 3, 3, 3);
    principal->addWidget(titulo);
    principal->addWidget(m_grid, 1);
    principal->addWidget(botones);

    m_menuOrden = new QMenu(this);
    m_menuOrden->setObjectName(QStringLiteral("PopupMenuScan"));
    QAction* asc = m_menuOrden->addAction(QStringLiteral("    Ordenar el Campo:  Ascendentemente"));
    asc->setObjectName(QStringLiteral("OrdenarelCampoAscendente"));
    m_menuOrden->addSeparator();
    QAction* desc = m_menuOrden->addAction(QStringLiteral("    Ordenar el Campo:  Descendentemente"));
    desc->setObjectName(QStringLiteral("OrdenarelCampoDescendente"));
    // Both actions sort by m_campoPulsado, which tituloPulsado sets just before it pops up this
    // menu.
    connect(asc, &QAction::triggered, this, ui::guarded([this] { OrdenarQuery(true, m_campoPulsado); }));
    connect(desc, &QAction::triggered, this, ui::guarded([this] { OrdenarQuery(false, m_campoPulsado); }));

    connect(m_aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons pass 0, 1 and 2, the same numbering showEvent reads from m_tipoOrdenacion: code,
    // name, and scan by name.
    connect(m_sbF2, &QToolButton::clicked, this, [this] { PulsarBoton(0); });
    connect(m_sbF4, &QToolButton::clicked, this, [this] { PulsarBoton(1); });
    connect(m_sbF5, &QToolButton::clicked, this, [this] { PulsarBoton(2); });
    connect(m_botonF6, &QPushButton::clicked, this, ui::guarded([this] { ClickBotonF6(); }));
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    // AutoScan is the inverse of the box, so ticking it stops the automatic search while typing.
    connect(m_desactivarAutoscan, &QCheckBox::clicked, this,
            [this] { AutoScan = !m_desactivarAutoscan->isChecked(); });
    // textEdited fires only on the user's own edits, so the setText in showEvent neither positions
    // nor searches. With more than four characters and AutoScan on, the current kind of search
    // runs again: typing "Garci" (five characters) triggers it, "Garc" only positions.
    connect(m_busqueda, &QLineEdit::textEdited, this, ui::guarded([this](const QString& texto) {
        if (m_verGrande && m_funcionaComoGrande)
            return;
        m_auxtecleado = texto;
        posicionar(texto);
        if (texto.size() > 4 && AutoScan)
            PulsarBoton(m_tipoOrdenacion);
    }));
    connect(m_combo, &QComboBox::activated, this, ui::guarded([this](int i) { elegirOtraBusqueda(i); }));
    // Index 1 is the customer rate and any other index the default rate, matching the item order
    // set in Inicializar; the parameter is set only if the query has ParCodigoTarifa, and the rows
    // are reloaded either way.
    m_tarifas->OnClick = [this](TvxRadioGroup& g) {
        if (db::Param* p = m_parametrosQuery.FindParam(QStringLiteral("ParCodigoTarifa")))
            p->SetAsString(g.ItemIndex() == 1 ? m_codTarifaCli : m_codTarifa);
        MostrarDatos();
    };
    m_grid->OnTitleButtonClick = [this](TvxDBGrid&, const QString& campo) { tituloPulsado(campo); };
    // Numbers and dates of the list as the window shows them.
    m_grid->Modelo().CellText = [this](const db::Field& f, const QVariant& v) -> QString {
        // Missing and null values show as blank cells.
        if (!v.isValid() || v.isNull())
            return {};
        // Columns listed in CamposImporte (matched ignoring case) always get two decimals; other
        // numbers get at most two.
        if (f.IsNumeric())
            return fmt::FormatFloat(CamposImporte.contains(f.FieldName(), Qt::CaseInsensitive)
                                        ? QStringLiteral("#,##0.00")
                                        : QStringLiteral("#,##0.##"),
                                    db::convert::toFloat(v));
        if (f.DataType() == db::FieldType::Date || f.DataType() == db::FieldType::DateTime)
            return fmt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), db::convert::toDateTime(v));
        return db::convert::toString(v);
    };
    // The filter lets eventFilter see key presses on these widgets before they handle them.
    for (QWidget* w : std::initializer_list<QWidget*>{m_busqueda, m_grid, m_combo, m_aceptar, m_cancelar,
                                                      m_desactivarAutoscan, m_sbF2, m_sbF4, m_sbF5})
        w->installEventFilter(this);
    m_busqueda->setFocus();
}

TvxScan::~TvxScan()
{
    // The grid is a child that QDialog's destructor deletes after this class's members are gone;
    // detaching it here keeps it from holding a data source while those members are torn down.
    m_grid->SetDataSource(nullptr);
}

// Must run before the window is shown. textoSQL is both input and output: on return it holds the
// edited SQL that prepararScan produced.
void TvxScan::Inicializar(bool compras, bool articulos, bool clientes, bool repetidos,
                          bool usarEmpresa, bool usarGrupoEmpresas, int grupoEmpresas,
                          qint16 tipoOrdenacion, QStringList& textoSQL,
                          const QStringList& formatoCampos, const QStringList& origenFormatoCampos,
                          const QString& textoScan, const QString& captionVentana,
                          db::IBDatabase* dataBase, const db::Params& parametros, bool verGrande,
                          bool funcionamiento_Grande, bool controlEnRejilla, bool contarRegistros,
                          bool usarDatosAuxiliares, const TDatosAuxiliares& datos,
                          int caract_Ignorar_Codigo)
{
    m_numeroCaractIgnorar = caract_Ignorar_Codigo;
    // The text the window starts with is derived from textoScan and the count of leading
    // characters to ignore.
    m_textoScan = ConsultaBusqueda::textoConComodines(caract_Ignorar_Codigo, textoScan);
    m_compras = compras;
    m_articulos = articulos;
    m_clientes = clientes;
    m_repetidos = repetidos;
    m_usarEmpresa = usarEmpresa;
    m_usarGrupoEmpresas = usarGrupoEmpresas;
    m_grupoEmpresas = grupoEmpresas;
    m_verGrande = verGrande;
    m_funcionaComoGrande = funcionamiento_Grande;
    m_contarRegistros = contarRegistros;
    m_usarDatosAuxiliares = usarDatosAuxiliares;
    m_captionVentana = captionVentana;
    m_formatoCamposOriginal.clear();
    m_formatoCamposQuery.clear();
    m_combo->clear();
    m_long = 0;
    // Each line is "field@width@title"; the title is everything after the second '@'. A numeric
    // width adds itself to m_long unless it is shorter than the title plus one, in which case the
    // title length plus six is added: "NOMBRE@3@Nombre" adds 12, "CODIGO@8@Código" adds 8. A
    // non-numeric width adds nothing.
    for (const QString& linea : formatoCampos) {
        m_formatoCamposOriginal << linea;
        const QString titulo = linea.section(u'@', 2);
        bool esNumero = false;
        const int ancho = linea.section(u'@', 1, 1).trimmed().toInt(&esNumero);
        const int largoTitulo = static_cast<int>(titulo.size()) + 1;
        if (esNumero)
            m_long += ancho < largoTitulo ? largoTitulo + 5 : ancho;
        // The query form of a line has every '@' replaced by a tab.
        m_formatoCamposQuery << QString(linea).replace(u'@', u'\t');
        m_combo->addItem(titulo);
    }
    m_usarOrigen = !origenFormatoCampos.isEmpty();
    // With no origin lines the tab form of the format lines stands in for them.
    m_origenFormatoCamposQuery = m_usarOrigen ? origenFormatoCampos : m_formatoCamposQuery;
    m_vxQueryScan.SetDatabase(dataBase);
    m_vxQueryScanCount.SetDatabase(dataBase);
    // A null database leaves both queries without a transaction.
    if (dataBase) {
        m_vxQueryScan.SetTransaction(dataBase->DefaultTransaction());
        m_vxQueryScanCount.SetTransaction(dataBase->DefaultTransaction());
    }
    m_base = ConsultaBusqueda::prepararScan(textoSQL);
    textoSQL = m_base.sqlEdit;
    m_parametrosQuery.Clear();
    // The window keeps its own parameter list by name and value, so setting ParCodigoTarifa
    // changes only this copy.
    for (int i = 0; i < parametros.Count(); ++i)
        m_parametrosQuery.Add(parametros[i].Name()).SetValue(parametros[i].Value());
    m_tipoOrdenacion = tipoOrdenacion;
    // value() yields an empty string when there are fewer lines, so a missing title leaves just
    // the key text on the label.
    const QString titulo1 = m_formatoCamposOriginal.value(0).section(u'@', 2);
    const QString titulo2 = m_formatoCamposOriginal.value(1).section(u'@', 2);
    // The key's column title whole ("Banco Remesa"): its label widens with it.
    m_labelF2->setText(QStringLiteral("   F2\r\n") + titulo1);
    m_labelF4->setText(QStringLiteral("   F4\r\n") + titulo2);
    // ColocarControles reads m_textoScan and m_funcionaComoGrande, so it has to come after they
    // are set above.
    ColocarControles(verGrande);
    setWindowTitle(captionVentana);
    if (controlEnRejilla)
        m_grid->setFocus();
    else
        m_busqueda->setFocus();
    // Item 0 is the default rate and item 1 the customer rate, the order the radio group's OnClick
    // relies on.
    if (usarDatosAuxiliares) {
        m_codTarifa = datos.CodigoTarifaVentas;
        m_codTarifaCli = datos.CodigoTarifaCliente;
        m_almacen->setText(QStringLiteral("Almacén: ") + datos.CodigoAlmacen + u' ' + datos.NombreAlmacen);
        m_tarifas->SetItems({QStringLiteral("   Defecto ") + datos.CodigoTarifaVentas + u' ' +
                                 datos.NombreTarifaVentas,
                             QStringLiteral("   Cliente   ") + datos.CodigoTarifaCliente + u' ' +
                                 datos.NombreTarifaCliente});
        m_tarifas->SetItemIndex(0);
    } else {
        m_codTarifa.clear();
        m_codTarifaCli.clear();
        m_almacen->hide();
        m_tarifas->hide();
    }
}

// The widths set here are replaced by showEvent, which always resizes; what lasts is the
// visibility of the panels and where the starting text ends up.
void TvxScan::ColocarControles(bool ventanaGrande)
{
    m_otrasBusquedas->setVisible(ventanaGrande);
    m_comodin->setVisible(ventanaGrande);
    if (ventanaGrande) {
        resize(614, height());
        m_auxtecleado.clear();
    } else {
        resize(400, height());
        if (!m_funcionaComoGrande) {
            // The small window lists every row and positions on the typed text.
            m_auxtecleado = m_textoScan;
            m_textoScan.clear();
        } else {
            m_auxtecleado.clear();
        }
    }
    // The search field is always emptied; showEvent later fills it with m_textoScan, which is
    // empty in the small non-large mode.
    m_busqueda->clear();
}

// Returns the field name part of a format line, or an empty string when that line does not exist.
QString TvxScan::campoFormato(int linea) const
{
    return m_formatoCamposOriginal.value(linea).section(u'@', 0, 0);
}

void TvxScan::ponerCaption(const QString& forma)
{
    // The title is the caller's caption, the kind of search, and the name NombreBusqueda gives for
    // the base table.
    setWindowTitle(m_captionVentana + forma + NombreBusqueda(m_base.tabla));
}

void TvxScan::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Six pixels per width unit. m_long 100 gives 600, raised to 753 when the rate group is
    // visible; m_long 50 gives 300, raised to 450 and then to 600 by the final max; m_long 200
    // gives 1200, capped at 1000.
    const int w = 6 * m_long;
    int ancho = w;
    if (w < 753 && m_tarifas->isVisibleTo(this))
        ancho = 753;
    else if (w < 450)
        ancho = 450;
    else if (w > 1000)
        ancho = 1000;
    resize(std::max(ancho, 600), height());
    // F6 shows only for articles or customers; for articles its text depends on whether the search
    // is for purchases.
    m_botonF6->hide();
    if (m_articulos) {
        m_descatalogados->show();
        m_botonF6->show();
        m_botonF6->setText(m_compras ? QStringLiteral("F6   Alta Rápida") : QStringLiteral("F6   Ver Stocks"));
    } else if (m_clientes) {
        m_descatalogados->hide();
        m_botonF6->show();
        m_botonF6->setText(QStringLiteral("F6   Alta Rápida"));
    }
    // 0 is code search, 1 name search, any other value scan by name; the name search falls back to
    // the first format field when only one line exists.
    switch (m_tipoOrdenacion) {
    case 0:
        m_combo->setCurrentText(QStringLiteral("Código"));
        ponerCaption(QStringLiteral(" Búsqueda por Código de "));
        m_campoOrdenacion = m_base.campoCodigo;
        m_campoBusqueda = campoFormato(0);
        break;
    case 1:
        m_combo->setCurrentText(QStringLiteral("Nombre"));
        ponerCaption(QStringLiteral(" Búsqueda por Nombre de "));
        m_campoOrdenacion = m_base.campoNombre;
        m_campoBusqueda = m_formatoCamposOriginal.size() > 1 ? campoFormato(1) : campoFormato(0);
        break;
    default:
        m_combo->setCurrentText(QStringLiteral("Scan por Nombre"));
        ponerCaption(QStringLiteral(" Scan por Nombre de "));
        m_campoOrdenacion = m_base.campoNombre;
        m_campoBusqueda = campoFormato(1);
        break;
    }
    // The flag is raised only around this first load of the rows.
    m_cargandoSN = true;
    MostrarDatos();
    m_cargandoSN = false;
    m_busqueda->setText(m_textoScan);
    // After the window is up: typing replaces what follows the free leading characters.
    QMetaObject::invokeMethod(this, [this] {
        if (m_numeroCaractIgnorar != 0)
            m_busqueda->setSelection(m_numeroCaractIgnorar, static_cast<int>(m_textoScan.size()));
    }, Qt::QueuedConnection);
}

// Remembers the clicked field and its header caption, selects the field in the grid, reloads via
// CargarOrigin, then retitles menu items 0 and 2 (item 1 is the separator) before popping the menu
// at the cursor.
void TvxScan::tituloPulsado(const QString& campo)
{
    m_campoPulsado = campo;
    const int c = m_grid->Modelo().ColumnOf(campo);
    m_ordenarPorCampo = m_grid->model()->headerData(c, Qt::Horizontal).toString();
    m_grid->SetSelectedField(campo);
    CargarOrigin();
    const QList<QAction*> acciones = m_menuOrden->actions();
    acciones[0]->setText(QStringLiteral("Ordenar Ascendente por el Campo:   ") + m_ordenarPorCampo);
    acciones[2]->setText(QStringLiteral("Ordenar Descendente por el Campo:   ") + m_ordenarPorCampo);
    m_menuOrden->popup(QCursor::pos());
}

void TvxScan::ClickBotonF6()
{
    // Without a handler F6 does nothing at all.
    if (!FOnF6Click)
        return;
    // The code is the first column of the current row, or empty when the query is closed or has no
    // rows; the search edit is passed as the sender.
    const QString codigo = m_vxQueryScan.Active() && !m_vxQueryScan.IsEmpty()
                               ? m_vxQueryScan.Fields(0).AsString()
                               : QString();
    FOnF6Click(m_busqueda, codigo);
}

// Only key presses are handled. Return or Enter accepts from any filtered widget; Down moves from
// the search field into the grid; Backspace in the search field turns AutoScan off without
// changing the checkbox. Every other key goes on to the base filter.
bool TvxScan::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(object, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_F2: PulsarBoton(0); return true;
    case Qt::Key_F4: PulsarBoton(1); return true;
    case Qt::Key_F5: PulsarBoton(2); return true;
    case Qt::Key_F6:
        ui::guarded([this] { ClickBotonF6(); })();
        return true;
    case Qt::Key_Down:
        if (object == m_busqueda) {
            m_grid->setFocus();
            return true;
        }
        break;
    case Qt::Key_Backspace:
        if (object == m_busqueda)
            AutoScan = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(object, event);
}
