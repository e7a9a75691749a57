/*
 * Builds the main window of the transfer module: a side menu of panels that open transfer and
 * configuration windows inside a form container, and a header with the accounting company, the
 * fiscal year and the target accounting program. The constructor reads the command line through
 * FormCreate. The first show opens the management database and the company (FormShow), fills the
 * header, and posts CM_AFTERSHOW, whose handler opens the transfer window the command line asked
 * for. Transfer windows come from the factories in m_ventanas; each is created on first use and
 * reused after that. Closing is refused while any window has a run waiting, and the program ends
 * only if Varios::CerrarAplicacion agrees.
 */
#include "TFormPrincipalTraspasos.h"

#include "EjecucionUnica.h"

#include "EditFecha.h"
#include "PanelMenu.h"
#include "ModuloDatos.h"
#include "TFormConfiguracion.h"
#include "TvxFormContainer.h"
#include "Varios.h"

#include "fmt/FormatSettings.h"
#include "os/Folders.h"
#include "seam/Dialogs.h"
#include "seam/WaitCursor.h"
#include "ui/EventLoop.h"
#include "ui/Guarded.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// This is an id selector, so the style reaches only the widget named PanelMenuLateral, which
// paints it because WA_StyledBackground is set.
const QString kEstiloColumna = QStringLiteral("#PanelMenuLateral { background: #1e1e2d; }");

} // namespace

// The factories are taken by move. A kind's window is created from its factory only when it is
// first shown.
TFormPrincipalTraspasos::TFormPrincipalTraspasos(FabricasVentanasTraspaso Ventanas,
                                                 const QStringList& Argumentos, QWidget* parent)
    : QWidget(parent), m_ventanas(std::move(Ventanas))
{
    setObjectName(QStringLiteral("FormPrincipalTraspasos"));
    setWindowTitle(QStringLiteral("  Principal Traspasos Contables"));
    resize(1100, 720);

    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    // construirMenu creates PanelMenuLateral, so it must run before the panel is added to the
    // layout.
    construirMenu();
    raiz->addWidget(PanelMenuLateral);
    auto* derecha = new QWidget(this);
    derecha->setObjectName(QStringLiteral("PanelDerecho"));
    raiz->addWidget(derecha, 1);
    construirCabecera(derecha);

    // The container is registered before FormCreate, so code that reads the main container during
    // start-up finds it.
    Varios::AsignarContenedorPrincipal(FormContainer);
    try {
        FormCreate(Argumentos);
    } catch (...) {
        // A malformed command line: reported once, and the program ends like the other refusals
        // instead of showing a window whose every button would fail for want of a database.
        ui::reportException(std::current_exception());
        terminar();
    }
    // On a screen smaller than the window, the showing makes it smaller and puts it on the
    // screen (ui::fitWindowsWhenShown).
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

TFormPrincipalTraspasos::~TFormPrincipalTraspasos()
{
    // Clears the shared container only if it is still this window's own, so a container set by
    // someone else stays in place.
    if (Varios::ContenedorPrincipal() == FormContainer)
        Varios::AsignarContenedorPrincipal(nullptr);
}

void TFormPrincipalTraspasos::construirMenu()
{
    PanelMenuLateral = new QWidget(this);
    PanelMenuLateral->setObjectName(QStringLiteral("PanelMenuLateral"));
    // Without this attribute, a plain QWidget would not paint the style sheet's background.
    PanelMenuLateral->setAttribute(Qt::WA_StyledBackground);
    PanelMenuLateral->setStyleSheet(kEstiloColumna);
    PanelMenuLateral->setFixedWidth(290);
    auto* columna = new QVBoxLayout(PanelMenuLateral);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(2);

    PanelFecha = new QLabel(PanelMenuLateral);
    PanelFecha->setObjectName(QStringLiteral("PanelFecha"));
    PanelFecha->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    vxDBDateTimePickerFechaTrabajo = new EditFecha(PanelMenuLateral);
    vxDBDateTimePickerFechaTrabajo->setObjectName(QStringLiteral("vxDBDateTimePickerFechaTrabajo"));
    vxDBDateTimePickerFechaTrabajo->setToolTip(
        QStringLiteral("Fecha de Trabajo por defecto para altas de documentos"));
    // Every date change, whether from the user or from FormShow, updates the day name shown above
    // the picker.
    connect(vxDBDateTimePickerFechaTrabajo, &QDateEdit::dateChanged, this,
            [this](const QDate& fecha) { PanelFecha->setText(CaptionDia(fecha)); });
    columna->addWidget(PanelFecha);
    columna->addWidget(vxDBDateTimePickerFechaTrabajo);
    columna->addSpacing(12);

    // Builds a menu panel in the column. A positive sangria indents it; the entries of a sublist
    // use 30 px.
    auto panel = [this, columna](const QString& caption, const QString& nombre, int sangria) {
        auto* p = new PanelMenu(caption, nombre, PanelMenuLateral);
        if (sangria > 0)
            p->setContentsMargins(sangria, 0, 0, 0);
        columna->addWidget(p);
        return p;
    };
    PanelConfiguracion = panel(QStringLiteral("  Configuración Plantillas Traspasos"),
                               QStringLiteral("PanelConfiguracion"), 0);
    PanelCompras = panel(QStringLiteral("  Traspaso de Compras"), QStringLiteral("PanelCompras"), 0);
    PanelPagos = panel(QStringLiteral("  Traspaso de Pagos"), QStringLiteral("PanelPagos"), 0);
    PanelDePagos = panel(QStringLiteral("de Pagos"), QStringLiteral("PanelDePagos"), 30);
    PanelRemesasPagos = panel(QStringLiteral("de Remesas Bancarias"),
                              QStringLiteral("PanelRemesasPagos"), 30);
    PanelVentas = panel(QStringLiteral("  Traspaso de Ventas"), QStringLiteral("PanelVentas"), 0);
    PanelCobros = panel(QStringLiteral("  Traspaso de Cobros y Anticipos"),
                        QStringLiteral("PanelCobros"), 0);
    PanelCobrosAnticipos = panel(QStringLiteral("de Cobros y Anticipos"),
                                 QStringLiteral("PanelCobrosAnticipos"), 30);
    PanelRemesasCobros = panel(QStringLiteral("de Remesas Bancarias"),
                               QStringLiteral("PanelRemesasCobros"), 30);
    PanelPartesCobro = panel(QStringLiteral("de Partes de Cobros"),
                             QStringLiteral("PanelPartesCobro"), 30);
    columna->addStretch();
    PanelSalir = panel(QStringLiteral("SALIR"), QStringLiteral("PanelSalir"), 0);
    ImageLogotipo = new QLabel(PanelMenuLateral);
    ImageLogotipo->setObjectName(QStringLiteral("ImageLogotipo"));
    ImageLogotipo->setFixedHeight(120);
    ImageLogotipo->setScaledContents(true);
    columna->addWidget(ImageLogotipo);

    // The sublists start folded; clicking the Pagos and Cobros panels opens and closes them.
    for (PanelMenu* p : {PanelDePagos, PanelRemesasPagos, PanelCobrosAnticipos,
                         PanelRemesasCobros, PanelPartesCobro})
        p->hide();

    using T = TipoVentanaTraspaso;
    // plegar folds only the Cobros sublist before the window opens; the Pagos sublist is left as
    // it is. Each menu entry opens with id 0, which keeps the header dataset where it stands, and
    // with Repeticion false.
    auto abrir = [this](PanelMenu* p, T tipo, bool plegar) {
        connect(p, &PanelMenu::Click, this, ui::guarded([this, tipo, plegar] {
                    if (plegar)
                        plegarCobros();
                    VerTraspasoContable(tipo, 0, false);
                }));
    };
    connect(PanelConfiguracion, &PanelMenu::Click, this, ui::guarded([this] { VerConfiguracion(); }));
    abrir(PanelCompras, T::Compras, true);
    connect(PanelPagos, &PanelMenu::Click, this, [this] { alternarPagos(); });
    abrir(PanelDePagos, T::Pagos, true);
    abrir(PanelRemesasPagos, T::RemesasPagos, false);
    abrir(PanelVentas, T::Ventas, true);
    connect(PanelCobros, &PanelMenu::Click, this, [this] { alternarCobros(); });
    abrir(PanelCobrosAnticipos, T::CobrosDirectos, false);
    abrir(PanelRemesasCobros, T::Remesas, false);
    abrir(PanelPartesCobro, T::PartesCobro, false);
    // Exit goes through close(), so closeEvent can still refuse it.
    connect(PanelSalir, &PanelMenu::Click, this, &QWidget::close);
}

void TFormPrincipalTraspasos::construirCabecera(QWidget* derecha)
{
    auto* layout = new QVBoxLayout(derecha);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* cabecera = new QFrame(derecha);
    cabecera->setObjectName(QStringLiteral("PanelCabecera"));
    auto* fila = new QHBoxLayout(cabecera);
    DBLookupComboBoxEmpresa = new QComboBox(cabecera);
    DBLookupComboBoxEmpresa->setObjectName(QStringLiteral("DBLookupComboBoxEmpresa"));
    DBLookupComboBoxEmpresa->setMinimumWidth(220);
    DBLookupComboBoxEjercicioT5 = new QComboBox(cabecera);
    DBLookupComboBoxEjercicioT5->setObjectName(QStringLiteral("DBLookupComboBoxEjercicioT5"));
    LabelMaquinaCentral = new QLabel(cabecera);
    LabelMaquinaCentral->setObjectName(QStringLiteral("LabelMaquinaCentral"));
    ImageTevla5sql = new QLabel(QStringLiteral("Tevla5 SQL"), cabecera);
    ImageTevla5sql->setObjectName(QStringLiteral("ImageTevla5sql"));
    ImageContaplus = new QLabel(QStringLiteral("Conta Plus"), cabecera);
    ImageContaplus->setObjectName(QStringLiteral("ImageContaplus"));
    // Every other program is named in words: the bookkeeper sees where the transfers go.
    LabelProgramaContable = new QLabel(cabecera);
    LabelProgramaContable->setObjectName(QStringLiteral("LabelProgramaContable"));
    // All three labels start hidden. FormShow and MostrarProgramaContable show the one that
    // matches the company's program.
    for (QLabel* imagen : {ImageTevla5sql, ImageContaplus, LabelProgramaContable}) {
        imagen->setStyleSheet(QStringLiteral("font-weight: bold; color: #298cd6;"));
        imagen->hide();
    }
    LabelEmpresa = new QLabel(QStringLiteral("Empresa"), cabecera);
    LabelEmpresa->setObjectName(QStringLiteral("LabelEmpresa"));
    LabelEjercicio = new QLabel(QStringLiteral("Ejercicio"), cabecera);
    LabelEjercicio->setObjectName(QStringLiteral("LabelEjercicio"));
    fila->addWidget(LabelEmpresa);
    fila->addWidget(DBLookupComboBoxEmpresa);
    fila->addWidget(LabelEjercicio);
    fila->addWidget(DBLookupComboBoxEjercicioT5);
    fila->addWidget(new QLabel(QStringLiteral("Máquina Central:"), cabecera));
    fila->addWidget(LabelMaquinaCentral);
    fila->addStretch();
    fila->addWidget(ImageTevla5sql);
    fila->addWidget(ImageContaplus);
    fila->addWidget(LabelProgramaContable);
    layout->addWidget(cabecera);
    // textActivated fires only when the user picks an entry, not on the clear() and setCurrentText
    // calls of the fill routines.
    connect(DBLookupComboBoxEmpresa, &QComboBox::textActivated, this,
            ui::guarded([this](const QString& t) { EmpresaContableElegida(t); }));
    connect(DBLookupComboBoxEjercicioT5, &QComboBox::textActivated, this,
            ui::guarded([this](const QString& t) { EjercicioElegido(t); }));

    // The background picture lies under the container in the same place, not inside it: the
    // container's children are its hosted windows.
    auto* zona = new QWidget(derecha);
    auto* capas = new QGridLayout(zona);
    capas->setContentsMargins(0, 0, 0, 0);
    ImagenFondo = new QLabel(zona);
    ImagenFondo->setObjectName(QStringLiteral("ImagenFondo"));
    ImagenFondo->setScaledContents(true);
    // With the Ignored size policy, the picture's own size never makes the area larger; it is
    // scaled to whatever space the layout gives.
    ImagenFondo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    FormContainer = new TvxFormContainer(zona);
    FormContainer->setObjectName(QStringLiteral("FormContainer"));
    // Both widgets share the same cell. The container is added second, so it lies on top of the
    // picture.
    capas->addWidget(ImagenFondo, 0, 0);
    capas->addWidget(FormContainer, 0, 0);
    layout->addWidget(zona, 1);
}

QString TFormPrincipalTraspasos::CaptionDia(const QDate& Fecha)
{
    static const char* const dias[] = {"Lunes",   "Martes", "Miércoles", "Jueves",
                                       "Viernes", "Sabado", "Domingo"};
    // Qt numbers the days from 1 for Monday to 7 for Sunday, so dayOfWeek() - 1 indexes the table.
    // For example, a Wednesday gives 3, which selects "Miércoles".
    return QStringLiteral("   ") + QString::fromUtf8(dias[Fecha.dayOfWeek() - 1]);
}

void TFormPrincipalTraspasos::FormCreate(const QStringList& argumentos)
{
    // Sets a comma for decimals and a dot for thousands for the whole program, so the mask
    // "#,##0.00" prints 1234.5 as 1.234,50.
    fmt::FormatSettings ajustes = fmt::formatSettings();
    ajustes.decimalSeparator = u',';
    ajustes.thousandSeparator = u'.';
    fmt::setFormatSettings(ajustes);
    // Stays false unless every step below succeeds. In that case FormShow only sets the date and
    // opens no database.
    MaximizarVentana = false;

    // With no argument after the first there is nothing to start from: the user gets a notice and
    // the program exits with code 1.
    if (argumentos.size() <= 1) {
        ui::mensaje(QStringLiteral("Error"),
                    QStringLiteral("El módulo de Traspaso sólo puede ejecutarse desde Dravena5 SQL."),
                    ui::Icono::Error);
        terminar();
        return;
    }
    const ArgumentosTraspaso a = LeerArgumentosTraspaso(argumentos);
    // The data module receives the command line's company, group, database path and credentials
    // before anything connects.
    Datos->Iniciar(a.IdEmpresas, a.IdGrupoEmpresas, a.RutaBD, a.IdUsuario, a.Usuario, a.Clave);
    // The file only switches the expense invoices on; it is never loaded.
    Varios::Trabajar_con_Facturas_Gastos =
        QFile::exists(QDir(os::programFolder()).filePath(QStringLiteral("Aduvex.dll")));
    Tipo_de_Entrada = a.Tipo_de_Entrada;
    IdTraspasoContableInicial = a.IdTraspasoContableInicial;
    Traspaso_por_Repeticion = a.Traspaso_por_Repeticion;
    // If the picture is missing or cannot be read, the background stays empty.
    const QPixmap fondo(QDir(os::programFolder()).filePath(QStringLiteral("D5Logotipo2.jpg")));
    if (!fondo.isNull())
        ImagenFondo->setPixmap(fondo);
    MaximizarVentana = true;
}

void TFormPrincipalTraspasos::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show opens the database and fills the header; later shows, such as after a
    // restore, skip it.
    if (m_mostrada)
        return;
    m_mostrada = true;
    // An exception is reported, and the window stays as far as it got.
    try {
        FormShow();
    } catch (...) {
        ui::reportException(std::current_exception());
    }
}

void TFormPrincipalTraspasos::FormShow()
{
    const QDate hoy = QDate::currentDate();
    vxDBDateTimePickerFechaTrabajo->setDate(hoy);
    PanelFecha->setText(CaptionDia(hoy));
    if (!MaximizarVentana)
        return;
    // If abrirGestion fails, the program has already been told to end, and nothing below would
    // have a company row to read.
    if (!abrirGestion())
        return;
    db::DataSet& empresa = Datos->TEmpresas;
    setWindowTitle(QStringLiteral("Módulo para Traspasos Contables - Dravena5 SQL ") +
                   empresa.FieldByName(QStringLiteral("NOMBRE")).AsString() +
                   QStringLiteral("    Usuario: ") + Datos->Usuario + QStringLiteral(" ") +
                   QStringLiteral("  Versión: ") + Varios::GetAppInfo(QString(), QStringLiteral("FileVersion")) +
                   QStringLiteral(" de ") + Varios::GetAppInfo(QString(), QStringLiteral("Comments")));
    LabelMaquinaCentral->setText(empresa.FieldByName(QStringLiteral("MAQUINACENTRALT5")).AsString());
    QPixmap logotipo;
    // If the logo is missing or cannot be read, the label stays empty.
    if (logotipo.loadFromData(empresa.FieldByName(QStringLiteral("LOGOTIPO")).AsVariant().toByteArray()))
        ImageLogotipo->setPixmap(logotipo);

    const QString programa = empresa.FieldByName(QStringLiteral("PROGRAMACONTABLE")).AsString();
    if (programa == QLatin1String("Tevla5 SQL")) {
        // The company list comes from that program's administration database, which is opened here
        // if it is not connected yet.
        if (!Datos->IBDTevla5SQL.Connected())
            Datos->AbrirBDAdministracionTevla5SQL();
        {
            // Signals are blocked while the list is refilled. The loop moves the cursor to the
            // end, so the current company's name is saved first and Locate brings the cursor back
            // to it.
            const QSignalBlocker bloqueo(DBLookupComboBoxEmpresa);
            DBLookupComboBoxEmpresa->clear();
            db::DataSet& empresas = Datos->qEmpresas;
            if (empresas.Active()) {
                const QString actual = empresas.FieldByName(QStringLiteral("NOMBRE")).AsString();
                for (empresas.First(); !empresas.Eof(); empresas.Next())
                    DBLookupComboBoxEmpresa->addItem(
                        empresas.FieldByName(QStringLiteral("NOMBRE")).AsString());
                empresas.Locate(QStringLiteral("NOMBRE"), actual);
                DBLookupComboBoxEmpresa->setCurrentText(actual);
                Datos->UltimaBaseDatosT5 = actual;
            }
        }
        // The year list is filled from the years query as it currently stands.
        llenarEjercicios();
        ImageTevla5sql->show();
        ImageContaplus->hide();
    } else if (programa == QLatin1String("Conta Plus")) {
        ImageContaplus->show();
        ImageTevla5sql->hide();
    }
    MostrarProgramaContable(programa);
    // Posted rather than called, so it runs from the event loop once the show has finished.
    QCoreApplication::postEvent(this, new QEvent(CM_AFTERSHOW));
}

void TFormPrincipalTraspasos::MostrarProgramaContable(const QString& Programa)
{
    // The accounting company and fiscal year are chosen only for a direct posting into Tevla5
    // SQL; for any other program they would stand empty.
    const bool sql = Programa == QLatin1String("Tevla5 SQL");
    for (QWidget* w : std::initializer_list<QWidget*>{LabelEmpresa, DBLookupComboBoxEmpresa,
                                                      LabelEjercicio, DBLookupComboBoxEjercicioT5})
        w->setVisible(sql);
    const QString nombre =
        Programa == QLatin1String("Otros")
            ? Datos->TEmpresas.FieldByName(QStringLiteral("PROGRAMACONTABLE_OTROS")).AsString()
            : Programa;
    LabelProgramaContable->setText(QStringLiteral("Programa Contable: ") + nombre);
    // The label is hidden for the two programs that have their own label in the header.
    LabelProgramaContable->setVisible(!sql && Programa != QLatin1String("Conta Plus"));
}

void TFormPrincipalTraspasos::terminar()
{
    // Exit code 1 marks the refusal, and exit() asks the event loop to return with it.
    m_terminar = true;
    m_codigoSalida = 1;
    QCoreApplication::exit(m_codigoSalida);
}

bool TFormPrincipalTraspasos::abrirGestion()
{
    // Without the management database or the company there is nothing to work on: one notice,
    // and the program ends instead of showing a window connected to nothing.
    Datos->Conectar();   // tells its own failure
    // Conectar reports its own failure, so this branch only ends the program.
    if (!Datos->IBDatabase.Connected()) {
        terminar();
        return false;
    }
    try {
        Datos->AbrirEmpresas();
    } catch (...) {
        ui::reportException(std::current_exception());
        terminar();
        return false;
    }
    // An empty company table means the command line's company id is not in the database; the
    // notice names that id.
    if (Datos->TEmpresas.IsEmpty()) {
        ui::mensaje(QCoreApplication::applicationName(),
                    QStringLiteral("No existe la empresa ") + QString::number(Datos->IdEmpresas)
                        + QStringLiteral(" en la base de datos de gestión."),
                    ui::Icono::Error);
        terminar();
        return false;
    }
    return true;
}

bool TFormPrincipalTraspasos::event(QEvent* event)
{
    // The custom event is handled and consumed here. An exception is reported instead of leaving
    // the event handler.
    if (event->type() == CM_AFTERSHOW) {
        try {
            CMAfterShow();
        } catch (...) {
            ui::reportException(std::current_exception());
        }
        return true;
    }
    return QWidget::event(event);
}

void TFormPrincipalTraspasos::CMAfterShow()
{
    // Pending events, such as the first paint, are processed before any window opens.
    ui::procesarMensajes();
    // Entry types 1 to 7 are cast to the window kind as they are. A 0 or any other value opens
    // nothing and leaves only the menu.
    if (Tipo_de_Entrada >= 1 && Tipo_de_Entrada <= 7)
        VerTraspasoContable(static_cast<TipoVentanaTraspaso>(Tipo_de_Entrada),
                            IdTraspasoContableInicial, Traspaso_por_Repeticion);
}

TFormTraspasoContable* TFormPrincipalTraspasos::Ventana(TipoVentanaTraspaso Tipo) const
{
    // Returns null when there is no factory for the kind or its window has not been created yet.
    const auto it = m_ventanas.find(Tipo);
    return it == m_ventanas.end() ? nullptr : it->second.Instancia();
}

void TFormPrincipalTraspasos::VerTraspasoContable(TipoVentanaTraspaso Tipo, int idTraspasoContable,
                                                  bool Repeticion)
{
    // The wait cursor lasts until the method returns.
    ui::WaitCursor cursor;
    const auto it = m_ventanas.find(Tipo);
    // A kind without a factory opens nothing.
    if (it == m_ventanas.end())
        return;
    TFormTraspasoContable* ventana = it->second.Instancia();
    // If the window is already the active one, nothing is reopened or repositioned.
    if (ventana && FormContainer->ActiveForm() == ventana && !FormContainer->Forms().isEmpty())
        return;
    // A run under way (waiting, with its window's input held) works on the header and line
    // datasets, its header perhaps in insert while it takes the counter: they are opened afresh
    // only between runs. Another window opened meanwhile refuses its run at the click.
    if (!EjecucionUnica::HayEnCurso()) {
        Datos->AbrirDsTraspasos();
        // Id 0 keeps the header dataset's current row. Any other id is looked up in the sales
        // header for the sales pair, and in the common header for every other pair.
        if (idTraspasoContable != 0) {
            db::IBDataSet& cabecera = it->second.Par == ParTraspaso::Ventas
                                          ? Datos->tTraspasoContableVentas
                                          : Datos->TTraspasoContable;
            cabecera.Locate(QStringLiteral("IDTRASPASOCONTABLE"), idTraspasoContable);
        }
    }
    // The window is created in the container on first use. A std::exception from the factory is
    // shown to the user, and no window opens.
    if (!ventana) {
        try {
            ventana = it->second.Crear(FormContainer);
        } catch (const std::exception& e) {
            ui::mensaje(QStringLiteral("Error"), QString::fromUtf8(e.what()), ui::Icono::Error);
            return;
        }
    }
    // A window whose run waits is only shown again: its run keeps what it started with.
    if (!ventana->TraspasoEnCurso())
        ventana->RepetirTraspaso = Repeticion;
    FormContainer->ShowFormEx(ventana, false, TvxFormContainer::FormAlign::Client);
}

// Shortcuts with a fixed kind, for callers that name the window by its function.
void TFormPrincipalTraspasos::VerTraspasoContableCompras(int id, bool r) { VerTraspasoContable(TipoVentanaTraspaso::Compras, id, r); }
void TFormPrincipalTraspasos::VerTraspasoContablePagos(int id, bool r) { VerTraspasoContable(TipoVentanaTraspaso::Pagos, id, r); }
void TFormPrincipalTraspasos::VerTraspasoContableVentas(int id, bool r) { VerTraspasoContable(TipoVentanaTraspaso::Ventas, id, r); }
void TFormPrincipalTraspasos::VerTraspasoContableCobrosDirectos(int id, bool r) { VerTraspasoContable(TipoVentanaTraspaso::CobrosDirectos, id, r); }
void TFormPrincipalTraspasos::VerTraspasoContableRemesas(int id, bool r) { VerTraspasoContable(TipoVentanaTraspaso::Remesas, id, r); }
void TFormPrincipalTraspasos::VerTraspasoContableRemesasPagos(int id, bool r) { VerTraspasoContable(TipoVentanaTraspaso::RemesasPagos, id, r); }
void TFormPrincipalTraspasos::VerTraspasoContablePartesCobro(int id, bool r) { VerTraspasoContable(TipoVentanaTraspaso::PartesCobro, id, r); }

void TFormPrincipalTraspasos::VerConfiguracion()
{
    // The configuration changes the company's link folder and accounting program and commits
    // the data module's transaction, which a run stores its lines in: not while one is under way.
    if (EjecucionUnica::HayEnCurso()) {
        EjecucionUnica::AvisoEnCurso();
        return;
    }
    ui::WaitCursor cursor;
    // FormConfiguracion is a guarded pointer: it reads null once the window is deleted, and the
    // next call creates a new one.
    if (FormConfiguracion && FormContainer->ActiveForm() == FormConfiguracion.data())
        return;
    try {
        if (!FormConfiguracion)
            FormConfiguracion = new TFormConfiguracion(FormContainer);
        FormContainer->ShowFormEx(FormConfiguracion, false, TvxFormContainer::FormAlign::Client);
    } catch (const std::exception& e) {
        // Errors while creating the window are reported as a database problem.
        Varios::ErrorNoBaseDatos(e);
    }
}

void TFormPrincipalTraspasos::alternarPagos()
{
    // The sublist's state is read from its last panel, and both panels then take the opposite
    // state, so one click unfolds the sublist and the next folds it.
    const bool mostrar = !PanelRemesasPagos->isVisible();
    PanelDePagos->setVisible(mostrar);
    PanelRemesasPagos->setVisible(mostrar);
}

void TFormPrincipalTraspasos::alternarCobros()
{
    // Same toggle as for Pagos, read from the remittances panel and applied to all three entries.
    const bool mostrar = !PanelRemesasCobros->isVisible();
    for (PanelMenu* p : {PanelCobrosAnticipos, PanelRemesasCobros, PanelPartesCobro})
        p->setVisible(mostrar);
}

void TFormPrincipalTraspasos::plegarCobros()
{
    // Folds the sublist only if it is open, because alternarCobros would open a folded one.
    if (PanelRemesasCobros->isVisible())
        alternarCobros();
}

void TFormPrincipalTraspasos::llenarEjercicios()
{
    // Same save, walk and Locate back as for the company list. If the query is not active, the
    // combo stays empty.
    const QSignalBlocker bloqueo(DBLookupComboBoxEjercicioT5);
    DBLookupComboBoxEjercicioT5->clear();
    db::DataSet& ejercicios = Datos->qEjercicios;
    if (!ejercicios.Active())
        return;
    const QString actual = ejercicios.FieldByName(QStringLiteral("EJERCICIO")).AsString();
    for (ejercicios.First(); !ejercicios.Eof(); ejercicios.Next())
        DBLookupComboBoxEjercicioT5->addItem(
            ejercicios.FieldByName(QStringLiteral("EJERCICIO")).AsString());
    ejercicios.Locate(QStringLiteral("EJERCICIO"), actual);
    DBLookupComboBoxEjercicioT5->setCurrentText(actual);
    Datos->UltimoEjercicioT5 = actual;
}

void TFormPrincipalTraspasos::EmpresaContableElegida(const QString& Nombre)
{
    // The chosen company's row supplies the id for the years query, which is reopened with that id
    // and the user's id.
    Datos->qEmpresas.Locate(QStringLiteral("NOMBRE"), Nombre);
    db::DataSet& ejercicios = Datos->qEjercicios;
    ejercicios.Close();
    ejercicios.ParamByName(QStringLiteral("ParIdEmpresa"))
        .SetAsInteger(Datos->qEmpresas.FieldByName(QStringLiteral("IDEMPRESAS")).AsInteger());
    ejercicios.ParamByName(QStringLiteral("ParIdUsuario")).SetAsInteger(Datos->IdUsuarioT5);
    ejercicios.Open();
    // Last() makes the last row current, so llenarEjercicios selects and records that year.
    ejercicios.Last();
    llenarEjercicios();
    Datos->UltimaBaseDatosT5 = Nombre;

    // The year's database path comes from the current row and is first tried exactly as stored.
    const QString ruta = ejercicios.FieldByName(QStringLiteral("RUTA")).AsString();
    // Connects as SYSDBA with the password the data module holds, using the ISO8859_1 character
    // set.
    const QStringList parametros{QStringLiteral("USER_NAME=SYSDBA"),
                                 QStringLiteral("PASSWORD=") + Datos->PasswordSYSDBA_T5,
                                 QStringLiteral("lc_ctype=ISO8859_1")};
    db::IBDatabase& ejercicio = Datos->IBDEjercicio;
    try {
        ejercicio.Close();
        ejercicio.SetDatabaseName(ruta);
        ejercicio.SetParams(parametros);
        ejercicio.Open();
    } catch (const std::exception&) {
        // The year's path as the server names it, on the accounting machine.
        const QString enServidor = Datos->RutaContableTevla5SQL(ruta);
        try {
            ejercicio.Close();
            ejercicio.SetDatabaseName(enServidor);
            ejercicio.SetParams(parametros);
            ejercicio.Open();
        } catch (const std::exception& E) {
            // Told as the start-up tells it: which year's database, where it was looked for,
            // what to check; the program goes on without a year.
            Varios::ErrorBaseDatos(E, TDatos::ContextoEjercicioTevla5SQL(enServidor));
        }
    }
}

void TFormPrincipalTraspasos::EjercicioElegido(const QString& Ejercicio)
{
    // The year is only recorded here; its database is not reopened.
    Datos->UltimoEjercicioT5 = Ejercicio;
}

void TFormPrincipalTraspasos::closeEvent(QCloseEvent* event)
{
    // A run that waits (for the link folder, for another workstation) lives in its window.
    for (const auto& [tipo, fabrica] : m_ventanas) {
        // The first window found with a run waiting triggers a notice, and the close is refused.
        if (const TFormTraspasoContable* ventana = fabrica.Instancia(); ventana && ventana->TraspasoEnCurso()) {
            EjecucionUnica::AvisoEnCurso();
            event->ignore();
            return;
        }
    }
    // If that program's administration database is open, it is closed before the final question.
    if (Datos && Datos->IBDTevla5SQL.Connected())
        Datos->CerrarBDAdministracionTevla5SQL();
    // CerrarAplicacion(true) decides. If it returns false, the event is ignored and the window
    // stays open.
    if (Varios::CerrarAplicacion(true))
        QWidget::closeEvent(event);
    else
        event->ignore();
}
