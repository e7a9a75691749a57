/*
 * Builds the transfer-configuration window: tabs of edits and check boxes bound to the company
 * dataset, three folder pickers, and unbound fields for a second accounting target. On each show,
 * FormShow reopens the company row, puts it in edit, and makes visible at most one program tab,
 * chosen from PROGRAMACONTABLE and PROGRAMACONTABLE_OTROS. Unbound controls write into the row
 * through escribirCampo, which the m_cargando flag silences while the form fills them itself.
 * Accept checks the typed texts and the folder length, then posts and commits; Cancel discards the
 * edit. Both leave through Varios::IrAtras, Accept only on success.
 */
#include "TFormConfiguracion.h"

#include "ModuloDatos.h"
#include "TextoTecleado.h"
#include "TvxDBCheckBox.h"
#include "TvxDBEdit.h"
#include "Varios.h"

#include "db/Field.h"
#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"
#include "ui/DirectoryEdit.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// QPointer becomes null by itself when the window is destroyed.
QPointer<TFormConfiguracion> FormConfiguracion;

namespace {

const QString kTituloDirectorio = QStringLiteral("Seleccione el directorio de Enlace Contable");
// Column of the main accounting folder, read and written by several handlers below.
const QString kRuta = QStringLiteral("RUTAENLACECONTABLE");

// A size of zero or less counts as no limit; otherwise the count of UTF-16 units must not exceed
// it, so size 10 holds 10 characters and refuses 11.
bool cabe(const db::Field& campo, const QString& valor)
{
    return campo.Size() <= 0 || valor.size() <= campo.Size();
}

// A value the company row cannot hold whole (a folder's path longer than its column) is refused,
// naming the field as the window shows it, and nothing is stored: cut short, it would name
// another folder.
void exigirQueCabe(const db::Field& campo, const QString& valor, const QString& nombre)
{
    if (cabe(campo, valor))
        return;
    Varios::Aviso(QStringLiteral("«%1» admite como mucho %2 caracteres y «%3» tiene %4: elija una carpeta "
                                 "de ruta más corta. No se ha guardado la configuración.")
                      .arg(nombre)
                      .arg(campo.Size())
                      .arg(valor)
                      .arg(valor.size()));
    // SilentAbort unwinds to the accept handler, which stops without a second message and leaves
    // the row in edit.
    throw ui::SilentAbort();
}

// One form row: its caption, its bound column and an optional second column; a null columnaNombre
// gives a single edit.
struct Fila {
    const char* caption;
    const char* columna;
    const char* columnaNombre;   // second edit on the same row (concept and journal names)
};

} // namespace

TFormConfiguracion::TFormConfiguracion(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormConfiguracion"));
    setWindowTitle(QStringLiteral("Características Comunes"));
    resize(902, 579);
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Configuración de Datos para Traspasos Contables"), this);
    titulo->setObjectName(QStringLiteral("LabelTitulo"));
    QFont f = titulo->font();
    f.setPixelSize(19);
    f.setBold(true);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Stretch factor 1 gives the tabs all the height left over by the title and the buttons.
    raiz->addWidget(PageControl, 1);

    // Lays rows onto a form: a single edit spans the full width, while a pair becomes a narrow
    // code edit beside a stretching name edit. The simplified caption names the edit in length
    // messages, and the raw caption, trailing spaces included, labels the row.
    auto filas = [this](QWidget* pestana, QFormLayout* form, std::initializer_list<Fila> lista) {
        for (const Fila& fila : lista) {
            const QString caption = QString::fromUtf8(fila.caption).simplified();
            TvxDBEdit* principal = edit(pestana, QLatin1String(fila.columna), caption);
            if (!fila.columnaNombre) {
                form->addRow(QString::fromUtf8(fila.caption), principal);
                continue;
            }
            auto* linea = new QHBoxLayout;
            principal->setMaximumWidth(80);
            linea->addWidget(principal);
            // Stretch 1 lets the name edit take the width left beside the 80-pixel code edit.
            linea->addWidget(edit(pestana, QLatin1String(fila.columnaNombre), caption + QStringLiteral(" (nombre)")), 1);
            form->addRow(QString::fromUtf8(fila.caption), linea);
        }
    };
    // The four transfer-file rows shared by several tabs; the group is returned so a caller can
    // add rows to its form layout.
    auto ficheros = [&](QWidget* pestana, QLayout* destino, const QString& caption) {
        auto* grupo = new QGroupBox(caption, pestana);
        auto* form = new QFormLayout(grupo);
        filas(pestana, form, {{"Ventas", "FICHEROTRASPASOVENTAS", nullptr},
                              {"Compras", "FICHEROTRASPASOCOMPRAS", nullptr},
                              {"Cobros", "FICHEROTRASPASOCOBROS", nullptr},
                              {"Pagos", "FICHEROTRASPASOPAGOS", nullptr}});
        destino->addWidget(grupo);
        return grupo;
    };

    // Datos Generales
    TabGenerales = nuevaPestana(QStringLiteral("Datos Generales"), QStringLiteral("TabGenerales"));
    {
        auto* v = new QVBoxLayout(TabGenerales);
        auto* prefijos = new QGroupBox(QStringLiteral("  Prefijos de  Cuentas  "), TabGenerales);
        auto* form = new QFormLayout(prefijos);
        filas(TabGenerales, form, {{"Clientes", "PREFIJOCLIENTES", nullptr},
                                   {"Bancos", "PREFIJOBANCOS", nullptr},
                                   {"Proveedores", "PREFIJOPROVEEDORES", nullptr},
                                   {"Agentes", "PREFIJOAGENTES", nullptr},
                                   {"Anticipos", "PREFIJOANTICIPOS", nullptr}});
        v->addWidget(prefijos);
        v->addWidget(check(TabGenerales, QStringLiteral("Traspaso Cartera Ventas"),
                           QStringLiteral("TRASPASOCARTERAVENTAS")));
        v->addWidget(check(TabGenerales, QStringLiteral("Traspaso Cartera Compras"),
                           QStringLiteral("TRASPASOCARTERACOMPRAS")));
        auto* enlace = new QFormLayout;
        // Not bound to the dataset: its text reaches RUTAENLACECONTABLE through
        // DirectoryEditEnlaceChange and, on accept, through BitBtnAceptarClick.
        DirectoryEditEnlace = new ui::DirectoryEdit(TabGenerales);
        DirectoryEditEnlace->setObjectName(QStringLiteral("DirectoryEditEnlace"));
        enlace->addRow(QStringLiteral("Directorio  Contabilidad"), DirectoryEditEnlace);
        v->addLayout(enlace);
        v->addStretch();
    }
    // Ventas
    TabVentas = nuevaPestana(QStringLiteral("Ventas   "), QStringLiteral("TabVentas"));
    filas(TabVentas, new QFormLayout(TabVentas),
          {{"Cuenta Contado", "CUENTACONTADOVENTAS", nullptr},
           {"Cuenta Clientes Varios", "CUENTACLIENTESVARIOSVENTA", nullptr},
           {"Cuenta de Ventas", "CUENTAVENTAS", nullptr},
           {"Cuenta Dto. Pronto Pago", "CUENTADTOPRONTOPAGOVENTAS", nullptr},
           {"Cuenta de Portes", "CUENTAPORTESVENTAS", nullptr},
           {"Código Concepto ", "CONCEPTOVENTAS", "NOMBRECONCEPTOVENTAS"},
           {"Diario Traspaso ", "DIARIOTRASPASOVENTAS", "NOMBREDIARIOVENTAS"}});
    // Compras
    TabCompras = nuevaPestana(QStringLiteral("Compras  "), QStringLiteral("TabCompras"));
    filas(TabCompras, new QFormLayout(TabCompras),
          {{"Cuenta de Compras", "CUENTACOMPRAS", nullptr},
           {"Cuenta Dto. Pronto Pago", "CUENTADTOPRONTOPAGOCOMPRA", nullptr},
           {"Cuenta de Portes", "CUENTAPORTESCOMPRAS", nullptr},
           {"Cuenta de IRPF", "CUENTAIRPFCOMPRAS", nullptr},
           {"Cuenta de Existencias", "CUENTAEXISTENCIASCOMPRAS", nullptr},
           {"Código Concepto ", "CONCEPTOCOMPRAS", "NOMBRECONCEPTOCOMPRAS"},
           {"Diario Traspaso ", "DIARIOTRASPASOCOMPRAS", "NOMBREDIARIOCOMPRAS"}});
    // Cobros
    TabCobros = nuevaPestana(QStringLiteral("Cobros   "), QStringLiteral("TabCobros"));
    {
        auto* form = new QFormLayout(TabCobros);
        // A one-argument row spans the full width of the form, as a note above the fields.
        form->addRow(new QLabel(QStringLiteral("Anote cuentas bancarias para gastos de remesa"), TabCobros));
        filas(TabCobros, form,
              {{"Cuenta Intereses", "CUENTAINTERESES", nullptr},
               {"Cuenta Comisiones", "CUENTACOMISIONES", nullptr},
               {"Código Concepto ", "CONCEPTOCOBROS", "NOMBRECONCEPTOCOBROS"},
               {"Diario Traspaso", "DIARIOTRASPASOCOBROS", "NOMBREDIARIOCOBROS"}});
    }
    // Pagos
    TabPagos = nuevaPestana(QStringLiteral("Pagos    "), QStringLiteral("TabPagos"));
    filas(TabPagos, new QFormLayout(TabPagos),
          {{"Código Concepto Pagos", "CONCEPTOPAGOS", "NOMBRECONCEPTOPAGOS"},
           {"Diario Traspaso Pagos", "DIARIOTRASPASOPAGOS", "NOMBREDIARIOPAGOS"}});
    // Tevla5 / Tevla5 SQL
    TabTevla5 = nuevaPestana(QStringLiteral("Tevla5 / Tevla5 SQL"), QStringLiteral("TabTevla5"));
    {
        auto* v = new QVBoxLayout(TabTevla5);
        ficheros(TabTevla5, v, QStringLiteral("  Ficheros de Traspaso  "));
        v->addWidget(botonInformacion(TabTevla5));
        v->addStretch();
    }
    // ContaPlus
    TabContaPlus = nuevaPestana(QStringLiteral("ContaPlus"), QStringLiteral("TabContaPlus"));
    {
        auto* v = new QVBoxLayout(TabContaPlus);
        QGroupBox* grupo = ficheros(TabContaPlus, v, QStringLiteral("  Ficheros de Traspaso  "));
        // ficheros always gives the group a QFormLayout, so the cast holds; the added row only
        // names a fixed file.
        static_cast<QFormLayout*>(grupo->layout())
            ->addRow(QStringLiteral("Cuentas"), new QLabel(QStringLiteral("CUENTAS.DBF"), grupo));
        v->addWidget(botonInformacion(TabContaPlus));
        v->addStretch();
    }
    // Golden
    TabGolden = nuevaPestana(QStringLiteral("Golden"), QStringLiteral("TabGolden"));
    {
        auto* v = new QVBoxLayout(TabGolden);
        auto* form = new QFormLayout;
        filas(TabGolden, form, {{"Nombre corto Empresa", "NOMBRECORTOEMPRESAGOLDEN", nullptr}});
        DirectoryEditEnlaceGolden = new ui::DirectoryEdit(TabGolden);
        DirectoryEditEnlaceGolden->setObjectName(QStringLiteral("DirectoryEditEnlaceGolden"));
        form->addRow(QStringLiteral("Directorio de Destino"), DirectoryEditEnlaceGolden);
        v->addLayout(form);
        v->addWidget(check(TabGolden, QStringLiteral("Generación Asientos de Facturas por Golden"),
                           QStringLiteral("GENERARASIENTOSDESDEFACTURAS")));
        // Bound to the same columns as the two boxes on the general tab.
        v->addWidget(check(TabGolden, QStringLiteral("Generar Vencimientos Venta"),
                           QStringLiteral("TRASPASOCARTERAVENTAS")));
        v->addWidget(check(TabGolden, QStringLiteral("Generar Vencimientos Compra"),
                           QStringLiteral("TRASPASOCARTERACOMPRAS")));
        auto* grupo = new QGroupBox(QStringLiteral("  Ficheros de Traspaso  "), TabGolden);
        auto* g = new QVBoxLayout(grupo);
        // Plain labels naming the files; nothing in this group is bound.
        for (const char* c : {"Asientos", "Cuentas", "Facturas", "Vencimientos"})
            g->addWidget(new QLabel(QLatin1String(c), grupo));
        v->addWidget(grupo);
        v->addWidget(botonInformacion(TabGolden));
        v->addStretch();
    }
    // Gextor
    TabGextor = nuevaPestana(QStringLiteral("Gextor"), QStringLiteral("TabGextor"));
    {
        auto* v = new QVBoxLayout(TabGextor);
        ficheros(TabGextor, v, QStringLiteral("  Ficheros de Traspaso  "));
        v->addStretch();
    }
    // Otros
    TabOtros = nuevaPestana(QStringLiteral("Otros"), QStringLiteral("TabOtros"));
    {
        auto* v = new QVBoxLayout(TabOtros);
        GroupBoxOtros = new QGroupBox(QStringLiteral(" Ls-Conta  (LleidaSoft)  "), TabOtros);
        GroupBoxOtros->setObjectName(QStringLiteral("GroupBoxOtros"));
        auto* g = new QVBoxLayout(GroupBoxOtros);
        g->addWidget(new QLabel(QStringLiteral("Directorio de exportación de ficheros contables"),
                                GroupBoxOtros));
        DirectoryEditOtros = new ui::DirectoryEdit(GroupBoxOtros);
        DirectoryEditOtros->setObjectName(QStringLiteral("DirectoryEditOtros"));
        g->addWidget(DirectoryEditOtros);
        g->addWidget(new QLabel(QStringLiteral("Ejemplo:  \\\\Servidor\\Contabilidad\\Enlace"),
                                GroupBoxOtros));
        v->addWidget(GroupBoxOtros);
        ficheros(TabOtros, v, QStringLiteral(" Ficheros de Traspaso "));
        // Panel shown for only one of the two variants of "Otros"; FormShow hides it for the
        // other.
        PanelDatosLsConta = new QWidget(TabOtros);
        PanelDatosLsConta->setObjectName(QStringLiteral("PanelDatosLsConta"));
        auto* ls = new QFormLayout(PanelDatosLsConta);
        CodigoEmpresaLsConta = new QLineEdit(PanelDatosLsConta);
        CodigoEmpresaLsConta->setObjectName(QStringLiteral("CodigoEmpresaLsConta"));
        // The mask admits up to four digits, none required.
        CodigoEmpresaLsConta->setInputMask(QStringLiteral("0000"));
        CodigoEmpresaLsConta->setMaximumWidth(80);
        // Unbound combo: FormShow fills it with years, and its text reaches EJERCICIOT5 through
        // escribirCampo.
        DBComboBoxEjercicioLsConta = new QComboBox(PanelDatosLsConta);
        DBComboBoxEjercicioLsConta->setObjectName(QStringLiteral("DBComboBoxEjercicioLsConta"));
        ls->addRow(QStringLiteral("Cód. Empresa"), CodigoEmpresaLsConta);
        ls->addRow(QStringLiteral("Ejercicio"), DBComboBoxEjercicioLsConta);
        v->addWidget(PanelDatosLsConta);
        v->addStretch();
    }

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    BitBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BitBtnAceptar->setObjectName(QStringLiteral("BitBtnAceptar"));
    BitBtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BitBtnCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    botones->addWidget(BitBtnAceptar);
    botones->addWidget(BitBtnCancelar);
    raiz->addLayout(botones);

    // All three folder edits share one handler that writes RUTAENLACECONTABLE, so with the company
    // row open a choice in any of them also shows in the general edit.
    for (ui::DirectoryEdit* d : {DirectoryEditEnlace, DirectoryEditEnlaceGolden, DirectoryEditOtros}) {
        d->SetDialogTitle(kTituloDirectorio);
        connect(d, &ui::DirectoryEdit::textChanged, this,
                ui::guarded([this](const QString& t) { DirectoryEditEnlaceChange(t); }));
    }
    connect(CodigoEmpresaLsConta, &QLineEdit::textChanged, this,
            ui::guarded([this](const QString& t) { CodigoEmpresaLsContaChange(t); }));
    connect(DBComboBoxEjercicioLsConta, &QComboBox::currentTextChanged, this,
            ui::guarded([this](const QString& t) {
                if (!m_cargando)
                    escribirCampo(QStringLiteral("EJERCICIOT5"), t);
            }));
    connect(BitBtnAceptar, &QPushButton::clicked, this, ui::guarded([this] { BitBtnAceptarClick(); }));
    connect(BitBtnCancelar, &QPushButton::clicked, this, ui::guarded([this] { BitBtnCancelarClick(); }));
    VigilarTextosTecleados(*this, {}, {});
}

TFormConfiguracion::~TFormConfiguracion() = default;

// Each page is added at the end of the tab widget, so the tab order follows the order of the calls
// in the constructor.
QWidget* TFormConfiguracion::nuevaPestana(const QString& caption, const QString& nombre)
{
    auto* w = new QWidget(PageControl);
    w->setObjectName(nombre);
    PageControl->addTab(w, caption);
    return w;
}

// Builds an edit bound to one company column. Its limits are given as lambdas that look the field
// up on Datos->TEmpresas and give 0 when the field is missing.
TvxDBEdit* TFormConfiguracion::edit(QWidget* padre, const QString& columna, const QString& nombre)
{
    auto* e = new TvxDBEdit(padre);
    e->setObjectName(QStringLiteral("DBEdit") + columna);
    e->SetDataSource(&Datos->dsEmpresas);
    e->SetDataField(columna);
    // What the company row cannot hold whole is refused by the field's name, never cut short.
    TextoTecleado::De(*e).SetLargo(nombre, [columna] {
        const db::Field* f = Datos->TEmpresas.FindField(columna);
        return f ? f->Size() : 0;
    });
    // The company's accounts and account prefixes.
    if (columna.startsWith(QLatin1String("CUENTA")) || columna.startsWith(QLatin1String("PREFIJO")))
        TextoTecleado::De(*e).SetClase(ClaseTexto::CuentaContable, [] {
            const db::Field* f = Datos->TEmpresas.FindField(QStringLiteral("DIGITOS_CUENTAS_CONTABLES"));
            return f ? f->AsInteger() : 0;
        });
    return e;
}

TvxDBCheckBox* TFormConfiguracion::check(QWidget* padre, const QString& caption, const QString& columna)
{
    auto* c = new TvxDBCheckBox(padre);
    c->setText(caption);
    c->setObjectName(QStringLiteral("DBCheckBox") + columna);
    c->SetDataSource(&Datos->dsEmpresas);
    c->SetDataField(columna);
    // A ticked box stores the string 1 and a clear one stores 0.
    c->SetValueChecked(QStringLiteral("1"));
    c->SetValueUnchecked(QStringLiteral("0"));
    return c;
}

QPushButton* TFormConfiguracion::botonInformacion(QWidget* padre)
{
    auto* b = new QPushButton(QStringLiteral("Más Información"), padre);
    b->setObjectName(QStringLiteral("BtnInformacion"));
    // Every info button, whatever its tab, opens the same message.
    connect(b, &QPushButton::clicked, this, ui::guarded([this] { BtnInformacionClick(); }));
    return b;
}

db::DataSet& TFormConfiguracion::empresa() const { return Datos->TEmpresas; }

// Does nothing while the window fills its own controls, or when the row is in neither edit nor
// insert state, as after a failed open in FormShow.
void TFormConfiguracion::escribirCampo(const QString& columna, const QString& valor)
{
    if (m_cargando)
        return;
    db::DataSet& e = empresa();
    if (e.State() != db::DataSetState::Edit && e.State() != db::DataSetState::Insert)
        return;
    // The bound controls on the same column follow the field by themselves.
    e.FieldByName(columna).SetAsString(valor);
}

// Captions as the tabs show them, trailing spaces included, in tab order, of the tabs left
// visible.
QStringList TFormConfiguracion::PestanasVisibles() const
{
    QStringList visibles;
    for (int i = 0; i < PageControl->count(); ++i)
        if (PageControl->isTabVisible(i))
            visibles << PageControl->tabText(i);
    return visibles;
}

void TFormConfiguracion::showEvent(QShowEvent* event)
{
    // The base handler runs first; any exception from FormShow is reported here instead of
    // escaping the event handler.
    QWidget::showEvent(event);
    try {
        FormShow();
    } catch (...) {
        ui::reportException(std::current_exception());
    }
}

void TFormConfiguracion::FormShow()
{
    // A failure to open or edit is shown, not rethrown; when the row ends inactive, the steps
    // below only hide the program tabs.
    try {
        Datos->AbrirEmpresas();
        empresa().Edit();
    } catch (const std::exception& e) {
        Varios::Aviso(QString::fromUtf8(e.what()));
    }
    ActualizarDirectorioEnlace();

    // All five program tabs are hidden again on every show, so afterwards at most one of them is
    // visible.
    for (QWidget* t : {TabTevla5, TabGolden, TabContaPlus, TabGextor, TabOtros})
        PageControl->setTabVisible(PageControl->indexOf(t), false);
    if (!empresa().Active())
        return;
    const QString programa = empresa().FieldByName(QStringLiteral("PROGRAMACONTABLE")).AsString();
    const QString otros = empresa().FieldByName(QStringLiteral("PROGRAMACONTABLE_OTROS")).AsString();
    const QString enlace = empresa().FieldByName(kRuta).AsString();
    QWidget* visible = nullptr;
    // A value matching none of the branches, or "Otros" with an unrecognised
    // PROGRAMACONTABLE_OTROS, leaves every program tab hidden.
    if (programa == QLatin1String("Tevla5") || programa == QLatin1String("Tevla5 SQL"))
        visible = TabTevla5;
    else if (programa == QLatin1String("Golden"))
        visible = TabGolden;
    else if (programa == QLatin1String("Conta Plus"))
        visible = TabContaPlus;
    else if (programa == QLatin1String("Gextor"))
        visible = TabGextor;
    else if (programa == QLatin1String("Otros") && otros == QLatin1String("Ls-Conta")) {
        visible = TabOtros;
        // Both variants of "Otros" share this tab; the group title is reset on each show to name
        // the current one.
        GroupBoxOtros->setTitle(QStringLiteral(" Ls-Conta  (LleidaSoft)  "));
        PanelDatosLsConta->show();
        // m_cargando holds off the combo and code handlers while they are filled, so loading
        // writes nothing back into the row.
        m_cargando = true;
        DBComboBoxEjercicioLsConta->clear();
        const int actual = QDate::currentDate().year();
        // For a current year Y this lists Y-5 through Y+5, eleven entries.
        for (int anio = actual - 5; anio <= actual + 5; ++anio)
            DBComboBoxEjercicioLsConta->addItem(QString::number(anio));
        // On this non-editable combo, a stored EJERCICIOT5 outside the list matches no item and
        // selects none.
        DBComboBoxEjercicioLsConta->setCurrentText(
            empresa().FieldByName(QStringLiteral("EJERCICIOT5")).AsString());
        CodigoEmpresaLsConta->setText(
            empresa().FieldByName(QStringLiteral("NOMBREEJERCICIOT5")).AsString());
        m_cargando = false;
        DirectoryEditOtros->SetText(enlace);
    } else if (programa == QLatin1String("Otros") && otros == QLatin1String("Zorun")) {
        visible = TabOtros;
        PanelDatosLsConta->hide();
        DirectoryEditOtros->SetText(enlace);
        GroupBoxOtros->setTitle(QStringLiteral(" Zorun  "));
    }
    if (visible) {
        PageControl->setTabVisible(PageControl->indexOf(visible), true);
        if (visible == TabGolden)
            DirectoryEditEnlaceGolden->SetText(enlace);
    }
}

void TFormConfiguracion::ActualizarDirectorioEnlace()
{
    if (!empresa().Active())
        return;
    DirectoryEditEnlace->SetText(empresa().FieldByName(kRuta).AsString());
}

void TFormConfiguracion::DirectoryEditEnlaceChange(const QString& texto)
{
    // Writing the folder shows it again in the general edit, whose change would write it once
    // more: one round is enough.
    if (m_actualizandoEnlace || m_cargando)
        return;
    m_actualizandoEnlace = true;
    try {
        // A path the row cannot hold whole is not written into it (cut short, it would name
        // another folder): the general edit shows it as chosen, and accepting refuses it.
        if (!empresa().Active() || cabe(empresa().FieldByName(kRuta), texto)) {
            escribirCampo(kRuta, texto);
            ActualizarDirectorioEnlace();
        } else {
            DirectoryEditEnlace->SetText(texto);
        }
    } catch (...) {
        // The flag is reset before rethrowing, so a failed write does not silence later changes.
        m_actualizandoEnlace = false;
        throw;
    }
    m_actualizandoEnlace = false;
}

void TFormConfiguracion::CodigoEmpresaLsContaChange(const QString& texto)
{
    if (!m_cargando)
        escribirCampo(QStringLiteral("NOMBREEJERCICIOT5"), texto);
}

void TFormConfiguracion::BitBtnAceptarClick()
{
    // Runs outside the try below, so anything it throws goes past these handlers to the
    // connection's guard.
    ExigirTextosTecleados(*this);
    db::DataSet& e = empresa();
    try {
        // When the row is in neither edit nor insert state nothing is written, and the window
        // still closes.
        if (e.State() == db::DataSetState::Edit || e.State() == db::DataSetState::Insert) {
            exigirQueCabe(e.FieldByName(kRuta), DirectoryEditEnlace->Text(), QStringLiteral("Directorio Contabilidad"));
            // The general edit's text is copied even when unchanged, since a path too long for the
            // row was never written into it.
            e.FieldByName(kRuta).SetAsString(DirectoryEditEnlace->Text());
            if (e.FieldByName(QStringLiteral("PROGRAMACONTABLE")).AsString() == QLatin1String("Otros") &&
                e.FieldByName(QStringLiteral("PROGRAMACONTABLE_OTROS")).AsString() == QLatin1String("Ls-Conta"))
                e.FieldByName(QStringLiteral("NOMBREEJERCICIOT5")).SetAsString(CodigoEmpresaLsConta->text());
            e.Post();
            // Post comes before Commit, which commits while retaining the transaction.
            Datos->Commit();
        }
    } catch (const ui::SilentAbort&) {
        // Reported already; the user's edits stay in the window and in the row, to correct
        // and accept again.
        return;
    } catch (const std::exception& error) {
        Varios::Aviso(QString::fromUtf8(error.what()));
        return;
    }
    // Reached only after a successful post, or when there was nothing to post.
    Varios::IrAtras(this);
}

void TFormConfiguracion::BitBtnCancelarClick()
{
    // Discards the unposted edit; the row is touched only when it is open.
    if (empresa().Active())
        empresa().Cancel();
    Varios::IrAtras(this);
}

void TFormConfiguracion::BtnInformacionClick()
{
    const QString crlf = QStringLiteral("\r\n");
    ui::mensaje(QString(),
                QStringLiteral("Información sobre Traspasos a Tevla5.") + crlf + crlf + crlf +
                    QStringLiteral("Se genera un fichero ASCII donde se guardan todos los traspasos ") + crlf +
                    QStringLiteral("(Lineas traspaso contable)") + crlf +
                    QStringLiteral("En cualquier momento se pueden consultar desde el gestor de ") + crlf +
                    QStringLiteral("Traspasos Contables.") + crlf + QString(26, QLatin1Char(' ')) + crlf +
                    QStringLiteral("Se generan 2 tablas en formato DBF: ") + crlf +
                    QStringLiteral("DIARIO.DBF y  XSUCTAS.DBF") + crlf +
                    QStringLiteral("Vd. debe importar desde el programa de ContaPlus estas tablas.") + crlf + crlf +
                    QStringLiteral("Para más información consulte la ayuda general "),
                ui::Icono::Informacion);
}
