/*
 * Runs one kind of accounting transfer in its own window: the constructor builds a frame with the
 * title row, a scrolling control panel with the link settings and the Aceptar and Cancel buttons.
 * Each showing fills those controls from the current company row, unless a run is waiting. Aceptar
 * goes through UnaEjecucion, so only one run goes at a time, each with a fresh ContextoEjecucion
 * and a progress window that end with it. Before its own step, a run finishes earlier direct
 * postings. Once the lines are delivered, ActualizarContabilizado marks them, commits and tells
 * the closing notice; CerrarDataset then closes the datasets and leaves the window as its
 * description says.
 */
#include "TFormTraspasoContable.h"

#include "NombresContaPlus.h"

#include "EjecucionUnica.h"
#include "EsperaEjecucion.h"

#include "FormProgreso.h"
#include "MarcadoLineas.h"
#include "ModuloDatos.h"
#include "TextoTecleado.h"
#include "TvxBoton.h"
#include "TituloFicha.h"
#include "TraspasoDirectoEnCurso.h"
#include "Varios.h"

#include "db/Error.h"
#include "os/Folders.h"
#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"
#include "ui/DirectoryEdit.h"
#include "ui/Guarded.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

// What TerminarTraspasosDirectosAnteriores (`Terminar`) left for want of a journal when the
// program has no year open (it was not found at start-up, say): the year's database is opened
// for this alone, to finish the records with it, or to tell why it cannot be opened.
FinTraspasoDirecto TerminarConDiarioPropio(FinTraspasoDirecto Fin,
                                            const std::function<FinTraspasoDirecto(db::IBDatabase*)>& Terminar)
{
    // The path comes from the program's year database; with no path there is nothing to open, and
    // Fin goes back unchanged.
    const QString ruta = Datos->IBDEjercicio.DatabaseName();
    if (ruta.isEmpty())
        return Fin;
    // A connection of its own, local to this call, so the program's year database keeps its state.
    db::IBDatabase propio;
    try {
        propio.SetDatabaseName(ruta);
        propio.SetParams(Datos->IBDEjercicio.Params());
        propio.Open();
    } catch (const std::exception& e) {
        // The reason the year could not be opened is kept in Fin, which goes back with the records
        // the first pass left.
        AnotarCausaSinDiario(Fin, e);
        return Fin;
    }
    // The second pass starts from the records still held; its own counts are added to the first
    // pass's, so the caller sees totals: 2 returned before and 1 now give Devueltos 3. The other
    // fields are the second pass's.
    FinTraspasoDirecto resto = Terminar(&propio);
    resto.Devueltos = Fin.Devueltos + resto.Devueltos;
    resto.Completados = Fin.Completados + resto.Completados;
    return resto;
}

// Whether documents of these kinds of marks are run by a window of type `Tipo`.
bool RetieneDocumentosDeLaVentana(const std::vector<MarcaDocumentos>& Marcas, TipoVentanaTraspaso Tipo)
{
    using M = MarcaDocumentos;
    using T = TipoVentanaTraspaso;
    // Pairs each window type with the marks whose documents that window runs.
    struct DeVentana {
        T Tipo;
        std::vector<M> Marcas;
    };
    static const DeVentana kVentanas[] = {
        {T::Ventas, {M::FacturasVenta}},
        {T::Compras, {M::FacturasCompra, M::FacturasGastos}},
        {T::Pagos, {M::DocumentosPago}},
        {T::CobrosDirectos, {M::DocumentosCobro, M::MovimientosCobro, M::MovimientosDeDocumentosCobro}},
        {T::Remesas, {M::Remesas}},
        {T::RemesasPagos, {M::RemesasPago}},
        {T::PartesCobro, {M::PartesCobro}},
    };
    // The first entry of the type decides: Compras with marks {FacturasVenta} gives false, with
    // {FacturasGastos} true; empty marks give false. A type with no entry gives true.
    for (const DeVentana& v : kVentanas)
        if (v.Tipo == Tipo)
            return std::any_of(Marcas.begin(), Marcas.end(), [&](M m) {
                return std::find(v.Marcas.begin(), v.Marcas.end(), m) != v.Marcas.end();
            });
    return true;
}

// The one alias of SessionContaPlus; prepararAlias makes it again at each showing for a Conta Plus
// company.
const QString kAlias = QStringLiteral("Aux_ContaPlus");
const QString kTituloDirectorio = QStringLiteral("Seleccione el directorio de Enlace Contable");
// The captions of the version buttons; a button's id is its index, and construirEnlace makes only
// the first VersionesContaPlus of them, so that count must not exceed these four.
const char* const kVersiones[] = {"Anterior  a V_2007", "V_2007 (Win 32)", "V_2008 (Win 32)",
                                  "V_2017 (SII)"};

// The font of the footer label and buttons.
QFont fuenteVerdana()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(11);
    return f;
}

} // namespace

// construirMarco must come before construirEnlace: the link group is inserted into the layout of
// PanelControles that construirMarco makes.
TFormTraspasoContable::TFormTraspasoContable(const DescripcionVentanaTraspaso& Descripcion,
                                             QWidget* parent)
    : QWidget(parent), m_descripcion(Descripcion), m_ejecucionUnica(new EjecucionUnica(*this, Descripcion.Titulo))
{
    setObjectName(Descripcion.Nombre);
    setWindowTitle(Descripcion.Caption);
    // The starting size; the scroll box takes what does not fit.
    resize(743, 545);
    construirMarco();
    construirEnlace();
    LabelTitulo->setText(Descripcion.Titulo);

    // The session of the Conta Plus tables: its folders are the program's, its one alias is
    // made when the window is shown for a Conta Plus company.
    SessionContaPlus = std::make_unique<db::Session>(QStringLiteral("SessionContaPlus_1"));
    SessionContaPlus->SetAutoSessionName(true);
    SessionContaPlus->SetNetFileDir(os::programFolder());
    SessionContaPlus->SetPrivateDir(os::programFolder());

    // The transfer counter of the numbered file names.
    if (const std::optional<int> siguiente = siguienteContador())
        m_extensionFichero = *siguiente;
}

TFormTraspasoContable::~TFormTraspasoContable() = default;

// Builds the layout tree PanelFondo → title row and ScrollBox → PanelControles → m_area,
// LabelSinEntrega and the footer row, in that order, which puts m_area at index 0 of the controls
// layout.
void TFormTraspasoContable::construirMarco()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    PanelFondo = new QFrame(this);
    PanelFondo->setObjectName(QStringLiteral("PanelFondo"));
    PanelFondo->setFrameShape(QFrame::Panel);
    PanelFondo->setFrameShadow(QFrame::Raised);
    PanelFondo->setAutoFillBackground(true);
    // The selector names the object, so the teal background stays on this frame and does not pass
    // to its children.
    PanelFondo->setStyleSheet(QStringLiteral("#PanelFondo { background: #008080; }"));
    raiz->addWidget(PanelFondo);
    auto* fondo = new QVBoxLayout(PanelFondo);
    fondo->setContentsMargins(5, 5, 5, 5);

    PanelTituloFicha = new QFrame(PanelFondo);
    PanelTituloFicha->setObjectName(QStringLiteral("PanelTituloFicha"));
    // One line where the title fits; taller, with the title wrapped, where the window is narrow.
    PanelTituloFicha->setMinimumHeight(32);
    // Keeps the title panel from narrowing below the title's shortest form.
    PanelTituloFicha->setMinimumWidth(211);
    PanelTituloFicha->setStyleSheet(QStringLiteral("#PanelTituloFicha { background: #e3e3e3; }"));
    auto* titulo = new QHBoxLayout(PanelTituloFicha);
    titulo->setContentsMargins(6, 1, 2, 1);
    LabelTitulo = new TituloFicha(PanelTituloFicha);
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    QFont fuenteTitulo(QStringLiteral("Tahoma"));
    fuenteTitulo.setPixelSize(19);
    fuenteTitulo.setBold(true);
    LabelTitulo->setFont(fuenteTitulo);
    vxBotonAyudaFicha = new TvxBoton(PanelTituloFicha);
    vxBotonAyudaFicha->setObjectName(QStringLiteral("vxBotonAyudaFicha"));
    vxBotonAyudaFicha->setFixedSize(29, 29);
    vxBotonAyudaFicha->SetFlat(true);
    vxBotonAyudaFicha->SetCaption(QStringLiteral("?"));
    vxBotonAyudaFicha->SetHint(QStringLiteral("Ayuda"));
    titulo->addWidget(LabelTitulo, 1);
    titulo->addWidget(vxBotonAyudaFicha);
    // The help button opens the help file of this window's description.
    connect(vxBotonAyudaFicha, &TvxBoton::OnClick, this,
            ui::guarded([this] { Varios::Ayuda(m_descripcion.FicheroAyuda); }));
    // The stretch keeps the title panel at its own width on the left instead of across the whole
    // row.
    auto* filaTitulo = new QHBoxLayout;
    filaTitulo->addWidget(PanelTituloFicha);
    filaTitulo->addStretch();
    fondo->addLayout(filaTitulo);

    ScrollBox = new QScrollArea(PanelFondo);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // The panel follows the viewport's size and scrolls once the viewport is smaller than the
    // panel's minimum.
    ScrollBox->setWidgetResizable(true);
    PanelControles = new QFrame;
    PanelControles->setObjectName(QStringLiteral("PanelControles"));
    PanelControles->setFrameShape(QFrame::Panel);
    PanelControles->setFrameShadow(QFrame::Sunken);
    ScrollBox->setWidget(PanelControles);
    fondo->addWidget(ScrollBox, 1);

    auto* controles = new QVBoxLayout(PanelControles);
    // Stretch 1 gives this area all spare height, so the label and footer stay at the bottom.
    m_area = new QWidget(PanelControles);
    m_area->setObjectName(QStringLiteral("AreaVentana"));
    controles->addWidget(m_area, 1);

    // Hidden until MostrarSinEntrega finds that the company's program gets no file from this
    // transfer.
    LabelSinEntrega = new QLabel(PanelControles);
    LabelSinEntrega->setObjectName(QStringLiteral("LabelSinEntrega"));
    LabelSinEntrega->setWordWrap(true);
    LabelSinEntrega->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LabelSinEntrega->hide();
    controles->addWidget(LabelSinEntrega);

    auto* pie = new QHBoxLayout;
    LabelDirectorioEnlace = new QLabel(QStringLiteral("Directorio Contabilidad"), PanelControles);
    LabelDirectorioEnlace->setObjectName(QStringLiteral("LabelDirectorioEnlace"));
    // The folder AccesoFichero checks; construirEnlace keeps its text equal to the group's folder
    // edit.
    DirectoryEditEnlaceGeneral = new ui::DirectoryEdit(PanelControles);
    DirectoryEditEnlaceGeneral->setObjectName(QStringLiteral("DirectoryEditEnlaceGeneral"));
    DirectoryEditEnlaceGeneral->SetDialogTitle(kTituloDirectorio);
    BitBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), PanelControles);
    BitBtnAceptar->setObjectName(QStringLiteral("BitBtnAceptar"));
    BitBtnCancelar = new QPushButton(QStringLiteral("Cancel"), PanelControles);
    BitBtnCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    for (QWidget* w : std::initializer_list<QWidget*>{LabelDirectorioEnlace, BitBtnAceptar,
                                                      BitBtnCancelar})
        w->setFont(fuenteVerdana());
    pie->addWidget(LabelDirectorioEnlace);
    pie->addWidget(DirectoryEditEnlaceGeneral, 1);
    pie->addSpacing(12);
    pie->addWidget(BitBtnAceptar);
    pie->addWidget(BitBtnCancelar);
    controles->addLayout(pie);

    // Aceptar runs as one run through ConectarAceptar; Cancel only goes back.
    ConectarAceptar(*BitBtnAceptar);
    connect(BitBtnCancelar, &QPushButton::clicked, this,
            ui::guarded([this] { BitBtnCancelarClick(); }));
}

// Builds the Enlace Contable group and puts it into the controls layout that construirMarco made.
void TFormTraspasoContable::construirEnlace()
{
    GroupBoxEnlace = new QGroupBox(QStringLiteral("Enlace Contable"), PanelControles);
    GroupBoxEnlace->setObjectName(QStringLiteral("GroupBoxEnlace"));
    auto* form = new QFormLayout(GroupBoxEnlace);
    DirectoryEditEnlaceGeneral2 = new ui::DirectoryEdit(GroupBoxEnlace);
    DirectoryEditEnlaceGeneral2->setObjectName(QStringLiteral("DirectoryEditEnlaceGeneral2"));
    DirectoryEditEnlaceGeneral2->SetDialogTitle(kTituloDirectorio);
    form->addRow(QStringLiteral("Directorio"), DirectoryEditEnlaceGeneral2);
    LabelFicheroTraspaso = new QLabel(GroupBoxEnlace);
    LabelFicheroTraspaso->setObjectName(QStringLiteral("LabelFicheroTraspaso"));
    EditFicheroTraspaso = new QLineEdit(GroupBoxEnlace);
    EditFicheroTraspaso->setObjectName(QStringLiteral("EditFicheroTraspaso"));
    form->addRow(QStringLiteral("Fichero"), EditFicheroTraspaso);

    auto* filaNombres = new QHBoxLayout;
    RadioButtonFijo = new QRadioButton(QStringLiteral("Fijo"), GroupBoxEnlace);
    RadioButtonFijo->setObjectName(QStringLiteral("RadioButtonFijo"));
    RadioButtonConsecutivo = new QRadioButton(QStringLiteral("Consecutivo"), GroupBoxEnlace);
    RadioButtonConsecutivo->setObjectName(QStringLiteral("RadioButtonConsecutivo"));
    LabelSubCtas = new QLabel(GroupBoxEnlace);
    LabelSubCtas->setObjectName(QStringLiteral("LabelSubCtas"));
    filaNombres->addWidget(RadioButtonFijo);
    filaNombres->addWidget(LabelFicheroTraspaso);
    filaNombres->addWidget(RadioButtonConsecutivo);
    filaNombres->addWidget(LabelSubCtas);
    filaNombres->addStretch();
    form->addRow(QString(), filaNombres);

    LabelVersionContaPlus = new QLabel(QStringLiteral("Versión Conta Plus"), GroupBoxEnlace);
    LabelVersionContaPlus->setObjectName(QStringLiteral("LabelVersionContaPlus"));
    RadioGroupVersionContaPlus = new QGroupBox(GroupBoxEnlace);
    RadioGroupVersionContaPlus->setObjectName(QStringLiteral("RadioGroupVersionContaPlus"));
    auto* versiones = new QHBoxLayout(RadioGroupVersionContaPlus);
    auto* grupo = new QButtonGroup(RadioGroupVersionContaPlus);
    // One button per supported version, with the button's index as its id in the group.
    for (int i = 0; i < m_descripcion.VersionesContaPlus; ++i) {
        auto* b = new QRadioButton(QLatin1String(kVersiones[i]), RadioGroupVersionContaPlus);
        b->setObjectName(QStringLiteral("VersionContaPlus%1").arg(i));
        grupo->addButton(b, i);
        versiones->addWidget(b);
    }
    form->addRow(LabelVersionContaPlus, RadioGroupVersionContaPlus);

    // Index 1 puts the group after m_area and before LabelSinEntrega.
    if (auto* controles = qobject_cast<QVBoxLayout*>(PanelControles->layout()))
        controles->insertWidget(1, GroupBoxEnlace);

    connect(RadioButtonFijo, &QRadioButton::clicked, this, ui::guarded([this] { RadioButtonFijoClick(); }));
    connect(RadioButtonConsecutivo, &QRadioButton::clicked, this,
            ui::guarded([this] { RadioButtonConsecutivoClick(); }));
    // Choosing any version copies the Conta Plus templates again.
    connect(grupo, &QButtonGroup::idClicked, this,
            ui::guarded([this] { CopiarPlantillasContaPlus(); }));
    // The accept check looks at the folder the writers write to.
    connect(DirectoryEditEnlaceGeneral2, &ui::DirectoryEdit::textChanged,
            DirectoryEditEnlaceGeneral, &ui::DirectoryEdit::SetText);
}

// Sales windows use the sales header dataset, all others the general one; without the data module
// it throws db::Error instead of returning a reference.
db::IBDataSet& TFormTraspasoContable::CabeceraTraspaso() const
{
    if (!Datos)
        throw db::Error(QStringLiteral("The data module does not exist"));
    return m_descripcion.Par == ParTraspaso::Ventas ? Datos->tTraspasoContableVentas
                                                    : Datos->TTraspasoContable;
}

// The folder the Conta Plus alias points to: Datos under the program's folder.
QString TFormTraspasoContable::CarpetaDatosContaPlus()
{
    return QDir(os::programFolder()).filePath(QStringLiteral("Datos"));
}

// True only for a non-blank footer folder that exists as a directory: "  " or a missing path give
// false, and so does any exception.
bool TFormTraspasoContable::AccesoFichero() const
{
    try {
        const QString carpeta = DirectoryEditEnlaceGeneral->Text().trimmed();
        return !carpeta.isEmpty() && QFileInfo(carpeta).isDir();
    } catch (...) {
        return false;
    }
}

// The group's folder as typed, untrimmed; the finishing notice builds its paths from it.
QString TFormTraspasoContable::DirectorioEnlace() const { return DirectoryEditEnlaceGeneral2->Text(); }

// Gives an empty string when the data module is missing, the companies table is closed or the
// column does not exist, so a missing digit count reads as 0 through toInt.
QString TFormTraspasoContable::ValorEmpresa(const QString& Columna)
{
    if (!Datos || !Datos->TEmpresas.Active())
        return {};
    const db::Field* f = Datos->TEmpresas.FindField(Columna);
    return f ? f->AsString() : QString();
}

void TFormTraspasoContable::showEvent(QShowEvent* event)
{
    // The base handler runs first; FormShow's failures are reported here and never leave the event
    // handler.
    QWidget::showEvent(event);
    // Shown again from the menu while its run waits: the run keeps the settings it started with.
    if (TraspasoEnCurso())
        return;
    // Every edit exists by now; an edit guarded before keeps its guard.
    VigilarTextosTecleados(*this, m_descripcion.CuentasTecleadas,
                           [] { return ValorEmpresa(QStringLiteral("DIGITOS_CUENTAS_CONTABLES")).toInt(); });
    try {
        FormShow();
    } catch (...) {
        ui::reportException(std::current_exception());
    }
}

// Both folder edits take the company's link path; the file name comes from the column this
// window's description names.
void TFormTraspasoContable::FormShow()
{
    // Runs since the last showing (of this window or another) have taken their counters.
    if (const std::optional<int> siguiente = siguienteContador())
        m_extensionFichero = *siguiente;
    const QString enlace = ValorEmpresa(QStringLiteral("RUTAENLACECONTABLE"));
    DirectoryEditEnlaceGeneral2->SetText(enlace);
    DirectoryEditEnlaceGeneral->SetText(enlace);
    EditFicheroTraspaso->setText(ValorEmpresa(m_descripcion.ColumnaFichero));
    // Only an exact "Conta Plus" shows the version, naming and subaccount controls and prepares
    // the alias and tables.
    const bool contaPlus = ValorEmpresa(QStringLiteral("PROGRAMACONTABLE")) == QLatin1String("Conta Plus");
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroupVersionContaPlus, LabelVersionContaPlus,
                                                      RadioButtonFijo, RadioButtonConsecutivo,
                                                      LabelSubCtas, LabelFicheroTraspaso})
        w->setVisible(contaPlus);
    if (contaPlus) {
        prepararAlias();
        prepararContaPlus();
    }
    MostrarSinEntrega();
}

// "Otros" is replaced by the program typed in PROGRAMACONTABLE_OTROS. An empty ProgramasConEntrega
// never shows the label; a list without "Conta Plus" for a Conta Plus company shows it, naming the
// program.
void TFormTraspasoContable::MostrarSinEntrega()
{
    QString programa = ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    if (programa == QLatin1String("Otros"))
        programa = ValorEmpresa(QStringLiteral("PROGRAMACONTABLE_OTROS"));
    const bool sinEntrega = !m_descripcion.ProgramasConEntrega.isEmpty()
                            && !m_descripcion.ProgramasConEntrega.contains(programa);
    LabelSinEntrega->setText(
        sinEntrega ? (programa.isEmpty() ? QStringLiteral("La empresa no tiene programa contable")
                                         : QStringLiteral("El programa contable \"") + programa
                                               + QStringLiteral("\" no recibe fichero"))
                         + QStringLiteral(" de este traspaso: el traspaso se grabará y quedará "
                                          "pendiente, sin marcar nada como contabilizado.")
                   : QString());
    LabelSinEntrega->setVisible(sinEntrega);
}

// The alias is deleted and added again so it always points to CarpetaDatosContaPlus.
void TFormTraspasoContable::prepararAlias()
{
    // A changed folder takes effect at the next showing; a failure here shows when the writers
    // open their tables.
    try {
        if (SessionContaPlus->IsAlias(kAlias))
            SessionContaPlus->DeleteAlias(kAlias);
        SessionContaPlus->AddStandardAlias(kAlias, CarpetaDatosContaPlus(), QStringLiteral("DBASE"));
    } catch (...) {
    }
}

// Checks in order: typed texts, file numbering, folder access, then distinct Conta Plus names; the
// numbering happens even when the folder check then stops the run.
void TFormTraspasoContable::BitBtnAceptarClick()
{
    ExigirTextosTecleados(*this);
    NumerarConSiguienteContador();
    if (!AccesoFichero()) {
        const QString carpeta = DirectoryEditEnlaceGeneral->Text().trimmed();
        const QString cual = carpeta.isEmpty() ? QStringLiteral(" (no se ha indicado ninguna)")
                                               : QLatin1Char(' ') + QDir::toNativeSeparators(carpeta);
        ui::mensaje(QStringLiteral("Aviso"),
                    QStringLiteral("   No se pudo acceder a la carpeta de enlace contable") + cual
                        + QStringLiteral(".\r\n\r\nCompruebe que existe y tiene acceso al directorio de "
                                         "enlace."),
                    ui::Icono::Aviso);
        // Ends the step after its own notice, so the run goes no further.
        throw ui::SilentAbort();
    }
    if (ValorEmpresa(QStringLiteral("PROGRAMACONTABLE")) == QLatin1String("Conta Plus"))
        ExigirNombresDistintosContaPlus(FicheroTraspaso(), FicheroSubcuentas());
}

// Inside one run, earlier direct postings are finished before this window's step; the guard
// numbers the next file whether the step ends normally or by an exception.
void TFormTraspasoContable::ConectarAceptar(QPushButton& Boton)
{
    connect(&Boton, &QPushButton::clicked, this, UnaEjecucion([this] {
        const auto siguiente = qScopeGuard([this] { MostrarSiguienteFichero(); });
        TerminarDirectosAnteriores();
        BitBtnAceptarClick();
    }));
}

void TFormTraspasoContable::TerminarDirectosAnteriores()
{
    // A direct posting of another workstation holds its record while the library posts: the
    // run waits this long for it before it takes its program for alive and leaves its
    // documents to it (one whose program died lets go within a second of the probe).
    static constexpr std::chrono::seconds kEsperaDirectoVivo{2};
    // Without the main database there are no records to finish, and the run goes on.
    if (!Datos || !Datos->IBDatabase.Connected())
        return;
    FinTraspasoDirecto fin;
    try {
        // The same call serves both passes; only the journal database given to it changes.
        const auto terminar = [this](db::IBDatabase* Diario) {
            return TerminarTraspasosDirectosAnteriores(Datos->IBDatabase, Diario, Ejecucion().Espera(),
                                                       kEsperaDirectoVivo);
        };
        // The first pass uses the program's year database when connected, otherwise none.
        fin = terminar(Datos->IBDEjercicio.Connected() ? &Datos->IBDEjercicio : nullptr);
        // A second pass with a connection of its own is made only when the first found no journal
        // and the year database is not connected.
        if (fin.SinDiario && !Datos->IBDEjercicio.Connected())
            fin = TerminarConDiarioPropio(std::move(fin), terminar);
        // Held documents are told to the windows that run them.
        if (fin.SinDiario && !RetieneDocumentosDeLaVentana(fin.MarcasRetenidas, Descripcion().Tipo)) {
            // Holdings of documents that other windows run are dropped, so their notice does not
            // appear here.
            fin.SinDiario = false;
            fin.Retenidos.clear();
        }
    } catch (const EjecucionDetenida&) {
        Varios::Aviso(AvisoEjecucionDetenida());
        throw ui::SilentAbort();
    } catch (const std::exception&) {
        // The records stay for the next run; the run's own steps meet the database's failure
        // and tell it as they do.
        return;
    }
    // No notice when nothing was finished or held.
    if (const QString aviso = AvisoTraspasoDirectoAnterior(fin); !aviso.isEmpty())
        Varios::Aviso(aviso);
}

// Runs from a scope guard, possibly while an exception unwinds; a throw escaping there would end
// the program, so everything is caught.
void TFormTraspasoContable::MostrarSiguienteFichero() noexcept
{
    // A repetition writes its stored name again, and so will the next one.
    if (RepetirTraspaso)
        return;
    try {
        NumerarConSiguienteContador();
    } catch (...) {
        // The run's own notice has told what failed; the next run numbers its file at its start.
    }
}

void TFormTraspasoContable::BitBtnCancelarClick() { Varios::IrAtras(this); }

// During a run, the run's own id when it has one; otherwise the IDTRASPASOCONTABLE of the header
// dataset's current row.
int TFormTraspasoContable::IdTraspasoContable() const
{
    if (m_ejecucion && m_ejecucion->IdTraspaso())
        return *m_ejecucion->IdTraspaso();
    return CabeceraTraspaso().FieldByName(QStringLiteral("IDTRASPASOCONTABLE")).AsInteger();
}

bool TFormTraspasoContable::TraspasoEnCurso() const
{
    return m_ejecucionUnica->EnCurso();
}

// A click while a run is in progress goes to EjecucionUnica; the guard drops the progress window
// and the context even when Paso throws.
std::function<void()> TFormTraspasoContable::UnaEjecucion(std::function<void()> Paso)
{
    return ui::guarded([this, Paso = std::move(Paso)] {
        m_ejecucionUnica->Ejecutar([this, &Paso] {
            // Each run has its own context; between runs the window's header is the current
            // row of its header dataset. However the run ends, its progress window goes with it.
            m_ejecucion = nuevaEjecucion();
            const auto olvidar = qScopeGuard([this] {
                FinProgreso();
                m_ejecucion.reset();
            });
            Paso();
        });
    });
}

// Outside a run a context is made on demand; it stays until a run replaces it at its start.
ContextoEjecucion& TFormTraspasoContable::Ejecucion()
{
    if (!m_ejecucion)
        m_ejecucion = nuevaEjecucion();
    return *m_ejecucion;
}

std::unique_ptr<ContextoEjecucion> TFormTraspasoContable::nuevaEjecucion()
{
    // The wait display is asked for when the context needs it, through progresoDeEspera.
    return std::make_unique<ContextoEjecucion>(ParametrosDeEjecucion, [this] { return progresoDeEspera(); },
                                               this);
}

// Otherwise the window's own progress window, made and shown on first use.
ui::WaitDisplay* TFormTraspasoContable::progresoDeEspera()
{
    // A window that shows a progress window of its own for the run (FormProgreso) waits there.
    if (FormProgreso && FormProgreso->isVisible() && FormProgreso->parentWidget() == this)
        return FormProgreso.data();
    if (!m_progreso) {
        m_progreso = new TFormProgreso(this);
        m_progreso->show();
    }
    return m_progreso.data();
}

// Marks in the main database's transaction, under the transfer id of the run or the header row.
void TFormTraspasoContable::MarcarLineasTraspaso(const LineasEntregadas& Lineas)
{
    MarcarLineasEntregadas(Datos->IBDatabase, Datos->Transaccion, IdTraspasoContable(), Lineas);
}

// Direct postings skip this. Otherwise lines and documents are marked, then committed, and only
// then the notice shows; a failing step leaves nothing committed here.
void TFormTraspasoContable::ActualizarContabilizado(const LineasEntregadas& Lineas)
{
    if (Traspaso_Directo_Tevla5)
        return;
    MarcarLineasTraspaso(Lineas);
    MarcarDocumentos();
    Datos->Commit();
    AvisoTraspasoTerminado();
}

// Makes and shows the progress window when there is none; repaint paints the new text at once
// instead of waiting for the event loop.
void TFormTraspasoContable::Progreso(const QString& Texto)
{
    if (!m_progreso) {
        m_progreso = new TFormProgreso(this);
        m_progreso->show();
    }
    m_progreso->LabelMensaje->setText(Texto);
    m_progreso->LabelMensaje->repaint();
}

// Returns what the wait display's Mostrar gives for a folder wait.
bool TFormTraspasoContable::Esperando(const QString& Texto)
{
    return Ejecucion().Espera().Mostrar(TipoEspera::Carpeta, Texto);
}

void TFormTraspasoContable::FinEspera()
{
    Ejecucion().Espera().Terminar();
}

// m_progreso is deleted later and cleared at once, so Progreso or progresoDeEspera make a new one
// next time.
void TFormTraspasoContable::FinProgreso()
{
    // The run's own progress window goes before any closing notice: none stays behind one.
    if (FormProgreso && FormProgreso->parentWidget() == this)
        FormProgreso->hide();
    if (!m_progreso)
        return;
    m_progreso->hide();
    m_progreso->deleteLater();
    m_progreso = nullptr;
}

// Uses '/' only when the folder has '/' and no '\\': "C:\\Enlace" and "X.txt" give
// "C:\\Enlace\\X.txt", "/srv/enlace/" gives "/srv/enlace/X.txt", and an empty folder gives
// "\\X.txt".
QString TFormTraspasoContable::RutaEnlace(const QString& Carpeta, const QString& Fichero)
{
    const QChar separador = Carpeta.contains(QLatin1Char('/')) && !Carpeta.contains(QLatin1Char('\\'))
                                ? QLatin1Char('/')
                                : QLatin1Char('\\');
    return Carpeta.endsWith(separador) ? Carpeta + Fichero : Carpeta + separador + Fichero;
}

// For the two programs named here, which read the transfer from the company database, the notice
// names no file; any other program gets nullopt.
std::optional<QString> TFormTraspasoContable::AvisoTerminadoCompanero(const QString& Programa)
{
    if (Programa != QLatin1String("A3 Conta") && Programa != QLatin1String("Zorun"))
        return std::nullopt;
    return QStringLiteral("Proceso de traspaso terminado\r\nEl programa de enlace de ") + Programa
           + QStringLiteral(" lee el traspaso de la base de datos de la empresa: no hay fichero de traspaso.");
}

// Empty for a program outside AvisoFinal. Conta Plus names the journal and subaccount files; the
// others get one path, with a singular label where AvisoFicheroUnico lists them and a line break
// before it where SaltoTrasFichero is set.
QString TFormTraspasoContable::TextoAvisoTerminado(const QString& Programa) const
{
    if (!m_descripcion.AvisoFinal.contains(Programa))
        return {};
    if (const std::optional<QString> companero = AvisoTerminadoCompanero(Programa))
        return *companero;
    const QString carpeta = DirectorioEnlace();
    const QString inicio = QStringLiteral("Proceso de traspaso terminado\r\n");
    if (Programa == QLatin1String("Conta Plus"))
        return inicio + QStringLiteral("Ficheros de Traspaso  Ficheros Diario  ")
               + RutaEnlace(carpeta, FicheroTraspaso()) + QStringLiteral("\r\nFicheros Subcta  ")
               + RutaEnlace(carpeta, LabelSubCtas->text());
    const QString etiqueta = m_descripcion.AvisoFicheroUnico.contains(Programa)
                                 ? QStringLiteral("Fichero de Traspaso  ")
                                 : QStringLiteral("Ficheros de Traspaso  ");
    return inicio + etiqueta + (m_descripcion.SaltoTrasFichero ? QStringLiteral("\r\n") : QString())
           + RutaEnlace(carpeta, FicheroTraspaso());
}

// Joins the program's closing text with the run's delivery notice; nothing shows when both give an
// empty text.
void TFormTraspasoContable::AvisoTraspasoTerminado()
{
    const QString texto = AvisoDeCierre(TextoAvisoTerminado(ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"))),
                                        Ejecucion().TomarAvisoEntrega());
    if (!texto.isEmpty())
        Varios::Aviso(texto);
}

// The window's own data closes first. The transfer header and lines close except in a repetition,
// where they close only when CierraTraspasoEnRepeticion is set; then the window goes back, closes
// or stays, as Salida says.
void TFormTraspasoContable::CerrarDataset()
{
    CerrarDatosVentana();
    if (Datos && (!RepetirTraspaso || m_descripcion.CierraTraspasoEnRepeticion)) {
        const bool ventas = m_descripcion.Par == ParTraspaso::Ventas;
        (ventas ? Datos->tLineasTraspasocontableVentas : Datos->TLineasTraspasoContable).Close();
        CabeceraTraspaso().Close();
    }
    switch (m_descripcion.Salida) {
    case SalidaVentana::IrAtras:
        Varios::IrAtras(this);
        break;
    case SalidaVentana::Cerrar:
        close();
        break;
    case SalidaVentana::Permanece:
        break;
    }
}
