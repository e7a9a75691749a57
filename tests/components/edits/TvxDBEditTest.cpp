/*
 * Checks the data-bound controls against one in-memory row: the edits, date picker, check box,
 * picture and radio group. The fixture appends and posts the row, lays the controls out in the
 * order that focus moves through them, and binds each one to a field through one DataSource. Each
 * test then presses keys, moves focus or fires menu actions. It compares what the controls show
 * with the field values and with the table's Browse or Edit state. Some tests also save
 * screenshots through capturar.
 */
#include "Captura.h"
#include "TempFolder.h"

#include "TvxDBCheckBox.h"
#include "TvxDBDateTimePicker.h"
#include "TvxDBEdit.h"
#include "TvxDBGrid.h"
#include "TvxDBImage.h"
#include "TvxRadioGroup.h"

#include "db/DataLink.h"
#include "db/MemoryData.h"
#include "fmt/FormatSettings.h"
#include "fmt/Numbers.h"
#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QPointer>
#include <QToolButton>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using db::FieldType;

// A data-entry window: labels and controls in tab order, bound to one in-memory row.
class ControlesTest : public ::testing::Test {
protected:
    // The row is posted before any control is bound, so every test starts with the table in Browse
    // state and its controls already showing "Ana", 12.5, 31/03/2024 and checked.
    void SetUp() override
    {
        tabla.AddField(QStringLiteral("NOMBRE"), FieldType::String, 20);
        tabla.AddField(QStringLiteral("IMPORTE"), FieldType::Float);
        tabla.AddField(QStringLiteral("FECHA"), FieldType::Date);
        tabla.AddField(QStringLiteral("ACTIVO"), FieldType::SmallInt);
        tabla.AddField(QStringLiteral("LOGO"), FieldType::Graphic);
        tabla.Open();
        tabla.Append();
        tabla.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Ana"));
        tabla.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(12.5);
        tabla.FieldByName(QStringLiteral("FECHA")).SetAsDate(QDate(2024, 3, 31));
        tabla.FieldByName(QStringLiteral("ACTIVO")).SetAsInteger(1);
        tabla.Post();

        ventana.setObjectName(QStringLiteral("FormPrueba"));
        auto* layout = new QVBoxLayout(&ventana);
        etiquetaNombre = new QLabel(QStringLiteral("Nombre"), &ventana);
        etiquetaFecha = new QLabel(QStringLiteral("Fecha"), &ventana);
        // This order is the order the Enter, Down and Up test expects focus to follow. The labels
        // take no focus, so Enter from nombre lands on importe and Enter from logo lands on the
        // group's first button.
        for (QWidget* w : std::initializer_list<QWidget*>{etiquetaNombre, nombre, importe, etiquetaFecha,
                                                          fecha, activo, logo, grupo})
            layout->addWidget(w);
        nombre->SetDataSource(&fuente);
        nombre->SetDataField(QStringLiteral("NOMBRE"));
        // The label is attached first and the highlight switched on second; the deletion test
        // checks that losing this label turns Etiqueta() back to false.
        nombre->SetEtiqueta1(etiquetaNombre);
        nombre->SetEtiqueta(true);
        importe->SetDataSource(&fuente);
        importe->SetDataField(QStringLiteral("IMPORTE"));
        fecha->SetDataSource(&fuente);
        fecha->SetDataField(QStringLiteral("FECHA"));
        fecha->SetEtiqueta1(etiquetaFecha);
        fecha->SetEtiqueta(true);
        activo->setText(QStringLiteral("Activo"));
        activo->SetDataSource(&fuente);
        activo->SetDataField(QStringLiteral("ACTIVO"));
        logo->SetDataSource(&fuente);
        logo->SetDataField(QStringLiteral("LOGO"));
        logo->setMinimumHeight(60);
        grupo->SetCaption(QStringLiteral(" Tipo "));
        grupo->SetItems({QStringLiteral("Ventas"), QStringLiteral("Compras")});
        grupo->SetItemIndex(0);
        grupo->setMinimumHeight(70);
        // The window is shown and made active so that setFocus and the synthesised key clicks
        // actually reach the controls; resize leaves room for the picture and the group's minimum
        // heights.
        ventana.resize(300, 400);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
    }

    // Reads a field as the table formats it, so a check box toggled off reads back as "0" and a
    // float reads with the current separator.
    QString campo(const char* nombreCampo) const
    {
        return tabla.FieldByName(QString::fromLatin1(nombreCampo)).AsString();
    }

    // Members are built in declaration order and destroyed in reverse, so fuente can take &tabla,
    // and ventana and its child controls are destroyed before the source and table they are bound
    // to.
    db::MemoryData tabla{QStringLiteral("Datos")};
    db::DataSource fuente{&tabla};
    QWidget ventana;
    QLabel* etiquetaNombre = nullptr;
    QLabel* etiquetaFecha = nullptr;
    // Each control is created with ventana as parent, which owns and deletes it; only the labels
    // are created later, in SetUp.
    TvxDBEdit* nombre = new TvxDBEdit(&ventana);
    TvxDBEdit* importe = new TvxDBEdit(&ventana);
    TvxDBDateTimePicker* fecha = new TvxDBDateTimePicker(&ventana);
    TvxDBCheckBox* activo = new TvxDBCheckBox(&ventana);
    TvxDBImage* logo = new TvxDBImage(&ventana);
    TvxRadioGroup* grupo = new TvxRadioGroup(&ventana);
};

TEST_F(ControlesTest, ControlsShowTheirFieldsAndFollowTheDataSet)
{
    EXPECT_EQ(nombre->text(), QStringLiteral("Ana"));
    EXPECT_EQ(importe->text(), QStringLiteral("12,5"));
    EXPECT_EQ(fecha->Fecha(), QDate(2024, 3, 31));
    EXPECT_TRUE(activo->isChecked());

    // Field changes made in Edit state reach the controls at once, before any Post, and Cancel
    // puts back the posted "Ana".
    tabla.Edit();
    tabla.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Begoña"));
    tabla.FieldByName(QStringLiteral("FECHA")).Clear();
    tabla.FieldByName(QStringLiteral("ACTIVO")).SetAsInteger(0);
    EXPECT_EQ(nombre->text(), QStringLiteral("Begoña"));
    EXPECT_FALSE(fecha->Fecha().isValid());
    EXPECT_FALSE(activo->isChecked());
    tabla.Cancel();
    EXPECT_EQ(nombre->text(), QStringLiteral("Ana"));

    // A closed table leaves the edit empty and the date invalid instead of keeping the last row's
    // values.
    tabla.Close();
    EXPECT_EQ(nombre->text(), QString());
    EXPECT_FALSE(fecha->Fecha().isValid());
}

TEST_F(ControlesTest, TypingPostsThroughTheDataSet)
{
    nombre->setFocus();
    QTest::keyClick(nombre, Qt::Key_End);
    QTest::keyClicks(nombre, QStringLiteral("bel"));
    EXPECT_EQ(tabla.State(), db::DataSetState::Edit);
    // "Ana" with "bel" typed at its end gives "Anabel"; the field holds it before Post, so Return
    // alone writes the text through.
    QTest::keyClick(nombre, Qt::Key_Return);   // leaves the edit: the text goes into the field
    EXPECT_EQ(campo("NOMBRE"), QStringLiteral("Anabel"));
    tabla.Post();
    EXPECT_EQ(campo("NOMBRE"), QStringLiteral("Anabel"));

    // A click on the check box writes its value at once.
    activo->setFocus();
    // The check box starts checked from ACTIVO = 1, so Space clears it and the field reads "0"
    // without waiting for Post.
    QTest::keyClick(activo, Qt::Key_Space);
    EXPECT_EQ(campo("ACTIVO"), QStringLiteral("0"));
    tabla.Post();

    // Read-only: the key does nothing and the dataset stays in browse mode.
    nombre->SetReadOnly(true);
    nombre->setFocus();
    QTest::keyClicks(nombre, QStringLiteral("x"));
    // The Post above returned the table to Browse, so any Edit state here could only come from the
    // rejected key.
    EXPECT_EQ(tabla.State(), db::DataSetState::Browse);
    EXPECT_EQ(nombre->text(), QStringLiteral("Anabel"));
}

TEST_F(ControlesTest, FocusedEditIsYellowAndBoldAndItsLabelsRedAndBold)
{
    activo->setFocus();
    // Taken while nombre has never had focus, so it is the plain background that tag 9999 must
    // keep below.
    const QColor fondo = nombre->palette().color(QPalette::Base);
    struct Caso {
        const char* nombre;
        QWidget* control;
        QLabel* etiqueta;
        bool amarillo;
    };
    activo->setFocus();
    const Caso casos[] = {{"edit", nombre, etiquetaNombre, true},
                          {"date", fecha, etiquetaFecha, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each control's own background and its label's colour are recorded before focus, so
        // leaving must restore exactly those values, not a fixed default.
        const QColor fondoPropio = c.control->palette().color(QPalette::Base);
        const QColor colorEtiqueta = c.etiqueta->palette().color(QPalette::WindowText);
        c.control->setFocus();
        // The focused background is the pale yellow (255, 251, 210), and the label turns red; both
        // go bold.
        EXPECT_EQ(c.control->palette().color(QPalette::Base), QColor(255, 251, 210));
        EXPECT_TRUE(c.control->font().bold());
        EXPECT_EQ(c.etiqueta->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_TRUE(c.etiqueta->font().bold());
        capturar(ventana, QStringLiteral("controles_foco_") + QString::fromLatin1(c.nombre));
        activo->setFocus();
        EXPECT_EQ(c.control->palette().color(QPalette::Base), fondoPropio);
        EXPECT_FALSE(c.control->font().bold());
        EXPECT_EQ(c.etiqueta->palette().color(QPalette::WindowText), colorEtiqueta);
        EXPECT_FALSE(c.etiqueta->font().bold());
    }

    // Tag 9999 keeps the colour but still goes bold.
    nombre->SetTag(9999);
    nombre->setFocus();
    EXPECT_EQ(nombre->palette().color(QPalette::Base), fondo);
    EXPECT_TRUE(nombre->font().bold());
}

TEST_F(ControlesTest, EnterAndDownMoveOnUpMovesBackAndOnlyRaiseOnKeyDown)
{
    QList<int> teclas;
    // The handler is set on nombre only, so it records just the two keys pressed there, Return and
    // Down.
    nombre->OnKeyDown = [&](TvxDBEdit&, int& key, Qt::KeyboardModifiers) { teclas << key; };
    QSignalSpy intro(nombre, &QLineEdit::returnPressed);

    struct Caso {
        QWidget* desde;
        Qt::Key tecla;
        QWidget* hasta;
    };
    // Up on the check box leaves focus where it is, unlike Up from importe or the date; from the
    // picture, Return moves to the group's first radio button.
    const Caso casos[] = {{nombre, Qt::Key_Return, importe}, {nombre, Qt::Key_Down, importe},
                          {importe, Qt::Key_Up, nombre},     {fecha, Qt::Key_Return, activo},
                          {fecha, Qt::Key_Up, importe},      {activo, Qt::Key_Down, logo},
                          {activo, Qt::Key_Up, activo},      {logo, Qt::Key_Return, grupo->Boton(0)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde->metaObject()->className() + std::string(" ") + std::to_string(c.tecla));
        c.desde->setFocus();
        QTest::keyClick(c.desde, c.tecla);
        EXPECT_EQ(QApplication::focusWidget(), c.hasta);
    }
    EXPECT_EQ(teclas, (QList<int>{Qt::Key_Return, Qt::Key_Down}));
    // Return moves focus instead, so returnPressed never fires even though OnKeyDown sees the key.
    EXPECT_EQ(intro.count(), 0);
}

TEST_F(ControlesTest, DecimalSeparatorInAFloatingPointEdit)
{
    struct Caso {
        const char* nombre;
        QChar separador;
        QString tecleado;
        Qt::KeyboardModifiers mods;
        QString esperado;
    };
    // With ',' as separator, "1.5" becomes "1,5", a second separator is dropped ("1,,5" gives
    // "1,5"), and letters are refused before or after it.
    const Caso casos[] = {
        {"point becomes comma", u',', QStringLiteral("1.5"), Qt::NoModifier, QStringLiteral("1,5")},
        {"comma becomes point", u'.', QStringLiteral("1,5"), Qt::NoModifier, QStringLiteral("1.5")},
        {"only one separator", u',', QStringLiteral("1,,5"), Qt::NoModifier, QStringLiteral("1,5")},
        {"letters stay rejected", u',', QStringLiteral("1a5"), Qt::NoModifier, QStringLiteral("15")},
        {"also after a separator", u',', QStringLiteral("1,5a"), Qt::NoModifier, QStringLiteral("1,5")},
        {"keypad decimal key", u',', QStringLiteral("2.5"), Qt::KeypadModifier, QStringLiteral("2,5")},
    };
    // Restored after the loop. EXPECT failures do not stop the loop, so the global settings are
    // always put back for later tests.
    const fmt::FormatSettings original = fmt::formatSettings();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fmt::FormatSettings s = original;
        s.decimalSeparator = c.separador;
        fmt::setFormatSettings(s);
        importe->setFocus();
        importe->selectAll();
        QTest::keyClick(importe, Qt::Key_Delete);
        for (const QChar ch : c.tecleado)
            QTest::keyClick(importe, ch.toLatin1(), ch.isDigit() ? Qt::NoModifier : c.mods);
        EXPECT_EQ(importe->text(), c.esperado);
        // Each case's typing puts the table in Edit; cancelling drops it so the next case starts
        // from the posted 12.5.
        tabla.Cancel();
    }
    fmt::setFormatSettings(original);
    importe->setFocus();
    importe->selectAll();
    // Typed with the original settings, the point becomes that setting's separator; leaving the
    // edit then stores the number 7.25.
    QTest::keyClicks(importe, QStringLiteral("7.25"));
    nombre->setFocus();
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("IMPORTE")).AsFloat(), 7.25);
}

TEST_F(ControlesTest, EditInsideAGridSelectsItsTextAndKeepsRejectedKeysOut)
{
    auto* rejilla = new TvxDBGrid(&ventana);
    ventana.layout()->addWidget(rejilla);
    // An edit parented to the grid's viewport counts as a grid cell; the plain importe edit below,
    // focused the same way, selects nothing.
    auto* celda = new TvxDBEdit(rejilla->viewport());
    celda->SetDataSource(&fuente);
    celda->SetDataField(QStringLiteral("IMPORTE"));
    celda->show();

    // Not by Tab: the line edit itself would select all then.
    celda->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(celda->hasFocus());
    EXPECT_EQ(celda->selectedText(), celda->text());
    EXPECT_FALSE(celda->text().isEmpty());
    importe->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(importe->selectedText(), QString());

    celda->setFocus(Qt::OtherFocusReason);
    // "3" replaces the whole selected text and "a" is refused, leaving just "3".
    QTest::keyClicks(celda, QStringLiteral("3a"));
    EXPECT_EQ(celda->text(), QStringLiteral("3"));
    tabla.Cancel();
}

TEST_F(ControlesTest, RemovingTheOnlyLabelSwitchesTheHighlightOff)
{
    EXPECT_TRUE(nombre->Etiqueta());
    // The edit notices the deleted label: Etiqueta1 becomes null and the highlight flag goes off.
    delete etiquetaNombre;
    EXPECT_EQ(nombre->Etiqueta1(), nullptr);
    EXPECT_FALSE(nombre->Etiqueta());
    nombre->setFocus();   // nothing left to highlight, nothing breaks
    EXPECT_TRUE(nombre->font().bold());
}

TEST_F(ControlesTest, F3OpensTheCalendar)
{
    fecha->setFocus();
    QTest::keyClick(fecha, Qt::Key_F3);
    ASSERT_NE(fecha->calendarWidget(), nullptr);
    EXPECT_TRUE(fecha->calendarWidget()->isVisible());
    // The calendar opens as its own window, which is hidden so it does not outlast the test.
    fecha->calendarWidget()->window()->hide();
}

TEST_F(ControlesTest, CalendarListsTheYearsInColumnsOfTenFromTenYearsBack)
{
    fecha->setFocus();
    QTest::keyClick(fecha, Qt::Key_F3);
    QCalendarWidget* calendario = fecha->calendarWidget();
    auto* boton = calendario->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
    QWidget* lista = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"ListaAnios" && w->isVisible())
            lista = w;
    ASSERT_NE(lista, nullptr);
    auto* rejilla = qobject_cast<QGridLayout*>(lista->layout());
    ASSERT_NE(rejilla, nullptr);
    const int actual = QDate::currentDate().year();
    // With current year Y, column 0 runs from Y-10 at row 0 to Y-1 at row 9, and column 1 starts
    // at Y; row 3 of column 0 is therefore Y-7.
    auto anio = [&](int fila, int columna) {
        return qobject_cast<QToolButton*>(rejilla->itemAtPosition(fila, columna)->widget());
    };
    EXPECT_EQ(rejilla->rowCount(), 10);
    EXPECT_EQ(anio(0, 0)->text(), QString::number(actual - 10));
    EXPECT_EQ(anio(9, 0)->text(), QString::number(actual - 1));
    EXPECT_EQ(anio(0, 1)->text(), QString::number(actual));
    // A guarded pointer, because choosing a year may delete the list rather than hide it; either
    // outcome passes.
    QPointer<QWidget> abierta = lista;
    QTest::mouseClick(anio(3, 0), Qt::LeftButton);
    EXPECT_EQ(calendario->yearShown(), actual - 7);
    EXPECT_TRUE(abierta.isNull() || !abierta->isVisible());
    calendario->window()->hide();
}

TEST_F(ControlesTest, TwoDigitYearsFallInTheCenturyFrom2000)
{
    struct Caso {
        QString tecleado;
        QDate esperada;
    };
    // Two-digit years land in 2000-2099: "010199" gives 2099, not 1999, and "251131" gives 2031.
    // Five digits "30069" read as 30/06/9, which gives 2009.
    const Caso casos[] = {
        {QStringLiteral("14122026"), QDate(2026, 12, 14)},
        {QStringLiteral("141226"), QDate(2026, 12, 14)},
        {QStringLiteral("010199"), QDate(2099, 1, 1)},
        {QStringLiteral("251131"), QDate(2031, 11, 25)},
        {QStringLiteral("30069"), QDate(2009, 6, 30)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado.toStdString());
        fecha->setFocus(Qt::TabFocusReason);
        // Each case starts with the day section selected, as after Tab, so the digits fill day,
        // month and year in turn.
        fecha->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(fecha, c.tecleado);
        QTest::keyClick(fecha, Qt::Key_Return);
        EXPECT_EQ(fecha->Fecha(), c.esperada);
        EXPECT_EQ(tabla.FieldByName(QStringLiteral("FECHA")).AsDate(), c.esperada);
    }
    // Leaving by another way than the keys (a click elsewhere) completes the year as well.
    fecha->setFocus(Qt::TabFocusReason);
    fecha->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(fecha, QStringLiteral("020347"));
    nombre->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(fecha->Fecha(), QDate(2047, 3, 2));
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("FECHA")).AsDate(), QDate(2047, 3, 2));
}

// Emptied, the date field leaves its field blank; typed over the blank, the date is the one
// written.
TEST_F(ControlesTest, AnEmptiedDateLeavesTheFieldBlank)
{
    // Collects the notices shown, as textos() reads later; only the refused 31 November should add
    // one.
    ui::GuionDialogos guion;
    guion.mensaje(QString()).siempre();
    fecha->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fecha, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A then Backspace empties the text, and Return stores a null date rather than refusing
    // the blank.
    QTest::keyClick(fecha, Qt::Key_Backspace);
    QTest::keyClick(fecha, Qt::Key_Return);
    EXPECT_FALSE(fecha->Fecha().isValid());
    EXPECT_TRUE(tabla.FieldByName(QStringLiteral("FECHA")).IsNull());

    fecha->setFocus(Qt::TabFocusReason);
    // November has 30 days, so the text is refused and the field keeps its blank value, not a date
    // rolled forward.
    QTest::keyClicks(fecha, QStringLiteral("31/11/2026"));
    QTest::keyClick(fecha, Qt::Key_Return);
    EXPECT_FALSE(fecha->Fecha().isValid());
    EXPECT_EQ(guion.textos(), QStringList{QStringLiteral(
                                  "\"31/11/2026\" no es una fecha válida: ese día no existe.\r\nLa fecha sigue en blanco.")});

    fecha->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(fecha, QStringLiteral("15/03/2026"));
    QTest::keyClick(fecha, Qt::Key_Return);
    EXPECT_EQ(fecha->Fecha(), QDate(2026, 3, 15));
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("FECHA")).AsDate(), QDate(2026, 3, 15));
}

TEST_F(ControlesTest, PictureCommandsRespectReadOnlyAndInsertReadsTheFile)
{
    test::TempFolder carpeta;
    const QString fichero = carpeta.file(QStringLiteral("logo.png"));
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(QColor(30, 90, 200));
    // Saved as PNG and read back as raw bytes, because the field must hold the file unchanged, not
    // an image re-encoded by the control.
    ASSERT_TRUE(imagen.save(fichero));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    const QList<QAction*> acciones = logo->PopupMenu()->actions();
    QStringList textos;
    for (QAction* a : acciones)
        textos << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Insertar Imagen"), QStringLiteral("Borrar Imagen"),
                                   QStringLiteral("-"), QStringLiteral("Cortar Imagen"),
                                   QStringLiteral("Copiar Imagen"), QStringLiteral("Pegar Imagen")}));

    ui::GuionDialogos guion;
    // The scripted dialog checks its title, selects the saved file and accepts, so acciones[0]
    // inserts without user input.
    guion.ventana(QStringLiteral("OpenPictureDialog"))
        .alMostrar([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleccione una Imagen"));
            static_cast<QFileDialog&>(d).selectFile(fichero);
        })
        .aceptar();
    acciones[0]->trigger();
    EXPECT_EQ(tabla.State(), db::DataSetState::Edit);
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("LOGO")).AsBytes(), bytes);   // the file as it is
    EXPECT_EQ(logo->Picture().size(), QSize(40, 20));
    tabla.Post();
    capturar(ventana, QStringLiteral("controles"));

    logo->SetReadOnly(true);
    // On a read-only control the clear leaves the table in Browse and the bytes unchanged.
    acciones[1]->trigger();   // "Borrar Imagen" on a read-only control
    EXPECT_EQ(tabla.State(), db::DataSetState::Browse);
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("LOGO")).AsBytes(), bytes);

    logo->SetReadOnly(false);
    acciones[1]->trigger();
    // Writable again, the same action empties both the field and the shown picture.
    EXPECT_TRUE(tabla.FieldByName(QStringLiteral("LOGO")).IsNull());
    EXPECT_TRUE(logo->Picture().isNull());
}

TEST_F(ControlesTest, RadioGroupChoosesAndDrawsItsBorder)
{
    int clics = 0;
    grupo->OnClick = [&](TvxRadioGroup&) { ++clics; };
    // A programmatic click on the second button sets the index to 1 and calls OnClick exactly
    // once.
    grupo->Boton(1)->click();
    EXPECT_EQ(grupo->ItemIndex(), 1);
    EXPECT_EQ(clics, 1);
    grupo->SetBorderColor(QColor(0, 0, 255));
    const QImage imagen = grupo->grab().toImage();
    capturar(*grupo, QStringLiteral("radiogroup"));
    // The border's left edge, below the caption, is drawn in the border colour.
    bool azul = false;
    // Samples the three leftmost pixel columns at half height; any with a blue channel above 200
    // counts as the border drawn in (0, 0, 255).
    for (int x = 0; x < 3; ++x)
        azul = azul || imagen.pixelColor(x, imagen.height() / 2).blue() > 200;
    EXPECT_TRUE(azul);
}

} // namespace

namespace {

TEST_F(ControlesTest, EditShowsTheDisplayTextUnlessFocusedAndWritable)
{
    // With display true the value is formatted as "#,##0.00 €", so 12.5 shows "12,50 €". For
    // editing it shows the plain "12,5" from AsString.
    tabla.FieldByName(QStringLiteral("IMPORTE")).OnGetText = [](db::Field& f, QString& text, bool display) {
        text = display ? fmt::FormatFloat(QStringLiteral("#,##0.00"), f.AsFloat()) + QStringLiteral(" €")
                       : f.AsString();
    };
    nombre->setFocus();
    // Refresh makes importe read its text again through the new handler while focus is elsewhere.
    tabla.Refresh();
    EXPECT_EQ(importe->text(), QStringLiteral("12,50 €"));
    importe->setFocus();
    EXPECT_EQ(importe->text(), QStringLiteral("12,5"));
    nombre->setFocus();
    EXPECT_EQ(importe->text(), QStringLiteral("12,50 €"));
    // Read-only, the focused edit keeps the display text, since nothing can be typed into it.
    importe->SetReadOnly(true);
    importe->setFocus();
    EXPECT_EQ(importe->text(), QStringLiteral("12,50 €"));
}

} // namespace
