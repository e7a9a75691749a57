#include "TFormTraspasoContablePagos.h"

#include "AyudaTraspaso.h"
#include "ConsultaTraspaso.h"
#include "EditEmpresa.h"
#include "FormFacturasTraspasoCompras.h"
#include "ListadoCaja.h"
#include "TFormListadoApuntesPagos.h"
#include "run/VistaPreviaApuntes.h"
#include "MarcadoCaja.h"
#include "ModuloDatos.h"
#include "SeleccionTerceros.h"
#include "TvxBoton.h"
#include "TvxDBEdit.h"
#include "TvxDBEditLookup.h"
#include "Varios.h"
#include "VentanasTraspaso.h"

#include "fmt/Numbers.h"
#include "ui/Guarded.h"
#include "ui/Modal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

QPointer<TFormTraspasoContablePagos> FormTraspasoContablePagos;

TFormTraspasoContablePagos::TFormTraspasoContablePagos(QWidget* parent)
    : TFormTraspasoCaja(DescripcionVentana(TipoVentanaTraspaso::Pagos), parent),
      vxRxSeleccionDocumentos(QStringLiteral("vxRxSeleccionDocumentos")),
      dsRxSeleccionDocumentos(&vxRxSeleccionDocumentos)
{
    qDocumentosLookup = ConsultaGestion(QStringLiteral("qDocumentosLookup"), QString());
    qVtosPagos = ConsultaGestion(QStringLiteral("qVtosPagos"), SeleccionPagos::SqlVencimientos());
    qActualizarContabilizado = ConsultaGestion(QStringLiteral("qActualizarContabilizado"),
                                               SqlLineasPendientes());
    SeleccionPagos::DeclararSeleccion(vxRxSeleccionDocumentos);
    construirSeleccion();
    construirConfiguracion();
    connect(SpeedButtonVistaPrevia, &QPushButton::clicked, this,
            ui::guarded([this] { SpeedButtonVistaPreviaClick(); }));
}

TFormTraspasoContablePagos::~TFormTraspasoContablePagos() = default;

void TFormTraspasoContablePagos::construirSeleccion()
{
    QWidget* p = TabSeleccion;
    auto* rejilla = new QGridLayout;
    RadioGroupSeleccionFacturas = new QGroupBox(p);
    RadioGroupSeleccionFacturas->setObjectName(QStringLiteral("RadioGroupSeleccionFacturas"));
    auto* estados = new QHBoxLayout(RadioGroupSeleccionFacturas);
    GrupoSeleccionFacturas = new QButtonGroup(RadioGroupSeleccionFacturas);
    int i = 0;
    for (const char* texto : {"Sin Contabilizar", "Contabilizados", "Todos"}) {
        auto* b = new QRadioButton(QString::fromUtf8(texto), RadioGroupSeleccionFacturas);
        GrupoSeleccionFacturas->addButton(b, i++);
        estados->addWidget(b);
    }
    GrupoSeleccionFacturas->button(0)->setChecked(true);
    rejilla->addWidget(RadioGroupSeleccionFacturas, 0, 0, 1, 4);

    const auto fila = [&](int n, const QString& titulo, QCheckBox* todas, QWidget* desde, QWidget* hasta) {
        rejilla->addWidget(new QLabel(titulo, p), n, 0);
        rejilla->addWidget(todas, n, 1);
        rejilla->addWidget(desde, n, 2);
        rejilla->addWidget(hasta, n, 3);
    };
    vxDBEditLookupSeriesDesde = Busqueda(p, QStringLiteral("vxDBEditLookupSeriesDesde"),
                                         QStringLiteral("SERIESFACTURAS"), QString(), true);
    vxDBEditLookupSeriesHasta = Busqueda(p, QStringLiteral("vxDBEditLookupSeriesHasta"),
                                         QStringLiteral("SERIESFACTURAS"), QString(), true);
    SeriesTodas = CasillaTodas(p, QStringLiteral("SeriesTodas"), QStringLiteral("Todas"),
                               {vxDBEditLookupSeriesDesde, vxDBEditLookupSeriesHasta});
    fila(1, QStringLiteral("  Series   "), SeriesTodas, vxDBEditLookupSeriesDesde, vxDBEditLookupSeriesHasta);

    const auto documentos = FilaNumeroDocumento(p, rejilla, 2, QStringLiteral("  Nº Documento    "),
                                                QStringLiteral("9999999"),
                                                [this](bool Inicio) { ElegirFactura(Inicio); });
    FacturasTodas = documentos.Todas;
    FacturasDesde = documentos.Desde;
    FacturasHasta = documentos.Hasta;
    RxDBComboEditFacturaInicio = documentos.Inicio;
    RxDBComboEditFacturaFin = documentos.Fin;
    connect(FacturasTodas, &QCheckBox::toggled, this, [this](bool todas) {
        if (todas) {
            FacturasDesde->setText(QStringLiteral("0"));
            FacturasHasta->setText(QStringLiteral("999999999"));
        }
    });
    FacturasTodas->toggled(true);

    DateTimePickerFechaInicial = new QDateEdit(p);
    DateTimePickerFechaInicial->setObjectName(QStringLiteral("DateTimePickerFechaInicial"));
    DateTimePickerFechaFinal = new QDateEdit(p);
    DateTimePickerFechaFinal->setObjectName(QStringLiteral("DateTimePickerFechaFinal"));
    for (QDateEdit* d : {DateTimePickerFechaInicial, DateTimePickerFechaFinal})
        d->setCalendarPopup(true);
    DateTimePickerFechaInicial->setDate(QDate::currentDate().addDays(-30));
    DateTimePickerFechaFinal->setDate(QDate::currentDate());
    FechasTodas = CasillaTodas(p, QStringLiteral("FechasTodas"), QStringLiteral("Todas"),
                               {DateTimePickerFechaInicial, DateTimePickerFechaFinal});
    fila(3, QStringLiteral("  Fechas   "), FechasTodas, DateTimePickerFechaInicial, DateTimePickerFechaFinal);

    vxDBEditLookupCarteraDesde = Busqueda(p, QStringLiteral("vxDBEditLookupCarteraDesde"),
                                          QStringLiteral("CARTERAS"), QString(), false);
    vxDBEditLookupCarteraHasta = Busqueda(p, QStringLiteral("vxDBEditLookupCarteraHasta"),
                                          QStringLiteral("CARTERAS"), QString(), false);
    CarterasTodas = CasillaTodas(p, QStringLiteral("CarterasTodas"), QStringLiteral("Todas"),
                                 {vxDBEditLookupCarteraDesde, vxDBEditLookupCarteraHasta});
    fila(4, QStringLiteral(" Cartera "), CarterasTodas, vxDBEditLookupCarteraDesde, vxDBEditLookupCarteraHasta);

    // Suppliers of the signed-in company's group.
    vxDBEditLookupProveedorDesde = Busqueda(p, QStringLiteral("vxDBEditLookupProveedorDesde"),
                                            QStringLiteral("PROVEEDORES"), QString(), false);
    vxDBEditLookupProveedorHasta = Busqueda(p, QStringLiteral("vxDBEditLookupProveedorHasta"),
                                            QStringLiteral("PROVEEDORES"), QString(), false);
    ProveedoresTodos = CasillaTodas(p, QStringLiteral("ProveedoresTodos"), QStringLiteral("Todos"),
                                    {vxDBEditLookupProveedorDesde, vxDBEditLookupProveedorHasta});
    fila(5, QStringLiteral(" Proveedor "), ProveedoresTodos, vxDBEditLookupProveedorDesde,
         vxDBEditLookupProveedorHasta);

    CheckBoxDesglosePagos = new QCheckBox(QStringLiteral("Desglose en contabilidad de los pagos agrupados"), p);
    CheckBoxDesglosePagos->setObjectName(QStringLiteral("CheckBoxDesglosePagos"));
    rejilla->addWidget(CheckBoxDesglosePagos, 6, 0, 1, 4);
    rejilla->addWidget(BotonAyuda(p, QStringLiteral("vxBotonAyudaDireccion"), QStringLiteral("Información"),
                                  [] {
                                      Varios::Aviso(QStringLiteral("   Información"),
                                                    AyudasTraspaso::AvisoDesglosePagos());
                                  }),
                       6, 4);
    rejilla->addWidget(BotonAyuda(p, QStringLiteral("vxBoton1"), QStringLiteral("Información"),
                                  AyudasTraspaso::TraspasoPagos()),
                       0, 4);
    AreaSeleccion()->addLayout(rejilla);
    AreaSeleccion()->addStretch();
}

void TFormTraspasoContablePagos::construirConfiguracion()
{
    EditNombreDiario->setObjectName(QStringLiteral("EditNombreDiarioPagos"));
    auto* fila = new QHBoxLayout;
    EditCodigoConceptoPagos = new QLineEdit(TabConfiguracion);
    EditCodigoConceptoPagos->setObjectName(QStringLiteral("EditCodigoConceptoPagos"));
    EditNombreConceptoPagos = new QLineEdit(TabConfiguracion);
    EditNombreConceptoPagos->setObjectName(QStringLiteral("EditNombreConceptoPagos"));
    fila->addWidget(new QLabel(QStringLiteral("Concepto "), TabConfiguracion));
    fila->addWidget(EditCodigoConceptoPagos);
    fila->addWidget(EditNombreConceptoPagos, 1);
    AreaConfiguracion()->insertLayout(0, fila);
    auto* prefijo = new QHBoxLayout;
    prefijo->addWidget(new QLabel(QStringLiteral("Prefijo  Proveedores"), TabConfiguracion));
    prefijo->addWidget(EditEmpresa(TabConfiguracion, QStringLiteral("vxDBEditPrefijoProveedores"),
                                   QStringLiteral("PREFIJOPROVEEDORES")));
    prefijo->addStretch();
    AreaConfiguracion()->insertLayout(1, prefijo);
    AreaConfiguracion()->addStretch();
}

void TFormTraspasoContablePagos::FormShow()
{
    TFormTraspasoCaja::FormShow();
    LabelTitulo->setText(QStringLiteral("Traspaso de Pagos a  ") + ProgramaContable());
    MostrarFicheroTraspaso(QStringLiteral("FICHEROTRASPASOPAGOS"));
    EditDiarioTraspaso->setText(ValorEmpresa(QStringLiteral("DIARIOTRASPASOPAGOS")));
    EditNombreDiario->setText(ValorEmpresa(QStringLiteral("NOMBREDIARIOPAGOS")));
    EditCodigoConceptoPagos->setText(ValorEmpresa(QStringLiteral("CONCEPTOPAGOS")));
    EditNombreConceptoPagos->setText(ValorEmpresa(QStringLiteral("NOMBRECONCEPTOPAGOS")));
    CheckBoxUnSoloAsiento->setChecked(ValorEmpresa(QStringLiteral("UNSOLOASIENTOPAGOS_SN")) == QLatin1String("1"));
    for (QCheckBox* c : {SeriesTodas, FechasTodas, CarterasTodas, FacturasTodas, ProveedoresTodos})
        c->setChecked(true);
}

CriteriosPagos TFormTraspasoContablePagos::Criterios() const
{
    CriteriosPagos c;
    c.IdEmpresa = ValorEmpresa(QStringLiteral("IDEMPRESAS")).toInt();
    c.Contabilizados = GrupoSeleccionFacturas->checkedId();
    c.Series = Rango(SeriesTodas, vxDBEditLookupSeriesDesde, vxDBEditLookupSeriesHasta);
    if (c.Series && (c.Series->first.isEmpty() || c.Series->second.isEmpty()))
        c.Series.reset();
    c.Carteras = Rango(CarterasTodas, vxDBEditLookupCarteraDesde, vxDBEditLookupCarteraHasta);
    c.Proveedores = Rango(ProveedoresTodos, vxDBEditLookupProveedorDesde, vxDBEditLookupProveedorHasta);
    if (!FechasTodas->isChecked())
        c.Fechas = std::pair{DateTimePickerFechaInicial->date(), DateTimePickerFechaFinal->date()};
    c.SerieDesde = vxDBEditLookupSeriesDesde->text();
    c.NumeroDesde = FacturasDesde->text();
    c.SerieHasta = vxDBEditLookupSeriesHasta->text();
    c.NumeroHasta = FacturasHasta->text();
    c.Desglose = CheckBoxDesglosePagos->isChecked();
    c.PrefijoBancos = ValorEmpresa(QStringLiteral("PREFIJOBANCOS"));
    c.PrefijoProveedores = ValorEmpresa(QStringLiteral("PREFIJOPROVEEDORES"));
    return c;
}

OpcionesApuntesPagos TFormTraspasoContablePagos::Opciones() const
{
    OpcionesApuntesPagos o;
    o.ProgramaContable = ProgramaContable();
    o.CodigoConcepto = EditCodigoConceptoPagos->text();
    o.NombreConcepto = EditNombreConceptoPagos->text();
    o.ContrapartidaFija = EditContrapartidaFija->text().trimmed();
    o.FechaFija = FechaFija();
    o.Desglose = CheckBoxDesglosePagos->isChecked();
    o.MonedaEmpresa = Datos ? Datos->MonedaEmpresa : 0;
    return o;
}

void TFormTraspasoContablePagos::CargarRxSeleccionDocumentos()
{
    const CriteriosPagos c = Criterios();
    SeleccionPagos::PrepararConsulta(*qDocumentosLookup, c);
    SeleccionPagos::Cargar(vxRxSeleccionDocumentos, *qDocumentosLookup, *qVtosPagos, c);
}

bool TFormTraspasoContablePagos::PreguntarRepeticion()
{
    if (GrupoSeleccionFacturas->checkedId() == 0)
        return true;
    int traspasada = 0;
    int todas = 0;
    db::MemoryData& s = vxRxSeleccionDocumentos;
    for (s.First(); !s.Eof();) {
        if (s.FieldByName(QStringLiteral("Contabilizado")).AsInteger() == 0 || todas == 1) {
            s.Next();
            continue;
        }
        Varios::AvisoRepeticion(
            QStringLiteral("        Este Documento ya está traspasado.\r\n"
                           "        ¿Desea repetir el traspaso?,\r\n")
                + QString(43, QLatin1Char(' ')) + QStringLiteral("\r\n        documento Nº: ")
                + s.FieldByName(QStringLiteral("Codigo")).AsString() + QLatin1Char('/')
                + s.FieldByName(QStringLiteral("Numero")).AsString()
                + QStringLiteral("\r\n        Proveedor : ") + s.FieldByName(QStringLiteral("NombreProveedor")).AsString()
                + QStringLiteral("\r\n        Importe   : ")
                + fmt::FloatToStr(s.FieldByName(QStringLiteral("ImporteDocumento")).AsFloat()),
            traspasada, todas);
        if (traspasada == 2)
            return false;
        if (traspasada == 0)
            s.Delete();   // declined: left out of the run
        else
            s.Next();
    }
    return true;
}

void TFormTraspasoContablePagos::PrepararSeries()
{
    SeriesTodas->setChecked(vxDBEditLookupSeriesDesde->text().isEmpty()
                            || vxDBEditLookupSeriesHasta->text().isEmpty());
}

void TFormTraspasoContablePagos::ElegirFactura(bool Inicio)
{
    SeleccionPagos::PrepararConsulta(*qDocumentosLookup, Criterios());
    qDocumentosLookup->Open();
    ElegirDocumento(Inicio, *qDocumentosLookup,
                    {QStringLiteral("FACTURAVTO\t12\tFac. Vto"), QStringLiteral("CODIGO\t4\tCódigo"),
                     QStringLiteral("NUMERODOCUMENTO\t10\tDocumento"),
                     QStringLiteral("IMPORTEDOCUMENTO\t10\tImporte"), QStringLiteral("FECHA\t18\tFECHA"),
                     QStringLiteral("NOMBREPROVEEDOR\t20\tProveedor"),
                     QStringLiteral("CONTABILIZADO\t10\tContabilizado")},
                    {vxDBEditLookupSeriesDesde, FacturasDesde, vxDBEditLookupSeriesHasta, FacturasHasta},
                    QStringLiteral("NOMBREPROVEEDOR"));
}

void TFormTraspasoContablePagos::IniciarTraspaso()
{
    PrepararSeries();
    CargarRxSeleccionDocumentos();
    if (vxRxSeleccionDocumentos.IsEmpty()) {
        Varios::Aviso(QStringLiteral("No hay Pagos  en ese intervalo o Pagos ya traspasados"));
        return;
    }
    TFormFacturasTraspasoCompras dialogo(this);
    dialogo.Inicializar(true, &dsRxSeleccionDocumentos);
    if (ui::ejecutarModal(dialogo) != QDialog::Accepted)
        return;
    Traspaso_Directo_Tevla5 = dialogo.TraspasoDirecto;
    if (!PreguntarRepeticion())
        return;
    const ApuntesTraspaso apuntes = GenerarApuntesPagos(vxRxSeleccionDocumentos, Opciones());
    CabeceraCaja cabecera;
    cabecera.TipoTraspaso = QStringLiteral("Pago-Facturas");
    cabecera.SerieFacturaInicio = vxDBEditLookupSeriesDesde->text();
    cabecera.SerieFacturaFin = vxDBEditLookupSeriesHasta->text();
    cabecera.NumeroFacturaInicio = GrabacionCaja::NumeroCabecera(FacturasDesde->text());
    cabecera.NumeroFacturaFin = GrabacionCaja::NumeroCabecera(FacturasHasta->text());
    cabecera.Notas = Traspaso_Directo_Tevla5 ? QStringLiteral("Traspaso Directo a Tevla5 / Tevla5 SQL")
                                             : QStringLiteral("Traspaso a Fichero");
    Traspasar(cabecera, apuntes);
}

void TFormTraspasoContablePagos::MarcarTraspasados(const std::vector<DocumentoTraspasado>& Documentos)
{
    MarcadoCaja::MarcarPagos(Documentos);
}

void TFormTraspasoContablePagos::SpeedButtonVistaPreviaClick()
{
    PrepararSeries();
    CargarRxSeleccionDocumentos();
    DescripcionVistaPrevia descripcion;
    descripcion.Orden = QStringLiteral("TipoFactura;DocumentoPago;FechaFactura;CodigoSerieFactura;NumeroFactura");
    VistaPreviaApuntes vista(
        std::make_unique<TFormListadoApuntesPagos>(!EditContrapartidaFija->text().trimmed().isEmpty()),
        descripcion, FicheroTraspaso());
    if (vxRxSeleccionDocumentos.IsEmpty())
        Varios::Aviso(QStringLiteral("No hay facturas en ese intervalo o facturas ya traspasadas"));
    else {
        OpcionesApuntesPagos opciones = Opciones();
        opciones.VistaPrevia = true;
        opciones.FacturasPagadas = LectorFacturasPagadas();
        ListadoCaja::Agregar(vista, GenerarApuntesPagos(vxRxSeleccionDocumentos, opciones));
    }
    vista.Mostrar(this);
}
