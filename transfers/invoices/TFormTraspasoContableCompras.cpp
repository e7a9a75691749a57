/*
 * Builds and runs the purchases transfer window. It has two data tabs, for purchase and expense
 * invoices, each with its range controls, and adds journal, fixed-date and concept rows at fixed
 * rows of their grid layouts. Each tab's PestanaFacturasCompras turns its controls into a
 * RangoFacturasCompras, which both the invoice pickers and the preview use to query invoices. The
 * preview checks the range, takes the settings from Ajustes, walks the tab's selection, builds one
 * entry per invoice with the purchase or expense builder and collects each result or rejection in
 * a VistaPreviaApuntes. cargarAjustes fills the settings from the company once, at construction;
 * FormShow resets the dates and the visible controls each time the window is shown.
 */
#include "TFormTraspasoContableCompras.h"

#include "CampoFecha.h"
#include "EditFecha.h"
#include "ApuntesGastos.h"
#include "AyudaTraspaso.h"
#include "BusquedaDiario.h"
#include "ConsultaTraspaso.h"
#include "SelectorDocumentos.h"
#include "FacturaCompraTraspaso.h"
#include "FacturaGastosTraspaso.h"
#include "FormProgreso.h"
#include "ModuloDatos.h"
#include "RangoNumerosFactura.h"
#include "TDatosCompras.h"
#include "TFormListadoApuntesCompras.h"
#include "TvxBoton.h"
#include "run/DocumentosPrevistos.h"
#include "run/VistaPreviaApuntes.h"
#include "TvxDBEditLookup.h"
#include "Varios.h"
#include "VentanasTraspaso.h"

#include "fmt/Conversion.h"
#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// A QPointer becomes null by itself when the window is deleted.
QPointer<TFormTraspasoContableCompras> FormTraspasoContableCompras;

// Returns the index of the first checked of the three state buttons and skips null entries; with
// none checked it returns 0, the unposted state.
int PestanaFacturasCompras::Estado() const
{
    for (int i = 0; i < 3; ++i)
        if (Estados[i] && Estados[i]->isChecked())
            return i;
    return 0;
}

RangoFacturasCompras PestanaFacturasCompras::Rango() const
{
    RangoFacturasCompras R;
    R.Estado = Estado();
    const auto extremo = [this](const QLineEdit* Serie, const QLineEdit* Numero) {
        ExtremoIntervalo e;
        // With "Todas" series checked, both series ends stay unset and the range is open on
        // series; numbers follow the same rule with their own box.
        if (!SeriesTodas->isChecked())
            e.Serie = Serie->text().trimmed();
        // An empty number edit leaves that end open.
        if (!FacturasTodas->isChecked())
            e.Numero = NumeroFactura(Numero->text());
        return e;
    };
    R.Facturas = {extremo(SeriesDesde, FacturasDesde), extremo(SeriesHasta, FacturasHasta)};
    // The dates are taken as the pickers show them; nothing here checks that the first comes
    // before the second.
    if (!FechasTodas->isChecked())
        R.Fechas = {FechaInicial->date(), FechaFinal->date()};
    // The supplier codes are taken as typed, without the trimming the series get.
    if (!ProveedoresTodos->isChecked())
        R.Proveedores = {ProveedorDesde->text(), ProveedorHasta->text()};
    return R;
}

TFormTraspasoContableCompras::TFormTraspasoContableCompras(QWidget* parent)
    : TFormTraspasoContable(DescripcionVentana(TipoVentanaTraspaso::Compras), parent)
{
    // The tab kinds are fixed before the tabs are built and connected, since the queries and
    // messages of each tab are chosen by Tipo.
    Compras.Tipo = TipoFacturasCompras::Compras;
    Gastos.Tipo = TipoFacturasCompras::Gastos;
    auto* area = new QVBoxLayout(AreaVentana());
    area->setContentsMargins(0, 0, 0, 0);
    cxPageControlTraspasos = new QTabWidget(AreaVentana());
    cxPageControlTraspasos->setObjectName(QStringLiteral("cxPageControlTraspasos"));
    auto* configuracion = new QWidget(cxPageControlTraspasos);
    configuracion->setObjectName(QStringLiteral("cxTabSheetConfiguracion"));
    construirConfiguracion(configuracion);
    cxPageControlTraspasos->addTab(configuracion, QStringLiteral("    Configuración    "));
    auto* datos = new QWidget(cxPageControlTraspasos);
    datos->setObjectName(QStringLiteral("cxTabSheetSeleccionDatos"));
    cxPageControlTraspasos->addTab(datos, QStringLiteral("    Selección de Datos     "));
    auto* cajaDatos = new QVBoxLayout(datos);
    PageControlDatosTraspaso = new QTabWidget(datos);
    PageControlDatosTraspaso->setObjectName(QStringLiteral("PageControlDatosTraspaso"));
    cajaDatos->addWidget(PageControlDatosTraspaso);
    // The lines added below go in rows 20 to 22 of each tab's page, so the tab builder has to give
    // the page a QGridLayout and leave those rows free.
    construirPestana(Compras, QStringLiteral("Facturas Compra"));
    construirPestana(Gastos, QStringLiteral("Facturas Gastos"));

    // The journal and same-date option of the purchase tab, the fixed date of the expense tab.
    auto* filaCompras = new QHBoxLayout;
    EditNombreDiarioCompras = new QLineEdit(Compras.Pagina);
    EditNombreDiarioCompras->setObjectName(QStringLiteral("EditNombreDiarioCompras"));
    EditNombreDiarioCompras->setReadOnly(true);
    // The journal search fills EditNombreDiarioCompras with the name of the journal it finds.
    EditDiarioTraspaso = CrearBusquedaDiario(Compras.Pagina, QStringLiteral("EditDiarioTraspaso"),
                                             EditNombreDiarioCompras);
    CheckBoxApuntesMismaFecha = new QCheckBox(
        QStringLiteral(" Misma Fecha todos los apuntes        "), Compras.Pagina);
    CheckBoxApuntesMismaFecha->setObjectName(QStringLiteral("CheckBoxApuntesMismaFecha"));
    // Stays disabled until the same-date option is checked (see the toggled connection below).
    DateTimePickerMismaFecha = new EditFecha(QDate::currentDate(), Compras.Pagina);
    DateTimePickerMismaFecha->setObjectName(QStringLiteral("DateTimePickerMismaFecha"));
    DateTimePickerMismaFecha->setEnabled(false);
    filaCompras->addWidget(new QLabel(QStringLiteral("Diario Traspaso"), Compras.Pagina));
    filaCompras->addWidget(EditDiarioTraspaso);
    filaCompras->addWidget(EditNombreDiarioCompras, 1);
    // Row 20 holds the journal; the concept row goes in row 21 and the same-date row in row 22,
    // whatever order they are added in.
    qobject_cast<QGridLayout*>(Compras.Pagina->layout())->addLayout(filaCompras, 20, 0, 1, 4);
    // The same-date option on a line of its own leaves the journal's name room to show whole.
    auto* filaMismaFecha = new QHBoxLayout;
    filaMismaFecha->addWidget(CheckBoxApuntesMismaFecha);
    filaMismaFecha->addWidget(BotonAyuda(Compras.Pagina, QStringLiteral("vxBotonInfoMismaFecha"),
                                         QStringLiteral("Información"), AyudasTraspaso::FechaFija()));
    filaMismaFecha->addWidget(new QLabel(QStringLiteral("Fecha Contable Fija"), Compras.Pagina));
    filaMismaFecha->addWidget(DateTimePickerMismaFecha);
    filaMismaFecha->addStretch();
    qobject_cast<QGridLayout*>(Compras.Pagina->layout())->addLayout(filaMismaFecha, 22, 0, 1, 4);
    const CopiaMostrada concepto = CrearCopiaMostrada(Compras.Pagina, QStringLiteral("EditCodigoConceptoCompras2"),
                                                      QStringLiteral("EditNombreConceptoCompras2"),
                                                      QStringLiteral("Código Concepto "));
    EditCodigoConceptoCompras2 = concepto.Codigo;
    EditNombreConceptoCompras2 = concepto.Nombre;
    // The copies on the purchase tab mirror the configuration tab's concept edits, which are the
    // ones Ajustes reads.
    ReflejarTexto(EditCodigoConceptoCompras, EditCodigoConceptoCompras2);
    ReflejarTexto(EditNombreConceptoCompras, EditNombreConceptoCompras2);
    auto* filaConcepto = new QHBoxLayout;
    filaConcepto->addWidget(concepto.Etiqueta);
    filaConcepto->addWidget(EditCodigoConceptoCompras2);
    filaConcepto->addWidget(EditNombreConceptoCompras2, 1);
    qobject_cast<QGridLayout*>(Compras.Pagina->layout())->addLayout(filaConcepto, 21, 0, 1, 4);
    // Free text, parsed by FechaFijaGastos only when an expense preview runs.
    EditFechaFijaGastos = new QLineEdit(Gastos.Pagina);
    EditFechaFijaGastos->setObjectName(QStringLiteral("EditFechaFijaGastos"));
    auto* filaGastos = new QHBoxLayout;
    filaGastos->addWidget(new QLabel(QStringLiteral("Fecha Contable Fija"), Gastos.Pagina));
    filaGastos->addWidget(EditFechaFijaGastos);
    filaGastos->addStretch();
    qobject_cast<QGridLayout*>(Gastos.Pagina->layout())->addLayout(filaGastos, 20, 0, 1, 4);
    // The expense tab's journal copy is tied to the purchase tab's journal edits, so both tabs
    // show one journal.
    const CopiaDiario diarioGastos = CrearCopiaDiario(Gastos.Pagina, QStringLiteral("EditDiarioTraspaso3"),
                                                      QStringLiteral("EditNombreDiarioCompras3"),
                                                      QStringLiteral("Diario Traspaso"), EditDiarioTraspaso,
                                                      EditNombreDiarioCompras);
    EditDiarioTraspaso3 = diarioGastos.Codigo;
    EditNombreDiarioCompras3 = diarioGastos.Nombre;
    auto* filaDiarioGastos = new QHBoxLayout;
    filaDiarioGastos->addWidget(diarioGastos.Etiqueta);
    filaDiarioGastos->addWidget(EditDiarioTraspaso3);
    filaDiarioGastos->addWidget(EditNombreDiarioCompras3, 1);
    qobject_cast<QGridLayout*>(Gastos.Pagina->layout())->addLayout(filaDiarioGastos, 21, 0, 1, 4);
    area->addWidget(cxPageControlTraspasos, 1);

    auto* panel2 = new QHBoxLayout;
    SpeedButtonCerrar = new QPushButton(QStringLiteral("    Salir"), AreaVentana());
    SpeedButtonCerrar->setObjectName(QStringLiteral("SpeedButtonCerrar"));
    BitBtnAceptar2 = new QPushButton(QStringLiteral("&Traspasar"), AreaVentana());
    BitBtnAceptar2->setObjectName(QStringLiteral("BitBtnAceptar2"));
    panel2->addStretch();
    panel2->addWidget(SpeedButtonCerrar);
    panel2->addWidget(BitBtnAceptar2);
    area->addLayout(panel2);
    // "&Traspasar" and "    Salir" are the window's only run and leave buttons: the frame's
    // "&Aceptar" and "Cancel" would do the same twice over under other names.
    BitBtnAceptar->hide();
    BitBtnCancelar->hide();

    // Each tab is connected after it is built, since the connection reaches its controls through
    // the tab's fields.
    conectarPestana(Compras);
    conectarPestana(Gastos);
    connect(CheckBoxApuntesMismaFecha, &QCheckBox::toggled, DateTimePickerMismaFecha,
            &QWidget::setEnabled);
    connect(SpeedButtonCerrar, &QPushButton::clicked, this,
            ui::guarded([this] { BitBtnCancelarClick(); }));
    ConectarAceptar(*BitBtnAceptar2);
    connect(Compras.VistaPrevia, &QPushButton::clicked, this,
            UnaEjecucion([this] { SpeedButtonVistaPreviaClick(); }));
    connect(Gastos.VistaPrevia, &QPushButton::clicked, this,
            UnaEjecucion([this] { SpeedButtonVistaPreviaGastosClick(); }));
    // Runs after the tabs are connected, so the boxes those connections checked are not undone by
    // the loaded settings.
    cargarAjustes();
    // The window makes its own purchases data module only when none exists yet. That module then
    // lives as long as the window, and its destructor clears the global only while the global
    // still points at it.
    if (!DatosCompras)
        m_datosCompras = std::make_unique<TDatosCompras>();
}

TFormTraspasoContableCompras::~TFormTraspasoContableCompras() = default;

void TFormTraspasoContableCompras::ActualizarContabilizado(const LineasEntregadas& Lineas)
{
    // The run marks the delivered lines with its invoices, once.
    if (m_ejecucion)
        m_ejecucion->Marcar(Lineas);
}

void TFormTraspasoContableCompras::CerrarDataset()
{
    // Guarded so that closing twice reaches the base class's CerrarDataset only once.
    if (m_cerrada)
        return;
    m_cerrada = true;
    TFormTraspasoContable::CerrarDataset();
}

// The lambdas keep &P; P is a member of the window, so the reference is valid for as long as the
// connections exist.
void TFormTraspasoContableCompras::conectarPestana(PestanaFacturasCompras& P)
{
    configurarLookups(P);
    connect(P.RxDBComboEditFacturaInicio, &QToolButton::clicked, this,
            ui::guarded([this, &P] { ElegirFactura(P, true); }));
    connect(P.RxDBComboEditFacturaFin, &QToolButton::clicked, this,
            ui::guarded([this, &P] { ElegirFactura(P, false); }));
    // Each "all" box disables its controls when checked, enables them when unchecked, and then
    // runs its own action, if it has one.
    const auto casilla = [this](QCheckBox* todas, std::initializer_list<QWidget*> controles,
                                std::function<void(bool)> alMarcar) {
        connect(todas, &QCheckBox::toggled, this, [controles = std::vector<QWidget*>(controles),
                                                   alMarcar](bool marcada) {
            for (QWidget* c : controles)
                c->setEnabled(!marcada);
            if (alMarcar)
                alMarcar(marcada);
        });
        // setChecked(true) sends toggled only if the box was unchecked, so the controls are also
        // disabled directly below, so that the start state is right either way.
        todas->setChecked(true);
        for (QWidget* c : controles)
            c->setEnabled(false);
    };
    casilla(P.SeriesTodas, {P.SeriesDesde, P.SeriesHasta}, [&P](bool marcada) {
        if (marcada) {
            P.SeriesDesde->clear();
            P.SeriesHasta->clear();
        }
    });
    // Unchecking "Todas" numbers fills in 0 and 9999999, the widest range, as the starting point.
    casilla(P.FacturasTodas, {P.FacturasDesde, P.FacturasHasta, P.RxDBComboEditFacturaInicio,
                              P.RxDBComboEditFacturaFin}, [&P](bool marcada) {
        if (!marcada) {
            P.FacturasDesde->setText(QStringLiteral("0"));
            P.FacturasHasta->setText(QStringLiteral("9999999"));
        }
    });
    // The dates need no extra action; the pickers keep their values.
    casilla(P.FechasTodas, {P.FechaInicial, P.FechaFinal}, {});
    casilla(P.ProveedoresTodos, {P.ProveedorDesde, P.ProveedorHasta}, [&P](bool marcada) {
        if (marcada) {
            P.ProveedorDesde->clear();
            P.ProveedorHasta->clear();
        }
    });
    // Leaving a number edit empty puts back the end of the range.
    connect(P.FacturasDesde, &QLineEdit::editingFinished, this, [&P] {
        if (P.FacturasDesde->text().isEmpty())
            P.FacturasDesde->setText(QStringLiteral("0"));
    });
    connect(P.FacturasHasta, &QLineEdit::editingFinished, this, [&P] {
        if (P.FacturasHasta->text().isEmpty())
            P.FacturasHasta->setText(QStringLiteral("9999999"));
    });
}

void TFormTraspasoContableCompras::cargarAjustes()
{
    // Without the data module Datos, every setting starts from its default value.
    const AjustesTraspasoCompras A = Datos ? AjustesComprasDeEmpresa(Datos->TEmpresas)
                                           : AjustesTraspasoCompras{};
    EditCodigoConceptoCompras->setText(A.CodigoConceptoCompras);
    EditNombreConceptoCompras->setText(A.NombreConceptoCompras);
    EditPreProveedores->setText(A.PreProveedores);
    EditPreBancos->setText(A.PreBancos);
    EditRetencionIRPF->setText(A.RetencionIRPF);
    EditCtaCompras->setText(A.CtaCompras);
    EditCtaPortesC->setText(A.CtaPortesC);
    EditCtadppCompras->setText(A.CtadppCompras);
    EditCtaAumentoFinan->setText(A.CtaAumentoFinan);
    EditDiarioTraspaso->setText(A.DiarioTraspaso);
    // Both journal copies start from the same stored code.
    EditDiarioTraspaso2->setText(A.DiarioTraspaso);
    EditNombreDiarioCompras->setText(TFormTraspasoContable::ValorEmpresa(QStringLiteral("NOMBREDIARIOCOMPRAS")));
    EditNombreDiarioCompras2->setText(EditNombreDiarioCompras->text());
    // The box is checked only when the stored value is exactly "1".
    CheckBoxUnSoloAsiento->setChecked(TFormTraspasoContable::ValorEmpresa(QStringLiteral("UNSOLOASIENTOCOMPRAS_SN")) == QLatin1String("1"));
    LabelTitulo->setText(QStringLiteral("Traspaso de Compras a ") + A.ProgramaContable);
}

void TFormTraspasoContableCompras::FormShow()
{
    TFormTraspasoContable::FormShow();
    // The window opens on the data tab, at its purchase invoices.
    cxPageControlTraspasos->setCurrentIndex(1);
    PageControlDatosTraspaso->setCurrentIndex(0);
    // Without expense invoices, both the expense tab and the tab bar are hidden, so only the
    // purchase page shows.
    PageControlDatosTraspaso->tabBar()->setVisible(Varios::Trabajar_con_Facturas_Gastos);
    PageControlDatosTraspaso->setTabVisible(1, Varios::Trabajar_con_Facturas_Gastos);
    const QDate hoy = QDate::currentDate();
    for (PestanaFacturasCompras* P : {&Compras, &Gastos}) {
        // The default date range runs from 30 days before today up to today, on both tabs.
        P->FechaInicial->setDate(hoy.addDays(-30));
        P->FechaFinal->setDate(hoy);
        // The reference fields show only while a stored transfer is being repeated.
        P->LabelReferencia->setVisible(RepetirTraspaso);
        P->EditReferencia->setVisible(RepetirTraspaso);
    }
    DateTimePickerMismaFecha->setDate(hoy);
    const QString Programa = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    // The program names are compared as exact, case-sensitive texts.
    const bool Tevla5SQL = Programa == QLatin1String("Tevla5 SQL");
    CheckBoxUnSoloAsiento->setVisible(Tevla5SQL);
    const bool Golden = Programa == QLatin1String("Golden");
    for (PestanaFacturasCompras* P : {&Compras, &Gastos}) {
        P->LabelAsientoInicial->setVisible(Golden);
        P->EditAsientoInicial->setVisible(Golden);
    }
    // For Golden the file is "I", then the company's short name, then ".FAC"; a short name of ABC
    // gives IABC.FAC.
    if (Golden) {
        const QString Fichero =
            QStringLiteral("I") + TFormTraspasoContable::ValorEmpresa(QStringLiteral("NOMBRECORTOEMPRESAGOLDEN")) + QStringLiteral(".FAC");
        EditFicheroTraspaso->setText(Fichero);
        LabelFicheroTraspaso->setText(Fichero);
    } else if (Programa != QLatin1String("Conta Plus")) {
        MostrarFicheroConsecutivo(FormaConsecutiva::Extension);
    }
    // A repetition names the suppliers of the repeated range's ends on the tab that stored it.
    if (RepetirTraspaso && CabeceraTraspaso().Active() && !CabeceraTraspaso().IsEmpty()) {
        const db::IBDataSet& cabecera = CabeceraTraspaso();
        const auto tipo =
            PestanaDeTraspasoGuardado(cabecera.FieldByName(QStringLiteral("IDTRASPASOCONTABLE")).AsInteger());
        if (tipo) {
            PestanaFacturasCompras& P = *tipo == TipoFacturasCompras::Compras ? Compras : Gastos;
            NombrarExtremosGuardados(ConsultaProveedorFactura(*tipo),
                                     cabecera.FieldByName(QStringLiteral("FACTURAINICIO")).AsInteger(),
                                     cabecera.FieldByName(QStringLiteral("FACTURAFIN")).AsInteger(),
                                     P.DBTextNombreProveedorDesde, P.DBTextNombreProveedorHasta);
        }
    }
}

// Reads the controls as they are at the moment of the call, so a preview uses whatever is on
// screen when it starts.
AjustesTraspasoCompras TFormTraspasoContableCompras::Ajustes() const
{
    AjustesTraspasoCompras A;
    A.ProgramaContable = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    A.CodigoEmpresaContable = TFormTraspasoContable::ValorEmpresa(QStringLiteral("CODIGO_EMPRESACONTABLE"));
    A.PreProveedores = EditPreProveedores->text();
    A.CtaProveedoresVarios = EditCtaProveedoresVarios->text();
    A.RetencionIRPF = EditRetencionIRPF->text();
    A.CtadppCompras = EditCtadppCompras->text();
    A.CtaAumentoFinan = EditCtaAumentoFinan->text();
    A.CtaCompras = EditCtaCompras->text();
    A.AplicarCuentaCompras = CheckBoxAplicarCuentaCompras->isChecked();
    A.CtaPortesC = EditCtaPortesC->text();
    A.PreBancos = EditPreBancos->text();
    A.DiarioTraspaso = EditDiarioTraspaso->text();
    A.CodigoConceptoCompras = EditCodigoConceptoCompras->text();
    A.NombreConceptoCompras = EditNombreConceptoCompras->text();
    // Without the same-date option, MismaFecha stays unset and each entry keeps its own date.
    if (CheckBoxApuntesMismaFecha->isChecked())
        A.MismaFecha = DateTimePickerMismaFecha->date();
    A.NombreFichero = FicheroTraspaso();
    return A;
}

// Used only for expense previews. An empty edit means no fixed date; an unreadable one shows a
// notice and then throws ui::SilentAbort, so the preview stops before it opens anything.
std::optional<QDateTime> TFormTraspasoContableCompras::FechaFijaGastos() const
{
    const QString Texto = EditFechaFijaGastos->text().trimmed();
    if (Texto.isEmpty())
        return std::nullopt;
    const std::optional<QDate> Fecha = fmt::TryStrToDate(Texto);
    if (!Fecha) {
        Varios::Aviso(QStringLiteral("\"%1\" no es una fecha válida (dd/mm/aa o dd/mm/aaaa).")
                          .arg(Texto));
        throw ui::SilentAbort();
    }
    // The date is given at midnight.
    return QDateTime(*Fecha, QTime(0, 0));
}

void TFormTraspasoContableCompras::ElegirFactura(PestanaFacturasCompras& P, bool Inicio)
{
    // The list offers every invoice of the other criteria: the range is what is being chosen.
    RangoFacturasCompras rango = P.Rango();
    // With the invoice range cleared, the list offers every invoice that meets the state, date and
    // supplier conditions.
    rango.Facturas = {};
    auto candidatas = ConsultaFacturasCandidatas(P.Tipo, rango, Datos->IdEmpresas);
    ListaDocumentos lista;
    // Each column is given as field, width and caption, separated by tabs.
    lista.Columnas = {QStringLiteral("CODIGO\t4\tSerie"), QStringLiteral("NUMERO\t10\tFactura"),
                      QStringLiteral("NOMBREPROVEEDOR\t25\tProveedor"),
                      QStringLiteral("TOTALFACTURA\t10\tTotal Factura"), QStringLiteral("FECHA\t18\tFecha Factura"),
                      QStringLiteral("CONTABILIZADO\t1\tContabilizado")};
    lista.CampoNumero = QStringLiteral("NUMERO");
    lista.CampoNombre = QStringLiteral("NOMBREPROVEEDOR");
    // When ElegirDocumento reports a choice, "Todas" series is unchecked, so the series filled in
    // by the picker take part in the range.
    if (ElegirDocumento(this, Inicio, *candidatas, lista,
                        {P.SeriesDesde, P.FacturasDesde, P.SeriesHasta, P.FacturasHasta,
                         P.DBTextNombreProveedorDesde, P.DBTextNombreProveedorHasta}))
        P.SeriesTodas->setChecked(false);
}

void TFormTraspasoContableCompras::CargarSeleccion(PestanaFacturasCompras& P)
{
    // The selection is reopened from the tab's current controls each time.
    AbrirSeleccionFacturas(P.Tipo, P.Rango(), Datos->IdEmpresas, P.Seleccion);
}

void TFormTraspasoContableCompras::SpeedButtonVistaPreviaClick() { VistaPrevia(Compras); }

void TFormTraspasoContableCompras::SpeedButtonVistaPreviaGastosClick()
{
    // With expense invoices turned off, the click does nothing.
    if (Varios::Trabajar_con_Facturas_Gastos)
        VistaPrevia(Gastos);
}

TFormListadoApuntes* TFormTraspasoContableCompras::Informe() const
{
    // Null until the first preview has been built.
    return m_vistaPrevia ? &m_vistaPrevia->Listado() : nullptr;
}

void TFormTraspasoContableCompras::VistaPrevia(PestanaFacturasCompras& P)
{
    const bool EsCompras = P.Tipo == TipoFacturasCompras::Compras;
    // The range is read as "Traspasar" reads it: the same answer from either button.
    ExigirFechasTecleadas(*this);
    ExigirRangoFacturas(P.FacturasDesde->text(), P.FacturasHasta->text(), P.Rango().Facturas);
    // Parsed before the selection is opened, so a bad fixed date shows before any query runs.
    const std::optional<QDateTime> FechaFija = EsCompras ? std::nullopt : FechaFijaGastos();
    DescripcionVistaPrevia Descripcion;
    Descripcion.Orden = QStringLiteral("TipoFactura;FechaFactura;CodigoSerieFactura;NumeroFactura");
    Descripcion.TituloRechazos = QStringLiteral("Estas facturas no se traspasarían:");
    // A new preview replaces the old one and destroys its listing.
    m_vistaPrevia = std::make_unique<VistaPreviaApuntes>(
        std::make_unique<TFormListadoApuntesCompras>(), Descripcion, EditFicheroTraspaso->text());
    CargarSeleccion(P);
    if (P.Seleccion.IsEmpty()) {
        // The notice's wording depends on the tab and on whether invoices already transferred were
        // included.
        const bool Sobre = P.SobreFacturasTraspasadas->isChecked();
        Varios::Aviso(EsCompras ? (Sobre ? QStringLiteral("\r\n\r\nNo hay facturas para traspasar.")
                                         : QStringLiteral("\r\n\r\nNo hay facturas en ese intervalo "
                                                          "o facturas ya traspasadas"))
                                : (Sobre ? QStringLiteral("No hay facturas de gastos para traspasar.")
                                         : QStringLiteral("No hay facturas de gastos en ese "
                                                          "intervalo o facturas ya traspasadas")));
    } else {
        const AjustesTraspasoCompras A = Ajustes();
        TFormProgreso Progreso(this);
        Progreso.show();
        const QString Id = CampoIdSeleccion(P.Tipo);
        // Purchases are read through a reader given every id of the selection; expenses are read
        // one at a time, so their reader gets an empty list.
        LectorFacturasCompra Facturas(EsCompras ? IdsDeSeleccion(P.Seleccion, Id)
                                                : std::vector<int>());
        // Kept for the whole loop, so each expense query is prepared once and reused for the next
        // invoice.
        ConsultasPreparadas Consultas;
        for (P.Seleccion.First(); !P.Seleccion.Eof(); P.Seleccion.Next()) {
            Progreso.Mensaje(
                QStringLiteral("Generando Vista Previa: \r\n(Factura Nº: ")
                + P.Seleccion.FieldByName(QStringLiteral("Codigo")).AsString() + QStringLiteral("/ ")
                + P.Seleccion.FieldByName(QStringLiteral("Numero")).AsString() + QLatin1Char(')'));
            // The name of the id field depends on the tab: IdFacturasCompra or IdFacturasGastos.
            const int IdFactura = P.Seleccion.FieldByName(Id).AsInteger();
            AsientoFactura Asiento;
            if (EsCompras) {
                // When the reader gives nothing for an id, Asiento keeps its default value.
                if (const auto F = Facturas.Leer(IdFactura))
                    Asiento = ApuntesFacturaCompra(*F, A, DestinoApuntes::VistaPrevia);
            } else if (const auto F = LeerFacturaGastos(Consultas, IdFactura)) {
                Asiento = ApuntesFacturaGastos(*F, A, FechaFija, DestinoApuntes::VistaPrevia);
            }
            if (Asiento.Rechazado())
                m_vistaPrevia->Rechazar(Asiento.Documento + QStringLiteral(": ") + Asiento.Rechazo);
            else
                m_vistaPrevia->Agregar(DocumentoDeAsiento(Asiento));
        }
    }
    // The preview is shown even when the selection was empty, after the notice.
    m_vistaPrevia->Mostrar(this);
}
