// The ranges of every selection page, typed on the demo company as a bookkeeper may type them:
// a code longer than its column selects what it names (no stored code is longer, so it is
// past every code it begins with); an invoice number that is no whole number gets the same
// Spanish answer from "Traspasar" and from "Vista Previa"; and a document range, from one
// (series, number) end to the other, selects with both buttons exactly the documents that lie
// between its ends in the window's order, or is refused when reversed.

#include "RecorridoDemo.h"

#include "TFormTraspasoContable.h"
#include "cash/TFormTraspasoContableCobrosDirectos.h"
#include "cash/TFormTraspasoContablePagos.h"
#include "invoices/TFormTraspasoContableCompras.h"
#include "invoices/TFormTraspasoContableVentas.h"

#include "db/MemoryData.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>

namespace {

using T = TipoVentanaTraspaso;

// The selection pages of the demo's windows, opened with abrirSeleccion and run with pulsar.
class RangosSeleccionTest : public RecorridoDemoTest {
protected:
    TFormTraspasoContable& abrir(T tipo, bool gastos, const char* modo) { return abrirSeleccion(tipo, gastos, modo); }
};

// Every code range of every window: its "all" box, its two edits and the width of the code
// column it compares. (The expense tab's series are the ends of its walk, compared with no
// column.)
struct CampoRango {
    T ventana;
    bool gastos;
    const char* modo;
    const char* todas;
    const char* desde;
    const char* hasta;
    int ancho;
};

const CampoRango kCampos[] = {
    {T::Ventas, false, "", "SeriesTodas", "vxDBEditLookupSeriesDesde", "vxDBEditLookupSeriesHasta", 4},
    {T::Compras, false, "", "SeriesTodas", "vxDBEditLookupSeriesDesde", "vxDBEditLookupSeriesHasta", 4},
    {T::Compras, false, "", "ProveedoresTodos", "vxDBEditLookupProveedorDesde", "vxDBEditLookupProveedorHasta", 7},
    {T::Compras, true, "", "ProveedoresGastosTodos", "vxDBEditLookupProveedorGastosDesde",
     "vxDBEditLookupProveedorGastosHasta", 7},
    {T::Pagos, false, "", "SeriesTodas", "vxDBEditLookupSeriesDesde", "vxDBEditLookupSeriesHasta", 4},
    {T::Pagos, false, "", "CarterasTodas", "vxDBEditLookupCarteraDesde", "vxDBEditLookupCarteraHasta", 4},
    {T::Pagos, false, "", "ProveedoresTodos", "vxDBEditLookupProveedorDesde", "vxDBEditLookupProveedorHasta", 7},
    {T::CobrosDirectos, false, "", "SeriesTodas", "vxDBEditLookupSeriesDesde", "vxDBEditLookupSeriesHasta", 4},
    {T::CobrosDirectos, false, "", "ClientesTodos", "vxDBEditLookupClientesDesde", "vxDBEditLookupClientesHasta", 7},
    {T::CobrosDirectos, false, "", "CarterasTodas", "vxDBEditLookupCarterasDesde", "vxDBEditLookupCarterasHasta", 4},
    {T::CobrosDirectos, false, "RadioButtonAnticipos", "ClientesTodosAnticipos", "vxDBEditLookupClientesDesdeAnticipos",
     "vxDBEditLookupClientesHastaAnticipos", 7},
    {T::CobrosDirectos, false, "RadioButtonAnticipos", "BancosTodos", "vxDBEditLookupBancoDesde",
     "vxDBEditLookupBancoHasta", 4},
};

// Codes one character longer than the column: from "0" up to "ZZZZZ" takes every code of the
// demo (digits and capitals), from "ZZZZZ" on takes none; both run without an engine error.
TEST_F(RangosSeleccionTest, ACodeLongerThanItsColumnSelectsWhatItNames)
{
    for (const CampoRango& c : kCampos) {
        SCOPED_TRACE(std::string(c.desde) + (c.gastos ? " (gastos)" : "") + " " + c.modo);
        TFormTraspasoContable& v = abrir(c.ventana, c.gastos, c.modo);
        auto* todas = v.findChild<QCheckBox*>(QLatin1String(c.todas));
        auto* desde = v.findChild<QLineEdit*>(QLatin1String(c.desde));
        auto* hasta = v.findChild<QLineEdit*>(QLatin1String(c.hasta));
        ASSERT_TRUE(todas && desde && hasta);
        const QString largo(c.ancho + 1, QLatin1Char('Z'));

        todas->setChecked(true);
        const auto [todos, avisosTodos] = pulsar(v, "");
        ASSERT_TRUE(todos.has_value()) << avisosTodos.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(*todos, 0);

        todas->setChecked(false);
        desde->setText(QStringLiteral("0"));
        hasta->setText(largo);
        const auto [hastaLargo, avisosHasta] = pulsar(v, "");
        EXPECT_EQ(hastaLargo, todos) << avisosHasta.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(avisosHasta, QStringList());

        todas->setChecked(false);
        desde->setText(largo);
        hasta->setText(largo);
        const auto [ninguno, avisosNinguno] = pulsar(v, "");
        EXPECT_EQ(ninguno, std::nullopt);
        ASSERT_EQ(avisosNinguno.size(), 1);
        EXPECT_TRUE(avisosNinguno.front().contains(QLatin1String("No hay"))) << avisosNinguno.front().toStdString();
    }
}

// "abc" in an invoice-number range: both buttons read the range through one check and refuse it
// with the same sentence, before anything is selected or stored.
TEST_F(RangosSeleccionTest, BothButtonsRefuseAnInvoiceNumberThatIsNoWholeNumber)
{
    const struct {
        T ventana;
        bool gastos;
        const char* prefijo;   // of the number edits and the "all" box
        const char* vistaPrevia;
    } casos[] = {
        {T::Ventas, false, "Facturas", "SpeedButtonVistaPrevia"},
        {T::Compras, false, "Facturas", "SpeedButtonVistaPrevia"},
        {T::Compras, true, "FacturasGastos", "SpeedButtonVistaPreviaGastos"},
    };
    for (const auto& c : casos) {
        for (const char* boton : {"", c.vistaPrevia}) {
            SCOPED_TRACE(std::string(c.prefijo) + " " + (*boton ? boton : "Traspasar"));
            TFormTraspasoContable& v = abrir(c.ventana, c.gastos, "");
            const QString prefijo = QLatin1String(c.prefijo);
            v.findChild<QCheckBox*>(prefijo + QStringLiteral("Todas"))->setChecked(false);
            v.findChild<QLineEdit*>(prefijo + QStringLiteral("Desde"))->setText(QStringLiteral("abc"));
            const QString traspasos = QStringLiteral("SELECT COUNT(*) FROM TRASPASOCONTABLE");
            const int antes = columna(traspasos).value(0).toInt();
            const auto [filas, avisos] = pulsar(v, boton);
            EXPECT_EQ(filas, std::nullopt);
            EXPECT_EQ(avisos, QStringList{QStringLiteral("Los números de factura desde y hasta deben ser números enteros.")});
            EXPECT_EQ(columna(traspasos).value(0).toInt(), antes);
        }
    }
}

// Every (series, number) range of every window: its controls, what its notices say, and the
// documents it chooses from as the Parts define them (with its other criteria at their start:
// pending documents of the company, every date, every party).
struct VentanaIntervalo {
    const char* nombre;
    T ventana;
    bool gastos;
    const char* sufijo;       // of the tab's control names ("Gastos" on the expense tab)
    const char* vistaPrevia;
    const char* invertido;    // the refusal, %1 the "to" end, %2 the "from" end
    const char* vacioTraspasar;
    const char* vacioVistaPrevia;
    // A series of the demo's documents and a later one (where the window's documents have a
    // single series, one no document has).
    const char* serieA;
    const char* serieB;
    // The documents: one row per document with its series code (SERIE) and number (NUMERO).
    const char* documentos;
};

const char* const kFacturaInvertida =
    "La factura hasta (%1) es anterior a la factura desde (%2).\r\nCorrija el intervalo de facturas.";

const VentanaIntervalo kVentanasIntervalo[] = {
    {"ventas", T::Ventas, false, "", "SpeedButtonVistaPrevia", kFacturaInvertida,
     "No hay facturas en ese intervalo o facturas ya traspasadas",
     "\r\n\r\nNo hay facturas en ese intervalo o facturas ya traspasadas", "FV", "FX",
     "SELECT S.CODIGO AS SERIE, F.NUMERO FROM FACTURASVENTA F "
     "JOIN SERIESFACTURAS S ON S.IDSERIESFACTURAS = F.SERIEFACTURA "
     "JOIN CLIENTES C ON C.IDCLIENTES = F.CLIENTE "
     "WHERE F.EMPRESA = 1 AND F.CONTABILIZADO = 0"},
    {"compras", T::Compras, false, "", "SpeedButtonVistaPrevia", kFacturaInvertida,
     "No hay facturas en ese intervalo o facturas ya traspasadas",
     "\r\n\r\nNo hay facturas en ese intervalo o facturas ya traspasadas", "FC", "FS",
     "SELECT S.CODIGO AS SERIE, F.NUMERO FROM FACTURASCOMPRA F "
     "JOIN SERIESFACTURAS S ON S.IDSERIESFACTURAS = F.SERIEFACTURA "
     "JOIN PROVEEDORES P ON P.IDPROVEEDORES = F.PROVEEDOR "
     "WHERE F.EMPRESA = 1 AND F.CONTABILIZADO = 0"},
    {"gastos", T::Compras, true, "Gastos", "SpeedButtonVistaPreviaGastos", kFacturaInvertida,
     "No hay facturas de gastos en ese intervalo o facturas de gastos ya traspasadas",
     "No hay facturas de gastos en ese intervalo o facturas ya traspasadas", "FC", "FZ",
     "SELECT S.CODIGO AS SERIE, G.NUMERO FROM FACTURASGASTOS G "
     "JOIN EXPEDICIONES X ON X.IDEXPEDICIONES = G.EXPEDICIONES "
     "JOIN PROVEEDORES P ON P.IDPROVEEDORES = X.PROVEEDOR "
     "JOIN SERIESFACTURAS S ON S.IDSERIESFACTURAS = G.SERIE "
     "JOIN REGIMENESIVA R ON R.IDREGIMENESIVA = G.REGIMENIVA "
     "JOIN CARTERAS C ON C.IDCARTERAS = G.CARTERA "
     "WHERE X.EMPRESA = 1 AND G.CONTABILIZADO = 0"},
    // A payment document of the company's purchase invoices, paid outside any remittance.
    {"pagos", T::Pagos, false, "", "SpeedButtonVistaPrevia",
     "El pago hasta (%1) es anterior al pago desde (%2).\r\nCorrija el intervalo de pagos.",
     "No hay Pagos  en ese intervalo o Pagos ya traspasados",
     "No hay facturas en ese intervalo o facturas ya traspasadas", "FC", "FZ",
     "SELECT S.CODIGO AS SERIE, D.NUMERODOCUMENTO AS NUMERO FROM DOCUMENTOSPAGO D "
     "LEFT JOIN SERIESFACTURAS S ON S.IDSERIESFACTURAS = D.SERIE "
     "WHERE D.ESTADO = 'C' AND D.REMESA IS NULL AND D.CONTABILIZADO = 0 AND EXISTS ("
     "SELECT 1 FROM PREVISIONESPAGO PP JOIN FACTURASCOMPRA F ON F.IDFACTURASCOMPRA = PP.FACTURA "
     "JOIN PROVEEDORES P ON P.IDPROVEEDORES = F.PROVEEDOR "
     "WHERE PP.DOCUMENTOPAGO = D.IDDOCUMENTOSPAGO AND F.EMPRESA = 1)"},
    // A collected document outside remittances and collection parts, with a movement that is no
    // cancellation.
    {"cobros", T::CobrosDirectos, false, "", "SpeedButtonVistaPrevia",
     "El cobro hasta (%1) es anterior al cobro desde (%2).\r\nCorrija el intervalo de cobros.",
     "No hay Cobros directos en ese intervalo o Cobros ya traspasados",
     "No hay cobros en ese intervalo o cobros ya traspasados", "FV", "FX",
     "SELECT S.CODIGO AS SERIE, D.NUMERODOCUMENTO AS NUMERO FROM DOCUMENTOSCOBRO D "
     "JOIN SERIESFACTURAS S ON S.IDSERIESFACTURAS = D.SERIEFACTURA "
     "JOIN CARTERAS C ON C.IDCARTERAS = D.CARTERADOCUMENTO "
     "WHERE D.ESTADO = 'X' AND D.REMESA IS NULL AND D.NUEVODOCPORDEVOLUCION IS NULL "
     "AND D.EMPRESA = 1 AND D.CONTABILIZADO = 0 "
     "AND EXISTS (SELECT 1 FROM MOVIMIENTOSCOBRO M WHERE M.DOCUMENTOORIGENCOBRO = D.IDDOCUMENTOSCOBRO "
     "AND COALESCE(M.ESTADO, '') NOT IN ('CAA', 'CAP', 'CAL')) "
     "AND NOT EXISTS (SELECT 1 FROM MOVIMIENTOSCOBRO MP WHERE MP.DOCUMENTOORIGENCOBRO = "
     "D.IDDOCUMENTOSCOBRO AND MP.IDPARTEDECOBRO IS NOT NULL)"},
};

// One end of a typed range: "" a series edit left empty, nullptr its "Todas" box checked (so
// for the numbers).
struct ExtremoTecleado {
    const char* serie;
    const char* numero;
};

struct CasoIntervalo {
    const char* nombre;
    ExtremoTecleado desde;
    ExtremoTecleado hasta;
    // The refusal's ends as it names them; nullptr: the range is not refused.
    const char* hastaNombrado;
    const char* desdeNombrado;
};

// "A" and "B" stand for the window's two series.
const CasoIntervalo kCasosIntervalo[] = {
    {"every range open", {nullptr, nullptr}, {nullptr, nullptr}, nullptr, nullptr},
    {"numbers 0-5 in every series", {nullptr, "0"}, {nullptr, "5"}, nullptr, nullptr},
    {"empty 'from' series up to B", {"", nullptr}, {"B", nullptr}, nullptr, nullptr},
    {"series A from its number 3 to B up to its number 2", {"A", "3"}, {"B", "2"}, nullptr, nullptr},
    {"ends that name no document", {"A", "7"}, {"B", "9999999"}, nullptr, nullptr},
    {"series A from a number past its last", {"A", "99999"}, {"B", nullptr}, nullptr, nullptr},
    {"a series no document has", {"5", nullptr}, {"5", nullptr}, nullptr, nullptr},
    {"series ZZ to 0", {"ZZ", nullptr}, {"0", nullptr}, "serie 0", "serie ZZ"},
    {"numbers 5 to 3 in series A", {"A", "5"}, {"A", "3"}, "serie A, nº 3", "serie A, nº 5"},
    {"numbers 5 to 0 in every series", {nullptr, "5"}, {nullptr, "0"}, "nº 0", "nº 5"},
};

class IntervalosTest : public RangosSeleccionTest {
protected:
    static QString serie(const VentanaIntervalo& w, const char* s)
    {
        const QString t = QString::fromLatin1(s);
        return t == QLatin1String("A") ? QString::fromLatin1(w.serieA)
               : t == QLatin1String("B") ? QString::fromLatin1(w.serieB)
                                         : t;
    }

    // The documents between the ends, counted on the database as the rule says: an end with a
    // series bounds at (series, number), or the whole series without a number; an end with a
    // number alone bounds every series.
    int documentosEntre(const VentanaIntervalo& w, const CasoIntervalo& c)
    {
        QStringList donde{QStringLiteral("1 = 1")};
        QVariantMap p;
        const auto extremo = [&](const ExtremoTecleado& e, const char* op, const QString& sufijo) {
            const QString s = e.serie ? serie(w, e.serie) : QString();
            const QString ps = QStringLiteral("S") + sufijo;
            const QString pn = QStringLiteral("N") + sufijo;
            if (!s.isEmpty())
                p[ps] = s;
            if (e.numero)
                p[pn] = QString::fromLatin1(e.numero).toLongLong();
            if (!s.isEmpty() && e.numero)
                donde << QStringLiteral("(SERIE %1 :%2 OR (SERIE = :%2 AND NUMERO %1= :%3))")
                             .arg(QLatin1String(op), ps, pn);
            else if (!s.isEmpty())
                donde << QStringLiteral("SERIE %1= :%2").arg(QLatin1String(op), ps);
            else if (e.numero)
                donde << QStringLiteral("NUMERO %1= :%2").arg(QLatin1String(op), pn);
        };
        extremo(c.desde, ">", QStringLiteral("D"));
        extremo(c.hasta, "<", QStringLiteral("H"));
        return columna(QStringLiteral("SELECT COUNT(*) FROM (%1) WHERE %2")
                           .arg(QLatin1String(w.documentos), donde.join(QStringLiteral(" AND "))),
                       p)
            .value(0)
            .toInt();
    }

    static void teclear(TFormTraspasoContable& v, const VentanaIntervalo& w, const CasoIntervalo& c)
    {
        const QString sufijo = QLatin1String(w.sufijo);
        const auto control = [&](const QString& nombre) {
            QWidget* c = v.findChild<QWidget*>(nombre);
            EXPECT_NE(c, nullptr) << nombre.toStdString();
            return c;
        };
        auto* seriesTodas = qobject_cast<QCheckBox*>(control(QStringLiteral("Series%1Todas").arg(sufijo)));
        auto* numerosTodas = qobject_cast<QCheckBox*>(control(QStringLiteral("Facturas%1Todas").arg(sufijo)));
        seriesTodas->setChecked(!c.desde.serie && !c.hasta.serie);
        numerosTodas->setChecked(!c.desde.numero && !c.hasta.numero);
        for (const auto& [e, extremo] : {std::pair{c.desde, "Desde"}, std::pair{c.hasta, "Hasta"}}) {
            if (e.serie)
                qobject_cast<QLineEdit*>(control(QStringLiteral("vxDBEditLookupSeries%1%2").arg(sufijo, QLatin1String(extremo))))
                    ->setText(serie(w, e.serie));
            if (!numerosTodas->isChecked())
                qobject_cast<QLineEdit*>(control(QStringLiteral("Facturas%1%2").arg(sufijo, QLatin1String(extremo))))
                    ->setText(e.numero ? QString::fromLatin1(e.numero) : QString());
        }
    }

    // The rows "Vista Previa" selected, in the window's own selection table.
    static int seleccionadas(TFormTraspasoContable& v, const VentanaIntervalo& w)
    {
        db::DataSet* s = nullptr;
        if (auto* ventas = dynamic_cast<TFormTraspasoContableVentas*>(&v))
            s = &ventas->Traspaso().Seleccion();
        else if (auto* compras = dynamic_cast<TFormTraspasoContableCompras*>(&v))
            s = w.gastos ? &compras->Gastos.Seleccion : &compras->Compras.Seleccion;
        else if (auto* pagos = dynamic_cast<TFormTraspasoContablePagos*>(&v))
            s = &pagos->vxRxSeleccionDocumentos;
        else if (auto* cobros = dynamic_cast<TFormTraspasoContableCobrosDirectos*>(&v))
            s = &cobros->vxRxSeleccionDatos;
        return s && s->Active() ? s->RecordCount() : -1;
    }
};

// Both buttons of every window, every case: the documents chosen are those the rule counts, an
// empty choice gets the window's notice, a reversed range its refusal naming both ends.
TEST_F(IntervalosTest, BothButtonsSelectTheDocumentsBetweenTheEnds)
{
    for (const VentanaIntervalo& w : kVentanasIntervalo) {
        TFormTraspasoContable& v = abrir(w.ventana, w.gastos, "");
        const QString sufijo = QLatin1String(w.sufijo);
        v.findChild<QCheckBox*>(QStringLiteral("Fechas%1Todas").arg(sufijo))->setChecked(true);
        for (const CasoIntervalo& c : kCasosIntervalo) {
            SCOPED_TRACE(std::string(w.nombre) + ": " + c.nombre);
            const int esperadas = documentosEntre(w, c);
            const QString rechazo =
                c.hastaNombrado ? QString::fromUtf8(w.invertido)
                                      .arg(QString::fromUtf8(c.hastaNombrado).replace(QLatin1String("serie A"), QStringLiteral("serie ") + QLatin1String(w.serieA)),
                                           QString::fromUtf8(c.desdeNombrado).replace(QLatin1String("serie A"), QStringLiteral("serie ") + QLatin1String(w.serieA)))
                                : QString();
            for (const char* boton : {"", w.vistaPrevia}) {
                const bool vistaPrevia = *boton != '\0';
                SCOPED_TRACE(vistaPrevia ? "Vista Previa" : "Traspasar");
                teclear(v, w, c);
                const auto [filas, avisos] = pulsar(v, boton);
                if (!rechazo.isEmpty()) {
                    EXPECT_EQ(filas, std::nullopt);
                    EXPECT_EQ(avisos, QStringList{rechazo});
                } else if (vistaPrevia) {
                    EXPECT_EQ(seleccionadas(v, w), esperadas);
                    if (esperadas == 0) {
                        EXPECT_EQ(avisos, QStringList{QString::fromUtf8(w.vacioVistaPrevia)});
                    }
                } else if (esperadas == 0) {
                    EXPECT_EQ(filas, std::nullopt);
                    EXPECT_EQ(avisos, QStringList{QString::fromUtf8(w.vacioTraspasar)});
                } else {
                    EXPECT_EQ(filas, esperadas);
                    EXPECT_EQ(avisos, QStringList());
                }
            }
        }
    }
}

} // namespace
