/*
 * Covers grid filtering in three layers. FiltroCampo decides whether one value passes with Cumple
 * and computes date periods. FiltrosRejilla keeps the active filters of one grid, hands each
 * change to a callback and writes them to an ini-style file. PopupFiltroRejilla is the per-column
 * menu whose items create or clear filters, asking for values through the FormValorFiltro dialog,
 * and ProxyFiltroRejilla applies the callback's list to any source model. Dialogs are answered by
 * a ui::GuionDialogos script, and the file is compared as decoded text.
 */
#include "FiltrosRejilla.h"
#include "PopupFiltroRejilla.h"
#include "ProxyFiltroRejilla.h"

#include "Capturas.h"
#include "TempFolder.h"

#include "fmt/Cp1252.h"
#include "os/Folders.h"
#include "ui/GuionDialogos.h"

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

// The file's text (cp1252 decoded), as std::string so that a failure shows it readably.
std::string leer(const QString& fichero)
{
    QFile f(fichero);
    // A fixed marker stands for a missing file, so a test can expect that nothing was written.
    if (!f.open(QIODevice::ReadOnly))
        return "<no existe>";
    return fmt::fromCp1252(f.readAll()).toStdString();
}

// Answers the value window of the popup with `valor` (or the two ends of a range).
void responderValor(ui::GuionDialogos& guion, const QString& valor, const QString& hasta = {})
{
    // The script acts when a window named FormValorFiltro appears: it fills one value, or minimum
    // and maximum when hasta is given, then presses BotonAceptar.
    guion.ventana("FormValorFiltro")
        .alMostrar([valor, hasta](QDialog& d) {
            if (hasta.isEmpty()) {
                d.findChild<QLineEdit*>("EditValor")->setText(valor);
            } else {
                d.findChild<QLineEdit*>("EditMinimo")->setText(valor);
                d.findChild<QLineEdit*>("EditMaximo")->setText(hasta);
            }
        })
        .pulsar("BotonAceptar");
}

class FiltrosRejillaTest : public ::testing::Test {
protected:
    test::TempFolder carpeta;
    QString fichero = carpeta.file("IniFilters.ini");
    QList<QList<FiltroCampo>> aplicados;
    // Members initialise in declaration order: fichero needs carpeta, and filtros needs fichero
    // and aplicados, so it must stay last. Every change of the active filters appends the whole
    // list to aplicados.
    FiltrosRejilla filtros{[this](const QList<FiltroCampo>& f) { aplicados << f; }, "H", fichero};
};

TEST_F(FiltrosRejillaTest, ContieneEnNombreGuardaElFiltroEnElFichero)
{
    ui::GuionDialogos guion;
    responderValor(guion, "SA");
    PopupFiltroRejilla popup(filtros, "NOMBRE", "Nombre", TipoColumnaFiltro::Texto);
    popup.Item(15)->trigger();

    // Item 15 wrote a single filter: section H holds the count and the field names, and a section
    // named H_ plus the field holds its keys, each suffixed with the filter's index, all with CRLF
    // line ends.
    EXPECT_EQ(leer(fichero), "[H]\r\n"
                             "FilterCount=1\r\n"
                             "CamposFiltros=NOMBRE\r\n"
                             "[H_NOMBRE]\r\n"
                             "MatchType_0=1\r\n"
                             "Tag_0=15\r\n"
                             "TagString_0=Contiene...\r\n"
                             "FieldName_0=NOMBRE\r\n"
                             "DisplayLabel_0=Nombre\r\n"
                             "FilterValue_0=SA\r\n"
                             "MaxValue_0=\r\n"
                             "MinValue_0=\r\n"
                             "CaseSensitive_0=0\r\n"
                             "NonMatching_0=0\r\n");
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_EQ(aplicados[0], filtros.Activos());
}

TEST_F(FiltrosRejillaTest, DosFiltrosYLuegoNingunoConOtraRejillaEnElFichero)
{
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A section of another grid written beforehand must come through unchanged, with H
        // appended after it.
        f.write("[OTRA]\r\nFilterCount=1\r\nCamposFiltros=X\r\n\r\n[OTRA_X]\r\nTag_0=1\r\n");
    }
    ui::GuionDialogos guion;
    responderValor(guion, "4", "43");
    PopupFiltroRejilla codigo(filtros, "CODIGO", "Código", TipoColumnaFiltro::Numero);
    codigo.Item(5)->trigger();
    PopupFiltroRejilla nombre(filtros, "NOMBRE", "Nombre", TipoColumnaFiltro::Texto);
    nombre.Item(302)->trigger();

    // Fields are joined with @ in the order they were added, the second filter's keys carry index
    // 1, and item 302 stored NonMatching as 1.
    EXPECT_EQ(leer(fichero), "[OTRA]\r\nFilterCount=1\r\nCamposFiltros=X\r\n\r\n"
                             "[OTRA_X]\r\nTag_0=1\r\n"
                             "[H]\r\nFilterCount=2\r\nCamposFiltros=CODIGO@NOMBRE\r\n"
                             "[H_CODIGO]\r\n"
                             "MatchType_0=4\r\nTag_0=5\r\nTagString_0=Entre...\r\n"
                             "FieldName_0=CODIGO\r\nDisplayLabel_0=Código\r\nFilterValue_0=\r\n"
                             "MaxValue_0=43\r\nMinValue_0=4\r\nCaseSensitive_0=0\r\n"
                             "NonMatching_0=0\r\n"
                             "[H_NOMBRE]\r\n"
                             "MatchType_1=2\r\nTag_1=302\r\nTagString_1=No Es Nulo\r\n"
                             "FieldName_1=NOMBRE\r\nDisplayLabel_1=Nombre\r\nFilterValue_1=\r\n"
                             "MaxValue_1=\r\nMinValue_1=\r\nCaseSensitive_1=0\r\n"
                             "NonMatching_1=1\r\n");

    // Item 0 removes the column's filter; once both are gone H keeps only a zero count and an
    // empty field list, its field sections are dropped, and the callback has run four times, the
    // last with an empty list.
    PopupFiltroRejilla(filtros, "CODIGO", "Código", TipoColumnaFiltro::Numero).Item(0)->trigger();
    PopupFiltroRejilla(filtros, "NOMBRE", "Nombre", TipoColumnaFiltro::Texto).Item(0)->trigger();
    EXPECT_EQ(leer(fichero), "[OTRA]\r\nFilterCount=1\r\nCamposFiltros=X\r\n\r\n"
                             "[OTRA_X]\r\nTag_0=1\r\n"
                             "[H]\r\nFilterCount=0\r\nCamposFiltros=\r\n");
    EXPECT_EQ(aplicados.size(), 4);
    EXPECT_EQ(aplicados.back(), QList<FiltroCampo>{});
}

TEST_F(FiltrosRejillaTest, RestaurarAplicaLosMismosFiltrosEnElMismoOrden)
{
    ui::GuionDialogos guion;
    responderValor(guion, "ñ=á");
    PopupFiltroRejilla fecha(filtros, "FECHA", "Fecha", TipoColumnaFiltro::Fecha);
    // A fixed today makes the month range of item 119 predictable.
    fecha.SetHoy(QDate(2026, 12, 14));
    fecha.Item(119)->trigger();
    PopupFiltroRejilla(filtros, "NOMBRE", "Nombre", TipoColumnaFiltro::Texto).Item(18)->trigger();
    ASSERT_EQ(filtros.Activos().size(), 2);
    // Range ends are stored as dd/MM/yyyy text.
    EXPECT_EQ(filtros.Activos()[0].MinValue, "01/11/2026");
    EXPECT_EQ(filtros.Activos()[0].MaxValue, "30/11/2026");

    QList<QList<FiltroCampo>> restaurados;
    // A second FiltrosRejilla on the same file reads section H back and calls its callback once
    // with the same filters in the same order; an absent section calls nothing.
    FiltrosRejilla otra([&](const QList<FiltroCampo>& f) { restaurados << f; }, "H", fichero);
    otra.AplicarIniFiltros("H");
    EXPECT_EQ(restaurados, (QList<QList<FiltroCampo>>{filtros.Activos()}));

    otra.AplicarIniFiltros("NADA");
    EXPECT_EQ(restaurados.size(), 1);
}

TEST_F(FiltrosRejillaTest, CancelarElValorNoCambiaNada)
{
    ui::GuionDialogos guion;
    guion.ventana("FormValorFiltro").pulsar("BotonCancelar");
    // Cancelling the value window adds no filter, runs no callback and writes no file.
    PopupFiltroRejilla(filtros, "NOMBRE", "Nombre", TipoColumnaFiltro::Texto).Item(11)->trigger();
    EXPECT_EQ(filtros.Activos().size(), 0);
    EXPECT_EQ(aplicados.size(), 0);
    EXPECT_EQ(leer(fichero), "<no existe>");
}

TEST(FiltrosRejillaFichero, EnLaCarpetaDelPrograma)
{
    test::TempFolder carpeta;
    // Without a file argument the path is IniFilters.ini in the program folder, fixed at
    // construction, since resetting the folder afterwards does not change it.
    os::setProgramFolder(carpeta.path());
    FiltrosRejilla filtros(nullptr, "H");
    os::setProgramFolder(QString());
    EXPECT_EQ(filtros.Fichero(), carpeta.file("IniFilters.ini"));
}

TEST(FiltroCampoTest, Cumple)
{
    struct Caso {
        const char* nombre;
        TipoCoincidencia tipo;
        QString valorFiltro, minimo, maximo;
        bool noCoinciden;
        QVariant valor;
        bool esperado;
    };
    using T = TipoCoincidencia;
    // Start, contains and end matches ignore case, and NonMatching inverts the result. "1,5"
    // equals 1.5, so a comma decimal is read for numbers. Exact text must match whole, and an
    // empty exact value matches a null but not "x". Ranges compare numbers, so 9 is within a
    // maximum of "10" that text order would reject. A time on the last day still falls inside a
    // date range, a null fails a range with a minimum, and keyword matching accepts a value
    // holding any one of the words.
    const Caso casos[] = {
        {"ComienzaSinMayusculas", T::fdMatchStart, "cas", {}, {}, false, "Castellana", true},
        {"ContieneNegado", T::fdMatchAny, "tell", {}, {}, true, "Castellana", false},
        {"TerminaCon", T::fdMatchEnd, "ANA", {}, {}, false, "Castellana", true},
        {"IgualNumeroConComa", T::fdMatchExact, "1,5", {}, {}, false, 1.5, true},
        {"IgualTexto", T::fdMatchExact, "abc", {}, {}, false, "ABCD", false},
        {"EsNulo", T::fdMatchExact, "", {}, {}, false, QVariant(), true},
        {"NoEsNuloConValor", T::fdMatchExact, "", {}, {}, true, "x", true},
        {"MenosQueNumero", T::fdMatchRange, {}, {}, "10", false, 9, true},
        {"MenosQueNoEsOrdenDeTexto", T::fdMatchRange, {}, {}, "10", false, 100, false},
        {"EntreFechas", T::fdMatchRange, {}, "01/11/2026", "30/11/2026", false,
         QDateTime(QDate(2026, 11, 30), QTime(18, 0)), true},
        {"FechaFueraDelRango", T::fdMatchRange, {}, "01/11/2026", "30/11/2026", false,
         QDate(2026, 12, 1), false},
        {"RangoNoAdmiteNulos", T::fdMatchRange, {}, "1", {}, false, QVariant(), false},
        {"PalabraClave", T::fdMatchKeyword, "norte  sur", {}, {}, false, "Calle Sur", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FiltroCampo f;
        f.MatchType = c.tipo;
        f.FilterValue = c.valorFiltro;
        f.MinValue = c.minimo;
        f.MaxValue = c.maximo;
        f.NonMatching = c.noCoinciden;
        EXPECT_EQ(f.Cumple(c.valor), c.esperado);
    }
}

TEST(FiltroCampoTest, PeriodosDeFechas)
{
    const QDate hoy(2026, 12, 16);   // a Wednesday, in the second fortnight
    const std::pair<int, std::pair<QDate, QDate>> casos[] = {
        {111, {QDate(2026, 12, 17), QDate(2026, 12, 17)}},
        {113, {QDate(2026, 12, 15), QDate(2026, 12, 15)}},
        {114, {QDate(2026, 12, 21), QDate(2026, 12, 27)}},
        {115, {QDate(2026, 12, 14), QDate(2026, 12, 20)}},
        {116, {QDate(2026, 12, 7), QDate(2026, 12, 13)}},
        {117, {QDate(2027, 1, 1), QDate(2027, 1, 31)}},
        {119, {QDate(2026, 11, 1), QDate(2026, 11, 30)}},
        {120, {QDate(2027, 1, 1), QDate(2027, 1, 15)}},
        {121, {QDate(2026, 12, 16), QDate(2026, 12, 31)}},
        {122, {QDate(2026, 12, 1), QDate(2026, 12, 15)}},
        {125, {QDate(2025, 1, 1), QDate(2025, 12, 31)}},
    };
    // Each tag maps to a range computed from hoy: a single day, a Monday-to-Sunday week, a
    // calendar month, a half month of days 1 to 15 or 16 to the month's end, or a whole year,
    // crossing month and year ends as needed.
    for (const auto& [tag, rango] : casos) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(FiltroCampo::PeriodoFecha(tag, hoy), rango);
    }
    // Tag 122 gives the half month before the one holding hoy; from a first half that is the
    // previous month's second half, ending on its last day, here the 28th.
    EXPECT_EQ(FiltroCampo::PeriodoFecha(122, QDate(2026, 3, 10)),
              (std::pair{QDate(2026, 2, 16), QDate(2026, 2, 28)}));
}

TEST(ProxyFiltroRejillaTest, FiltraLasFilasDeCualquierModelo)
{
    QStandardItemModel modelo(0, 2);
    modelo.setHorizontalHeaderLabels({"Código", "Nombre"});
    const std::pair<int, const char*> filas[] = {
        {430, "Castellana"}, {431, "Norte"}, {572, "Castillo"}, {10, "Sur"}};
    for (const auto& [codigo, nombre] : filas) {
        auto* c = new QStandardItem;
        c->setData(codigo, Qt::EditRole);
        modelo.appendRow({c, new QStandardItem(QString::fromUtf8(nombre))});
    }
    ProxyFiltroRejilla proxy;
    proxy.setSourceModel(&modelo);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
    // Field names are given per column; the FieldName "nombre" below still matches "NOMBRE", so
    // the lookup ignores case.
    proxy.SetNombresCampos({"CODIGO", "NOMBRE"});

    test::TempFolder carpeta;
    FiltrosRejilla filtros([&](const QList<FiltroCampo>& f) { proxy.SetFiltros(f); }, "H",
                           carpeta.file("IniFilters.ini"));
    const auto nombres = [&] {
        QStringList r;
        for (int i = 0; i < proxy.rowCount(); ++i)
            r << proxy.index(i, 1).data().toString();
        return r;
    };
    FiltroCampo cas;
    cas.FieldName = "nombre";
    cas.MatchType = TipoCoincidencia::fdMatchStart;
    cas.FilterValue = "CAS";
    filtros.Poner(cas);
    EXPECT_EQ(nombres(), (QStringList{"Castellana", "Castillo"}));

    FiltroCampo desde;
    desde.FieldName = "CODIGO";
    desde.MatchType = TipoCoincidencia::fdMatchRange;
    desde.MaxValue = "500";
    // Filters combine: names starting with CAS and a code of at most 500 leave only Castellana,
    // since Castillo has 572.
    filtros.Poner(desde);
    EXPECT_EQ(nombres(), (QStringList{"Castellana"}));

    // Quitar takes the name filter away, and the code filter alone keeps 430, 431 and 10.
    filtros.Quitar("NOMBRE");
    EXPECT_EQ(nombres(), (QStringList{"Castellana", "Norte", "Sur"}));
}

TEST(PopupFiltroRejillaTest, Captura)
{
    test::TempFolder carpeta;
    FiltrosRejilla filtros(nullptr, "H", carpeta.file("IniFilters.ini"));
    PopupFiltroRejilla popup(filtros, "FECHA", "Fecha", TipoColumnaFiltro::Fecha);
    popup.adjustSize();
    guardarCaptura(popup, "PopupFiltroRejilla");
    // Item 0, which cleared filters above, is disabled while the column has no filter.
    EXPECT_EQ(popup.Item(0)->isEnabled(), false);
}

} // namespace
