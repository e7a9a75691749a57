/*
 * Builds the window the cash transfer windows share (a configuration page and a selection page
 * over the base window's area) and runs a transfer from the entries a subclass generates.
 * Traspasar keeps the generated entries in m_generador, indexes their documents in
 * m_documentosAsientos, fills the in-memory table m_asientos with one row per entry and hands a
 * DatosEjecucion built by DatosComunes to an EjecucionTraspaso. That run builds each entry's
 * document through DocumentoAsiento and marks documents through the MarcarDocumentos callback. The
 * run is kept afterwards, because the marking happens only when a writer calls
 * ActualizarContabilizado. RepetirEntrega reuses DatosComunes(true) over the stored header whose
 * id FormShow captured in IdTraspasoRepetido.
 */
#include "TFormTraspasoCaja.h"

#include "AnchoCampo.h"
#include "CampoFecha.h"
#include "EditFecha.h"
#include "BusquedaDiario.h"
#include "EtiquetaFoco.h"
#include "FormFacturasTraspaso.h"
#include "ListadoCaja.h"
#include "ModuloDatos.h"
#include "ReferenciaRepeticion.h"
#include "SelectorDocumentos.h"
#include "SeleccionCobros.h"
#include "SeleccionPagos.h"
#include "TFormListadoApuntes.h"
#include "TvxBoton.h"
#include "TvxDBEditLookup.h"
#include "Varios.h"
#include "run/VistaPreviaApuntes.h"

#include "fmt/Conversion.h"
#include "seam/SilentAbort.h"
#include "ui/DirectoryEdit.h"
#include "ui/Guarded.h"
#include "ui/Modal.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QKeySequence>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <tuple>

TFormTraspasoCaja::TFormTraspasoCaja(const DescripcionVentanaTraspaso& Descripcion, QWidget* parent)
    : TFormTraspasoContable(Descripcion, parent)
{
    // The base window's accept and cancel buttons, link folder edit and label, and help button are
    // hidden. The footer built below replaces the buttons, and BitBtnAceptarClick copies
    // DirectoryEditEnlaceGeneral2 into the hidden folder edit.
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtnAceptar, BitBtnCancelar,
                                                      DirectoryEditEnlaceGeneral,
                                                      LabelDirectorioEnlace, vxBotonAyudaFicha})
        w->hide();
    auto* area = new QVBoxLayout(AreaVentana());
    area->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(AreaVentana());
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setTabPosition(QTabWidget::South);
    TabConfiguracion = new QWidget(PageControl);
    TabConfiguracion->setObjectName(QStringLiteral("TabConfiguracion"));
    TabSeleccion = new QWidget(PageControl);
    TabSeleccion->setObjectName(QStringLiteral("TabSeleccion"));
    // Configuración is tab 0 and Selección de Datos is tab 1; FormShow opens on the selection tab.
    PageControl->addTab(TabConfiguracion, QStringLiteral("    Configuración    "));
    PageControl->addTab(TabSeleccion, QStringLiteral("    Selección de Datos     "));
    m_areaSeleccion = new QVBoxLayout(TabSeleccion);
    m_areaConfiguracion = new QVBoxLayout(TabConfiguracion);
    area->addWidget(PageControl, 1);

    auto* repeticion = new QHBoxLayout;
    LabelRepeticion = new QLabel(QStringLiteral("Repetición de Traspaso"), TabSeleccion);
    LabelRepeticion->setObjectName(QStringLiteral("LabelRepeticion"));
    EditReferencia = new QLineEdit(TabSeleccion);
    EditReferencia->setObjectName(QStringLiteral("EditReferencia"));
    EditReferencia->setToolTip(QStringLiteral("Debe teclear el motivo de la repetición"));
    EditReferencia->setMaxLength(50);
    LabelReferencia = new QLabel(QStringLiteral("Referencia Repetición de Traspaso"), TabSeleccion);
    LabelReferencia->setObjectName(QStringLiteral("LabelReferencia"));
    repeticion->addWidget(LabelRepeticion);
    repeticion->addWidget(LabelReferencia);
    repeticion->addWidget(EditReferencia, 1);
    // Created after the edit and both labels it drives, since it receives them.
    Parpadeo = new ParpadeoReferencia(EditReferencia, LabelRepeticion, LabelReferencia, this);
    m_areaSeleccion->addLayout(repeticion);

    auto* config = new QFormLayout;
    const auto edit = [this](const char* nombre) {
        auto* e = new QLineEdit(TabConfiguracion);
        e->setObjectName(QLatin1String(nombre));
        return e;
    };
    EditNombreDiario = edit("EditNombreDiario");
    EditNombreDiario->setReadOnly(true);
    // The lookup is given the read-only name edit created just before it.
    EditDiarioTraspaso = CrearBusquedaDiario(TabConfiguracion, QStringLiteral("EditDiarioTraspaso"),
                                             EditNombreDiario);
    EditContrapartidaFija = edit("EditContrapartidaFija");
    // The counterpart can hold at most one account's width.
    EditContrapartidaFija->setMaxLength(ReglasCaja::AnchoCuenta);
    EditFechaFija = edit("EditFechaFija");
    EditFechaFija->setToolTip(QStringLiteral("formato dd/mm/aa   o dd/mm/aaaa"));
    CheckBoxUnSoloAsiento = new QCheckBox(QStringLiteral("Generar un solo Asiento "), TabConfiguracion);
    CheckBoxUnSoloAsiento->setObjectName(QStringLiteral("CheckBoxUnSoloAsiento"));
    LabelDiarioTraspaso = EtiquetaDiario(TabConfiguracion, QStringLiteral("Diario Traspaso"), EditDiarioTraspaso);
    config->addRow(QStringLiteral("Contrapartida "), EditContrapartidaFija);
    config->addRow(QStringLiteral("Fecha Fija"), EditFechaFija);
    config->addRow(QString(), CheckBoxUnSoloAsiento);
    ResaltarFilas(config,
                  {{"LabelContrapartidaFija", {EditContrapartidaFija}}, {"LabelFechaFija", {EditFechaFija}}},
                  ColorEtiqueta::Negro());
    m_areaConfiguracion->addLayout(config);
    // Kept so subclasses can add their own settings rows through FormConfiguracion().
    m_formConfiguracion = config;
    // The link folder, the file name and the Conta Plus layout are settings of the run: on the
    // configuration page, which leaves the criteria page room for its two groups.
    GroupBoxEnlace->setParent(TabConfiguracion);
    m_areaConfiguracion->addWidget(GroupBoxEnlace);

    auto* pie = new QHBoxLayout;
    SpeedButtonVistaPrevia = new QPushButton(QStringLiteral("Vista Previa"), AreaVentana());
    SpeedButtonVistaPrevia->setObjectName(QStringLiteral("SpeedButtonVistaPrevia"));
    SpeedButtonCerrar = new QPushButton(QStringLiteral("    Salir"), AreaVentana());
    SpeedButtonCerrar->setObjectName(QStringLiteral("SpeedButtonCerrar"));
    BitBtnAceptar2 = new QPushButton(QStringLiteral("&Traspasar"), AreaVentana());
    BitBtnAceptar2->setObjectName(QStringLiteral("BitBtnAceptar2"));
    pie->addWidget(SpeedButtonVistaPrevia);
    pie->addStretch();
    pie->addWidget(SpeedButtonCerrar);
    pie->addWidget(BitBtnAceptar2);
    area->addLayout(pie);

    // The visible "&Traspasar" button goes through ConectarAceptar, since the base BitBtnAceptar
    // is hidden.
    ConectarAceptar(*BitBtnAceptar2);
    // Before going back, any of the four transfer header and line tables left in insert or edit
    // state is cancelled, so no half-written row stays pending once the window is left.
    connect(SpeedButtonCerrar, &QPushButton::clicked, this, ui::guarded([this] {
        for (db::DataSet* ds : {static_cast<db::DataSet*>(&Datos->TLineasTraspasoContable),
                                static_cast<db::DataSet*>(&Datos->TTraspasoContable),
                                static_cast<db::DataSet*>(&Datos->tLineasTraspasocontableVentas),
                                static_cast<db::DataSet*>(&Datos->tTraspasoContableVentas)})
            if (ds->State() == db::DataSetState::Insert || ds->State() == db::DataSetState::Edit)
                ds->Cancel();
        Varios::IrAtras(this);
    }));
}

TFormTraspasoCaja::~TFormTraspasoCaja() = default;

// The company's accounting program name; the rest of the window compares it with fixed names such
// as "Tevla5 SQL", "Tevla5", "A3 Conta" and "Golden".
QString TFormTraspasoCaja::ProgramaContable() const
{
    return ValorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
}

void TFormTraspasoCaja::FormShow()
{
    TFormTraspasoContable::FormShow();
    // Every show lands on the selection page, whatever page was open last time.
    PageControl->setCurrentWidget(TabSeleccion);
    const bool repetir = RepetirTraspaso;
    // Reset on each show, so the id of a repetition shown earlier is not reused; it is set again
    // only when a repetition finds an open, non-empty header.
    IdTraspasoRepetido = 0;
    if (repetir && Datos) {
        db::IBDataSet& cabecera = CabeceraTraspaso();
        if (cabecera.Active() && !cabecera.IsEmpty()) {
            IdTraspasoRepetido = cabecera.FieldByName(QStringLiteral("IDTRASPASOCONTABLE")).AsInteger();
            const QString ruta = cabecera.FieldByName(QStringLiteral("RUTAENLACECONTABLE")).AsString();
            // A stored link path replaces the folder edit's text; an empty one leaves the current
            // text.
            if (!ruta.isEmpty())
                DirectoryEditEnlaceGeneral2->SetText(ruta);
        }
    }
    LabelRepeticion->setVisible(repetir);
    LabelReferencia->setVisible(repetir);
    EditReferencia->setVisible(repetir);
    // A repetition writes the stored transfer again, so the fixed counterpart and date cannot be
    // changed then; only the reference edits are shown.
    EditContrapartidaFija->setEnabled(!repetir);
    EditFechaFija->setEnabled(!repetir);
    // The single-entry option only applies to the direct posting program, so it is hidden for all
    // others.
    CheckBoxUnSoloAsiento->setVisible(ProgramaContable() == QLatin1String("Tevla5 SQL"));
}

void TFormTraspasoCaja::MostrarFicheroTraspaso()
{
    const QString programa = ProgramaContable();
    // Tevla5, A3 Conta and Tevla5 SQL get a numbered file that uses the counter as its extension.
    // Golden gets "I" plus the company's short Golden name plus ".ASI", so the short name "ABC"
    // gives "IABC.ASI". Any other program leaves the file name as it is.
    if (programa == QLatin1String("Tevla5") || programa == QLatin1String("A3 Conta")
        || programa == QLatin1String("Tevla5 SQL"))
        MostrarFicheroConsecutivo(FormaConsecutiva::Extension);
    else if (programa == QLatin1String("Golden"))
        EditFicheroTraspaso->setText(QStringLiteral("I") + ValorEmpresa(QStringLiteral("NOMBRECORTOEMPRESAGOLDEN"))
                                     + QStringLiteral(".ASI"));
}

void TFormTraspasoCaja::BitBtnAceptarClick()
{
    // Copied first because the base check reads the hidden folder edit, not the visible one.
    DirectoryEditEnlaceGeneral->SetText(DirectoryEditEnlaceGeneral2->Text());
    TFormTraspasoContable::BitBtnAceptarClick();
    // Order: the base check on the folder, then the reason required for a repetition, and only
    // then the subclass's run.
    ExigirMotivoRepeticion(EditReferencia);
    IniciarTraspaso();
}

std::optional<QDateTime> TFormTraspasoCaja::FechaFija() const
{
    const QString texto = EditFechaFija->text().trimmed();
    // A blank field means no fixed date.
    if (texto.isEmpty())
        return std::nullopt;
    if (const auto fecha = fmt::TryStrToDateTime(texto))
        return fecha;
    Varios::Aviso(QStringLiteral("'%1' no es una fecha válida (dd/mm/aa o dd/mm/aaaa).").arg(texto));
    // The notice has been shown; SilentAbort ends the operation without another message.
    throw ui::SilentAbort();
}

std::optional<std::pair<QString, QString>> TFormTraspasoCaja::Rango(const QCheckBox* Todas,
                                                                     const QLineEdit* Desde,
                                                                     const QLineEdit* Hasta)
{
    // No range when the "Todas" box is checked.
    if (Todas->isChecked())
        return std::nullopt;
    // An empty upper end takes the lower one: Desde "A", Hasta "" gives ("A", "A"). An empty Desde
    // stays empty.
    return std::pair{Desde->text(), Hasta->text().isEmpty() ? Desde->text() : Hasta->text()};
}

TvxDBEditLookup* TFormTraspasoCaja::Busqueda(QWidget* Padre, const QString& Nombre,
                                             const QString& Tabla, const QString& Extra,
                                             bool PorEmpresa)
{
    auto* e = new TvxDBEditLookup(Padre);
    e->setObjectName(Nombre);
    // Without Datos the lookup gets no database and no company value.
    if (Datos)
        e->SetDataBase(&Datos->IBDatabase);
    // Extra is appended right after "T.NOMBRE", before the FROM part, so any extra columns it adds
    // must begin with their own separator.
    e->SetSQL({QStringLiteral("SELECT T.CODIGO, "), QStringLiteral("T.NOMBRE") + Extra,
               QStringLiteral("FROM %1 T").arg(Tabla)});
    e->SetFormatoCampos({QStringLiteral("CODIGO@7@Código"), QStringLiteral("NOMBRE@35@Nombre")});
    // PorEmpresa chooses between filtering by the company (IdEmpresas) and by its group of
    // companies (IdGrupoEmpresas).
    e->SetOpcionesBusqueda({PorEmpresa ? Filtrar_por_Empresa : Filtrar_por_Grupo_de_Empresas});
    if (Datos)
        e->SetValorGrupoEmpresas(PorEmpresa ? Datos->IdEmpresas : Datos->IdGrupoEmpresas);
    return e;
}

QCheckBox* TFormTraspasoCaja::CasillaTodas(QWidget* Padre, const QString& Nombre,
                                           const QString& Texto, QList<QWidget*> Controles)
{
    auto* c = new QCheckBox(Texto, Padre);
    c->setObjectName(Nombre);
    // Checking the box disables every control and empties the line edits among them. Unchecking
    // only enables them again and does not restore text; controls that are not QLineEdit, such as
    // date edits, keep their values.
    connect(c, &QCheckBox::toggled, this, [Controles](bool todas) {
        for (QWidget* w : Controles) {
            w->setEnabled(!todas);
            if (auto* e = qobject_cast<QLineEdit*>(w); e && todas)
                e->clear();
        }
    });
    // Set after the connection so the handler runs at once: every box starts checked and its
    // controls start disabled and emptied.
    c->setChecked(true);
    return c;
}

DatosEjecucion TFormTraspasoCaja::DatosComunes(bool Repeticion)
{
    DatosEjecucion d;
    d.Cabecera = &CabeceraTraspaso();
    d.Anfitrion = this;
    d.Programa = ProgramaContable();
    d.Entregas = Entregas(Repeticion);
    // A repetition into Tevla5 SQL always posts directly. After a direct posting the library
    // marks what it posted; after the COBOL import the window marks nothing.
    const bool sql = d.Programa == QLatin1String("Tevla5 SQL");
    // Tevla5 SQL posts directly on a repetition or when the direct option was chosen. Plain Tevla5
    // posts directly only on a first run with the direct option; a Tevla5 repetition with the
    // option still goes to files. No other program posts directly.
    d.Directo = (sql && (Repeticion || Traspaso_Directo_Tevla5))
                || (d.Programa == QLatin1String("Tevla5") && !Repeticion && Traspaso_Directo_Tevla5);
    // Only the direct posting program gets a verification type; all others get an empty one.
    d.TipoVerificacion = sql ? TipoTraspasoAsentra() : QString();
    // The program is read when the notice is asked for, not when the run is prepared.
    d.AvisoFinal = [this, Repeticion] {
        return Repeticion ? AvisoRepeticion(ProgramaContable()) : TextoAvisoTerminado(ProgramaContable());
    };
    return d;
}

QString TFormTraspasoCaja::AvisoRepeticion(const QString& Programa) const
{
    // A repetition into the direct posting program ends without a file notice.
    if (Programa == QLatin1String("Tevla5 SQL"))
        return {};
    // A companion program's own notice, when there is one, takes the place of the file list.
    if (const std::optional<QString> companero = AvisoTerminadoCompanero(Programa))
        return *companero;
    const QString carpeta = DirectorioEnlace();
    const QString inicio = QStringLiteral("Proceso de traspaso terminado\r\n");
    const QString fichero = RutaEnlace(carpeta, FicheroTraspaso());
    // These three programs write one file. Any other program gets a second path built from
    // LabelSubCtas's text in the same folder.
    if (Programa == QLatin1String("Tevla5") || Programa == QLatin1String("Gextor")
        || Programa == QLatin1String("Golden"))
        return inicio + QStringLiteral("Fichero de Traspaso  \r\n") + fichero;
    return inicio + QStringLiteral("Ficheros de Traspaso  \r\n") + fichero + QStringLiteral("  ")
           + RutaEnlace(carpeta, LabelSubCtas->text());
}

EntregasTraspaso TFormTraspasoCaja::Entregas(bool Repeticion)
{
    PerfilEntregas p;
    p.Ventana = Descripcion().Tipo;
    // A repetition writes every line of the stored transfer again and marks nothing.
    p.Ajustes.Repeticion = Repeticion;
    // Set when the fixed counterpart is left blank.
    p.Ajustes.UnaSolaContrapartida = EditContrapartidaFija->text().trimmed().isEmpty();
    p.Directo = Repeticion || Traspaso_Directo_Tevla5;
    // 1 when the single-entry box is checked, else 0.
    p.Directa.VariosAsientos = CheckBoxUnSoloAsiento->isChecked() ? 1 : 0;
    p.Directa.IdUsuarioGestion = Datos->IdUsuario;
    p.Directa.OrigenDatos = p.Directa.TipoTraspaso = TipoTraspasoAsentra();
    // Only a first run gets the Tevla5 COBOL import folder; a repetition gets none.
    if (!Repeticion)
        p.Cobol = ImportacionCobol::Carpeta::Tevla5;
    // The A3 companion reads the run from the management database and marks nothing itself:
    // the run marks the lines and documents once it started.
    return TablaEntregas(*this, p);
}

void TFormTraspasoCaja::Traspasar(const CabeceraCaja& Cabecera, std::unique_ptr<AsientosCaja> Asientos)
{
    // Refused documents are told even when no entry is left to write.
    for (const QString& rechazo : Asientos->Rechazos())
        Varios::Aviso(rechazo);
    // With no entry the method returns before replacing m_generador, so a previous run's entries
    // and run stay as they were.
    if (Asientos->NumeroAsientos() == 0)
        return;
    m_generador = std::move(Asientos);
    m_documentosAsientos =
        std::make_unique<DocumentosAsientos>(m_generador->Documentos(), m_generador->NumeroAsientos());
    // The two columns are added only the first time, when the table has none. After that the same
    // fields are reopened and one row per entry is appended.
    m_asientos.Close();
    if (m_asientos.FieldCount() == 0) {
        m_asientos.AddField(QStringLiteral("IdAsiento"), db::FieldType::Integer);
        m_asientos.AddField(QStringLiteral("Contabilizado"), db::FieldType::SmallInt);
    }
    m_asientos.Open();
    db::Field& idAsiento = m_asientos.FieldByName(QStringLiteral("IdAsiento"));
    db::Field& contabilizado = m_asientos.FieldByName(QStringLiteral("Contabilizado"));
    // Ids run from 1 to NumeroAsientos, the same numbering DocumentoAsiento passes to
    // m_generador->Asiento.
    for (int n = 1; n <= m_generador->NumeroAsientos(); ++n) {
        m_asientos.Append();
        idAsiento.SetAsInteger(n);
        // Posted documents were asked about before the lines were built.
        contabilizado.SetAsInteger(0);
        m_asientos.Post();
    }

    // A first run, never a repetition, even when the window was opened for one; the repeated id is
    // only recorded in the header below.
    DatosEjecucion d = DatosComunes(false);
    d.ColumnasCabecera = {
        {QStringLiteral("TIPOTRASPASO"), Cabecera.TipoTraspaso},
        {QStringLiteral("FECHATRASPASO"), QDateTime::currentDateTime()},
        {QStringLiteral("NOMBREFICHERO"), FicheroTraspaso()},
        {QStringLiteral("PROGRAMAENLACE"), ProgramaContable()},
        {QStringLiteral("SERIEFACTURAINICIO"), Cabecera.SerieFacturaInicio},
        {QStringLiteral("SERIEFACTURAFIN"), Cabecera.SerieFacturaFin},
        {QStringLiteral("NUMEROFACTURAINICIO"), Cabecera.NumeroFacturaInicio},
        {QStringLiteral("NUMEROFACTURAFIN"), Cabecera.NumeroFacturaFin},
        {QStringLiteral("TRASPASOCOMPROBADO"), 0},
        {QStringLiteral("GRUPOEMPRESAS"), Datos->IdGrupoEmpresas},
        {QStringLiteral("REFERENCIATRASPASO"), EditReferencia->text()},
        {QStringLiteral("RUTAENLACECONTABLE"), DirectorioEnlace()},
        {QStringLiteral("NOTAS"), Cabecera.Notas}};
    // The link to the repeated transfer is written only when the window was shown for a repetition
    // and found its header.
    if (RepetirTraspaso && IdTraspasoRepetido != 0)
        d.ColumnasCabecera.emplace_back(QStringLiteral("REPETICIONTRASPASO"), IdTraspasoRepetido);
    // The consecutive file number is set on the header row being stored.
    d.CompletarCabecera = [this](db::DataSet& cabecera) { NumerarFicheroConsecutivo(cabecera); };
    d.Seleccion = &m_asientos;
    d.CampoId = QStringLiteral("IdAsiento");
    d.CampoContabilizado = QStringLiteral("Contabilizado");
    // Reads the IdAsiento field of whatever row of m_asientos the run is on; the pointer stays
    // valid because the table is kept open in the member until the next run.
    d.Construir = [this, id = &idAsiento] { return DocumentoAsiento(id->AsInteger()); };
    d.MarcarDocumentos = [this](std::vector<int> Asientos) {
        // Sorted once so each document's entry is found by binary search. For example, entries {3,
        // 1} become {1, 3}, and a document of entry 2 is left unmarked.
        std::sort(Asientos.begin(), Asientos.end());
        const std::vector<DocumentoTraspasado>& todos = m_generador->Documentos();
        const auto marcado = [&](const DocumentoTraspasado& doc) {
            return std::binary_search(Asientos.begin(), Asientos.end(), doc.Asiento);
        };
        // Usually every document goes: they are marked as they are, without a copy of 100,000.
        const auto cuantos = static_cast<std::size_t>(std::count_if(todos.begin(), todos.end(), marcado));
        // When every document belongs to a marked entry, the generator's own vector is passed and
        // no copy is made.
        if (cuantos == todos.size())
            return MarcasTraspasados(todos);
        std::vector<DocumentoTraspasado> documentos;
        documentos.reserve(cuantos);
        std::copy_if(todos.begin(), todos.end(), std::back_inserter(documentos), marcado);
        return MarcasTraspasados(documentos);
    };
    // An entry is claimed through every source it gathers.
    d.FuentesReclamo = [this](int Asiento) {
        return m_documentosAsientos->Fuentes(Asiento, [this](const DocumentoTraspasado& Documento) {
            return Reclamo(Documento);
        });
    };
    // For each document of the entry, one that Reclamo gives nothing for gives no reading; the
    // others are read with Lectura to see whether they are posted now.
    d.DejadoPorOtroPuesto = [this](int Asiento) {
        return m_documentosAsientos->Dejado(Asiento, [this](const DocumentoTraspasado& Documento) {
            return Reclamo(Documento) ? std::optional<FuenteReclamo>(Lectura(Documento)) : std::nullopt;
        });
    };
    // Replaces any earlier run and is kept after Ejecutar, since ActualizarContabilizado calls its
    // Marcar later.
    m_ejecucion = std::make_unique<EjecucionTraspaso>(std::move(d));
    {
        // Its documents stay for a marking the delivery calls later.
        const auto terminar = qScopeGuard([this] { m_generador->Terminar(); });
        // Terminar runs when this block ends, whether Ejecutar returns or throws.
        m_ejecucion->Ejecutar();
    }
}

DocumentoTraspaso TFormTraspasoCaja::DocumentoAsiento(int Asiento) const
{
    // An id outside 1 to NumeroAsientos gives an empty document.
    if (Asiento < 1 || Asiento > m_generador->NumeroAsientos())
        return {};
    // An empty journal edit falls back to journal "01".
    const QString diario = EditDiarioTraspaso->text().isEmpty() ? QStringLiteral("01")
                                                                : EditDiarioTraspaso->text();
    DocumentoTraspaso documento = DocumentoAsientoCaja(m_generador->Asiento(Asiento), diario);
    // The name from the entry's documents replaces the built one only when it is not empty.
    if (const QString nombre = m_documentosAsientos->Nombre(Asiento); !nombre.isEmpty())
        documento.Nombre = nombre;
    return documento;
}

void TFormTraspasoCaja::RepetirEntrega()
{
    // Locate also makes the repeated header the current row, and CabeceraTraspaso() is what
    // DatosComunes hands to the run as its header.
    if (IdTraspasoRepetido == 0 || !CabeceraTraspaso().Locate(QStringLiteral("IDTRASPASOCONTABLE"),
                                                               IdTraspasoRepetido)) {
        Varios::Aviso(QStringLiteral("No hay traspaso que repetir."));
        return;
    }
    // The file of the stored transfer is written again under its own name.
    const QString nombre = CabeceraTraspaso().FieldByName(QStringLiteral("NOMBREFICHERO")).AsString();
    // Set before the run so the file name and the closing notice use the stored name; when none
    // was stored the current name stays.
    if (!nombre.isEmpty())
        EditFicheroTraspaso->setText(nombre);
    m_ejecucion = std::make_unique<EjecucionTraspaso>(DatosComunes(true));
    m_ejecucion->Repetir();
}

// The delivered lines are not used: the run marks its own pending lines. Before any run exists
// nothing happens.
void TFormTraspasoCaja::ActualizarContabilizado(const LineasEntregadas& /*Lineas*/)
{
    // The cash writers deliver every pending line of the run, which the run's marking sets.
    if (m_ejecucion)
        m_ejecucion->Marcar();
}

TFormTraspasoCaja::ControlesNumeroDocumento TFormTraspasoCaja::FilaNumeroDocumento(
    QWidget* Padre, QGridLayout* Rejilla, int Fila, const QString& Etiqueta,
    const QString& HastaInicial, std::function<void(bool Inicio)> Elegir)
{
    ControlesNumeroDocumento c{};
    c.Desde = new QLineEdit(QStringLiteral("0"), Padre);
    c.Desde->setObjectName(QStringLiteral("FacturasDesde"));
    c.Hasta = new QLineEdit(HastaInicial, Padre);
    c.Hasta->setObjectName(QStringLiteral("FacturasHasta"));
    // Each edit accepts up to ten digits and may be empty while typing. When editing ends on an
    // empty edit it is refilled: Desde with "0", Hasta with "9999999999".
    for (auto [edit, vacio] : {std::pair{c.Desde, QStringLiteral("0")},
                               std::pair{c.Hasta, QStringLiteral("9999999999")}}) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), edit));
        // Sized to fit ten digits.
        AnchoCampoTexto(*edit, QStringLiteral("9999999999"));
        connect(edit, &QLineEdit::editingFinished, this, [edit, vacio] {
            if (edit->text().isEmpty())
                edit->setText(vacio);
        });
    }
    c.Inicio = ::BotonDocumento(Padre, QStringLiteral("RxDBComboEditFacturaInicio"), c.Desde);
    c.Fin = ::BotonDocumento(Padre, QStringLiteral("RxDBComboEditFacturaFin"), c.Hasta);
    // Both pickers call Elegir, true for the start end and false for the end end; ui::guarded
    // wraps the calls.
    connect(c.Inicio, &QToolButton::clicked, this, ui::guarded([Elegir] { Elegir(true); }));
    connect(c.Fin, &QToolButton::clicked, this, ui::guarded([Elegir] { Elegir(false); }));
    // The box governs both number edits and both pickers.
    c.Todas = CasillaTodas(Padre, QStringLiteral("FacturasTodas"), QStringLiteral("Todos"),
                           {c.Desde, c.Hasta, c.Inicio, c.Fin});
    c.NombreDesde = new QLabel(Padre);
    c.NombreDesde->setObjectName(QStringLiteral("DBTextNombreDocumentoDesde"));
    c.NombreHasta = new QLabel(Padre);
    c.NombreHasta->setObjectName(QStringLiteral("DBTextNombreDocumentoHasta"));
    auto* desde = new QHBoxLayout;
    desde->addWidget(c.Desde);
    desde->addWidget(c.Inicio);
    desde->addWidget(c.NombreDesde, 1);
    auto* hasta = new QHBoxLayout;
    hasta->addWidget(c.Hasta);
    hasta->addWidget(c.Fin);
    hasta->addWidget(c.NombreHasta, 1);
    Rejilla->addWidget(new QLabel(Etiqueta, Padre), Fila, 0);
    Rejilla->addWidget(c.Todas, Fila, 1);
    Rejilla->addLayout(desde, Fila, 2);
    Rejilla->addLayout(hasta, Fila, 3);
    // Kept so ElegirDocumento can fill the name labels; when the row is built more than once, the
    // last one is kept.
    m_filaNumeros = c;
    return c;
}

void TFormTraspasoCaja::ElegirDocumento(bool Inicio, db::DataSet& Lista, const QStringList& Columnas,
                                        const QString& CampoNombre)
{
    // Uses the members set by CrearSeries and CrearNumeros, so both must have run before a picker
    // is used. The two name labels come from the number row kept in m_filaNumeros.
    const RangoDocumentos rango{vxDBEditLookupSeriesDesde,  FacturasDesde,
                                vxDBEditLookupSeriesHasta,  FacturasHasta,
                                m_filaNumeros.NombreDesde, m_filaNumeros.NombreHasta};
    ::ElegirDocumento(this, Inicio, Lista,
                      {Columnas, QStringLiteral("CODIGO"), QStringLiteral("NUMERODOCUMENTO"), CampoNombre}, rango);
}

std::tuple<QCheckBox*, TvxDBEditLookup*, TvxDBEditLookup*> TFormTraspasoCaja::RangoBusqueda(
    QWidget* Padre, const QString& Tabla, bool PorEmpresa, const QString& NombreDesde,
    const QString& NombreHasta, const QString& NombreTodas, const QString& Texto)
{
    // Both lookups take no extra columns.
    auto* desde = Busqueda(Padre, NombreDesde, Tabla, QString(), PorEmpresa);
    auto* hasta = Busqueda(Padre, NombreHasta, Tabla, QString(), PorEmpresa);
    return {CasillaTodas(Padre, NombreTodas, Texto, {desde, hasta}), desde, hasta};
}

void TFormTraspasoCaja::CrearSeries(QWidget* Padre)
{
    // Series are looked up per company, not per group.
    std::tie(SeriesTodas, vxDBEditLookupSeriesDesde, vxDBEditLookupSeriesHasta) =
        RangoBusqueda(Padre, QStringLiteral("SERIESFACTURAS"), true,
                      QStringLiteral("vxDBEditLookupSeriesDesde"), QStringLiteral("vxDBEditLookupSeriesHasta"),
                      QStringLiteral("SeriesTodas"), QStringLiteral("Todas"));
}

void TFormTraspasoCaja::CrearNumeros(QWidget* Padre, QGridLayout* Rejilla, int Fila,
                                     const QString& Etiqueta, const QString& HastaInicial)
{
    // Both pickers of the row go to the subclass's ElegirFactura.
    const auto documentos = FilaNumeroDocumento(Padre, Rejilla, Fila, Etiqueta, HastaInicial,
                                                [this](bool Inicio) { ElegirFactura(Inicio); });
    FacturasTodas = documentos.Todas;
    FacturasDesde = documentos.Desde;
    FacturasHasta = documentos.Hasta;
    RxDBComboEditFacturaInicio = documentos.Inicio;
    RxDBComboEditFacturaFin = documentos.Fin;
}

QDateEdit* TFormTraspasoCaja::CampoFecha(QWidget* Padre, const QString& Nombre, int Dias)
{
    // Dias counts from today: -30 gives the date thirty days back.
    auto* d = new EditFecha(QDate::currentDate().addDays(Dias), Padre);
    d->setObjectName(Nombre);
    return d;
}

void TFormTraspasoCaja::CrearFechas(QWidget* Padre)
{
    DateTimePickerFechaInicial = CampoFecha(Padre, QStringLiteral("DateTimePickerFechaInicial"), -30);
    DateTimePickerFechaFinal = CampoFecha(Padre, QStringLiteral("DateTimePickerFechaFinal"), 0);
    // The box starts checked, so both dates start disabled; not being line edits, they keep their
    // dates.
    FechasTodas = CasillaTodas(Padre, QStringLiteral("FechasTodas"), QStringLiteral("Todas"),
                               {DateTimePickerFechaInicial, DateTimePickerFechaFinal});
}

namespace {

std::optional<qint64> NumeroDocumentoTecleado(const QString& Texto)
{
    bool ok = false;
    // The text is trimmed first, so "  42 " gives 42; an empty or non-numeric text gives nothing.
    const qint64 n = Texto.trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace

IntervaloDocumentos TFormTraspasoCaja::IntervaloPagina() const
{
    const auto extremo = [this](const QLineEdit* Serie, const QLineEdit* Numero) {
        ExtremoIntervalo e;
        if (!SeriesTodas->isChecked())
            e.Serie = Serie->text().trimmed();
        if (!FacturasTodas->isChecked())
            e.Numero = NumeroDocumentoTecleado(Numero->text());
        return e;
    };
    return {extremo(vxDBEditLookupSeriesDesde, FacturasDesde), extremo(vxDBEditLookupSeriesHasta, FacturasHasta)};
}

void TFormTraspasoCaja::ExigirSeleccionTecleada(const QString& Frase) const
{
    // Checks run in order: the typed dates, then the numbers, then the order of the range. The
    // first failure shows its notice and ends the operation.
    ExigirFechasTecleadas(*this);
    if (!FacturasTodas->isChecked())
        for (const QLineEdit* numero : {FacturasDesde, FacturasHasta})
            if (!numero->text().trimmed().isEmpty() && !NumeroDocumentoTecleado(numero->text())) {
                Varios::Aviso(QStringLiteral("Los números de documento desde y hasta deben ser "
                                             "números enteros."));
                throw ui::SilentAbort();
            }
    ExigirIntervaloOrdenado(IntervaloPagina(), Frase);
}

template <class Criterios>
void TFormTraspasoCaja::LeerCriteriosComunes(Criterios& c) const
{
    // The company id is read from the company's settings as text; toInt gives 0 when it is not a
    // number.
    c.IdEmpresa = ValorEmpresa(QStringLiteral("IDEMPRESAS")).toInt();
    c.Documentos = IntervaloPagina();
    // No date range when "Todas" dates is checked.
    if (!FechasTodas->isChecked())
        c.Fechas = std::pair{DateTimePickerFechaInicial->date(), DateTimePickerFechaFinal->date()};
    c.PrefijoBancos = ValorEmpresa(QStringLiteral("PREFIJOBANCOS"));
}

// Instantiated here for the two criteria types, since the template is defined in this file and not
// in the header.
template void TFormTraspasoCaja::LeerCriteriosComunes(CriteriosCobros&) const;
template void TFormTraspasoCaja::LeerCriteriosComunes(CriteriosPagos&) const;

bool TFormTraspasoCaja::ConfirmarSeleccion(TFormFacturasTraspaso& Dialogo)
{
    // A cancelled dialog returns false and leaves the direct posting flag of an earlier
    // confirmation as it was.
    if (ui::ejecutarModal(Dialogo) != QDialog::Accepted)
        return false;
    Traspaso_Directo_Tevla5 = Dialogo.TraspasoDirecto;
    return true;
}

void TFormTraspasoCaja::MostrarVistaPrevia(std::unique_ptr<TFormListadoApuntes> Listado,
                                           const DescripcionVistaPrevia& Descripcion,
                                           const db::DataSet& Seleccion, const QString& AvisoVacio,
                                           const std::function<ApuntesTraspaso()>& Generar,
                                           bool NumeroPorAsiento)
{
    VistaPreviaApuntes vista(std::move(Listado), Descripcion, FicheroTraspaso());
    // On an empty selection the notice is shown, Generar is not called, and the preview still
    // opens, with no lines.
    if (Seleccion.IsEmpty())
        Varios::Aviso(AvisoVacio);
    else
        ListadoCaja::Agregar(vista, Generar(), NumeroPorAsiento);
    vista.Mostrar(this);
}
