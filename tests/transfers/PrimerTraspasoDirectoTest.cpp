// The first direct posting on a company whose databases the management program made, without
// the program's own tables: it makes its table and posts at the first click, two workstations
// doing it at once both post, and a user who may not create tables is told who must do what.
#include "DirectoYFichero.h"

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/GuionDialogos.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QSet>

#include <gmock/gmock.h>

#include <memory>

namespace {

using T = TipoVentanaTraspaso;
using ::testing::HasSubstr;

class PrimerDirecto : public DirectoYFichero {
protected:
    // Whether the management database has the table of the direct postings' records.
    bool conTabla()
    {
        return columna(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TRASPASOSDIRECTOS'"))
                   .value(0)
                   .toInt()
               == 1;
    }
    // The documents ("origin-id") the journal holds under more than one entry.
    QSet<QString> repetidosEnElDiario() const
    {
        QSet<QString> r;
        for (const QVariant& v : columnaContable(
                 QStringLiteral("SELECT TRIM(ORIGEN_DIA) || '-' || IDDOCUMENTO_DIA FROM DIARIO "
                                "GROUP BY ORIGEN_DIA, IDDOCUMENTO_DIA HAVING COUNT(DISTINCT NUMASIENTOREORDENADO_DIA) > 1")))
            r << v.toString();
        return r;
    }
};

// The demo is a company as the management program made it: none of the program's tables. The
// first direct posting makes its table and posts at the first click, every invoice it claimed
// posted and marked, its record gone.
TEST_F(PrimerDirecto, TheFirstDirectPostingOnACompanyAsTheManagementProgramMadeItPostsAtTheFirstClick)
{
    ASSERT_FALSE(conTabla());
    const QSet<QString> marcadasAntes = facturasMarcadas();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    lanzar(guion, *ventana, true);
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

    EXPECT_TRUE(conTabla());
    const QList<int> escritos = traspasos();
    ASSERT_EQ(escritos.size(), 1);
    const QSet<QString> diario = enElDiario();
    EXPECT_FALSE(diario.isEmpty());
    EXPECT_EQ(documentos(escritos[0], 1), diario);
    EXPECT_EQ(facturasMarcadas(), QSet<QString>(marcadasAntes).unite(diario));
    EXPECT_EQ(registrosDirectos(), 0);
    EXPECT_THAT(avisos.join(QLatin1Char('\n')).toStdString(), HasSubstr("Asientos generados"));
}

// Two workstations start their first direct posting on such a company at the same moment, each
// held just before it makes the table and let go together: both post, each document once.
TEST_F(PrimerDirecto, TwoWorkstationsDoingTheirFirstDirectPostingAtOnceBothPostEachDocumentOnce)
{
    ASSERT_FALSE(conTabla());
    const QSet<QString> marcadasAntes = facturasMarcadas();
    std::unique_ptr<QProcess> a = puesto(QStringLiteral("ventas+directo"), 0, "A", "tabla");
    std::unique_ptr<QProcess> b = puesto(QStringLiteral("ventas+directo"), 0, "B", "tabla");
    ASSERT_TRUE(senal(*a, "A", "tabla"));
    ASSERT_TRUE(senal(*b, "B", "tabla"));
    seguir("A");
    seguir("B");
    ASSERT_TRUE(terminado(*a)) << avisos("A").toStdString();
    ASSERT_TRUE(terminado(*b)) << avisos("B").toStdString();

    EXPECT_TRUE(conTabla());
    const QSet<QString> diario = enElDiario();
    EXPECT_FALSE(diario.isEmpty());
    EXPECT_EQ(repetidosEnElDiario(), QSet<QString>());
    EXPECT_EQ(facturasMarcadas(), QSet<QString>(marcadasAntes).unite(diario));
    for (const int traspaso : traspasos())
        EXPECT_EQ(documentos(traspaso, 0), QSet<QString>()) << traspaso;
    EXPECT_EQ(registrosDirectos(), 0);
    for (const char* puesto : {"A", "B"})
        EXPECT_THAT(avisos(puesto).toStdString(), ::testing::Not(HasSubstr("TRASPASOSDIRECTOS"))) << puesto;
}

// Every table, procedure and generator of a database granted to every user: a user of the
// company as its administrator would make one, who may not create tables.
void darTodoAPublic(const QString& ruta)
{
    fb::Database base = fb::Database::attach(ruta, test::embeddedParams());
    base.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE n CHAR(31); BEGIN\n"
        "  FOR SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO\n"
        "    EXECUTE STATEMENT 'GRANT ALL ON ' || TRIM(n) || ' TO PUBLIC';\n"
        "  FOR SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO\n"
        "    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE ' || TRIM(n) || ' TO PUBLIC';\n"
        "  FOR SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO\n"
        "    EXECUTE STATEMENT 'GRANT USAGE ON GENERATOR ' || TRIM(n) || ' TO PUBLIC';\n"
        "END"));
}

// A bookkeeper whose Firebird user may not create tables (not the owner nor SYSDBA) makes the
// company's first direct posting: one sentence says who must do what, with the engine's words
// as detail, and nothing is posted nor marked.
TEST_F(PrimerDirecto, AUserWhoMayNotCreateTablesIsToldWhoMustDoWhatAndNothingIsPosted)
{
    ASSERT_FALSE(conTabla());
    darTodoAPublic(s_argumentos[2]);
    QDirIterator administracion(demo() + QStringLiteral("/contabilidad"), {QStringLiteral("AdministradorTevla5SQL.GDB")},
                                QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(administracion.hasNext());
    darTodoAPublic(administracion.next());
    const QSet<QString> marcadasAntes = facturasMarcadas();
    const int asientosAntes = asientosContables();

    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    m_datos = std::make_unique<TDatos>();
    Datos = m_datos.get();
    QStringList argumentos = QStringList{QStringLiteral("Travesan")} + s_argumentos;
    argumentos[5] = QStringLiteral("CONTABLE");
    argumentos[9] = QStringLiteral("0");
    m_principal = std::make_unique<TFormPrincipalTraspasos>(VentanasTraspaso(), argumentos);
    m_principal->show();
    QCoreApplication::sendPostedEvents(m_principal.get(), CM_AFTERSHOW);
    TFormTraspasoContable* ventana = elegirPrimera(abrirDesdeMenu(*m_principal, T::Ventas), T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    lanzar(guion, *ventana, true);
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

    ASSERT_EQ(avisos.size(), 1) << avisos.join(QStringLiteral("\n----\n")).toStdString();
    const std::string aviso = avisos.front().toStdString();
    EXPECT_THAT(aviso, HasSubstr("El usuario CONTABLE no puede crear en la base de datos de gestión la tabla "
                                 "TRASPASOSDIRECTOS, que necesita el traspaso directo: el propietario de la base "
                                 "de datos o SYSDBA debe hacer un primer traspaso directo en esta empresa, o darle "
                                 "a CONTABLE el permiso de crear tablas."));
    EXPECT_EQ(avisos.front().count(QStringLiteral("Detalle:")), 1);
    EXPECT_THAT(aviso, HasSubstr("There is no privilege for this operation"));
    EXPECT_FALSE(conTabla());
    EXPECT_EQ(asientosContables(), asientosAntes);
    EXPECT_EQ(facturasMarcadas(), marcadasAntes);
}

} // namespace
