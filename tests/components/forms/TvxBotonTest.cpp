/*
 * Checks TvxBoton through its setters, synthetic mouse and enter/leave events, and the pixels of
 * grab(). Group index and AllowAllUp decide Down on clicks. CalcularDisposicion gives the glyph
 * and caption positions and the strip cell in use, and the tests compare these with hand-computed
 * numbers and with the painted image. Strips from tira give each cell its own colour, so a sampled
 * pixel tells which cell was drawn. The last test only saves a screenshot of several variants.
 */
#include "TvxBoton.h"

#include "Capturas.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A strip of `celdas` 16 x 16 cells on magenta (the transparent colour, bottom-left pixel),
// each with a square of its own colour in the middle.
QPixmap tira(const QList<QColor>& colores)
{
    QPixmap p(16 * static_cast<int>(colores.size()), 16);
    p.fill(Qt::magenta);
    QPainter pintor(&p);
    // Each square spans 4..11 of its cell, so the cell's corners stay magenta and its centre (8,
    // 8) always shows the cell's colour.
    for (int i = 0; i < colores.size(); ++i)
        pintor.fillRect(16 * i + 4, 4, 8, 8, colores[i]);
    return p;
}

QColor pixel(TvxBoton& b, QPoint punto)
{
    // Grabs afresh on each call, so every check sees the state left by the latest setter or event.
    return b.grab().toImage().pixelColor(punto);
}

TEST(TvxBotonTest, GrupoExclusivoYAllowAllUp)
{
    QWidget panel;
    TvxBoton a(&panel);
    TvxBoton b(&panel);
    TvxBoton otroGrupo(&panel);
    // a and b share group 1, so pressing one raises the other; otroGrupo, in group 2, keeps its
    // down state through these clicks.
    a.SetGroupIndex(1);
    b.SetGroupIndex(1);
    otroGrupo.SetGroupIndex(2);
    otroGrupo.SetDown(true);

    QTest::mouseClick(&a, Qt::LeftButton);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ((std::array{a.Down(), b.Down(), otroGrupo.Down()}), (std::array{false, true, true}));

    // Clicking the already-down b leaves it down while AllowAllUp is false; after
    // SetAllowAllUp(true) the same click raises it.
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(b.Down(), true);
    b.SetAllowAllUp(true);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(b.Down(), false);
}

TEST(TvxBotonTest, SinGrupoBajaMientrasSePulsaYHaceClick)
{
    TvxBoton b;
    int clicks = 0;
    QObject::connect(&b, &TvxBoton::OnClick, [&] { ++clicks; });
    // With no group the button is down only while the mouse button is held, and it fires OnClick
    // once on release.
    QTest::mousePress(&b, Qt::LeftButton);
    EXPECT_EQ(b.Down(), true);
    QTest::mouseRelease(&b, Qt::LeftButton);
    EXPECT_EQ(b.Down(), false);
    EXPECT_EQ(clicks, 1);
}

TEST(TvxBotonTest, NumGlyphsSaleDeLaTira)
{
    TvxBoton b;
    b.SetGlyph(tira({Qt::red, Qt::blue}));
    EXPECT_EQ(b.NumGlyphs(), 2);
    b.SetGlyph(QPixmap());
    EXPECT_EQ(b.NumGlyphs(), 0);
}

TEST(TvxBotonTest, DeshabilitadoMuestraLaSegundaCeldaYElTextoGris)
{
    TvxBoton b;
    b.resize(120, 30);
    b.SetCaption("Ayuda");
    b.SetGlyph(tira({Qt::red, Qt::blue}));
    const TvxBoton::Disposicion d = b.CalcularDisposicion();
    const QPoint centroGlyph = d.glyph + QPoint(8, 8);
    EXPECT_EQ(pixel(b, centroGlyph), QColor(Qt::red));
    EXPECT_EQ(pixel(b, d.glyph), b.Color()) << "magenta is transparent";

    b.setEnabled(false);
    // Disabled draws the second 16 x 16 cell of the strip, which starts at x 16.
    EXPECT_EQ(b.CalcularDisposicion().celda, QRect(16, 0, 16, 16));
    EXPECT_EQ(pixel(b, centroGlyph), QColor(Qt::blue));
    const QImage imagen = b.grab().toImage();
    // Scans from the caption's left edge to one pixel short of each side, skipping the glyph
    // square; a darkest grey of 0x80 means the disabled caption is never drawn darker than mid
    // grey.
    int masOscuro = 255;
    for (int x = d.caption.x(); x < b.width() - 1; ++x)
        for (int y = 1; y < b.height() - 1; ++y)
            if (!QRect(d.glyph, QSize(16, 16)).contains(x, y))
                masOscuro = std::min(masOscuro, qGray(imagen.pixel(x, y)));
    EXPECT_EQ(masOscuro, 0x80);
}

TEST(TvxBotonTest, ColorMientrasEstaPulsado)
{
    TvxBoton b;
    b.SetColor(QColor(0, 128, 128));
    b.SetDown(true);
    const QPoint centro(50, 11);
    EXPECT_EQ(pixel(b, centro), QColor(0, 128, 128));
    // Until SetColorWhenDown is called a down button is filled with Color; afterwards the new
    // colour applies only while down.
    b.SetColorWhenDown(QColor(Qt::yellow));
    EXPECT_EQ(pixel(b, centro), QColor(Qt::yellow));
    b.SetDown(false);
    EXPECT_EQ(pixel(b, centro), QColor(0, 128, 128));
}

TEST(TvxBotonTest, PlanoMuestraElBordeSoloConElRatonEncima)
{
    TvxBoton b;
    b.SetColor(Qt::gray);
    b.SetFlat(true);
    QStringList eventos;
    QObject::connect(&b, &TvxBoton::OnMouseEnter, [&] { eventos << "entra"; });
    QObject::connect(&b, &TvxBoton::OnMouseExit, [&] { eventos << "sale"; });
    // x 0 is the border column: on a flat button it shows Color until the mouse enters, white
    // while the mouse is over, and Color again after Leave.
    const QPoint bordeIzquierdo(0, 11);
    EXPECT_EQ(pixel(b, bordeIzquierdo), QColor(Qt::gray));

    QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&b, &entra);
    EXPECT_EQ(pixel(b, bordeIzquierdo), QColor(Qt::white));
    QEvent sale(QEvent::Leave);
    QApplication::sendEvent(&b, &sale);
    EXPECT_EQ(pixel(b, bordeIzquierdo), QColor(Qt::gray));
    EXPECT_EQ(eventos, (QStringList{"entra", "sale"}));
}

// Caption empty: the glyph alone is placed (W 100, H 40, glyph 16 x 16).
TEST(TvxBotonTest, PosicionDelGlyph)
{
    struct Caso {
        TvxBotonLayout layout;
        Qt::Alignment alineacion;
        bool abajo;
        QPoint glyph;
    };
    // The expected points follow a 4-pixel margin: left x 4, right 100 - 16 - 4 = 80, centred (100
    // - 16) / 2 = 42, and y (40 - 16) / 2 = 12; being down shifts the glyph by (1, 1), so
    // right-aligned and down gives (81, 13).
    const Caso casos[] = {
        {TvxBotonLayout::blGlyphLeft, Qt::AlignLeft, false, {4, 12}},
        {TvxBotonLayout::blGlyphLeft, Qt::AlignRight, false, {80, 12}},
        {TvxBotonLayout::blGlyphLeft, Qt::AlignHCenter, false, {42, 12}},
        {TvxBotonLayout::blGlyphRight, Qt::AlignRight, true, {81, 13}},
        {TvxBotonLayout::blGlyphRight, Qt::AlignLeft, false, {4, 12}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.layout) * 100 + static_cast<int>(c.alineacion));
        TvxBoton b;
        b.resize(100, 40);
        b.SetGlyph(tira({Qt::red}));
        b.SetLayout(c.layout);
        b.SetAlignment(c.alineacion);
        b.SetDown(c.abajo);
        EXPECT_EQ(b.CalcularDisposicion().glyph, c.glyph);
        EXPECT_EQ(b.CalcularDisposicion().texto, "");
    }
    // Glyph above the caption, centred: the caption goes under the glyph.
    TvxBoton b;
    b.resize(100, 60);
    b.SetGlyph(tira({Qt::red}));
    b.SetCaption("Vista");
    b.SetLayout(TvxBotonLayout::blGlyphTop);
    b.SetAlignment(Qt::AlignHCenter);
    const TvxBoton::Disposicion d = b.CalcularDisposicion();
    const QFontMetrics fm(b.font());
    EXPECT_EQ(d.texto, "Vista ");
    // Glyph and caption are centred as one block: y = (60 - text height - 16) / 2, with the
    // caption starting at glyph y + 16 and centred by the width of the text including its trailing
    // space.
    EXPECT_EQ(d.glyph, QPoint(42, (60 - fm.height() - 16) / 2));
    EXPECT_EQ(d.caption, QPoint((100 - fm.horizontalAdvance("Vista ")) / 2, d.glyph.y() + 16));
}

TEST(TvxBotonTest, EstiloModernoCentra)
{
    TvxBoton b;
    b.SetAlignment(Qt::AlignLeft);
    b.SetStyle(TvxBotonStyle::bsModern);
    EXPECT_EQ(b.Style(), TvxBotonStyle::bsModern);
    // Setting bsModern replaced the AlignLeft set before it.
    EXPECT_EQ(b.Alignment(), Qt::AlignHCenter);
}

TEST(TvxBotonTest, TeclasAlControlAsociadoAntesDelClick)
{
    QWidget ventana;
    auto* layout = new QHBoxLayout(&ventana);
    auto* codigo = new QLineEdit(&ventana);
    auto* nombre = new QLineEdit(&ventana);
    auto* boton = new TvxBoton(&ventana);
    layout->addWidget(codigo);
    layout->addWidget(nombre);
    layout->addWidget(boton);
    ventana.show();
    // Focus only settles in an active window, so the test waits before setting it on nombre.
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    nombre->setFocus();

    // The buffer reaches codigo before OnClick runs: the handler sees the digits in codigo, not
    // the {TAB} token, and finds the focus back on nombre, where it was before the click.
    boton->SetParametros("Ir", true, "43{TAB}", codigo);
    QString textoAlClick;
    QWidget* focoAlClick = nullptr;
    QObject::connect(boton, &TvxBoton::OnClick, [&] {
        textoAlClick = codigo->text();
        focoAlClick = QApplication::focusWidget();
    });
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(textoAlClick, "43");
    EXPECT_EQ(focoAlClick, nombre);

    // Detaching with nullptr clears the caption and the key buffer and disables the button.
    boton->EstablecerControl(nullptr);
    EXPECT_EQ(boton->Caption(), "");
    EXPECT_EQ(boton->isEnabled(), false);
    EXPECT_EQ(boton->BufferTeclas(), "");
}

TEST(TvxBotonTest, Captura)
{
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 128));
    panel.setPalette(pal);
    auto* layout = new QHBoxLayout(&panel);
    const auto nuevo = [&](const QString& texto, TvxBotonLayout disp, TvxBotonStyle estilo) {
        auto* b = new TvxBoton(&panel);
        b->setFixedSize(110, 50);
        b->SetCaption(texto);
        b->SetGlyph(tira({Qt::darkGreen, Qt::gray}));
        b->SetLayout(disp);
        b->SetAlignment(Qt::AlignHCenter);
        b->SetStyle(estilo);
        layout->addWidget(b);
        return b;
    };
    nuevo("Normal", TvxBotonLayout::blGlyphLeft, TvxBotonStyle::bsNormal);
    nuevo("Encima", TvxBotonLayout::blGlyphTop, TvxBotonStyle::bsNormal)->SetDown(true);
    nuevo("Moderno", TvxBotonLayout::blGlyphTop, TvxBotonStyle::bsModern);
    nuevo("Apagado", TvxBotonLayout::blGlyphRight, TvxBotonStyle::bsEncarta)->setEnabled(false);
    auto* plano = nuevo("Plano", TvxBotonLayout::blGlyphLeft, TvxBotonStyle::bsNormal);
    plano->SetFlat(true);
    plano->SetTransparent(true);
    panel.adjustSize();
    guardarCaptura(panel, "TvxBoton");
    SUCCEED();
}

} // namespace
