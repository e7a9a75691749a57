// Layout of the purchases transfer window: the configuration page and the two data tabs.

#include "CampoFecha.h"
#include "EditFecha.h"
#include "TFormTraspasoContableCompras.h"

#include "AnchoCampo.h"
#include "AyudaTraspaso.h"
#include "BusquedaDiario.h"
#include "EtiquetaFoco.h"
#include "ModuloDatos.h"
#include "ReferenciaRepeticion.h"
#include "SelectorDocumentos.h"
#include "TvxBoton.h"
#include "TvxDBEditLookup.h"

#include "seam/Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a line edit owned by padre and named for lookups by object name. An ancho of zero or less
// leaves QLineEdit's default maximum length, so only positive widths limit what can be typed.
QLineEdit* Edit(QWidget* padre, const char* nombre, int ancho = 0)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    if (ancho > 0)
        e->setMaxLength(ancho);
    return e;
}

// Builds a check box owned by padre. Callers in construirPestana pass an empty name and set the
// real one afterwards with a QString from Nombre, since this takes only a const char*.
QCheckBox* Casilla(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QLatin1String(nombre));
    return c;
}

// Turns a base name with a "%" marker into the tab's object name. For example,
// "vxDBEditLookupProveedor%Desde" gives "vxDBEditLookupProveedorGastosDesde" on the expense tab
// and "vxDBEditLookupProveedorDesde" on the purchase tab. A base without "%" comes back unchanged.
QString Nombre(const char* base, TipoFacturasCompras Tipo)
{
    // The expense tab's controls carry "Gastos" in their names: SeriesGastosTodas...
    QString n = QLatin1String(base);
    if (Tipo == TipoFacturasCompras::Gastos)
        n.replace(QStringLiteral("%"), QStringLiteral("Gastos"));
    else
        n.remove(QStringLiteral("%"));
    return n;
}

} // namespace

// Fills the configuration page with the "Plantilla de Empresa" group and then the link group. The
// member pointers of this page get their widgets here, so any code that reads them has to run
// after this.
void TFormTraspasoContableCompras::construirConfiguracion(QWidget* pagina)
{
    auto* caja = new QVBoxLayout(pagina);
    auto* grupo = new QGroupBox(QStringLiteral("Plantilla de Empresa"), pagina);
    auto* form = new QFormLayout(grupo);
    // Concept codes are limited to 4 characters. The name edit beside it takes the rest of the row
    // (stretch 1).
    EditCodigoConceptoCompras = Edit(grupo, "EditCodigoConceptoCompras", 4);
    EditNombreConceptoCompras = Edit(grupo, "EditNombreConceptoCompras");
    auto* concepto = new QHBoxLayout;
    concepto->addWidget(EditCodigoConceptoCompras);
    concepto->addWidget(EditNombreConceptoCompras, 1);
    form->addRow(QStringLiteral("Código Concepto "), concepto);
    // CrearCopiaMostrada hands back the label, code and name widgets of the journal row. The label
    // is renamed so that it can still be found as LabelDiarioTCompras.
    const CopiaMostrada diario = CrearCopiaMostrada(grupo, QStringLiteral("EditDiarioTraspaso2"),
                                                    QStringLiteral("EditNombreDiarioCompras2"),
                                                    QStringLiteral("Diario Traspaso"));
    diario.Etiqueta->setObjectName(QStringLiteral("LabelDiarioTCompras"));
    EditDiarioTraspaso2 = diario.Codigo;
    EditNombreDiarioCompras2 = diario.Nombre;
    auto* filaDiario = new QHBoxLayout;
    filaDiario->addWidget(EditDiarioTraspaso2);
    filaDiario->addWidget(EditNombreDiarioCompras2, 1);
    form->addRow(diario.Etiqueta, filaDiario);
    // The account and prefix fields on this page are each limited to 10 characters.
    EditPreProveedores = Edit(grupo, "EditPreProveedores", 10);
    form->addRow(QStringLiteral("Proveedores"), EditPreProveedores);
    EditPreBancos = Edit(grupo, "EditPreBancos", 10);
    // The banks prefix edit is created and hidden, and it is never placed in a form row.
    EditPreBancos->hide();
    EditRetencionIRPF = Edit(grupo, "EditRetencionIRPF", 10);
    form->addRow(QStringLiteral("Retención IRPF"), EditRetencionIRPF);
    EditCtaCompras = Edit(grupo, "EditCtaCompras", 10);
    CheckBoxAplicarCuentaCompras =
        Casilla(grupo, "CheckBoxAplicarCuentaCompras", QStringLiteral("Aplicar Cta de Compras "));
    CheckBoxAplicarCuentaCompras->setToolTip(
        QStringLiteral("Aplicar la Cuenta de Compras indicada para este traspaso"));
    auto* compras = new QHBoxLayout;
    compras->addWidget(EditCtaCompras);
    compras->addWidget(CheckBoxAplicarCuentaCompras);
    // The help button beside the purchases account shows AyudasTraspaso::AvisoCuentaCompras in an
    // information box, titled with the application name.
    compras->addWidget(BotonAyuda(grupo, QStringLiteral("vxBotonAplicarCuentaCompras"), QStringLiteral("Información"),
                                  [] {
                                      ui::mensaje(QCoreApplication::applicationName(),
                                                  AyudasTraspaso::AvisoCuentaCompras(),
                                                  ui::Icono::Informacion);
                                  }));
    form->addRow(QStringLiteral("Compras"), compras);
    EditCtaPortesC = Edit(grupo, "EditCtaPortesC", 10);
    form->addRow(QStringLiteral("Portes"), EditCtaPortesC);
    EditCtadppCompras = Edit(grupo, "EditCtadppCompras", 10);
    form->addRow(QStringLiteral("Dto. Pronto Pago"), EditCtadppCompras);
    EditCtaAumentoFinan = Edit(grupo, "EditCtaAumentoFinan", 10);
    form->addRow(QStringLiteral("Aumento Financiac."), EditCtaAumentoFinan);
    EditCtaProveedoresVarios = Edit(grupo, "EditCtaProveedoresVarios", 10);
    form->addRow(QStringLiteral("Proveed. Varios"), EditCtaProveedoresVarios);
    // Returns account: not available yet, so the box changes nothing and its account stays
    // disabled; both say so in their hints.
    const QString sinDevoluciones = QStringLiteral("Esta opción de momento no está implementada.");
    // The box has no text of its own; the form row supplies the "Cta. Devolución" caption.
    CheckBoxCtaDevoluciones = Casilla(grupo, "CheckBoxCtaDevoluciones", QString());
    CheckBoxCtaDevoluciones->setToolTip(sinDevoluciones);
    EditPreDevolucion = Edit(grupo, "EditPreDevolucion", 10);
    EditPreDevolucion->setToolTip(sinDevoluciones);
    EditPreDevolucion->setEnabled(false);
    auto* devolucion = new QHBoxLayout;
    devolucion->addWidget(CheckBoxCtaDevoluciones);
    devolucion->addWidget(EditPreDevolucion, 1);
    form->addRow(QStringLiteral("Cta. Devolución"), devolucion);
    CheckBoxUnSoloAsiento =
        Casilla(grupo, "CheckBoxUnSoloAsiento", QStringLiteral("Generar un solo Asiento "));
    CheckBoxUnSoloAsiento->setToolTip(QStringLiteral(
        "Generar un solo Asiento contable para todas las Facturas a traspasar"));
    // The single-entry box is hidden but still takes a form row with an empty label.
    CheckBoxUnSoloAsiento->hide();
    form->addRow(QString(), CheckBoxUnSoloAsiento);
    // Names each row's label and pairs it with that row's fields, drawn in the black label colour.
    // The concept row pairs its label with both its code and its name.
    ResaltarFilas(form,
                  {{"LabelCodConceptoCompra", {EditCodigoConceptoCompras, EditNombreConceptoCompras}},
                   {"LabelPreProveedores", {EditPreProveedores}},
                   {"LabelRetencionIRPF", {EditRetencionIRPF}},
                   {"LabelCtaCompras", {EditCtaCompras}},
                   {"LabelCtaPortes", {EditCtaPortesC}},
                   {"LabelCtaDtoPp", {EditCtadppCompras}},
                   {"LabelCtaAumentoFinan", {EditCtaAumentoFinan}},
                   {"LabelCtaProveedoresVarios", {EditCtaProveedoresVarios}},
                   {"LabelPreDevolucion", {EditPreDevolucion}}},
                  ColorEtiqueta::Negro());
    caja->addWidget(grupo);
    // The base window's link group box is moved onto this page, below the company group.
    GroupBoxEnlace->setParent(pagina);
    caja->addWidget(GroupBoxEnlace);
    // The stretch keeps both groups packed at the top of the page.
    caja->addStretch();
}

// Appends one data tab to PageControlDatosTraspaso, so the order of the calls sets the order of
// the tabs. P.Tipo must already be set, because every object name and the page name depend on it.
void TFormTraspasoContableCompras::construirPestana(PestanaFacturasCompras& P,
                                                   const QString& Titulo)
{
    const auto T = P.Tipo;
    P.Pagina = new QWidget(PageControlDatosTraspaso);
    P.Pagina->setObjectName(T == TipoFacturasCompras::Compras
                                ? QStringLiteral("TabSheetSeleccionDatos")
                                : QStringLiteral("TabSheetFacturasGastos"));
    PageControlDatosTraspaso->addTab(P.Pagina, Titulo);
    auto* rejilla = new QGridLayout(P.Pagina);

    auto* estados = new QGroupBox(P.Pagina);
    estados->setObjectName(Nombre("RadioGroupSeleccionFacturas%", T));
    auto* filaEstados = new QHBoxLayout(estados);
    const char* textos[] = {" Sin Contabilizar", " Contabilizadas", " Todas"};
    // The buttons are stored by index: 0 "Sin Contabilizar", 1 "Contabilizadas", 2 "Todas". Code
    // that reads P.Estados relies on this order.
    for (int i = 0; i < 3; ++i) {
        P.Estados[i] = new QRadioButton(QLatin1String(textos[i]), estados);
        filaEstados->addWidget(P.Estados[i]);
    }
    // A new tab starts on unposted invoices.
    P.Estados[0]->setChecked(true);
    // The state group spans columns 0 to 3 of row 0, and the help button sits in column 4. The
    // gastos flag picks both the button's name and the help text.
    rejilla->addWidget(estados, 0, 0, 1, 4);
    const bool gastos = T == TipoFacturasCompras::Gastos;
    rejilla->addWidget(BotonAyuda(P.Pagina, gastos ? QStringLiteral("vxBoton2") : QStringLiteral("vxBoton1"),
                                  QStringLiteral("Información"), AyudasTraspaso::TraspasoCompras(gastos)),
                       0, 4);

    // Grid row counter shared by the rango lambda and the rows added after it. Each call to rango
    // and each fila++ moves down one row.
    int fila = 1;
    const auto rango = [&](const QString& titulo, QWidget* desde, QWidget* hasta,
                           QCheckBox* todas) {
        rejilla->addWidget(new QLabel(titulo, P.Pagina), fila, 0);
        rejilla->addWidget(desde, fila, 1);
        rejilla->addWidget(hasta, fila, 2);
        rejilla->addWidget(todas, fila, 3);
        ++fila;
    };
    // Builds a lookup edit on this tab, named through Nombre so the expense tab's copy gets
    // "Gastos" in its name.
    const auto lookup = [&](const char* nombre) {
        auto* l = new TvxDBEditLookup(P.Pagina);
        l->setObjectName(Nombre(nombre, T));
        return l;
    };
    P.SeriesDesde = CrearBusquedaSeries(P.Pagina, Nombre("vxDBEditLookupSeries%Desde", T));
    P.SeriesHasta = CrearBusquedaSeries(P.Pagina, Nombre("vxDBEditLookupSeries%Hasta", T));
    P.SeriesTodas = Casilla(P.Pagina, "", QStringLiteral("Todas"));
    P.SeriesTodas->setObjectName(Nombre("Series%Todas", T));
    rango(QStringLiteral("Series"), P.SeriesDesde, P.SeriesHasta, P.SeriesTodas);

    P.FacturasDesde = Edit(P.Pagina, "");
    P.FacturasDesde->setObjectName(Nombre("Facturas%Desde", T));
    P.FacturasHasta = Edit(P.Pagina, "");
    P.FacturasHasta->setObjectName(Nombre("Facturas%Hasta", T));
    // Whole numbers that fit the header's 32-bit columns only.
    for (QLineEdit* e : {P.FacturasDesde, P.FacturasHasta}) {
        // Accepts zero to nine digits, so an empty edit also passes. The largest value, 999999999,
        // stays below 2147483647.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
        // Sizes the edit to fit nine digits, matching the validator.
        AnchoCampoTexto(*e, QStringLiteral("999999999"));
    }
    // The default range, 0 to 9999999, uses only seven of the nine digits the edit allows.
    P.FacturasDesde->setText(QStringLiteral("0"));
    P.FacturasHasta->setText(QStringLiteral("9999999"));
    P.FacturasTodas = Casilla(P.Pagina, "", QStringLiteral("Todas"));
    P.FacturasTodas->setObjectName(Nombre("Facturas%Todas", T));
    rango(QStringLiteral("Facturas"), P.FacturasDesde, P.FacturasHasta, P.FacturasTodas);
    // The invoice pickers are tied to the number edits above them. They go on the following row
    // together with each end's supplier name label, which takes the remaining width.
    P.RxDBComboEditFacturaInicio = BotonDocumento(P.Pagina, Nombre("RxDBComboEditFactura%Inicio", T), P.FacturasDesde);
    P.RxDBComboEditFacturaFin = BotonDocumento(P.Pagina, Nombre("RxDBComboEditFactura%Fin", T), P.FacturasHasta);
    P.DBTextNombreProveedorDesde = new QLabel(P.Pagina);
    P.DBTextNombreProveedorDesde->setObjectName(Nombre("DBTextNombreProveedor%Desde", T));
    P.DBTextNombreProveedorHasta = new QLabel(P.Pagina);
    P.DBTextNombreProveedorHasta->setObjectName(Nombre("DBTextNombreProveedor%Hasta", T));
    auto* inicio = new QHBoxLayout;
    inicio->addWidget(P.RxDBComboEditFacturaInicio);
    inicio->addWidget(P.DBTextNombreProveedorDesde, 1);
    auto* fin = new QHBoxLayout;
    fin->addWidget(P.RxDBComboEditFacturaFin);
    fin->addWidget(P.DBTextNombreProveedorHasta, 1);
    rejilla->addLayout(inicio, fila, 1);
    // Both picker layouts share one row; fila advances only after the second.
    rejilla->addLayout(fin, fila++, 2);

    // EditFecha converts to the QDateEdit* members, so the tab's date range is read through the
    // QDateEdit interface.
    P.FechaInicial = new EditFecha(P.Pagina);
    P.FechaInicial->setObjectName(Nombre("DateTimePickerFechaInicial%", T));
    P.FechaFinal = new EditFecha(P.Pagina);
    P.FechaFinal->setObjectName(Nombre("DateTimePickerFechaFinal%", T));
    P.FechasTodas = Casilla(P.Pagina, "", QStringLiteral("Todas"));
    P.FechasTodas->setObjectName(Nombre("Fechas%Todas", T));
    rango(QStringLiteral("Fechas"), P.FechaInicial, P.FechaFinal, P.FechasTodas);

    P.ProveedorDesde = lookup("vxDBEditLookupProveedor%Desde");
    P.ProveedorHasta = lookup("vxDBEditLookupProveedor%Hasta");
    // Supplier codes are limited to 7 characters, the same width the lookup gives its CODIGO
    // column.
    P.ProveedorDesde->setMaxLength(7);
    P.ProveedorHasta->setMaxLength(7);
    P.ProveedoresTodos = Casilla(P.Pagina, "", QStringLiteral("Todos"));
    P.ProveedoresTodos->setObjectName(Nombre("Proveedores%Todos", T));
    rango(QStringLiteral("Proveedores"), P.ProveedorDesde, P.ProveedorHasta, P.ProveedoresTodos);

    // The repetition reference row allows up to 50 characters and spans columns 1 to 3. Its hint
    // asks the user to type why the run is being repeated.
    P.LabelReferencia =
        new QLabel(QStringLiteral("Referencia de Repetición de Traspaso"), P.Pagina);
    P.LabelReferencia->setObjectName(Nombre("LabelReferencia%", T));
    P.EditReferencia = Edit(P.Pagina, "", 50);
    P.EditReferencia->setObjectName(Nombre("EditReferencia%", T));
    P.EditReferencia->setToolTip(QStringLiteral("Debe teclear el motivo de la repetición"));
    rejilla->addWidget(P.LabelReferencia, fila, 0);
    rejilla->addWidget(P.EditReferencia, fila++, 1, 1, 3);
    P.LabelAsientoInicial = new QLabel(QStringLiteral("Asiento Inicial"), P.Pagina);
    P.LabelAsientoInicial->setObjectName(Nombre("LabelAsientoInicial%", T));
    // The initial entry number is limited to 9 characters.
    P.EditAsientoInicial = Edit(P.Pagina, "", 9);
    P.EditAsientoInicial->setObjectName(Nombre("EditAsientoInicial%", T));
    MantenerFocoSiVacio(P.EditReferencia);
    MantenerFocoSiVacio(P.EditAsientoInicial);
    rejilla->addWidget(P.LabelAsientoInicial, fila, 0);
    rejilla->addWidget(P.EditAsientoInicial, fila++, 1);
    // The box is hidden and its caption depends on the tab. It is never added to the grid.
    P.SobreFacturasTraspasadas =
        Casilla(P.Pagina, "", T == TipoFacturasCompras::Compras
                                  ? QStringLiteral("Sobre Facturas Traspasadas")
                                  : QStringLiteral("Sobre Facturas de gastos Traspasadas"));
    P.SobreFacturasTraspasadas->setObjectName(Nombre("CheckBoxSobreFacturas%Traspasadas", T));
    P.SobreFacturasTraspasadas->hide();
    P.VistaPrevia = new QPushButton(QStringLiteral("Vista Previa"), P.Pagina);
    P.VistaPrevia->setObjectName(Nombre("SpeedButtonVistaPrevia%", T));
    P.VistaPrevia->setToolTip(QStringLiteral("Imprimir Listado"));
    // The preview button goes in column 3. The stretch on the next row keeps every control at the
    // top of the page.
    rejilla->addWidget(P.VistaPrevia, fila++, 3);
    rejilla->setRowStretch(fila, 1);
    // Names the tab's deferred selection and then builds its fields for the tab's invoice type.
    // The tab's dsSeleccion already points at this object from the member initializer.
    P.Seleccion.SetName(Nombre("vxRxSeleccionFacturas%", T));
    CrearCamposSeleccionFacturas(P.Seleccion, T);
}

// Points both supplier lookups at the company database. It does nothing while Datos is null, which
// leaves the lookups unconfigured.
void TFormTraspasoContableCompras::configurarLookups(PestanaFacturasCompras& P)
{
    if (!Datos)
        return;
    // The suppliers of the company's own group.
    for (TvxDBEditLookup* l : {P.ProveedorDesde, P.ProveedorHasta}) {
        l->SetDataBase(&Datos->IBDatabase);
        // The lookup lists CODIGO first and then the other supplier columns. The format list below
        // follows the same order, and each entry reads column@width@title.
        l->SetSQL({QStringLiteral("SELECT CODIGO, "),
                   QStringLiteral("NOMBRE, NIF, RAZONSOCIAL, TELEFONO1, DIRECCION"),
                   QStringLiteral("FROM PROVEEDORES")});
        l->SetFormatoCampos({QStringLiteral("CODIGO@7@Código"), QStringLiteral("NOMBRE@35@Nombre"),
                             QStringLiteral("NIF@12@N.I.F."),
                             QStringLiteral("RAZONSOCIAL@35@Razón Social"),
                             QStringLiteral("TELEFONO1@15@Teléfono"),
                             QStringLiteral("DIRECCION@35@Dirección")});
        // Restricts the suppliers by company group, using the group id held in Datos at the time
        // of this call.
        l->SetOpcionesBusqueda({Filtrar_por_Grupo_de_Empresas});
        l->SetValorGrupoEmpresas(Datos->IdGrupoEmpresas);
    }
}
