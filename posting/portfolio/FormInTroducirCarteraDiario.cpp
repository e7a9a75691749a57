/*
 * Builds and runs the modal maturities dialog in its two modes. The window lays out the controls
 * and forwards edits, sorting, Aceptar and deletion to VencimientosPendientes (pending mode) or
 * EntradaCartera (entry mode). The public constructors pass to a private one that sets exactly one
 * of m_pendientes and m_entrada, picks the matching model and sets Tipo. Construir then makes the
 * pieces, wires signals through Conectar, shows the heading row and footer, and starts the warning
 * blink. The dialog closes with Accepted only when the chosen object's Aceptar returns an empty
 * refusal. PreguntarVencimientos and AbrirEntradaCartera build the dialog over their own data and
 * run it modally.
 */
#include "FormInTroducirCarteraDiario.h"

#include "AnchoCampo.h"
#include "AspectoRejilla.h"
#include "CampoFecha.h"
#include "DelegadoEntradaCartera.h"
#include "EntradaCartera.h"
#include "ModeloEntradaCartera.h"
#include "ModeloVencimientosPendientes.h"
#include "ModuloDatos.h"
#include "VencimientosPendientes.h"

#include "fmt/Dates.h"
#include "fmt/Numbers.h"
#include "seam/Dialogs.h"
#include "ui/Modal.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace Asentra {

namespace {

// A label whose text colour comes from a style sheet; the parent widget owns it and deletes it
// with itself.
QLabel* etiqueta(const QString& texto, QWidget* padre, const QString& color)
{
    auto* l = new QLabel(texto, padre);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return l;
}

// A read-only field that never takes focus, so the keyboard skips the account bar and only the
// heading portfolio row fills it.
QLineEdit* campo(QWidget* padre, const QString& nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// Pending mode: only the address of `pendientes` is kept, so it must outlive the dialog.
TFormInTroducirCarteraDiario::TFormInTroducirCarteraDiario(TDatos& datos, VencimientosPendientes& pendientes,
                                                           QWidget* parent)
    : TFormInTroducirCarteraDiario(datos, &pendientes, nullptr, parent)
{
}

// Entry mode: `entrada` must likewise outlive the dialog, since only its address is kept.
TFormInTroducirCarteraDiario::TFormInTroducirCarteraDiario(TDatos& datos, EntradaCartera& entrada, QWidget* parent)
    : TFormInTroducirCarteraDiario(datos, nullptr, &entrada, parent)
{
}

// Tipo is 1 exactly when `pendientes` is given; every later mode test reads Tipo or the null
// pointer, and the two always agree.
TFormInTroducirCarteraDiario::TFormInTroducirCarteraDiario(TDatos& datos, VencimientosPendientes* pendientes,
                                                           EntradaCartera* entrada, QWidget* parent)
    : QDialog(parent), Tipo(pendientes ? 1 : 0), m_datos(datos), m_pendientes(pendientes), m_entrada(entrada)
{
    // The heading amount differs by mode: ImporteATratar of the pending maturities, or the invoice
    // amount of the entry row.
    if (m_pendientes) {
        m_modelo = new ModeloVencimientosPendientes(*m_pendientes, this);
        Construir(m_pendientes->Cobros(), m_pendientes->ImporteATratar());
    } else {
        m_modelo = new ModeloEntradaCartera(*m_entrada, this);
        Construir(m_entrada->Cobros(), m_entrada->Cabecera().importeFactura);
    }
}

// The controls are made in the order the keyboard visits them.
void TFormInTroducirCarteraDiario::Construir(bool cobros, double importeCabecera)
{
    const bool pendiente = Tipo == 1;
    const QString color = cobros ? QStringLiteral("navy") : QStringLiteral("green");
    setObjectName(QStringLiteral("FormInTroducirCarteraDiario"));
    setWindowTitle(pendiente ? QStringLiteral("  Mantenimiento Cartera Vtos. Pendientes")
                             : QStringLiteral("  InTroducir Cartera Diario"));
    // Keeps the window above the others while it waits for the person.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setMinimumSize(849, 386);
    setStyleSheet(QStringLiteral("QDialog#FormInTroducirCarteraDiario { background: rgb(245,245,245); }"));

    // Conectar below needs these to exist: the grid and its selection model, both dialog buttons,
    // and vxBotonEliminarApunte, which the account bar makes.
    QHBoxLayout* titulo = CrearTitulo(cobros, color);
    QWidget* barra = CrearBarraCuenta(cobros, importeCabecera);
    QHeaderView* cabecera = CrearRejilla(cobros);
    QHBoxLayout* pie = CrearPie(cobros);
    QHBoxLayout* botones = CrearBotones(cobros, color);
    m_estado = new QStatusBar(this);
    m_estado->setObjectName(QStringLiteral("StatusBar1"));
    m_estado->setSizeGripEnabled(false);
    m_estado->showMessage(QStringLiteral("     Estado en que se encuentra el Vencimiento, (F4) Despliega las opciones: "
                                         "Inicial(Pendiente), Cobrado, Pagado y Devuelto."));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titulo);
    layout->addWidget(barra);
    // Stretch 1 gives the grid all extra height when the window grows; the other rows keep their
    // natural size.
    layout->addWidget(vxDBGridCarteraVtos, 1);
    layout->addLayout(pie);
    layout->addLayout(botones);
    layout->addWidget(m_estado);

    // Conectar makes Timer1, so the start at the end must come after it. MostrarCabecera needs the
    // bar fields made above.
    Conectar();
    CrearMenuOrdenar(*cabecera);

    MostrarCabecera();
    ActualizarPie();
    // The cursor starts on the first row at the model's chosen first column rather than column 0.
    vxDBGridCarteraVtos->setCurrentIndex(m_modelo->index(0, m_modelo->ColumnaInicial()));
    vxDBGridCarteraVtos->setFocus();
    // From here LabelAviso shows and hides once a second until the dialog finishes.
    Timer1->start();
}

// The title and the blinking warning.
QHBoxLayout* TFormInTroducirCarteraDiario::CrearTitulo(bool cobros, const QString& color)
{
    const bool pendiente = Tipo == 1;
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(etiqueta(QStringLiteral("Cartera de"), this, color));
    auto* tipo = etiqueta(cobros ? QStringLiteral("COBROS") : QStringLiteral("PAGOS"), this, color);
    tipo->setObjectName(QStringLiteral("LabelTipoCartera"));
    // The COBROS or PAGOS word is drawn bold at twice the base point size.
    QFont grande = tipo->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    tipo->setFont(grande);
    titulo->addWidget(tipo);
    auto* pendientes = etiqueta(QStringLiteral("PENDIENTES"), this, color);
    pendientes->setObjectName(QStringLiteral("LabelPendientes"));
    // The PENDIENTES word is made in both modes but is only visible in pending mode.
    pendientes->setVisible(pendiente);
    titulo->addWidget(pendientes);
    titulo->addStretch();
    // Red warning text; the timer toggles its visibility, so it blinks in both modes.
    LabelAviso = etiqueta(cobros
                              ? QStringLiteral("Importe a Cobrar distinto del importe de los vencimientos,\t\n"
                                               "seleccionar los vencimientos correspondientes.")
                              : QStringLiteral("Importe a Pagar distinto del importe de los vencimientos,\t\n"
                                               "seleccionar los vencimientos correspondientes."),
                          this, QStringLiteral("red"));
    LabelAviso->setObjectName(QStringLiteral("LabelAviso"));
    titulo->addWidget(LabelAviso);
    return titulo;
}

// The account bar over the heading portfolio row.
QWidget* TFormInTroducirCarteraDiario::CrearBarraCuenta(bool cobros, double importeCabecera)
{
    const bool pendiente = Tipo == 1;
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("PanelCuenta"));
    barra->setStyleSheet(cobros ? QStringLiteral("#PanelCuenta { background: rgb(0,128,192); } QLabel { color: white; }")
                                : QStringLiteral("#PanelCuenta { background: teal; } QLabel { color: white; }"));
    // Titles go on grid row 0 and their fields below them on row 1, one column each.
    auto* rejilla = new QGridLayout(barra);
    m_cuenta = campo(barra, QStringLiteral("vxDBEditCuenta"));
    m_nombre = campo(barra, QStringLiteral("vxDBEditNombre"));
    m_documento = campo(barra, QStringLiteral("vxDBEditDocumento"));
    m_nif = campo(barra, QStringLiteral("vxDBEditNif"));
    m_fecha = campo(barra, QStringLiteral("vxDBEditFecha"));
    auto* importe = campo(barra, QStringLiteral("vxDBEditImporte"));
    importe->setAlignment(Qt::AlignRight);
    QFont negrita = importe->font();
    negrita.setBold(true);
    importe->setFont(negrita);
    // The amount is filled once here with two fixed decimals, whereas the footers follow
    // m_datos.Decimales. MostrarCabecera does not touch this field.
    importe->setText(fmt::FormatFloat(QStringLiteral("#,##0.00"), importeCabecera));
    // The amount, the date and the account and document numbers read whole at any size: the
    // columns of twelve characters (CODIGO_CTA, DOCUMENTO_CAR) in digits.
    AnchoCampoImporte(*importe);
    AnchoCampoFecha(*m_fecha);
    for (QLineEdit* codigo : {m_cuenta, m_documento})
        AnchoCampoTexto(*codigo, QStringLiteral("000000000000"));
    // Six titles pair by position with the six fields below; only the last title depends on the
    // mode.
    const QStringList titulos{QStringLiteral("Cuenta"), QStringLiteral("Nombre"), QStringLiteral("Documento"),
                              QStringLiteral("Nif"), QStringLiteral("Fecha Factura"),
                              pendiente ? QStringLiteral("Importe a Cobrar") : QStringLiteral("Total Factura")};
    const QList<QLineEdit*> campos{m_cuenta, m_nombre, m_documento, m_nif, m_fecha, importe};
    for (int i = 0; i < titulos.size(); ++i) {
        rejilla->addWidget(new QLabel(titulos[i], barra), 0, i);
        rejilla->addWidget(campos[i], 1, i);
    }
    // Nombre stretches four times and Nif twice as much as each other column.
    for (int i = 0; i < titulos.size(); ++i)
        rejilla->setColumnStretch(i, i == 1 ? 4 : (i == 3 ? 2 : 1));
    // The two buttons sit on row 1 after the six fields, in columns 6 and 7, with no title above
    // them.
    auto* otros = new QPushButton(QStringLiteral(">>"), barra);
    otros->setObjectName(QStringLiteral("vxBotonOtrosDatos"));
    otros->setToolTip(QStringLiteral("Otros Datos Auxiliares"));
    rejilla->addWidget(otros, 1, 6);
    // Kept as a member so Conectar can wire it to vxBotonEliminarApunteClick.
    vxBotonEliminarApunte = new QPushButton(QStringLiteral("Eliminar Apunte"), barra);
    vxBotonEliminarApunte->setObjectName(QStringLiteral("vxBotonEliminarApunte"));
    rejilla->addWidget(vxBotonEliminarApunte, 1, 7);
    return barra;
}

// The maturities: two centred title lines in the kind's colours, rows 115 % high, and the row
// numbers as the fixed column that stays in place when the grid scrolls sideways.
QHeaderView* TFormInTroducirCarteraDiario::CrearRejilla(bool cobros)
{
    const bool pendiente = Tipo == 1;
    vxDBGridCarteraVtos = new QTableView(this);
    vxDBGridCarteraVtos->setObjectName(QStringLiteral("vxDBGridCarteraVtos"));
    // The grid shows whichever model the constructor made, so its columns differ by mode.
    vxDBGridCarteraVtos->setModel(m_modelo);
    vxDBGridCarteraVtos->setToolTip(QStringLiteral("Pulsar F8 para Eliminar la Línea seleccionada"));
    vxDBGridCarteraVtos->setAlternatingRowColors(true);
    vxDBGridCarteraVtos->setStyleSheet(cobros ? QStringLiteral("QTableView { alternate-background-color: rgb(225,250,255); }")
                                              : QStringLiteral("QTableView { alternate-background-color: rgb(226,254,239); }"));
    auto* cabecera = new CabeceraRejilla(vxDBGridCarteraVtos);
    cabecera->setObjectName(QStringLiteral("CabeceraCarteraVtos"));
    vxDBGridCarteraVtos->setHorizontalHeader(cabecera);
    cabecera->SetLineasTitulo(2);
    cabecera->setDefaultAlignment(Qt::AlignCenter);
    cabecera->setStyleSheet(cobros ? QStringLiteral("QHeaderView::section { background: rgb(140,192,229); color: navy; }")
                                  : QStringLiteral("QHeaderView::section { background: rgb(192,220,192); color: green; }"));
    FijarAltoFilas(*vxDBGridCarteraVtos, 115);
    // The model's column 0 is kept out of view.
    vxDBGridCarteraVtos->setColumnHidden(0, true);
    cabecera->setStretchLastSection(true);
    // Any typed key starts editing the current cell, as well as a double click or the platform
    // edit key.
    vxDBGridCarteraVtos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::AnyKeyPressed);
    vxDBGridCarteraVtos->setWordWrap(false);
    // Widths are in average characters per column, ten in pending mode and nine in entry mode. For
    // example, 12 characters at an average width of 7 px give 12*7+12 = 96 px. The last column
    // then stretches to fill the rest.
    const QList<int> anchos = pendiente ? QList<int>{3, 20, 12, 20, 12, 4, 12, 10, 9, 12}
                                        : QList<int>{3, 6, 24, 12, 12, 24, 12, 10, 9};
    for (int c = 0; c < anchos.size(); ++c)
        vxDBGridCarteraVtos->setColumnWidth(c, anchos[c] * fontMetrics().averageCharWidth() + 12);
    return cabecera;
}

// The footers of the amount and settled columns.
QHBoxLayout* TFormInTroducirCarteraDiario::CrearPie(bool cobros)
{
    const bool pendiente = Tipo == 1;
    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("F8 Borrar Línea"), this));
    pie->addStretch();
    pie->addWidget(new QLabel(QStringLiteral("Importe:"), this));
    LabelTotalVencimientos = new QLabel(this);
    LabelTotalVencimientos->setObjectName(QStringLiteral("LabelTotalVencimientos"));
    pie->addWidget(LabelTotalVencimientos);
    auto* cobrado = new QLabel(cobros ? QStringLiteral("Cobrado:") : QStringLiteral("Pagado:"), this);
    pie->addWidget(cobrado);
    LabelImporteACobrar = new QLabel(this);
    LabelImporteACobrar->setObjectName(QStringLiteral("LabelImporteACobrar"));
    LabelImporteACobrar->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    pie->addWidget(LabelImporteACobrar);
    // The settled footer is only shown in pending mode, and ActualizarPie only fills it there.
    cobrado->setVisible(pendiente);
    LabelImporteACobrar->setVisible(pendiente);
    return pie;
}

// The explanation and the buttons.
QHBoxLayout* TFormInTroducirCarteraDiario::CrearBotones(bool cobros, const QString& color)
{
    // Explains the pending mode's purpose in the party's colour; it is shown in both modes.
    LabelInformacion = etiqueta(
        cobros ? QStringLiteral("Esta venana sólamente se mostrará en el caso que el Importe a Cobrar, no corresponda\t\n"
                                "con ningún vencimiento del Cliente, debiendo marcar la columna Cobrar e indicar\t\n"
                                "en la columna Cobrado la cantidad deseada de cada vencimiento.")
               : QStringLiteral("Esta venana sólamente se mostrará en el caso que el Importe a Pagar, no corresponda\t\n"
                                "con ningún vencimiento del Proveedor, debiendo marcar la columna Pagar e indicar\t\n"
                                "en la columna Pagado la cantidad deseada de cada vencimiento."),
        this, color);
    LabelInformacion->setObjectName(QStringLiteral("LabelInformacion"));
    suitempBitBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    suitempBitBtnAceptar->setObjectName(QStringLiteral("suitempBitBtnAceptar"));
    suitempBitBtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    suitempBitBtnCancelar->setObjectName(QStringLiteral("suitempBitBtnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(LabelInformacion, 1);
    botones->addWidget(suitempBitBtnAceptar);
    botones->addWidget(suitempBitBtnCancelar);
    return botones;
}

void TFormInTroducirCarteraDiario::Conectar()
{
    const bool pendiente = Tipo == 1;
    // The 1000 ms period sets the blink rate of LabelAviso; stopping on finished ends the toggling
    // once the dialog closes, whatever the result.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { LabelAviso->setVisible(!LabelAviso->isVisible()); });
    connect(this, &QDialog::finished, Timer1, &QTimer::stop);
    // The model's notices go through m_datos.MostrarAviso, the same path the dialog's own refusals
    // use.
    connect(m_modelo, &ModeloVencimientos::aviso, this, [this](const QString& texto) { m_datos.MostrarAviso(texto); });
    // Each change of the totals redraws the footer, so it always matches the rows.
    connect(m_modelo, &ModeloVencimientos::totalesCambiados, this, &TFormInTroducirCarteraDiario::ActualizarPie);
    // Only entry mode gets the editing delegate, the Insert/Down key filter and a per-column help
    // line in the status bar.
    if (!pendiente) {
        vxDBGridCarteraVtos->setItemDelegate(new DelegadoEntradaCartera(m_datos, vxDBGridCarteraVtos));
        vxDBGridCarteraVtos->installEventFilter(this);
        // Each column of the entry mode tells what it holds.
        connect(vxDBGridCarteraVtos->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                [this](const QModelIndex& actual) {
                    m_estado->showMessage(ModeloEntradaCartera::AyudaColumna(actual.column()));
                });
    }
    connect(suitempBitBtnAceptar, &QPushButton::clicked, this, &TFormInTroducirCarteraDiario::suitempBitBtnAceptarClick);
    connect(suitempBitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(vxBotonEliminarApunte, &QPushButton::clicked, this, &TFormInTroducirCarteraDiario::vxBotonEliminarApunteClick);
}

// A click on a title offers to sort the rows by that column.
void TFormInTroducirCarteraDiario::CrearMenuOrdenar(QHeaderView& cabecera)
{
    // One menu serves every column: a title click stores the column in m_columnaOrden before the
    // popup, and the chosen action sorts by that stored column.
    PopupMenuOrdenar = new QMenu(this);
    PopupMenuOrdenar->setObjectName(QStringLiteral("PopupMenuOrdenar"));
    const auto ordenar = [this](bool ascendente) {
        // After sorting, the cursor returns to the first row, because the previous row index may
        // now hold another maturity.
        m_modelo->Ordenar(m_columnaOrden, ascendente);
        vxDBGridCarteraVtos->setCurrentIndex(m_modelo->index(0, m_modelo->ColumnaInicial()));
    };
    OrdenarelCampoAscendente = PopupMenuOrdenar->addAction(QStringLiteral("    Ordenar el Campo:  Ascendentemente"),
                                                          this, [ordenar] { ordenar(true); });
    OrdenarelCampoDescendente = PopupMenuOrdenar->addAction(QStringLiteral("    Ordenar el Campo:  Descendentemente"),
                                                           this, [ordenar] { ordenar(false); });
    connect(&cabecera, &QHeaderView::sectionClicked, this, [this](int columna) {
        m_columnaOrden = columna;
        PopupMenuOrdenar->popup(QCursor::pos());
    });

}

// The child widgets, the model and the timer are parented to the dialog, so Qt deletes them with
// it.
TFormInTroducirCarteraDiario::~TFormInTroducirCarteraDiario() = default;

// Relies on the constructor having set exactly one of the two pointers.
const CabeceraCartera& TFormInTroducirCarteraDiario::Cabecera() const
{
    return m_pendientes ? m_pendientes->Cabecera() : m_entrada->Cabecera();
}

void TFormInTroducirCarteraDiario::MostrarCabecera()
{
    const CabeceraCartera& c = Cabecera();
    m_cuenta->setText(c.cuenta);
    m_nombre->setText(c.nombre);
    m_documento->setText(c.documento);
    m_nif->setText(c.nif);
    // An invalid issue date leaves the field empty instead of formatting it.
    m_fecha->setText(c.fechaEmision.isValid() ? fmt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), c.fechaEmision)
                                              : QString());
}

// The mask follows the company's decimals: Decimales 2 gives "#,##0.00" and 0 gives "#,###". In
// entry mode only the total is written, since the settled footer is hidden.
void TFormInTroducirCarteraDiario::ActualizarPie()
{
    const QString formato = m_datos.Decimales > 0
                                ? QStringLiteral("#,##0.") + QString(m_datos.Decimales, QLatin1Char('0'))
                                : QStringLiteral("#,###");
    if (m_pendientes) {
        LabelTotalVencimientos->setText(fmt::FormatFloat(formato, m_pendientes->TotalVencimientos()));
        LabelImporteACobrar->setText(fmt::FormatFloat(formato, m_pendientes->ImporteACobrar()));
    } else
        LabelTotalVencimientos->setText(fmt::FormatFloat(formato, m_entrada->TotalVencimientos()));
}

// A non-empty refusal is shown and the dialog stays open with every edit intact; only an empty one
// closes it as Accepted.
void TFormInTroducirCarteraDiario::suitempBitBtnAceptarClick()
{
    const QString rechazo = m_pendientes ? m_pendientes->Aceptar() : m_entrada->Aceptar();
    if (!rechazo.isEmpty()) {
        m_datos.MostrarAviso(rechazo);
        return;
    }
    accept();
}

// No is the default answer. Only Si deletes; then the model reloads and the heading fields are
// refilled from the new row.
void TFormInTroducirCarteraDiario::vxBotonEliminarApunteClick()
{
    if (ui::pregunta(windowTitle(), QStringLiteral("¿ Desea Borrar el Apunte de la Cartera. ?"),
                     {ui::Boton::Si, ui::Boton::No}, ui::Boton::No, ui::Icono::Aviso)
        != ui::Boton::Si)
        return;
    if (m_pendientes)
        m_pendientes->EliminarCartera();
    else
        m_entrada->EliminarCartera();
    m_modelo->Recargar();
    MostrarCabecera();
}

// F8 removes the current row after confirmation and is consumed either way. Without a valid
// current cell, F8 goes to QDialog like every other key.
void TFormInTroducirCarteraDiario::keyPressEvent(QKeyEvent* evento)
{
    const QModelIndex actual = vxDBGridCarteraVtos->currentIndex();
    if (evento->key() == Qt::Key_F8 && actual.isValid()) {
        if (ui::pregunta(windowTitle(), QStringLiteral("¿ Desea Borrar la Línea de Vencimiento seleccionada ?"),
                         {ui::Boton::Si, ui::Boton::No}, ui::Boton::No, ui::Icono::Aviso)
            == ui::Boton::Si)
            m_modelo->Quitar(actual.row());
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Installed on the grid only in entry mode, and the m_pendientes test repeats that guard.
bool TFormInTroducirCarteraDiario::eventFilter(QObject* objeto, QEvent* evento)
{
    // The entry mode takes new maturities: Insert, or Down on the last row.
    if (objeto == vxDBGridCarteraVtos && !m_pendientes && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const int fila = vxDBGridCarteraVtos->currentIndex().row();
        // On an empty grid the current row is -1 and rowCount()-1 is also -1, so Down adds the
        // first maturity. With three rows, Down on row 2 adds row 3 and moves the cursor there.
        if (tecla == Qt::Key_Insert || (tecla == Qt::Key_Down && fila == m_modelo->rowCount() - 1)) {
            // In entry mode the constructor made m_modelo as a ModeloEntradaCartera, which the
            // cast relies on.
            static_cast<ModeloEntradaCartera*>(m_modelo)->Agregar();
            vxDBGridCarteraVtos->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, m_modelo->ColumnaInicial()));
            // Returning true keeps the grid from also moving its cursor on the same key.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Progress is refreshed before the modal wait. A changed selection is announced first, and the
// window is shown afterwards so the person can choose again; the result is left in `pendientes`.
void PreguntarVencimientos(TDatos& datos, VencimientosPendientes& pendientes, bool cambiada)
{
    datos.ActualizarProgreso();
    if (cambiada)
        datos.MostrarAviso(QStringLiteral("\t\n\t\nLos vencimientos de la Cuenta  \"") + pendientes.Cuenta()
                           + QStringLiteral("\"  han cambiado en otro puesto mientras se seleccionaban.\t\n"
                                            "Vuelva a seleccionar los que se ")
                           + (pendientes.Cobros() ? QStringLiteral("cobran.") : QStringLiteral("pagan.")));
    TFormInTroducirCarteraDiario ventana(datos, pendientes);
    ui::ejecutarModal(ventana);
}

// Returns true only when Aceptar succeeded; Cancel, Escape or closing the window return false.
bool AbrirEntradaCartera(TDatos& datos, const QString& tipo, const FilaDiario& diario, bool cargarVtos,
                         const QString& cuentaBanco)
{
    // `entrada` lives on this stack frame for the whole modal run, which the dialog's stored
    // pointer needs.
    EntradaCartera entrada(datos, tipo, diario, cuentaBanco);
    entrada.Cargar();
    // Maturities are planned only on request and only when the stored row has none, so existing
    // maturities are never replaced.
    if (cargarVtos && entrada.Filas().empty())
        entrada.GenerarVencimientos(entrada.Cabecera().idCuentaAuxiliar, entrada.Cabecera().importeFactura);
    TFormInTroducirCarteraDiario ventana(datos, entrada);
    return ui::ejecutarModal(ventana) == QDialog::Accepted;
}

} // namespace Asentra
