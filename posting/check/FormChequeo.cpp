/*
 * Runs the check between invoices, collections, payments or advances and their accounting entries,
 * and shows the result in a dialog. ProcesoChequeo builds the form and asks for the selection
 * criteria first; the check runs and the form is shown only if the user accepts. RealizarChequeo
 * hands the criteria to Chequeo and keeps the rows it returns in Filas. MostrarFilas then copies
 * those rows into the in-memory table RxChequeo that feeds the grid. The listings reuse Filas and
 * Criterios, and so does the VAT book check, which reruns the selection for invoices and can add
 * comments to Filas before the grid is refilled.
 */
#include "FormChequeo.h"

#include "FormDialogoMensaje.h"
#include "FormListadoChequeo.h"
#include "FormProgreso.h"
#include "FormSeleccionDatos.h"
#include "ModuloDatos.h"
#include "ReparacionLibroIva.h"
#include "TvxDBGrid.h"

#include "db/Error.h"
#include "fb/Error.h"
#include "ui/Modal.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Asentra {

namespace {

// Database errors carry their own message, which is shown in place of what().
QString TextoError(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const fb::Error*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// Window heading for the origin; any origin not listed, sales invoices included, gets the sales
// heading.
QString Cabecera(const QString& origen)
{
    if (origen == u"C")
        return QStringLiteral("CHEQUEO FACTURAS DE COMPRA");
    if (origen == u"CO")
        return QStringLiteral("CHEQUEO DE COBROS");
    if (origen == u"PA")
        return QStringLiteral("CHEQUEO DE PAGOS");
    if (origen == u"AN")
        return QStringLiteral("CHEQUEO DE ANTICIPOS");
    return QStringLiteral("CHEQUEO FACTURAS DE VENTA");
}

// The marks of the flag columns: a green tick for 1, a red cross for 0; nothing when empty.
QList<QPixmap> ImagenesEstado()
{
    QList<QPixmap> imagenes;
    // Index 0 is the tick and index 1 the cross; SetImageColumn in the constructor maps the values
    // "1" and "0" to these indices.
    for (const bool bien : {true, false}) {
        QPixmap p(14, 14);
        p.fill(Qt::transparent);
        QPainter pintor(&p);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setPen(QPen(bien ? QColor(0, 128, 0) : QColor(Qt::red), 2.5));
        if (bien) {
            pintor.drawLine(QPointF(2, 7.5), QPointF(5.5, 11));
            pintor.drawLine(QPointF(5.5, 11), QPointF(12, 3));
        } else {
            pintor.drawLine(QPointF(3, 3), QPointF(11, 11));
            pintor.drawLine(QPointF(11, 3), QPointF(3, 11));
        }
        imagenes << p;
    }
    return imagenes;
}

// Fields of the in-memory table behind the grid. The string sizes 50, 20 and 1024 are the lengths
// that MostrarFilas cuts its texts to. TotalFactura and ApunteDuplicado are stored but are not
// shown as grid columns.
void CrearCampos(db::DataSet& tabla)
{
    using T = db::FieldType;
    const struct {
        const char* nombre;
        T tipo;
        int tamano;
    } campos[] = {{"Cliente_Proveedor", T::String, 50}, {"Fecha", T::Date, 0},
                  {"FacturaNumero", T::String, 20},      {"TotalFactura", T::Float, 0},
                  {"NumeroAsiento", T::Integer, 0},      {"ApunteDiario", T::SmallInt, 0},
                  {"ApunteIVA", T::SmallInt, 0},         {"ApunteIRPF", T::Word, 0},
                  {"Contabilizado", T::SmallInt, 0},     {"ComentarioDescuadre", T::String, 1024},
                  {"ApunteDuplicado", T::Integer, 0}};
    for (const auto& c : campos)
        tabla.AddField(QString::fromLatin1(c.nombre), c.tipo, c.tamano);
}

} // namespace

int PreguntarRepararDescuadre(const QString& MensajeCorto, const QString& MensajeLargo, bool Temporizar,
                              double Diferencia)
{
    TFormDialogoMensaje pregunta;
    const bool grande = Diferencia < -0.2 || Diferencia > 0.2;
    pregunta.MemoMensajeLargo->setStyleSheet(grande ? QStringLiteral("background: white; color: red;")
                                                    : QStringLiteral("background: white; color: black;"));
    pregunta.BotonSiATodo->setEnabled(!grande);
    pregunta.BotonNoATodo->setEnabled(!grande);
    pregunta.MensajeCorto = MensajeCorto;
    pregunta.MensajeLargo = MensajeLargo + QStringLiteral("\t\n\t\n    ¿ Reparar el Descuadre ?");
    pregunta.Temporizar = Temporizar;
    pregunta.CambiaDatos = true;
    ui::ejecutarModal(pregunta);
    return pregunta.TipoControl;
}

TFormChequeoGestionContabilidad::TFormChequeoGestionContabilidad(TDatos& datos, QWidget* parent)
    : QDialog(parent), RxChequeo(QStringLiteral("RxChequeo")), m_datos(datos)
{
    setObjectName(QStringLiteral("FormChequeoGestionContabilidad"));
    setWindowTitle(QStringLiteral("  Chequeo de Asientos entre Dravena5 SQL y Tevla5 SQL"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    resize(1000, 600);
    // The origin sets the heading, the title of the number column and whether the VAT book panel
    // is shown.
    const QString& origen = m_datos.OrigenDeDatos;

    LabelTitulo = new QLabel(QStringLiteral("Chequeo de Facturas, Cobros, Pagos y sus correspondientes Asientos\n"
                                            "en el Diario, Libro de I.V.A. y Libro de I.R.P.F."),
                             this);
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    LabelTitulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    fcLabelOrigen = new QLabel(Cabecera(origen), this);
    fcLabelOrigen->setObjectName(QStringLiteral("fcLabelOrigen"));
    fcLabelOrigen->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt; color: #000080;"));
    SpeedButtonSeleccion = new QPushButton(QStringLiteral("Seleccionar Datos"), this);
    SpeedButtonSeleccion->setObjectName(QStringLiteral("SpeedButtonSeleccion"));
    SpeedButtonSeleccion->setToolTip(QStringLiteral("Seleccionar los datos deseados"));
    SpeedButtonListado = new QPushButton(QStringLiteral("Listado"), this);
    SpeedButtonListado->setObjectName(QStringLiteral("SpeedButtonListado"));
    SpeedButtonListado->setToolTip(QStringLiteral("Imprimir Listado"));
    vxBotonCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    vxBotonCerrar->setObjectName(QStringLiteral("vxBotonCerrar"));
    PopupMenuListados = new QMenu(this);
    PopupMenuListados->setObjectName(QStringLiteral("PopupMenuListados"));
    ListadoCompleto1 = PopupMenuListados->addAction(QStringLiteral("Listado Completo"));
    ListadoCompleto1->setObjectName(QStringLiteral("ListadoCompleto1"));
    Sololoserrneos1 = PopupMenuListados->addAction(QStringLiteral("Sólo los erróneos"));
    Sololoserrneos1->setObjectName(QStringLiteral("Sololoserrneos1"));

    CrearCampos(RxChequeo);
    vxDBGridChequeo = new TvxDBGrid(this);
    vxDBGridChequeo->setObjectName(QStringLiteral("vxDBGridChequeo"));
    vxDBGridChequeo->SetReadOnly(true);
    vxDBGridChequeo->SetFiltrarRejillas(true);
    vxDBGridChequeo->SetLineasTitulo(2);
    vxDBGridChequeo->SetAltoFilas(115);
    // The number column holds a document number for collections and payments, a movement number
    // for advances, and an invoice number otherwise.
    const QString numero = origen == u"CO" || origen == u"PA" ? QStringLiteral("Nº Documento")
                           : origen == u"AN"                  ? QStringLiteral("Nº Movimiento")
                                                              : QStringLiteral("Nº Factura");
    // Each entry is a field, a width and a title separated by tabs.
    vxDBGridChequeo->SetSelected({QStringLiteral("Cliente_Proveedor\t35\tNombre"), QStringLiteral("Fecha\t10\tFecha"),
                                  QStringLiteral("FacturaNumero\t10\t") + numero,
                                  QStringLiteral("NumeroAsiento\t8\tNº Asiento"), QStringLiteral("ApunteDiario\t7\tDiario"),
                                  QStringLiteral("ApunteIVA\t7\tI.V.A."), QStringLiteral("ApunteIRPF\t7\tI.R.P.F."),
                                  QStringLiteral("Contabilizado\t10\tContabilizado"),
                                  QStringLiteral("ComentarioDescuadre\t200\tComentario Descuadre")});
    vxDBGridChequeo->SetImageList(ImagenesEstado());
    // A 1 shows the tick and a 0 the cross; an empty value matches neither and shows nothing.
    for (const char* campo : {"ApunteDiario", "ApunteIVA", "ApunteIRPF", "Contabilizado"})
        vxDBGridChequeo->SetImageColumn(QString::fromLatin1(campo), {{QStringLiteral("1"), 0}, {QStringLiteral("0"), 1}});
    // The table is opened before the grid is bound to it and the column selection is applied.
    RxChequeo.Open();
    vxDBGridChequeo->SetDataSource(&dsRxChequeo);
    vxDBGridChequeo->ApplySelected();

    PanelChequeo = new QWidget(this);
    PanelChequeo->setObjectName(QStringLiteral("PanelChequeo"));
    SpeedButton1 = new QPushButton(QStringLiteral("Verificar Libro de I.V.A."), PanelChequeo);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    auto* panel = new QHBoxLayout(PanelChequeo);
    panel->addWidget(SpeedButton1);
    panel->addStretch();
    // Only invoices have a VAT book, so the button that verifies it is offered only for them.
    PanelChequeo->setVisible(EsOrigenFacturas(origen));

    // What the buttons start reports its own failure: nothing may leave an event handler.
    const auto protegido = [this](void (TFormChequeoGestionContabilidad::*accion)(), const QString& fallo) {
        return [this, accion, fallo] {
            try {
                (this->*accion)();
            } catch (const std::exception& e) {
                // The message is the given heading, a blank line, then the error text from
                // TextoError.
                m_datos.Aviso(fallo + QStringLiteral("\r\n\r\n") + TextoError(e));
            }
        };
    };
    const QString errorChequeo = QStringLiteral("Error en el chequeo entre Dravena5 SQL y Tevla5 SQL.");
    connect(SpeedButtonSeleccion, &QPushButton::clicked, this,
            protegido(&TFormChequeoGestionContabilidad::SeleccionarDatosChequeo, errorChequeo));
    connect(SpeedButtonListado, &QPushButton::clicked, this, [this] { PopupMenuListados->popup(QCursor::pos()); });
    connect(ListadoCompleto1, &QAction::triggered, this,
            protegido(&TFormChequeoGestionContabilidad::ListadoCompleto, QStringLiteral("Error en el listado.")));
    connect(Sololoserrneos1, &QAction::triggered, this,
            protegido(&TFormChequeoGestionContabilidad::ListadoErroneos, QStringLiteral("Error en el listado.")));
    connect(SpeedButton1, &QPushButton::clicked, this,
            protegido(&TFormChequeoGestionContabilidad::SpeedButton1Click, errorChequeo));
    connect(vxBotonCerrar, &QPushButton::clicked, this, [this] {
        RxChequeo.Close();
        accept();
    });

    auto* botones = new QHBoxLayout;
    botones->addWidget(fcLabelOrigen);
    botones->addStretch();
    botones->addWidget(SpeedButtonSeleccion);
    botones->addWidget(SpeedButtonListado);
    botones->addWidget(vxBotonCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTitulo);
    layout->addLayout(botones);
    layout->addWidget(vxDBGridChequeo, 1);
    layout->addWidget(PanelChequeo);
}

// The grid is a child widget, deleted by the QDialog base only after this class's members are
// destroyed. It is unbound from the data source first so that it does not refer to a destroyed
// one.
TFormChequeoGestionContabilidad::~TFormChequeoGestionContabilidad()
{
    vxDBGridChequeo->SetDataSource(nullptr);
}

// Continuar_ChequeoSN records whether the selection was accepted; ProcesoChequeo reads it to
// decide whether to show the form at all. Cancelling leaves the earlier Criterios and Filas as
// they were.
void TFormChequeoGestionContabilidad::SeleccionarDatosChequeo()
{
    TFormSeleccionDatos seleccion(m_datos, this);
    if (ui::ejecutarModal(seleccion) != QDialog::Accepted) {
        Continuar_ChequeoSN = false;
        return;
    }
    Continuar_ChequeoSN = true;
    Criterios = seleccion.Criterios;
    RealizarChequeo();
}

void TFormChequeoGestionContabilidad::RealizarChequeo()
{
    // Chequeo calls back for each imbalance it may repair, and the question is asked with the
    // timer on.
    Chequeo chequeo(m_datos, Criterios, [](const QString& corto, const QString& largo, double diferencia) {
        return PreguntarRepararDescuadre(corto, largo, true, diferencia);
    });
    TFormProgreso progreso(this);
    // Filas is kept because the listings and the VAT book check work from it rather than from the
    // grid.
    Filas = chequeo.Realizar(&progreso);
    progreso.hide();
    MostrarFilas();
}

void TFormChequeoGestionContabilidad::MostrarFilas()
{
    // The table is reopened and then refilled row by row from Filas, in their order.
    RxChequeo.Close();
    RxChequeo.Open();
    // An empty optional clears the field to null, so a flag column shows neither tick nor cross
    // and a missing entry number shows blank.
    const auto opcional = [](db::Field& campo, const auto& valor) {
        if (valor)
            campo.SetValue(*valor);
        else
            campo.Clear();
    };
    for (const FilaChequeo& f : Filas) {
        RxChequeo.Append();
        RxChequeo.FieldByName(QStringLiteral("Cliente_Proveedor")).SetAsString(f.Cliente_Proveedor.left(50));
        RxChequeo.FieldByName(QStringLiteral("Fecha")).SetAsDate(f.Fecha);
        RxChequeo.FieldByName(QStringLiteral("FacturaNumero")).SetAsString(f.FacturaNumero.left(20));
        opcional(RxChequeo.FieldByName(QStringLiteral("TotalFactura")), f.TotalFactura);
        opcional(RxChequeo.FieldByName(QStringLiteral("NumeroAsiento")), f.NumeroAsiento);
        opcional(RxChequeo.FieldByName(QStringLiteral("ApunteDiario")), f.ApunteDiario);
        opcional(RxChequeo.FieldByName(QStringLiteral("ApunteIVA")), f.ApunteIVA);
        opcional(RxChequeo.FieldByName(QStringLiteral("ApunteIRPF")), f.ApunteIRPF);
        RxChequeo.FieldByName(QStringLiteral("Contabilizado")).SetAsInteger(f.Contabilizado);
        RxChequeo.FieldByName(QStringLiteral("ComentarioDescuadre")).SetAsString(f.ComentarioDescuadre.left(1024));
        RxChequeo.FieldByName(QStringLiteral("ApunteDuplicado")).SetAsInteger(f.ApunteDuplicado);
        RxChequeo.Post();
    }
    // The cursor is left on the first row.
    RxChequeo.First();
}

// Prints Filas with the company name and logo; completo false lists only the faulty rows. When the
// company row is not found, the name and logo are left empty.
void TFormChequeoGestionContabilidad::ListadoCompleto1Click(bool completo)
{
    db::IBSQL& e = m_datos.gestion(QStringLiteral("SELECT NOMBRE, LOGOTIPO FROM EMPRESAS WHERE (IDEMPRESAS = :ID)"),
                                   {{QStringLiteral("ID"), m_datos.IdEmpresas}});
    const QString empresa = e.Eof() ? QString() : e.FieldByName(QStringLiteral("NOMBRE")).AsString().trimmed();
    const QByteArray logotipo = e.Eof() ? QByteArray() : e.FieldByName(QStringLiteral("LOGOTIPO")).Value().toByteArray();
    e.Close();
    TFormListado listado(m_datos.OrigenDeDatos, Filas, empresa, logotipo);
    listado.CompletoSN = completo;
    listado.Preview(this);
}

void TFormChequeoGestionContabilidad::ListadoCompleto() { ListadoCompleto1Click(true); }
void TFormChequeoGestionContabilidad::ListadoErroneos() { ListadoCompleto1Click(false); }

// Rewrites the VAT book record of each selected invoice. The saved criteria are reused with every
// VAT type, so an invoice is not skipped because one of its bases falls outside the VAT range.
// Ordering 3, by VAT code, becomes ordering 0 so that the rows of one invoice stay together.
void TFormChequeoGestionContabilidad::SpeedButton1Click()
{
    CriteriosChequeo criterios = Criterios;
    criterios.TipoIvaTodos_SN = true;
    if (criterios.Ordenacion == 3)
        criterios.Ordenacion = 0;
    const SentenciaChequeo seleccion = SeleccionChequeo(m_datos.OrigenDeDatos, m_datos.IdEmpresas, criterios);
    // Only invoice origins give a statement.
    if (seleccion.sql.isEmpty())
        return;
    struct Factura {
        int id;
        QString serie;
        QString numero;
    };
    std::vector<Factura> facturas;
    db::IBSQL& q = m_datos.gestion(seleccion.sql, seleccion.parametros);
    for (; !q.Eof(); q.Next()) {
        const int id = q.FieldByName(QStringLiteral("FACTURA")).AsInteger();
        // Consecutive rows with the same FACTURA are the VAT bases of one invoice. Only the first
        // is kept, so each such invoice is rewritten once.
        if (!facturas.empty() && facturas.back().id == id)
            continue;
        facturas.push_back({id, q.FieldByName(QStringLiteral("CODIGOSERIE")).AsString().trimmed(),
                            q.FieldByName(QStringLiteral("NUMEROFACTURA")).AsString().trimmed()});
    }
    q.Close();
    TFormProgreso progreso(this);
    // The progress form counts invoices and can be stopped between them; invoices already
    // rewritten stay rewritten.
    progreso.Mostrar(static_cast<int>(facturas.size()));
    bool cambios = false;
    for (const Factura& f : facturas) {
        if (progreso.Detenido())
            break;
        // Rows are found by comparing FacturaNumero with the series and number joined by a slash.
        // For example, series A and number 15 give A/15; a row written any other way gets no
        // comment.
        const QString numero = f.serie + QLatin1Char('/') + f.numero;
        progreso.Mensaje(QStringLiteral("\t\nChequeando Factura Nº.  ") + numero);
        if (ReescribirLibroIva(m_datos, f.id, f.serie, f.numero) == ResultadoVerificacion::ConLibroCaja) {
            // The result says why this record was left as it was.
            for (FilaChequeo& fila : Filas) {
                if (fila.FacturaNumero == numero) {
                    AnadirComentario(fila.ComentarioDescuadre,
                                     QStringLiteral("El registro del Libro de I.V.A. tiene cobros o pagos en el Libro "
                                                    "de Caja: no se ha vuelto a generar."));
                    cambios = true;
                }
            }
        }
        progreso.Avanzar(1);
    }
    progreso.hide();
    // The grid is refilled only when a comment was added.
    if (cambios)
        MostrarFilas();
}

// Entry point: the criteria are asked for before the form is shown, and the form appears only when
// they were accepted. Errors from building the form or from the first check are reported here;
// later ones are reported by the wrapped button handlers.
void ProcesoChequeo(TDatos& datos)
{
    try {
        TFormChequeoGestionContabilidad chequeo(datos);
        chequeo.SeleccionarDatosChequeo();
        if (chequeo.Continuar_ChequeoSN)
            ui::ejecutarModal(chequeo);
    } catch (const std::exception& e) {
        datos.Aviso(QStringLiteral("Error en el chequeo entre Dravena5 SQL y Tevla5 SQL.\r\n\r\n") + TextoError(e));
    }
}

} // namespace Asentra
