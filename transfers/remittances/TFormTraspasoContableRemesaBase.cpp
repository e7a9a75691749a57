/*
 * Builds and drives one transfer window shared by collection remittances, payment remittances and
 * collection parts. Every difference between them comes from the LadoRemesa that the constructor
 * picks from the ClaseRemesa. The constructor lays out a settings tab, a data-selection tab and a
 * footer, hides the base window's own buttons, and fills the concept and journal fields from
 * company values. FormShow sets what is visible from the company's accounting program and, when a
 * transfer is repeated, chooses the document named by the header. Choosing a document, from the
 * lookup or through ElegirRemesa, first forgets the previous one, then reads the new one for the
 * company, shows its data and reopens the grid query qGirosRemesas on its Id.
 */
#include "TFormTraspasoContableRemesaBase.h"

#include "AnchoCampo.h"
#include "AyudaTraspaso.h"
#include "CampoFecha.h"
#include "BusquedaDiario.h"
#include "EtiquetaFoco.h"
#include "ConsultaTraspaso.h"
#include "EditEmpresa.h"
#include "ReferenciaRepeticion.h"
#include "ModuloDatos.h"
#include "TvxBoton.h"
#include "TvxDBEdit.h"
#include "TvxDBEditLookup.h"
#include "TvxDBGrid.h"
#include "TvxRadioGroup.h"
#include "Varios.h"

#include "fmt/Dates.h"
#include "fmt/Numbers.h"
#include "ui/DirectoryEdit.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {


// Creates a line edit parented to padre, with an object name and optionally read-only; the
// window's plain text fields are all made through it.
QLineEdit* edit(QWidget* padre, const QString& nombre, bool soloLectura = false)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setReadOnly(soloLectura);
    return e;
}

// Gives the Id column that the lookup's result row carries for each class. Cobros breaks out of
// the switch to the final return, so it gets IDREMESAS, and so would any value the switch does not
// list.
QString idColumna(ClaseRemesa Clase)
{
    switch (Clase) {
    case ClaseRemesa::Pagos:
        return QStringLiteral("IDREMESASPAGO");
    case ClaseRemesa::ParteCobro:
        return QStringLiteral("IDPARTESDECOBRO");
    case ClaseRemesa::Cobros:
        break;
    }
    return QStringLiteral("IDREMESAS");
}

} // namespace

// m_lado is bound to what LadoRemesa::De returns for the class, and every later choice of SQL,
// company column and text reads that one description.
TFormTraspasoContableRemesaBase::TFormTraspasoContableRemesaBase(
    const DescripcionVentanaTraspaso& Descripcion, ClaseRemesa Clase, QWidget* parent)
    : TFormTraspasoContable(Descripcion, parent), m_lado(LadoRemesa::De(Clase))
{
    // The grid's query is built once from the side's document SQL. It stays closed until a
    // document is chosen and PrepararSeleccionDocumentos sets its Remesa and Empresa parameters.
    qGirosRemesas = ConsultaGestion(QStringLiteral("qGirosRemesas"),
                                    DocumentosRemesa::SqlDocumentos(m_lado));
    dsGirosRemesas.SetDataSet(qGirosRemesas.get());
    // The document number is a whole number the database keeps in a floating-point column: shown
    // as the grid shows amounts it would read "37,00".
    qGirosRemesas->AfterOpen = [](db::DataSet& Documentos) {
        // FindField is tested because the side's SQL may not carry the column; the format is set
        // only when it exists, and again each time the query opens.
        if (db::Field* numero = Documentos.FindField(QStringLiteral("NUMERODOCUMENTO")))
            numero->SetDisplayFormat(QStringLiteral("#0"));
    };

    // The base window's own accept and cancel give way to "&Traspasar" and "    Salir"; the
    // run's folder follows the visible editor.
    BitBtnAceptar->hide();
    BitBtnCancelar->hide();
    DirectoryEditEnlaceGeneral->hide();
    LabelDirectorioEnlace->hide();

    // The tab control fills the base window's area with no margins, and its tabs sit at the
    // bottom.
    auto* area = new QVBoxLayout(AreaVentana());
    area->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(AreaVentana());
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setTabPosition(QTabWidget::South);
    auto* configuracion = new QWidget(PageControl);
    configuracion->setObjectName(QStringLiteral("TabSheetConfiguracion"));
    auto* seleccion = new QWidget(PageControl);
    seleccion->setObjectName(QStringLiteral("TabSheetSeleccion"));
    // The order of the tabs matters: index 1 is the selection page, which FormShow opens on.
    PageControl->addTab(configuracion, QStringLiteral("    Configuración    "));
    PageControl->addTab(seleccion, QStringLiteral("    Selección de Datos     "));
    area->addWidget(PageControl);
    // The two pages must be built before the company values below are written, because the edits
    // they fill are created here. The selection page must also exist before ParpadeoReferencia is
    // made, since it needs EditReferencia and both labels.
    construirConfiguracion(configuracion);
    construirSeleccion(seleccion);
    construirPie();

    // The journal is written twice, once to the settings page pair and once to the selection
    // page's lookup pair, so the two start equal but are separate edits afterwards. Ajustes reads
    // only the selection page's EditDiarioTraspaso.
    EditCodigoConcepto->setText(TFormTraspasoContable::ValorEmpresa(m_lado.ColumnaConcepto));
    EditNombreConcepto->setText(TFormTraspasoContable::ValorEmpresa(m_lado.ColumnaNombreConcepto));
    EditDiarioTraspaso2->setText(TFormTraspasoContable::ValorEmpresa(m_lado.ColumnaDiario));
    EditNombreDiario2->setText(TFormTraspasoContable::ValorEmpresa(m_lado.ColumnaNombreDiario));
    EditDiarioTraspaso->setText(TFormTraspasoContable::ValorEmpresa(m_lado.ColumnaDiario));
    EditNombreDiario->setText(TFormTraspasoContable::ValorEmpresa(m_lado.ColumnaNombreDiario));

    // Created last because the three widgets it works on exist only after construirSeleccion.
    Parpadeo = new ParpadeoReferencia(EditReferencia, LabelRepetirtraspaso, LabelReferenciaTraspaso, this);
}

TFormTraspasoContableRemesaBase::~TFormTraspasoContableRemesaBase() = default;

// For a collection part the settings page holds only concept, journal, third-party prefix and bank
// account. Remittances also get the interest and commission accounts and amounts. Fields that are
// not built stay nullptr, and Ajustes and BitBtnAceptarClick test for that.
void TFormTraspasoContableRemesaBase::construirConfiguracion(QWidget* pagina)
{
    const bool remesa = m_lado.Clase != ClaseRemesa::ParteCobro;
    auto* form = new QFormLayout(pagina);
    // Puts one or two widgets on a single form row, and the second takes the spare width; b may be
    // null to place one widget alone.
    auto fila = [pagina](QWidget* a, QWidget* b) {
        auto* w = new QWidget(pagina);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        if (b)
            h->addWidget(b, 1);
        return w;
    };
    EditCodigoConcepto = edit(pagina, QStringLiteral("EditCodigoConcepto"));
    EditNombreConcepto = edit(pagina, QStringLiteral("EditNombreConcepto"));
    form->addRow(QStringLiteral("Concepto "), fila(EditCodigoConcepto, EditNombreConcepto));
    EditDiarioTraspaso2 = edit(pagina, QStringLiteral("EditDiarioTraspaso2"));
    EditNombreDiario2 = edit(pagina, QStringLiteral("EditNombreDiario2"));
    MostrarDesdeElPrincipio(EditNombreDiario2);
    form->addRow(QStringLiteral("Diario"), fila(EditDiarioTraspaso2, EditNombreDiario2));
    ResaltarFilas(form,
                  {{"LabelConcepto", {EditCodigoConcepto, EditNombreConcepto}},
                   {"LabelDiario", {EditDiarioTraspaso2, EditNombreDiario2}}},
                  ColorEtiqueta::Negro());
    // The name and label of the prefix field follow m_lado.Parte, while m_lado.ColumnaPrefijo
    // gives the company column that the field edits and that Ajustes later reads as
    // PrefijoTerceros.
    const bool cobros = m_lado.Parte == Tercero::Cliente;
    vxDBEditPrefijo = EditEmpresa(pagina, cobros ? QStringLiteral("vxDBEditPrefijoClientes")
                                                 : QStringLiteral("vxDBEditPrefijoProveedores"),
                                  m_lado.ColumnaPrefijo);
    form->addRow(cobros ? QStringLiteral("Pref. Clientes") : QStringLiteral("Pref. Proveedores"),
                 vxDBEditPrefijo);
    if (remesa) {
        const QString aviso = QStringLiteral("Si modifica la Cuenta de modifica en la tabla de la empresa.");
        // Both accounts are edited on the company columns CUENTAINTERESES and CUENTACOMISIONES,
        // the same columns Ajustes reads back through ValorEmpresa; the tooltip warns that an edit
        // changes the company record.
        vxDBEditCtaIntereses = EditEmpresa(pagina, QStringLiteral("vxDBEditCtaIntereses"),
                                           QStringLiteral("CUENTAINTERESES"));
        vxDBEditCtaIntereses->setToolTip(aviso);
        form->addRow(QStringLiteral("Intereses"), vxDBEditCtaIntereses);
        vxDBEditComisiones = EditEmpresa(pagina, QStringLiteral("vxDBEditComisiones"),
                                         QStringLiteral("CUENTACOMISIONES"));
        vxDBEditComisiones->setToolTip(aviso);
        form->addRow(QStringLiteral("Comisiones"), vxDBEditComisiones);
        // The amounts are plain text. BitBtnAceptarClick rejects text that is not a number before
        // a run, and Ajustes parses them with LeerImporteRemesa.
        vxDBEditImporteIntereses = edit(pagina, QStringLiteral("vxDBEditImporteIntereses"));
        vxDBEditImporteComisiones = edit(pagina, QStringLiteral("vxDBEditImporteComisiones"));
        form->addRow(QStringLiteral("Importes"),
                     fila(vxDBEditImporteIntereses, vxDBEditImporteComisiones));
    }
    // Starts empty and is filled by mostrarRemesa from the chosen document. Ajustes takes the bank
    // account from this edit, so a typed change is what the run uses.
    EditCtaBancos = edit(pagina, QStringLiteral("EditCtaBancos"));
    form->addRow(QStringLiteral("Cta Banco"), EditCtaBancos);
}

// Builds the selection page from top to bottom: the document lookup with its read-only details,
// the bank label, the filter, posting-form and option controls, the repetition row, the grid of
// receipts or payments, and the preview button.
void TFormTraspasoContableRemesaBase::construirSeleccion(QWidget* pagina)
{
    const bool remesa = m_lado.Clase != ClaseRemesa::ParteCobro;
    auto* v = new QVBoxLayout(pagina);
    auto* grupo = new QGridLayout;
    vxDBEditLookupRemesa = new TvxDBEditLookup(pagina);
    vxDBEditLookupRemesa->setObjectName(QStringLiteral("vxDBEditLookupRemesa"));
    // The lookup's displayed columns and its amount column come from the side, so the same control
    // lists remittances or parts.
    vxDBEditLookupRemesa->SetFormatoCampos(m_lado.ColumnasBusqueda);
    vxDBEditLookupRemesa->SetCamposImporte({m_lado.ColumnaImporteBusqueda});
    // Without Datos the lookup gets no database. The selection and choice methods also test Datos
    // before they query.
    if (Datos)
        vxDBEditLookupRemesa->SetDataBase(&Datos->IBDatabase);
    // Confirming a row in the lookup chooses that document through its class's Id column.
    vxDBEditLookupRemesa->OnConfirmarCambios = [this](TvxDBEditLookup&) {
        vxDBEditLookupRemesaConfirmarCambios();
    };
    grupo->addWidget(new QLabel(remesa ? QStringLiteral("  Remesa") : QStringLiteral("  Parte de Cobro"),
                                pagina),
                     0, 0);
    grupo->addWidget(vxDBEditLookupRemesa, 0, 1);
    AnchoCampoEntero(*vxDBEditLookupRemesa);
    // These fields are read-only; mostrarRemesa fills them and Limpiar_Info_Otra_Remesa clears
    // them.
    EditFecha = edit(pagina, QStringLiteral("EditFecha"), true);
    AnchoCampoFecha(*EditFecha);
    EditImporte = edit(pagina, QStringLiteral("EditImporte"), true);
    EditImporte->setAlignment(Qt::AlignRight);
    AnchoCampoImporte(*EditImporte);
    EditNumeroRemesa = edit(pagina, QStringLiteral("EditNumeroRemesa"), true);
    AnchoCampoEntero(*EditNumeroRemesa);
    EditDocumento = edit(pagina, QStringLiteral("EditDocumento"), true);
    AnchoCampoEntero(*EditDocumento);
    // Two rows of three, each field as wide as the widest value its column holds: on one row
    // they would not fit the window's default width.
    int fila = 0;
    int columna = 2;
    // Places label and field pairs and wraps to the next row once column 6 is reached. For a
    // remittance, row 0 has the lookup in columns 0-1, then Fecha in 2-3 and Importe in 4-5; row 1
    // then holds Cartera in 0-1, Numero in 2-3 and Documento in 4-5. For a part, row 1 restarts at
    // column 2, so Numero and Documento sit under Fecha and Importe.
    auto informacion = [&](const QString& texto, QLineEdit* e) {
        if (columna == 6) {
            ++fila;
            columna = remesa ? 0 : 2;
        }
        grupo->addWidget(new QLabel(texto, pagina), fila, columna++);
        grupo->addWidget(e, fila, columna++);
    };
    informacion(QStringLiteral("Fecha"), EditFecha);
    informacion(QStringLiteral("Importe"), EditImporte);
    if (remesa) {
        EditCartera = edit(pagina, QStringLiteral("EditCartera"), true);
        informacion(QStringLiteral("Cartera"), EditCartera);
    }
    informacion(QStringLiteral("Numero"), EditNumeroRemesa);
    informacion(QStringLiteral("Documento"), EditDocumento);
    // The stretch goes to the empty column 6, so the six field columns keep their set widths at
    // the left.
    grupo->setColumnStretch(6, 1);
    v->addLayout(grupo);
    LabelBanco = new QLabel(pagina);
    LabelBanco->setObjectName(QStringLiteral("LabelBanco"));
    v->addWidget(LabelBanco);

    auto* opciones = new QHBoxLayout;
    RadioGroupSeleccionFacturas = new TvxRadioGroup(pagina);
    RadioGroupSeleccionFacturas->setObjectName(QStringLiteral("RadioGroupSeleccionFacturas"));
    RadioGroupSeleccionFacturas->SetItems({QStringLiteral(" Sin Contabilizar"),
                                           QStringLiteral(" Contabilizadas"),
                                           QStringLiteral(" Todas")});
    // The index is the Opcion given to PrepararSeleccionDocumentos: 0 is unposted, 1 is posted,
    // and 2 lists all documents, with no ParTraspasada parameter.
    RadioGroupSeleccionFacturas->SetItemIndex(0);
    // Changing the filter clears only the lookup's text. IdRemesa stays chosen, so
    // PrepararSeleccionDocumentos reopens the grid on the same document with the new lookup SQL.
    RadioGroupSeleccionFacturas->OnClick = [this](TvxRadioGroup& g) {
        vxDBEditLookupRemesa->clear();
        PrepararSeleccionDocumentos(g.ItemIndex());
    };
    opciones->addWidget(RadioGroupSeleccionFacturas);
    if (remesa) {
        rgFormaContabilizarRemesa = new TvxRadioGroup(pagina);
        rgFormaContabilizarRemesa->setObjectName(QStringLiteral("rgFormaContabilizarRemesa"));
        rgFormaContabilizarRemesa->SetCaption(QStringLiteral(" Contabilizar Remesa "));
        rgFormaContabilizarRemesa->SetItems(
            {QStringLiteral("Según Norma SEPA"), QStringLiteral("Un solo Apunte al Banco")});
        // Index 0 is SEPA posting; Ajustes treats only index 1 as a single line to the bank.
        rgFormaContabilizarRemesa->SetItemIndex(0);
        opciones->addWidget(rgFormaContabilizarRemesa);
        const bool pagos = m_lado.Parte != Tercero::Cliente;
        opciones->addWidget(BotonAyuda(pagina, QStringLiteral("vxBotonInfo"), QStringLiteral("Información"),
                                       AyudasTraspaso::FormasRemesa(pagos)),
                            0, Qt::AlignTop);
    }
    auto* casillas = new QVBoxLayout;
    if (remesa) {
        // Exists only for remittances, and its caption and name follow the party. FormShow decides
        // whether it is visible, and Ajustes counts it only while it is shown and ticked.
        CheckBoxDesglose = new QCheckBox(
            m_lado.Parte == Tercero::Cliente
                ? QStringLiteral("  Desglose en contabilidad de los cobros agrupados")
                : QStringLiteral("  Desglose en contabilidad de los pagos agrupados"),
            pagina);
        CheckBoxDesglose->setObjectName(m_lado.Parte == Tercero::Cliente
                                            ? QStringLiteral("CheckBoxDesgloseCobros")
                                            : QStringLiteral("CheckBoxDesglosePagos"));
        auto* desglose = new QHBoxLayout;
        desglose->addWidget(CheckBoxDesglose);
        const bool pagos = m_lado.Parte != Tercero::Cliente;
        desglose->addWidget(BotonAyuda(pagina, QStringLiteral("vxBotonAyudaDireccion"), QStringLiteral("Información"),
                                       [this, pagos] {
                                           // The collections' help has always opened with an empty notice.
                                           if (!pagos)
                                               Varios::Aviso(QStringLiteral("   Información"), QStringLiteral("\r\n\r\n"));
                                           MostrarAyudaRapida(this, AyudasTraspaso::DesgloseRemesa(pagos));
                                       }));
        desglose->addStretch();
        casillas->addLayout(desglose);
    }
    // The two captions differ only in leading spaces. FormShow sets whether the box is visible and
    // whether it starts ticked.
    CheckBoxTraspasoDirecto = new QCheckBox(remesa ? QStringLiteral("  Traspaso Directo Tevla5 / Tevla5 SQL")
                                                   : QStringLiteral(" Traspaso Directo Tevla5 / Tevla5 SQL"),
                                            pagina);
    CheckBoxTraspasoDirecto->setObjectName(QStringLiteral("CheckBoxTraspasoDirecto"));
    casillas->addWidget(CheckBoxTraspasoDirecto);
    auto* diario = new QHBoxLayout;
    diario->addWidget(new QLabel(QStringLiteral("Diario Traspaso"), pagina));
    EditNombreDiario = edit(pagina, QStringLiteral("EditNombreDiario"), true);
    // EditNombreDiario is created first so the journal lookup can be tied to it when it is made.
    EditDiarioTraspaso = CrearBusquedaDiario(pagina, QStringLiteral("EditDiarioTraspaso"), EditNombreDiario);
    diario->addWidget(EditDiarioTraspaso);
    diario->addWidget(EditNombreDiario, 1);
    casillas->addLayout(diario);
    opciones->addLayout(casillas, 1);
    v->addLayout(opciones);

    auto* repeticion = new QHBoxLayout;
    // The repetition row is hidden or shown as a whole by FormShow, and ParpadeoReferencia drives
    // both labels and the edit.
    LabelRepetirtraspaso = new QLabel(QStringLiteral("Repetición de Traspaso"), pagina);
    LabelRepetirtraspaso->setObjectName(QStringLiteral("LabelRepetirtraspaso"));
    LabelRepetirtraspaso->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LabelReferenciaTraspaso = new QLabel(remesa ? QStringLiteral("Referencia Repetición de Traspaso")
                                                : QStringLiteral("Ref. Repetición Traspaso"),
                                         pagina);
    LabelReferenciaTraspaso->setObjectName(QStringLiteral("LabelReferenciaTraspaso"));
    EditReferencia = edit(pagina, QStringLiteral("EditReferencia"));
    EditReferencia->setToolTip(QStringLiteral("Debe teclear el motivo de la repetición"));
    // The text goes to the header's REFERENCIATRASPASO column when a transfer is repeated, and is
    // limited to 50 characters.
    EditReferencia->setMaxLength(50);
    EditReferencia->setStyleSheet(QStringLiteral("color: red;"));
    repeticion->addWidget(LabelRepetirtraspaso);
    repeticion->addWidget(LabelReferenciaTraspaso);
    repeticion->addWidget(EditReferencia, 1);
    v->addLayout(repeticion);

    // Each column spec below is "field, tab, width, tab, title". The grid is read-only and selects
    // whole rows.
    vxDBGridGirosRemesas = new TvxDBGrid(pagina);
    vxDBGridGirosRemesas->setObjectName(QStringLiteral("vxDBGridGirosRemesas"));
    vxDBGridGirosRemesas->SetReadOnly(true);
    vxDBGridGirosRemesas->SetRowSelect(true);
    // s and t name the party-specific columns. For collections, for example, the spec becomes
    // CODIGOCLIENTE with the title "Cód. Cliente", and NOMBRECLIENTE with the title "Cliente".
    const QString s = m_lado.Parte == Tercero::Cliente ? QStringLiteral("CLIENTE") : QStringLiteral("PROVEEDOR");
    const QString t = m_lado.Parte == Tercero::Cliente ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    vxDBGridGirosRemesas->SetSelected(
        {QStringLiteral("CODIGO\t7\tSerie"), QStringLiteral("FACTURAVTO\t15\tFactura / Vto."),
         QStringLiteral("FECHAVTOREAL\t12\tFecha Vto."), QStringLiteral("NUMERODOCUMENTO\t10\tNúmero Doc."),
         QStringLiteral("IMPORTE\t12\tImporte"), QStringLiteral("OBSERVACIONES\t60\tObservaciones"),
         QStringLiteral("CODIGO%1\t7\tCód. %2").arg(s, t), QStringLiteral("NOMBRE%1\t50\t%2").arg(s, t),
         QStringLiteral("CUENTACONTABLE%1\t10\tCuenta Contable").arg(s),
         QStringLiteral("NIF%1\t15\tNIF").arg(s), QStringLiteral("LOCALIDAD%1\t35\tLocalidad").arg(s)});
    // The grid shows whatever qGirosRemesas holds, so it is empty while the query is closed.
    vxDBGridGirosRemesas->SetDataSource(&dsGirosRemesas);
    v->addWidget(vxDBGridGirosRemesas, 1);

    vxBotonDetalles = new TvxBoton(pagina);
    vxBotonDetalles->setObjectName(QStringLiteral("vxBotonDetalles"));
    vxBotonDetalles->SetCaption(QStringLiteral("Vista Previa"));
    vxBotonDetalles->SetHint(QStringLiteral("Imprimir listado"));
    connect(vxBotonDetalles, &TvxBoton::OnClick, this, UnaEjecucion([this] { vxBotonDetallesClick(); }));
    v->addWidget(vxBotonDetalles, 0, Qt::AlignLeft);
}

// The Salir and Traspasar buttons are placed at the right of the base window's control panel. If
// that panel's layout is not a QVBoxLayout, the row is not added. Traspasar is connected through
// ConectarAceptar and Salir through ui::guarded.
void TFormTraspasoContableRemesaBase::construirPie()
{
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    SpeedButtonCerrar = new QPushButton(QStringLiteral("    Salir"), PanelControles);
    SpeedButtonCerrar->setObjectName(QStringLiteral("SpeedButtonCerrar"));
    BitBtnAceptar2 = new QPushButton(QStringLiteral("&Traspasar"), PanelControles);
    BitBtnAceptar2->setObjectName(QStringLiteral("BitBtnAceptar2"));
    pie->addWidget(SpeedButtonCerrar);
    pie->addWidget(BitBtnAceptar2);
    if (auto* controles = qobject_cast<QVBoxLayout*>(PanelControles->layout()))
        controles->addLayout(pie);
    ConectarAceptar(*BitBtnAceptar2);
    connect(SpeedButtonCerrar, &QPushButton::clicked, this,
            ui::guarded([this] { SpeedButtonCerrarClick(); }));
}

void TFormTraspasoContableRemesaBase::FormShow()
{
    TFormTraspasoContable::FormShow();
    // The window always opens on the selection tab, whichever tab was shown before.
    PageControl->setCurrentIndex(1);
    const QString programa = TFormTraspasoContable::ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    // The title is the side's text followed by the name of the accounting program, which also
    // decides every choice below.
    LabelTitulo->setText(m_lado.Titulo + programa);
    // The Tevla5 group includes A3 Conta. The direct-transfer box is shown for all three programs
    // but starts ticked only for Tevla5 SQL.
    const bool grupoTevla5 = programa == QLatin1String("Tevla5") || programa == QLatin1String("A3 Conta")
                             || programa == QLatin1String("Tevla5 SQL");
    CheckBoxTraspasoDirecto->setVisible(grupoTevla5);
    CheckBoxTraspasoDirecto->setChecked(programa == QLatin1String("Tevla5 SQL"));
    // CheckBoxDesglose is null for a collection part. For remittances, the box is shown for the
    // Tevla5 group, Golden and Conta Plus.
    if (CheckBoxDesglose)
        CheckBoxDesglose->setVisible(grupoTevla5 || programa == QLatin1String("Golden")
                                     || programa == QLatin1String("Conta Plus"));
    // The file name is set for the Tevla5 group and for Golden, and left as it was for other
    // programs. For Golden, a short company name of ABC would give IABC.ASI.
    if (grupoTevla5)
        MostrarFicheroConsecutivo(FormaConsecutiva::Extension);
    else if (programa == QLatin1String("Golden"))
        EditFicheroTraspaso->setText(QStringLiteral("I") + TFormTraspasoContable::ValorEmpresa(QStringLiteral("NOMBRECORTOEMPRESAGOLDEN"))
                                     + QStringLiteral(".ASI"));

    // Reset on every show, so a repetition from an earlier opening does not carry into a plain
    // run.
    m_idRepetido = 0;
    // A repetition needs the flag, data, and an open header positioned on a record. In that case
    // the lookup is disabled, because the document is fixed by the header.
    const bool repetir = RepetirTraspaso && Datos && CabeceraTraspaso().Active()
                         && !CabeceraTraspaso().IsEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelRepetirtraspaso, LabelReferenciaTraspaso,
                                                      EditReferencia})
        w->setVisible(repetir);
    vxDBEditLookupRemesa->setEnabled(!repetir);
    if (repetir) {
        // The transfer repeated is the one the main window positioned the header on.
        db::IBDataSet& cabecera = CabeceraTraspaso();
        m_idRepetido = cabecera.FieldByName(QStringLiteral("IDTRASPASOCONTABLE")).AsInteger();
        const QString ruta = cabecera.FieldByName(QStringLiteral("RUTAENLACECONTABLE")).AsString();
        // The folder is taken from the header only outside the Tevla5 group and only when the
        // header has one.
        if (!grupoTevla5 && !ruta.isEmpty())
            DirectoryEditEnlaceGeneral2->SetText(ruta);
        // The result of ElegirRemesa is ignored: if the header's document is no longer one of the
        // company's, no document is chosen.
        ElegirRemesa(cabecera.FieldByName(QStringLiteral("REMESAINICIO")).AsInteger());
    }
    // Called even when ElegirRemesa has just run, so the lookup's SQL also matches the current
    // filter when no document is chosen.
    PrepararSeleccionDocumentos(RadioGroupSeleccionFacturas->ItemIndex());
}

// Returns 0 unless the last FormShow started a repetition.
int TFormTraspasoContableRemesaBase::idTraspasoRepetido() const { return m_idRepetido; }

// The lookup's SQL is rebuilt for the filter and split into lines. Without Datos, ParEmpresa is 0.
// ParTraspasada is added only for options 0 and 1. Example: option 1 adds ParTraspasada with the
// value 1.
void TFormTraspasoContableRemesaBase::PrepararSeleccionDocumentos(int Opcion)
{
    QStringList sql = DocumentosRemesa::SqlBusqueda(m_lado, Opcion).split(QLatin1Char('\n'));
    db::Params parametros;
    parametros.Add(QStringLiteral("ParEmpresa")).SetAsInteger(Datos ? Datos->IdEmpresas : 0);
    if (Opcion != 2)
        parametros.Add(QStringLiteral("ParTraspasada")).SetAsInteger(Opcion);
    vxDBEditLookupRemesa->SetParametrosSQL(parametros);
    vxDBEditLookupRemesa->SetSQL(sql);
    // The grid follows the chosen document as the database holds it now.
    qGirosRemesas->Close();
    // The grid is closed in every case and reopened only for a chosen document when data is
    // present, so the grid is never left showing a document from before.
    if (IdRemesa == 0 || !Datos)
        return;
    qGirosRemesas->ParamByName(QStringLiteral("Remesa")).SetAsInteger(IdRemesa);
    qGirosRemesas->ParamByName(QStringLiteral("Empresa")).SetAsInteger(Datos->IdEmpresas);
    qGirosRemesas->Open();
}

void TFormTraspasoContableRemesaBase::vxDBEditLookupRemesaConfirmarCambios()
{
    // When the result row lacks the class's Id column, nothing is chosen and the current choice
    // stays.
    const db::Field* id = vxDBEditLookupRemesa->DataSetResultado().FindField(idColumna(m_lado.Clase));
    if (id)
        ElegirRemesa(id->AsInteger());
}

// Clears the previous choice first, so a failed choice leaves nothing chosen and an empty grid.
// Remesa holds the snapshot read at this moment; LeerDocumentos reads it again at run time.
bool TFormTraspasoContableRemesaBase::ElegirRemesa(int Id)
{
    Limpiar_Info_Otra_Remesa();
    if (!Datos)
        return false;
    DocumentosRemesa lectura(m_lado, Datos->IBDatabase, Datos->Transaccion, Datos->IdEmpresas);
    Remesa = lectura.Remesa(Id);
    if (!Remesa)
        return false;
    IdRemesa = Remesa->Id;
    // Example: a document that is not posted, chosen under filter 1 ("Contabilizadas"), counts as
    // an asked-for repetition; the same document chosen under filter 0 does not.
    m_repeticionElegida = Remesa->Traspasada != 0 || RadioGroupSeleccionFacturas->ItemIndex() == 1;
    NumeroRemesa = Remesa->Numero;
    IdBancoRemesa = Remesa->IdBanco;
    mostrarRemesa();
    // Reopens the grid with the new IdRemesa. This also rebuilds the lookup's SQL but does not
    // change the choice.
    PrepararSeleccionDocumentos(RadioGroupSeleccionFacturas->ItemIndex());
    return true;
}

// Called only when Remesa holds a value. The lookup text, Numero and Documento all show the
// document's number.
void TFormTraspasoContableRemesaBase::mostrarRemesa()
{
    vxDBEditLookupRemesa->setText(QString::number(Remesa->Numero));
    LabelBanco->setText(QStringLiteral("Banco:  ") + Remesa->CodigoBanco + QStringLiteral(" - ")
                        + Remesa->NombreBanco);
    EditFecha->setText(fmt::DateToStr(Remesa->Fecha));
    EditImporte->setText(fmt::FormatFloat(QStringLiteral("#,##0.00"), Remesa->Total));
    // EditCartera exists only for remittances.
    if (EditCartera)
        EditCartera->setText(Remesa->CodigoCartera);
    EditNumeroRemesa->setText(QString::number(Remesa->Numero));
    EditDocumento->setText(QString::number(Remesa->Numero));
    // Overwrites any bank account typed earlier with the chosen document's own account.
    EditCtaBancos->setText(Remesa->CuentaBanco);
}

// Closes the grid, drops the snapshot and zeroes the three ids. The null test in the loop is
// needed because EditCartera is null for a part.
void TFormTraspasoContableRemesaBase::Limpiar_Info_Otra_Remesa()
{
    qGirosRemesas->Close();
    Remesa.reset();
    IdRemesa = NumeroRemesa = IdBancoRemesa = 0;
    m_repeticionElegida = false;
    for (QLineEdit* e : {EditFecha, EditImporte, EditCartera, EditNumeroRemesa, EditDocumento,
                         EditCtaBancos, static_cast<QLineEdit*>(vxDBEditLookupRemesa)})
        if (e)
            e->clear();
    LabelBanco->clear();
}

// Cancels only the datasets that are in edit or insert state; records already posted stay. Then
// the window goes back.
void TFormTraspasoContableRemesaBase::SpeedButtonCerrarClick()
{
    if (Datos) {
        for (db::DataSet* ds : {static_cast<db::DataSet*>(&Datos->tLineasTraspasocontableVentas),
                                static_cast<db::DataSet*>(&Datos->TLineasTraspasoContable),
                                static_cast<db::DataSet*>(&CabeceraTraspaso())})
            if (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert)
                ds->Cancel();
    }
    Varios::IrAtras(this);
}

// Runs the side's marking SQL once, with the Id set to IdRemesa; the query object is local to this
// call.
void TFormTraspasoContableRemesaBase::MarcarDocumentos()
{
    auto q = ConsultaGestion(QStringLiteral("qMarcarRemesa"), m_lado.SqlMarcar);
    q->ParamByName(QStringLiteral("Id")).SetAsInteger(IdRemesa);
    q->ExecSQL();
}
