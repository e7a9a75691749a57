// What is typed into an edit is what the database gets, or it is refused with a notice naming
// the characters, and the edit shows what it held before: never a text changed on the way.

#include "Teclado.h"

#include "TextoTecleado.h"
#include "TvxDBEdit.h"

#include "db/DataLink.h"
#include "db/MemoryData.h"
#include "seam/SilentAbort.h"
#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using db::FieldType;

const QString kNoSeGuarda = QStringLiteral(" no se pueden guardar en la base de datos ni en los ficheros de traspaso.");

// A window with both kinds of typed edit, data-bound and plain, for free text and for
// accounts of seven digits, and a number field whose text is its own business.
class TextoTecleadoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabla.AddField(QStringLiteral("NOMBRE"), FieldType::String, 40);
        tabla.AddField(QStringLiteral("CUENTA"), FieldType::String, 10);
        tabla.Open();
        tabla.Append();
        tabla.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Ana"));
        tabla.FieldByName(QStringLiteral("CUENTA")).SetAsString(QStringLiteral("4300001"));
        tabla.Post();

        auto* layout = new QVBoxLayout(&ventana);
        for (QWidget* w : std::initializer_list<QWidget*>{nombre, cuenta, concepto, contrapartida, numero, salida})
            layout->addWidget(w);
        nombre->SetDataSource(&fuente);
        nombre->SetDataField(QStringLiteral("NOMBRE"));
        cuenta->SetDataSource(&fuente);
        cuenta->SetDataField(QStringLiteral("CUENTA"));
        cuenta->setObjectName(QStringLiteral("EditCuenta"));
        concepto->setText(QStringLiteral("Cobro"));
        contrapartida->setObjectName(QStringLiteral("EditContrapartida"));
        VigilarTextosTecleados(ventana, {QStringLiteral("EditCuenta"), QStringLiteral("EditContrapartida")},
                               [] { return 7; });
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        guion.mensaje(QString()).siempre();
    }

    // Types over the whole text of `edit`, as a bookkeeper does after selecting it.
    static void teclearSobre(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        test::teclear(edit, texto);
    }

    QString campo(const char* nombreCampo) const
    {
        return tabla.FieldByName(QString::fromLatin1(nombreCampo)).AsString();
    }

    db::MemoryData tabla{QStringLiteral("Datos")};
    db::DataSource fuente{&tabla};
    QWidget ventana;
    TvxDBEdit* nombre = new TvxDBEdit(&ventana);
    TvxDBEdit* cuenta = new TvxDBEdit(&ventana);
    QLineEdit* concepto = new QLineEdit(&ventana);
    QLineEdit* contrapartida = new QLineEdit(&ventana);
    QSpinBox* numero = new QSpinBox(&ventana);
    QLineEdit* salida = new QLineEdit(&ventana);
    ui::GuionDialogos guion;
};

// In order: each case starts from what the one before left.
TEST_F(TextoTecleadoTest, LeavingTheEditTakesWhatFitsAndRefusesTheRestNamingIt)
{
    const struct {
        const char* campo;   // the bound field, or "" for a plain edit
        QLineEdit* edit;
        const char* tecleado;
        const char* queda;
        const char* aviso;   // "" none
    } casos[] = {
        {"NOMBRE", nombre, "Begoña Muñoz ºª çü", "Begoña Muñoz ºª çü", ""},
        {"NOMBRE", nombre, "Cobro € Łódź ✓", "Begoña Muñoz ºª çü",
         "\"Cobro € Łódź ✓\" no se admite: los caracteres \"€\", \"Ł\", \"ź\" y \"✓\"%1\r\n"
         "El texto sigue siendo \"Begoña Muñoz ºª çü\"."},
        {"", concepto, "Pago 😀", "Cobro",
         "\"Pago 😀\" no se admite: el carácter \"😀\" no se puede guardar en la base de datos ni en los "
         "ficheros de traspaso.\r\nEl texto sigue siendo \"Cobro\"."},
        {"", concepto, "Cobro Ñandú nº 5", "Cobro Ñandú nº 5", ""},
        {"", contrapartida, "57€0000", "",
         "\"57€0000\" no es una cuenta contable: solo puede llevar dígitos, y lleva \"€\".\r\n"
         "La cuenta sigue vacía."},
        {"", contrapartida, "5700001", "5700001", ""},
        {"", contrapartida, "57.1", "5700001",
         "\"57.1\" no es una cuenta contable: solo puede llevar dígitos, y lleva \".\".\r\n"
         "La cuenta sigue siendo \"5700001\"."},
        {"", contrapartida, "57000001", "5700001",
         "\"57000001\" no es una cuenta contable: tiene 8 dígitos y las cuentas de la empresa tienen 7.\r\n"
         "La cuenta sigue siendo \"5700001\"."},
        {"CUENTA", cuenta, "43 A1", "4300001",
         "\"43 A1\" no es una cuenta contable: solo puede llevar dígitos, y lleva \" \" y \"A\".\r\n"
         "La cuenta sigue siendo \"4300001\"."},
        {"CUENTA", cuenta, "430", "430", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const qsizetype antes = guion.textos().size();
        teclearSobre(c.edit, QString::fromUtf8(c.tecleado));
        salida->setFocus();
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.queda));
        if (*c.campo) {
            EXPECT_EQ(campo(c.campo), QString::fromUtf8(c.queda));
        }
        const QString aviso = QString::fromUtf8(c.aviso).replace(QStringLiteral("%1"), kNoSeGuarda);
        EXPECT_EQ(guion.textos().mid(antes), *c.aviso ? QStringList{aviso} : QStringList());
    }
    // The number field's own text is not a typed text of ours.
    EXPECT_EQ(numero->findChild<QLineEdit*>()->findChild<TextoTecleado*>(), nullptr);
}

// Enter ends the typing as leaving does; a run ends what is still pending (a click on a button
// that takes no focus); a paste is typing too; text the program puts in is not checked.
TEST_F(TextoTecleadoTest, EnterARunAndAPasteEndTheTypingToo)
{
    teclearSobre(contrapartida, QStringLiteral("57€"));
    QTest::keyClick(contrapartida, Qt::Key_Return);
    EXPECT_EQ(contrapartida->text(), QString());
    EXPECT_EQ(guion.textos().size(), 1);

    teclearSobre(concepto, QStringLiteral("Cobro €"));
    EXPECT_THROW(ExigirTextosTecleados(ventana), ui::SilentAbort);
    EXPECT_EQ(concepto->text(), QStringLiteral("Cobro"));
    EXPECT_NO_THROW(ExigirTextosTecleados(ventana));
    EXPECT_EQ(guion.textos().size(), 2);

    // A control character of Latin-1 has no byte in the export files' code page either.
    QApplication::clipboard()->setText(QStringLiteral("Pago") + QChar(0x85));
    concepto->setFocus();
    QTest::keyClick(concepto, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(concepto, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(concepto->text(), QStringLiteral("Pago") + QChar(0x85));
    salida->setFocus();
    EXPECT_EQ(concepto->text(), QStringLiteral("Cobro"));
    EXPECT_EQ(guion.textos().value(2),
              QStringLiteral("\"Pago\u0085\" no se admite: el carácter U+0085 no se puede guardar en la base de "
                             "datos ni en los ficheros de traspaso.\r\nEl texto sigue siendo \"Cobro\"."));

    contrapartida->setText(QStringLiteral("57€"));
    EXPECT_NO_THROW(ExigirTextosTecleados(ventana));
    contrapartida->setFocus();
    salida->setFocus();
    EXPECT_EQ(contrapartida->text(), QStringLiteral("57€"));
    EXPECT_EQ(guion.textos().size(), 3);
}

// A post while the data edit still has the focus takes its text through the same check.
TEST_F(TextoTecleadoTest, APostWhileTypingNeverWritesARefusedText)
{
    teclearSobre(nombre, QStringLiteral("€uro"));
    ASSERT_EQ(tabla.State(), db::DataSetState::Edit);
    tabla.Post();
    EXPECT_EQ(campo("NOMBRE"), QStringLiteral("Ana"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Ana"));
    EXPECT_EQ(guion.textos().size(), 1);
}

} // namespace
