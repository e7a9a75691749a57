// Every way the collections, payments, remittance and collection-part windows group their lines,
// posted straight into the demo's accounting year by the real posting library: the window
// builds, balances and stores its entries, and the library posts every line, keeps every entry
// balanced and marks every document the run went over.

#include "RecorridoDemo.h"
#include "TvxRadioGroup.h"

#include "ui/GuionDialogos.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using T = TipoVentanaTraspaso;

// A second series of its own for the documents of a remittance or part (the demo's own series
// codes are taken).
const char* const kSerieNueva =
    "INSERT INTO SERIESFACTURAS (IDSERIESFACTURAS, CODIGO, NOMBRE, FACTURAVENTA, FACTURACOMPRA, EMPRESA) "
    "SELECT GEN_ID(GENIDSERIESFACTURAS, 1), 'FY', 'SEGUNDA SERIE', 1, 1, IDEMPRESAS FROM EMPRESAS";

// The last document of remittance 1 in the second series.
const char* const kRemesaDosSeries =
    "UPDATE DOCUMENTOSCOBRO SET SERIEFACTURA = (SELECT IDSERIESFACTURAS FROM SERIESFACTURAS WHERE CODIGO = 'FY') "
    "WHERE IDDOCUMENTOSCOBRO = (SELECT MAX(D.IDDOCUMENTOSCOBRO) FROM DOCUMENTOSCOBRO D "
    "JOIN REMESAS R ON R.IDREMESAS = D.REMESA WHERE R.NUMERO = 1)";

// The second collection the collections window lists, moved to the second series under the
// number of the first: the two follow each other, each with its bank line first, and share their
// number.
const char* const kCobroDeNumeroRepetido =
    "UPDATE DOCUMENTOSCOBRO SET SERIEFACTURA = (SELECT IDSERIESFACTURAS FROM SERIESFACTURAS WHERE CODIGO = 'FY'), "
    "NUMERODOCUMENTO = (SELECT FIRST 1 NUMERODOCUMENTO FROM DOCUMENTOSCOBRO WHERE REMESA IS NULL "
    "ORDER BY IDDOCUMENTOSCOBRO) "
    "WHERE IDDOCUMENTOSCOBRO = (SELECT FIRST 1 SKIP 1 IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO WHERE REMESA IS NULL "
    "ORDER BY IDDOCUMENTOSCOBRO)";

// Marked documents of one kind against the ones the run went over (:T the transfer).
struct Marca {
    const char* marcados;
    const char* traspasados;
};

const Marca kDocumentosCobro{
    "SELECT IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO WHERE CONTABILIZADO = 1",
    "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T AND ORIGENDATOS = 'CO'"};
const Marca kDocumentosPago{
    "SELECT IDDOCUMENTOSPAGO FROM DOCUMENTOSPAGO WHERE CONTABILIZADO = 1",
    "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T"};

// Entries the window built, counted from the stored lines by the grouping's own rule.
const char* const kUnAsiento =
    "SELECT COUNT(DISTINCT TRASPASOCONTABLE) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T";
const char* const kAsientoPorDocumento =
    "SELECT COUNT(*) FROM (SELECT DISTINCT ORIGENDATOS, IDDOCUMENTO FROM LINEASTRASPASOCONTABLE "
    "WHERE TRASPASOCONTABLE = :T)";
const char* const kAsientoPorBancoYDia =
    "SELECT COUNT(*) FROM (SELECT DISTINCT CUENTACONTABLE, FECHAFACTURA FROM LINEASTRASPASOCONTABLE "
    "WHERE TRASPASOCONTABLE = :T AND DEBEHABER = 0)";

struct Agrupacion {
    const char* nombre;
    T ventana;
    std::vector<const char*> preparar;                          // statements on the fresh demo
    std::vector<std::pair<const char*, const char*>> controles; // set as the bookkeeper sets them
    const char* asientos;                                       // the count of entries expected
    std::vector<Marca> marcas;
};

const std::vector<Agrupacion>& Agrupaciones()
{
    // Remittance 1 and collection part 1: the demo's first ones (February).
    static const std::vector<Agrupacion> agrupaciones = {
        {"payments, one entry per document", T::Pagos, {}, {}, kAsientoPorDocumento, {kDocumentosPago}},
        {"payments against a fixed counterpart", T::Pagos, {}, {{"EditContrapartidaFija", "5700000"}},
         kUnAsiento, {kDocumentosPago}},
        {"payments in one entry", T::Pagos, {}, {{"CheckBoxUnSoloAsiento", "1"}}, kUnAsiento, {kDocumentosPago}},
        {"payments with the breakdown", T::Pagos, {}, {{"CheckBoxDesglosePagos", "1"}}, kAsientoPorDocumento,
         {kDocumentosPago}},
        {"collections, one entry per document", T::CobrosDirectos, {}, {}, kAsientoPorDocumento,
         {kDocumentosCobro}},
        // A bank line of the same number as the entry before it starts an entry of its own: only
        // the window's end-of-entry marks tell where one ends.
        {"collections, one entry per document, two of one number in two series", T::CobrosDirectos,
         {kSerieNueva, kCobroDeNumeroRepetido}, {}, kAsientoPorDocumento, {kDocumentosCobro}},
        // The documents of a month fall due on one day, so a bank line gathers several.
        {"collections, one bank line per bank and day",
         T::CobrosDirectos,
         {"UPDATE DOCUMENTOSCOBRO SET FECHAVTOREAL = CAST(EXTRACT(YEAR FROM FECHAVTOREAL) || '-' || "
          "EXTRACT(MONTH FROM FECHAVTOREAL) || '-28' AS DATE)"},
         {{"CheckBoxUnApuntePorBanco", "1"}},
         kAsientoPorBancoYDia,
         {kDocumentosCobro}},
        {"collections in one entry", T::CobrosDirectos, {}, {{"CheckBoxUnSoloAsiento", "1"}}, kUnAsiento,
         {kDocumentosCobro}},
        {"collections against a fixed counterpart", T::CobrosDirectos, {}, {{"EditContrapartidaFija", "5700000"}},
         kUnAsiento, {kDocumentosCobro}},
        {"collections with the breakdown", T::CobrosDirectos, {}, {{"CheckBoxDesglose", "1"}}, kAsientoPorDocumento,
         {kDocumentosCobro}},
        {"collections and advances together",
         T::CobrosDirectos,
         {},
         {{"RadioButtonTodos", "1"}},
         kAsientoPorDocumento,
         {kDocumentosCobro,
          {"SELECT IDMOVIMIENTOSCOBRO FROM MOVIMIENTOSCOBRO WHERE CONTABILIZADO = 'C' "
           "AND DOCUMENTOORIGENCOBRO IS NULL",
           "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
           "AND ORIGENDATOS = 'AN'"}}},
        // One bank line, interest and commission for documents of two series.
        {"a remittance of collections of two series",
         T::Remesas,
         {kSerieNueva, kRemesaDosSeries},
         {{"rgFormaContabilizarRemesa", "1"}, {"vxDBEditImporteIntereses", "1,25"},
          {"vxDBEditImporteComisiones", "3,50"}},
         kUnAsiento,
         {{test::DatosVentana(T::Remesas).marcados, test::DatosVentana(T::Remesas).traspasados}}},
        {"a remittance of collections of two series, a bank line per document and the breakdown",
         T::Remesas,
         {kSerieNueva, kRemesaDosSeries},
         {{"CheckBoxDesgloseCobros", "1"}},
         kUnAsiento,
         {{test::DatosVentana(T::Remesas).marcados, test::DatosVentana(T::Remesas).traspasados}}},
        // The part's second collection comes from another document, of another series.
        {"a collection part of two series",
         T::PartesCobro,
         {kSerieNueva,
          "UPDATE MOVIMIENTOSCOBRO SET DOCUMENTOORIGENCOBRO = (SELECT MAX(IDDOCUMENTOSCOBRO) FROM DOCUMENTOSCOBRO "
          "WHERE REMESA IS NULL AND FECHAVTOREAL < (SELECT FECHACOBRO FROM PARTESDECOBRO WHERE IDPARTESDECOBRO = 1)) "
          "WHERE IDPARTEDECOBRO = 1 AND IDMOVIMIENTOSCOBRO = (SELECT MAX(IDMOVIMIENTOSCOBRO) FROM MOVIMIENTOSCOBRO "
          "WHERE IDPARTEDECOBRO = 1)",
          "UPDATE DOCUMENTOSCOBRO SET SERIEFACTURA = (SELECT IDSERIESFACTURAS FROM SERIESFACTURAS WHERE CODIGO = 'FY') "
          "WHERE IDDOCUMENTOSCOBRO = (SELECT MAX(DOCUMENTOORIGENCOBRO) FROM MOVIMIENTOSCOBRO WHERE IDPARTEDECOBRO = 1)"},
         {},
         kUnAsiento,
         {{test::DatosVentana(T::PartesCobro).marcados, test::DatosVentana(T::PartesCobro).traspasados}}},
        {"a remittance of payments of two series",
         T::RemesasPagos,
         {kSerieNueva,
          "UPDATE DOCUMENTOSPAGO SET SERIE = (SELECT IDSERIESFACTURAS FROM SERIESFACTURAS WHERE CODIGO = 'FY') "
          "WHERE IDDOCUMENTOSPAGO = (SELECT MAX(D.IDDOCUMENTOSPAGO) FROM DOCUMENTOSPAGO D "
          "JOIN REMESASPAGO R ON R.IDREMESASPAGO = D.REMESA WHERE R.NUMERO = 1)"},
         {{"rgFormaContabilizarRemesa", "1"}, {"vxDBEditImporteComisiones", "2,10"}},
         kUnAsiento,
         {{test::DatosVentana(T::RemesasPagos).marcados, test::DatosVentana(T::RemesasPagos).traspasados}}},
    };
    return agrupaciones;
}

// Sets a control of the window by its name: an edit's text, a box or option checked ("1"), an
// option group's item.
void Ajustar(QWidget& ventana, const QString& nombre, const QString& valor)
{
    QWidget* control = ventana.findChild<QWidget*>(nombre);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(valor);
    else if (auto* boton = qobject_cast<QAbstractButton*>(control))
        boton->setChecked(valor == u"1");
    else if (auto* grupo = dynamic_cast<TvxRadioGroup*>(control))
        grupo->SetItemIndex(valor.toInt());
    else
        ADD_FAILURE() << "no control " << nombre.toStdString();
}

QList<int> Enteros(const QList<QVariant>& valores)
{
    QList<int> r;
    for (const QVariant& v : valores)
        r << v.toInt();
    std::sort(r.begin(), r.end());
    return r;
}

TEST_F(RecorridoDemoTest, EveryGroupingOfTheCashWindowsPostsWholeBalancedEntries)
{
    for (const Agrupacion& a : Agrupaciones()) {
        SCOPED_TRACE(a.nombre);
        cerrar();
        restaurar();
        for (const char* sql : a.preparar)
            ejecutar(QString::fromLatin1(sql));
        ui::GuionDialogos guion;
        QStringList avisos;
        registrarAvisos(guion, avisos);
        TFormTraspasoContable* ventana = abrirVentana(a.ventana, true);
        ASSERT_NE(ventana, nullptr);
        for (const auto& [nombre, valor] : a.controles)
            Ajustar(*ventana, QString::fromLatin1(nombre), QString::fromLatin1(valor));
        lanzar(guion, *ventana, true);
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1String("\n")).toStdString();

        const int id = columna(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).value(0).toInt();
        ASSERT_NE(id, 0) << avisos.join(QLatin1String("\n")).toStdString();
        const QVariantMap traspaso{{QStringLiteral("T"), id}};
        const int lineas =
            columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T"), traspaso)
                .value(0)
                .toInt();
        EXPECT_GT(lineas, 0);

        // Every line posted, once, and nothing refused.
        EXPECT_EQ(asientosContables(), lineas) << avisos.join(QLatin1String("\n")).toStdString();
        EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                         "AND STATUS = 1"),
                          traspaso)
                      .value(0)
                      .toInt(),
                  lineas);
        QStringList rechazos;
        for (const QString& aviso : avisos)
            for (const char* rechazo : {"no cuadra", "no será Importado", "ya ha sido traspasado"})
                if (aviso.contains(QString::fromUtf8(rechazo)))
                    rechazos << aviso;
        EXPECT_EQ(rechazos, QStringList());

        // The entries the window built, each balanced.
        EXPECT_EQ(columnaContable(QStringLiteral("SELECT COUNT(DISTINCT NUMASIENTOREORDENADO_DIA) FROM DIARIO")).value(0).toInt(),
                  columna(QString::fromLatin1(a.asientos), traspaso)
                      .value(0)
                      .toInt());
        EXPECT_EQ(columnaContable(QStringLiteral("SELECT NUMASIENTOREORDENADO_DIA FROM DIARIO "
                                                 "GROUP BY NUMASIENTOREORDENADO_DIA "
                                                 "HAVING ABS(SUM(IMPORTEDEBE_DIA) - SUM(IMPORTEHABER_DIA)) > 0.001")),
                  QList<QVariant>());

        // Every document the run went over is marked, and no other.
        for (const Marca& m : a.marcas) {
            const QList<int> traspasados = Enteros(columna(QString::fromLatin1(m.traspasados), traspaso));
            EXPECT_FALSE(traspasados.isEmpty()) << m.traspasados;
            EXPECT_EQ(Enteros(columna(QString::fromLatin1(m.marcados))), traspasados) << m.marcados;
        }
    }
}

// The notices among `avisos` that name documents another workstation posted since the choice.
QStringList AvisosDejados(const QStringList& avisos)
{
    QStringList dejados;
    for (const QString& aviso : avisos)
        if (aviso.contains(QLatin1String("ha contabilizado mientras tanto")))
            dejados << aviso;
    return dejados;
}

// A remittance chosen unposted, then marked posted by another connection before the click (as
// another workstation's delivery or a person in the management program does): the direct
// posting leaves it out and names it, as a delivery to files does, and nothing of it reaches the
// journal.
TEST_F(RecorridoDemoTest, ADirectPostingLeavesOutARemittancePostedElsewhereSinceItWasChosen)
{
    cerrar();
    restaurar();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Remesas, true);
    ASSERT_NE(ventana, nullptr);
    ejecutar(QStringLiteral("UPDATE REMESAS SET TRASPASADACONTABILIDAD = 1 WHERE NUMERO = 1"));
    lanzar(guion, *ventana, true);
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1String("\n")).toStdString();

    EXPECT_EQ(asientosContables(), 0);
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE")).value(0).toInt(), 0);
    const QStringList dejados = AvisosDejados(avisos);
    ASSERT_EQ(dejados.size(), 1) << avisos.join(QLatin1String("\n")).toStdString();
    EXPECT_TRUE(dejados.front().contains(QStringLiteral("No se ha traspasado, porque otro puesto lo ha "
                                                        "contabilizado mientras tanto:\r\n\r\n  La remesa Nº 1")))
        << dejados.front().toStdString();
}

// Two of the listed invoices marked posted by another connection while the confirmation list is
// shown: the direct posting leaves both out and names them in the counted notice; nothing of them
// reaches the journal, and the library posts and marks every other invoice of the list.
TEST_F(RecorridoDemoTest, ADirectPostingLeavesOutInvoicesPostedElsewhereWhileTheListIsShown)
{
    cerrar();
    restaurar();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    QList<int> dejadas;
    guion.ventana(QLatin1String(test::DatosVentana(T::Ventas).confirmacion))
        .alMostrar([&](QDialog&) {
            dejadas = Enteros(columna(QStringLiteral("SELECT FIRST 2 IDFACTURASVENTA FROM FACTURASVENTA "
                                                     "WHERE CONTABILIZADO = 0 ORDER BY IDFACTURASVENTA DESC")));
            for (const int id : dejadas)
                ejecutar(QStringLiteral("UPDATE FACTURASVENTA SET CONTABILIZADO = 1 WHERE IDFACTURASVENTA = :Id"),
                         {{QStringLiteral("Id"), id}});
        })
        .pulsar(QStringLiteral("Iniciar Traspaso Directo"));
    auto* boton = ventana->findChild<QPushButton*>(QLatin1String(test::DatosVentana(T::Ventas).boton));
    ASSERT_NE(boton, nullptr);
    boton->click();
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1String("\n")).toStdString();
    ASSERT_EQ(dejadas.size(), 2);

    const int id = columna(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).value(0).toInt();
    const QVariantMap traspaso{{QStringLiteral("T"), id}};
    const QList<int> traspasadas = Enteros(
        columna(QStringLiteral("SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T"),
                traspaso));
    ASSERT_GT(traspasadas.size(), 2);
    for (const int dejada : dejadas)
        EXPECT_FALSE(traspasadas.contains(dejada)) << dejada;
    // The journal holds the invoices the run kept, every one of them, and none of the two.
    EXPECT_EQ(Enteros(columnaContable(QStringLiteral("SELECT DISTINCT IDDOCUMENTO_DIA FROM DIARIO "
                                                     "WHERE ORIGEN_DIA = 'V'"))),
              traspasadas);
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                     "AND STATUS = 0"),
                      traspaso)
                  .value(0)
                  .toInt(),
              0);
    const QList<int> marcadas = Enteros(columna(QLatin1String(test::DatosVentana(T::Ventas).marcados)));
    for (const int factura : traspasadas + dejadas)
        EXPECT_TRUE(marcadas.contains(factura)) << factura;

    const QStringList dejados = AvisosDejados(avisos);
    ASSERT_EQ(dejados.size(), 1) << avisos.join(QLatin1String("\n")).toStdString();
    EXPECT_TRUE(dejados.front().contains(QStringLiteral(
        "No se han traspasado estos 2 documentos, porque otro puesto los ha contabilizado mientras tanto:")))
        << dejados.front().toStdString();
    EXPECT_EQ(dejados.front().count(QStringLiteral("\r\n  La factura ")), 2) << dejados.front().toStdString();
}

} // namespace
