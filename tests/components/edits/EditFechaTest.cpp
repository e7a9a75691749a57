// A date typed the ways a bookkeeper types one, through real keys on the date field: the edit
// ends with exactly the typed date, or with a notice naming the text and the date the field
// showed before; never with a third date.

#include "EditFecha.h"

#include "preview/QtPrinters.h"

#include "SecuenciasFecha.h"

#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const QDate& fecha, std::ostream* os) { *os << fecha.toString(Qt::ISODate).toStdString(); }

namespace {

const QString kInexistente =
    QStringLiteral("\"%1\" no es una fecha válida: ese día no existe.\r\nLa fecha sigue siendo %2.");
const QString kMalEscrita =
    QStringLiteral("\"%1\" no es una fecha válida: escríbala como dd/mm/aaaa.\r\nLa fecha sigue siendo %2.");
// (Names no text: %1 is the date.)
const QString kVacia = QStringLiteral("La fecha no puede quedar en blanco.\r\nLa fecha sigue siendo %1.");

// Keys as a bookkeeper presses them, words apart: "^A" and "^V" (Ctrl+A, Ctrl+V), "Inicio",
// "Fin", "Mayus+Fin", "Retroceso", "Supr", "Arriba", "Abajo"; any other word is typed as it
// stands.
void Pulsar(QWidget* campo, const QString& teclas)
{
    const struct {
        const char* nombre;
        Qt::Key tecla;
        Qt::KeyboardModifiers mandos;
    } especiales[] = {
        {"^A", Qt::Key_A, Qt::ControlModifier},         {"^V", Qt::Key_V, Qt::ControlModifier},
        {"Inicio", Qt::Key_Home, Qt::NoModifier},       {"Fin", Qt::Key_End, Qt::NoModifier},
        {"Mayus+Fin", Qt::Key_End, Qt::ShiftModifier},  {"Retroceso", Qt::Key_Backspace, Qt::NoModifier},
        {"Supr", Qt::Key_Delete, Qt::NoModifier},       {"Arriba", Qt::Key_Up, Qt::NoModifier},
        {"Abajo", Qt::Key_Down, Qt::NoModifier},
    };
    for (const QString& palabra : teclas.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool especial = false;
        for (const auto& e : especiales)
            if (palabra == QLatin1String(e.nombre)) {
                QTest::keyClick(campo, e.tecla, e.mandos);
                especial = true;
            }
        if (!especial)
            QTest::keyClicks(campo, palabra);
    }
}

class EditFechaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&ventana);
        layout->addWidget(campo);
        layout->addWidget(siguiente);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
    }

    // The field showing `fecha`, entered with Tab as from the control before it: the day is
    // selected, as it always is on entering a date field.
    void entrar(const QDate& fecha)
    {
        siguiente->setFocus(Qt::TabFocusReason);
        campo->setDate(fecha);
        campo->setFocus(Qt::TabFocusReason);
    }

    QString texto() const { return campo->findChild<QLineEdit*>()->text(); }

    QWidget ventana;
    EditFecha* campo = new EditFecha(&ventana);
    QLineEdit* siguiente = new QLineEdit(&ventana);
};

// What is typed, from a day of a 31-day month, of a 30-day month and of February.
struct CasoTecleo {
    const char* nombre;
    const char* teclas;
    const char* portapapeles; // what Ctrl+V pastes
    // The text the field shows when the edit ends, and the date that text names as
    // "dd/MM/yyyy" ("DD" and "MM": the day and month the field showed before). No such date:
    // the notice `aviso` and the earlier date.
    const char* tecleado;
    const char* fecha;
    const QString* aviso;
};

const CasoTecleo kCasos[] = {
    {"whole date over Ctrl+A", "^A 15/03/2026", "", "15/03/2026", "15/03/2026", nullptr},
    {"whole date over Inicio, Mayús+Fin", "Inicio Mayus+Fin 15/03/2026", "", "15/03/2026", "15/03/2026", nullptr},
    {"whole date without separators", "^A 15032026", "", "15/03/2026", "15/03/2026", nullptr},
    {"whole date with dots", "^A 15.03.2026", "", "15/03/2026", "15/03/2026", nullptr},
    {"one-digit day and month, two-digit year", "^A 5/3/26", "", "5/3/26", "05/03/2026", nullptr},
    {"six digits", "^A 150326", "", "15/03/26", "15/03/2026", nullptr},
    {"the last day of the year", "^A 31/12/2026", "", "31/12/2026", "31/12/2026", nullptr},
    {"29 February of a leap year", "^A 29/02/2028", "", "29/02/2028", "29/02/2028", nullptr},
    {"31 February whole", "^A 31/02/2026", "", "31/02/2026", "31/02/2026", &kInexistente},
    {"day 00 whole", "^A 00/01/2026", "", "00/01/2026", "00/01/2026", &kInexistente},
    {"29 February of a common year", "^A 29/02/2027", "", "29/02/2027", "29/02/2027", &kInexistente},
    {"31 February section by section", "31022026", "", "31/02/2026", "31/02/2026", &kInexistente},
    {"day 31 alone", "31", "", "31/MM/2026", "31/MM/2026", &kInexistente},
    {"day 30 alone", "30", "", "30/MM/2026", "30/MM/2026", &kInexistente},
    {"day 31, then / and month 02", "31 / 02", "", "31/02/2026", "31/02/2026", &kInexistente},
    {"/ then month 02", "/ 02", "", "DD/02/2026", "DD/02/2026", nullptr},
    {"a letter among the digits", "^A 15/0x3/2026", "", "15/03/2026", "15/03/2026", nullptr},
    {"a year of three digits", "^A 15/03/202", "", "15/03/202", "", &kMalEscrita},
    {"day and month only", "^A 1/3", "", "1/3", "", &kMalEscrita},
    {"emptied with Retroceso", "^A Retroceso", "", "", "", &kVacia},
    {"emptied with Retroceso, then typed", "^A Retroceso 15/03/2026", "", "15/03/2026", "15/03/2026", nullptr},
    {"emptied with Supr, then typed", "^A Supr 150326", "", "15/03/26", "15/03/2026", nullptr},
    {"the year's last digits typed again", "Fin Retroceso Retroceso 27", "", "DD/MM/2027", "DD/MM/2027", nullptr},
    {"pasted", "^A ^V", "15/03/2026", "15/03/2026", "15/03/2026", nullptr},
    {"pasted without separators, with spaces", "^A ^V", " 15032026 ", "15032026", "15/03/2026", nullptr},
    {"pasted 31 February", "^A ^V", "31/02/2026", "31/02/2026", "31/02/2026", &kInexistente},
    {"pasted words", "^A ^V", "15 de marzo", "15 de marzo", "", &kMalEscrita},
};

TEST_F(EditFechaTest, TheEditEndsWithTheTypedDateOrTheNoticeAndTheEarlierDate)
{
    const std::pair<const char*, std::function<void()>> finales[] = {
        {"Enter", [this] { QTest::keyClick(campo, Qt::Key_Return); }},
        {"Tab", [this] { QTest::keyClick(campo, Qt::Key_Tab); }},
    };
    for (const QDate inicio : {QDate(2026, 1, 16), QDate(2026, 11, 16), QDate(2026, 2, 16)}) {
        const auto propio = [&inicio](const char* t) {
            return QString::fromUtf8(t)
                .replace(QLatin1String("DD"), inicio.toString(QStringLiteral("dd")))
                .replace(QLatin1String("MM"), inicio.toString(QStringLiteral("MM")));
        };
        for (const CasoTecleo& c : kCasos)
            for (const auto& [final, terminar] : finales) {
                SCOPED_TRACE(inicio.toString(Qt::ISODate).toStdString() + ", " + c.nombre + ", " + final);
                QApplication::clipboard()->setText(QString::fromUtf8(c.portapapeles));
                entrar(inicio);
                Pulsar(campo, QString::fromUtf8(c.teclas));
                EXPECT_EQ(texto(), propio(c.tecleado));
                const QDate nombrada = QDate::fromString(propio(c.fecha), QStringLiteral("dd/MM/yyyy"));
                ui::GuionDialogos guion;
                guion.mensaje(QString()).siempre();
                terminar();
                const QDate esperada = nombrada.isValid() ? nombrada : inicio;
                EXPECT_EQ(campo->date(), esperada);
                EXPECT_EQ(texto(), esperada.toString(QStringLiteral("dd/MM/yyyy")));
                if (nombrada.isValid())
                    EXPECT_EQ(guion.textos(), QStringList());
                else if (c.aviso == &kVacia)
                    EXPECT_EQ(guion.textos(), QStringList{kVacia.arg(inicio.toString(QStringLiteral("dd/MM/yyyy")))});
                else if (c.aviso)
                    EXPECT_EQ(guion.textos(),
                              QStringList{c.aviso->arg(propio(c.tecleado), inicio.toString(QStringLiteral("dd/MM/yyyy")))});
                else
                    ADD_FAILURE() << "no date and no notice in the case";
            }
    }
}

// Digits over a double-clicked year or separator, with the caret inside the day, past a full
// year: the typed date or the notice, never a date made of some of the digits.
TEST_F(EditFechaTest, DigitsOverAPartOfTheDateGiveTheTypedDateOrTheNotice)
{
    test::ComprobarSecuenciasFecha(*campo, *siguiente);
}

TEST_F(EditFechaTest, TheContextMenuAndAnotherProgramLeaveAHalfTypedDateAlone)
{
    test::ComprobarSalidasPasajeras(*campo);
}

// Up and Down end the typing as leaving does, and step the section the cursor is in from the
// date typed; a text that names no date is refused before any step.
TEST_F(EditFechaTest, AStepStartsFromTheTypedDate)
{
    const struct {
        const char* teclas;
        QDate fecha;
        int avisos;
    } casos[] = {
        {"^A 15/03/2026 Arriba", QDate(2027, 3, 15), 0},
        {"^A 15/03/2026 Inicio Abajo", QDate(2026, 3, 14), 0},
        {"^A 31/02/2026 Arriba", QDate(2026, 1, 16), 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        ui::GuionDialogos guion;
        guion.mensaje(QString()).siempre();
        entrar(QDate(2026, 1, 16));
        Pulsar(campo, QString::fromLatin1(c.teclas));
        EXPECT_EQ(campo->date(), c.fecha);
        EXPECT_EQ(texto(), c.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(guion.textos().size(), c.avisos);
    }
}

// A click into the typed text moves the cursor and nothing else: the base does not read the
// text there and put its date back.
TEST_F(EditFechaTest, AClickInTheTypedTextKeepsIt)
{
    ui::GuionDialogos guion;
    entrar(QDate(2026, 1, 16));
    Pulsar(campo, QStringLiteral("^A 15/03/2026"));
    auto* linea = campo->findChild<QLineEdit*>();
    QTest::mouseClick(linea, Qt::LeftButton, {}, QPoint(linea->width() / 4, linea->height() / 2));
    EXPECT_EQ(texto(), QStringLiteral("15/03/2026"));
    QTest::keyClick(campo, Qt::Key_Return);
    EXPECT_EQ(campo->date(), QDate(2026, 3, 15));
    EXPECT_EQ(guion.textos(), QStringList());
}

// A run confirms what is typed without the field being left: the same text, the same outcome.
TEST_F(EditFechaTest, ARunConfirmsTheTypedText)
{
    ui::GuionDialogos guion;
    guion.mensaje(QString()).siempre();
    entrar(QDate(2026, 11, 16));
    Pulsar(campo, QStringLiteral("^A 1/2/2026"));
    EXPECT_NO_THROW(ExigirFechasTecleadas(ventana));
    EXPECT_EQ(campo->date(), QDate(2026, 2, 1));
    Pulsar(campo, QStringLiteral("^A 31/11/2026"));
    EXPECT_ANY_THROW(ExigirFechasTecleadas(ventana));
    EXPECT_EQ(campo->date(), QDate(2026, 2, 1));
    EXPECT_EQ(guion.textos(), QStringList{kInexistente.arg(QStringLiteral("31/11/2026"), QStringLiteral("01/02/2026"))});
}

} // namespace
