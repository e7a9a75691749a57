/*
 * Tests the window that configures a company's accounting link, using a fixture that writes the
 * target program into the company row and then builds and shows the window. The checks cover which
 * tabs are visible for each program, and that edits and check boxes are bound to the company row.
 * They also cover what accepting stores, what a failed save leaves behind, how typed texts the row
 * cannot hold are refused, and how an overlong link folder is refused. Scripted dialogs answer the
 * confirmations and record the warnings. Each test leaves its window cancelled and destroyed
 * before the base fixture tears down.
 */
#include "TFormConfiguracion.h"

#include "DatosPrueba.h"
#include "Dialogos.h"
#include "ModuloDatos.h"
#include "Teclado.h"
#include "TvxDBCheckBox.h"
#include "TvxDBEdit.h"

#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Tab titles shown for every program, ahead of the program's own tab. The trailing spaces are part
// of the titles, because they are compared exactly with PestanasVisibles.
const QStringList kComunes{"Datos Generales", "Ventas   ", "Compras  ", "Cobros   ", "Pagos    "};

class ConfiguracionTest : public test::ConDatos {
protected:
    // Writes the target program into the company row. An empty second name is stored as NULL
    // rather than as an empty string. Every test calls this before Mostrar, so the window is built
    // after the row changes.
    void Programa(const QString& programa, const QString& otros = {})
    {
        m_fx->ejecutar("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P, PROGRAMACONTABLE_OTROS = :O "
                       "WHERE IDEMPRESAS = :I",
                       {{"P", programa}, {"O", otros.isEmpty() ? QVariant() : QVariant(otros)},
                        {"I", m_empresa.empresa}});
    }
    TFormConfiguracion& Mostrar()
    {
        // Assigning to the unique_ptr destroys any window still held before the new one is owned.
        ventana = std::make_unique<TFormConfiguracion>();
        ventana->show();
        return *ventana;
    }
    // An open window is cancelled before it is destroyed, and both happen before the base
    // fixture's own teardown, which must come last.
    void TearDown() override
    {
        if (ventana)
            ventana->BitBtnCancelarClick();
        ventana.reset();
        test::ConDatos::TearDown();
    }
    // Relies on the naming rule that EditsAndCheckBoxesFollowTheCompanyRow checks ("DBEdit"
    // followed by the column). It needs a window from Mostrar and yields null when no edit has
    // that name.
    TvxDBEdit* Edit(const QString& columna) const
    {
        return ventana->findChild<TvxDBEdit*>("DBEdit" + columna);
    }

    // Null while no window is shown. Tests reset it themselves when a case must end before
    // TearDown.
    std::unique_ptr<TFormConfiguracion> ventana;
};

TEST_F(ConfiguracionTest, OnlyTheTabOfTheTargetProgramIsShown)
{
    struct Caso {
        const char* programa;
        const char* otros;
        QStringList propias;
    };
    // An unknown program, and "Otros" without a second name, show only the common tabs.
    const Caso casos[] = {
        {"Tevla5", "", {"Tevla5 / Tevla5 SQL"}},
        {"Tevla5 SQL", "", {"Tevla5 / Tevla5 SQL"}},
        {"Golden", "", {"Golden"}},
        {"Conta Plus", "", {"ContaPlus"}},
        {"Gextor", "", {"Gextor"}},
        {"Otros", "Ls-Conta", {"Otros"}},
        {"Otros", "Zorun", {"Otros"}},
        {"Otros", "", {}},
        {"A3 Conta", "", {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.programa) + " " + caso.otros);
        Programa(caso.programa, caso.otros);
        TFormConfiguracion& v = Mostrar();
        EXPECT_EQ(v.PestanasVisibles(), kComunes + caso.propias);
        // The year combo spans five years either side of the current one: in 2026 it lists 2021 to
        // 2031, eleven entries.
        if (QString(caso.otros) == "Ls-Conta") {
            EXPECT_FALSE(v.PanelDatosLsConta->isHidden());
            const int anio = QDate::currentDate().year();
            EXPECT_EQ(v.DBComboBoxEjercicioLsConta->count(), 11);
            EXPECT_EQ(v.DBComboBoxEjercicioLsConta->itemText(0), QString::number(anio - 5));
            EXPECT_EQ(v.DBComboBoxEjercicioLsConta->itemText(10), QString::number(anio + 5));
        }
        // The second name becomes the group box title, padded with spaces.
        if (QString(caso.otros) == "Zorun") {
            EXPECT_TRUE(v.PanelDatosLsConta->isHidden());
            EXPECT_EQ(v.GroupBoxOtros->title(), " Zorun  ");
        }
        // Each case cancels and drops its window so the next case builds one from the newly
        // written row.
        ventana->BitBtnCancelarClick();
        ventana.reset();
    }
}

TEST_F(ConfiguracionTest, EditsAndCheckBoxesFollowTheCompanyRow)
{
    Programa("Golden");
    TFormConfiguracion& v = Mostrar();
    // Every edit must be bound to the company data source, be named after its column, and show
    // that field's display text.
    const QList<TvxDBEdit*> edits = v.findChildren<TvxDBEdit*>();
    ASSERT_FALSE(edits.isEmpty());
    for (TvxDBEdit* e : edits) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_EQ(e->GetDataSource(), &Datos->dsEmpresas);
        EXPECT_EQ(e->objectName(), "DBEdit" + e->DataField());
        EXPECT_EQ(e->text(), Datos->TEmpresas.FieldByName(e->DataField()).DisplayText());
    }
    // Both check boxes of one column show what the other wrote, as "1" and "0".
    const QList<TvxDBCheckBox*> cartera =
        v.findChildren<TvxDBCheckBox*>("DBCheckBoxTRASPASOCARTERAVENTAS");
    ASSERT_EQ(cartera.size(), 2);
    const bool antes = cartera[0]->isChecked();
    // Clicking flips the state. A box that was checked writes "0" to the field and unchecks its
    // twin.
    cartera[0]->click();
    EXPECT_EQ(Datos->TEmpresas.FieldByName("TRASPASOCARTERAVENTAS").AsString(),
              antes ? QString("0") : QString("1"));
    EXPECT_EQ(cartera[1]->isChecked(), !antes);
}

TEST_F(ConfiguracionTest, AcceptingStoresTheEditsOfTheCompanyRow)
{
    Programa("Golden");
    TFormConfiguracion& v = Mostrar();
    Edit("PREFIJOCLIENTES")->setText("431");
    // setText does not emit textEdited, so the signal is emitted by hand to act as typing.
    emit Edit("PREFIJOCLIENTES")->textEdited("431");
    // The Golden destination is the same link folder as the general one.
    v.DirectoryEditEnlaceGolden->SetText(m_carpeta.path());
    EXPECT_EQ(v.DirectoryEditEnlace->Text(), m_carpeta.path());
    EXPECT_EQ(Datos->TEmpresas.FieldByName("RUTAENLACECONTABLE").AsString(), m_carpeta.path());

    ui::GuionDialogos guion;
    // Every "Confirmar" message is answered Yes for the rest of the test.
    guion.mensaje("Confirmar").responder(ui::Boton::Si).siempre();
    v.BitBtnAceptar->click();
    EXPECT_EQ(Valor("SELECT PREFIJOCLIENTES FROM EMPRESAS WHERE IDEMPRESAS = :I",
                    {{"I", m_empresa.empresa}}).toString(), "431");
    EXPECT_EQ(Valor("SELECT RUTAENLACECONTABLE FROM EMPRESAS WHERE IDEMPRESAS = :I",
                    {{"I", m_empresa.empresa}}).toString(), m_carpeta.path());
    // A column that was not edited keeps its test-data value after accepting.
    EXPECT_EQ(Valor("SELECT NOMBREEJERCICIOT5 FROM EMPRESAS WHERE IDEMPRESAS = :I",
                    {{"I", m_empresa.empresa}}).toString(), "EMPRESA DEMO");
    ventana.reset();
}

TEST_F(ConfiguracionTest, AFailedSaveKeepsTheWindowAndTheEdits)
{
    Programa("Tevla5");
    // Any update of EMPRESAS now raises an exception, so saving the window fails.
    m_fx->ejecutar("CREATE EXCEPTION EMPRESA_BLOQUEADA 'Empresa bloqueada'");
    m_fx->ejecutar("CREATE TRIGGER EMPRESAS_BLOQUEO FOR EMPRESAS BEFORE UPDATE AS "
                   "BEGIN EXCEPTION EMPRESA_BLOQUEADA; END");
    TFormConfiguracion& v = Mostrar();
    Edit("CUENTAVENTAS")->setText("7000009");
    emit Edit("CUENTAVENTAS")->textEdited("7000009");

    ui::GuionDialogos guion;
    guion.aceptarAvisos();
    guion.mensaje("Confirmar").responder(ui::Boton::Si).siempre();
    test::Notificaciones avisos(guion);
    v.BitBtnAceptar->click();
    // After the failure the edit and the in-memory field keep the typed account, while the
    // database still holds "7000000".
    EXPECT_FALSE(guion.mostrados().isEmpty());   // the failure was told
    EXPECT_EQ(Edit("CUENTAVENTAS")->text(), "7000009");
    EXPECT_EQ(Datos->TEmpresas.FieldByName("CUENTAVENTAS").AsString(), "7000009");
    EXPECT_EQ(Valor("SELECT CUENTAVENTAS FROM EMPRESAS WHERE IDEMPRESAS = :I",
                    {{"I", m_empresa.empresa}}).toString(), "7000000");
    // Dropped so that later statements of the fixture can update EMPRESAS again.
    m_fx->ejecutar("DROP TRIGGER EMPRESAS_BLOQUEO");
}

// The company row's texts and accounts as typed: what the row cannot hold (a character, an
// account, a text longer than its column) is refused when the edit is left, naming it, and
// accepting stores what the edits show.
TEST_F(ConfiguracionTest, TypedTextsTheCompanyRowCannotHoldAreRefusedAndTheRestStored)
{
    Programa("Golden");
    TFormConfiguracion& v = Mostrar();
    v.activateWindow();
    // Key clicks and the focus move on Tab only reach the edit when the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    // An empty "guardado" means the edit goes back to its previous text. An empty "aviso" means no
    // message is expected.
    const struct {
        const char* columna;
        const char* tecleado;
        const char* guardado;
        const char* aviso;
    } casos[] = {
        {"NOMBRECONCEPTOVENTAS", "Venta señal nº 2", "Venta señal nº 2", ""},
        {"NOMBRECONCEPTOCOMPRAS", "Compra €", "", "\"Compra €\" no se admite: el carácter \"€\""},
        {"CUENTAVENTAS", "70€0000", "", "\"70€0000\" no es una cuenta contable"},
        {"PREFIJOCLIENTES", "4312", "4312", ""},
        {"PREFIJOBANCOS", "57200000", "", "\"57200000\" no es una cuenta contable: tiene 8 dígitos"},
        {"NOMBRECORTOEMPRESAGOLDEN", "Distribuciones Demo", "",
         "\"Distribuciones Demo\" no se admite: «Nombre corto Empresa» admite como mucho 15 caracteres y "
         "tiene 19."},
    };
    ui::GuionDialogos guion;
    guion.mensaje("Confirmar").responder(ui::Boton::Si).siempre();
    // Messages with an empty title are also answered every time, so no case blocks on a dialog.
    guion.mensaje(QString()).siempre();
    QStringList esperados;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        TvxDBEdit* edit = Edit(QString::fromLatin1(c.columna));
        ASSERT_NE(edit, nullptr);
        const QString antes = edit->text();
        test::traerAlFrente(edit);
        edit->setFocus();
        // Ctrl+A selects the whole text, so the typing replaces it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Only the dialog texts added after this point belong to the current case.
        const qsizetype avisos = guion.textos().size();
        test::teclear(edit, QString::fromUtf8(c.tecleado));
        // Leaving the edit with Tab is when the typed text is checked.
        QTest::keyClick(edit, Qt::Key_Tab);
        // For example, "Compra €" is refused, so the edit must show the text it had before.
        const QString guardado = *c.guardado ? QString::fromUtf8(c.guardado) : antes;
        EXPECT_EQ(edit->text(), guardado);
        esperados << guardado;
        const QStringList nuevos = guion.textos().mid(avisos);
        if (*c.aviso) {
            ASSERT_EQ(nuevos.size(), 1);
            EXPECT_TRUE(nuevos[0].startsWith(QString::fromUtf8(c.aviso))) << nuevos[0].toStdString();
        } else {
            EXPECT_EQ(nuevos, QStringList());
        }
    }
    v.BitBtnAceptar->click();
    QStringList guardados;
    for (const auto& c : casos)
        guardados << Valor(QStringLiteral("SELECT %1 FROM EMPRESAS WHERE IDEMPRESAS = :I").arg(QLatin1String(c.columna)),
                           {{"I", m_empresa.empresa}})
                         .toString();
    // The database holds exactly what the edits showed, in the order of the cases.
    EXPECT_EQ(guardados, esperados);
}

// A link folder whose path is longer than the company row holds (300 characters) is refused by
// name, once, when accepting: nothing is stored (cut short it would name another folder), and the
// window stays with the folder as chosen, to pick a shorter one.
TEST_F(ConfiguracionTest, ALinkFolderLongerThanTheRowHoldsIsRefusedNamingTheField)
{
    Programa("Golden");
    TFormConfiguracion& v = Mostrar();
    const QString antes = Valor("SELECT RUTAENLACECONTABLE FROM EMPRESAS WHERE IDEMPRESAS = :I",
                                {{"I", m_empresa.empresa}}).toString();
    // The folder's length, plus 1 for the slash, plus 301 minus that length, makes 302 characters,
    // two over the 300 the row holds.
    const QString larga = m_carpeta.path() + "/" + QString(301 - m_carpeta.path().size(), QLatin1Char('c'));
    ASSERT_EQ(larga.size(), 302);
    v.DirectoryEditEnlaceGolden->SetText(larga);

    ui::GuionDialogos guion;
    guion.mensaje("Confirmar").responder(ui::Boton::Si).siempre();
    test::Notificaciones avisos(guion);
    v.BitBtnAceptar->click();
    ASSERT_EQ(avisos.vistas.size(), 1);
    // The notification's text and its long part, joined, give the whole refusal message.
    EXPECT_EQ(avisos.vistas[0].texto + avisos.vistas[0].largo,
              QStringLiteral("«Directorio Contabilidad» admite como mucho 300 caracteres y «%1» tiene 302: elija una "
                             "carpeta de ruta más corta. No se ha guardado la configuración.")
                  .arg(larga));
    // The refusal comes only as a notification, never as a dialog text.
    EXPECT_EQ(guion.textos(), QStringList{});
    EXPECT_EQ(Valor("SELECT RUTAENLACECONTABLE FROM EMPRESAS WHERE IDEMPRESAS = :I",
                    {{"I", m_empresa.empresa}}).toString(), antes);
    EXPECT_TRUE(v.isVisible());
    // The window stays open and the general folder still shows the long path, so a shorter one can
    // be chosen.
    EXPECT_EQ(v.DirectoryEditEnlace->Text(), larga);
}

} // namespace
