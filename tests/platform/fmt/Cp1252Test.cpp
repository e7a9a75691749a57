#include "fmt/Cp1252.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, RoundTripOfSpanishTextAndTheEuroSign)
{
    const QString text = QStringLiteral("Año, señal: 1.234,50 € – «Cañería» ÁÉÍÓÚÜáéíóúüÑñçºª");
    const QByteArray bytes = fmt::toCp1252(text);
    EXPECT_EQ(bytes, QByteArray("A\xF1o, se\xF1""al: 1.234,50 \x80 \x96 \xAB""Ca\xF1""er\xED""a\xBB "
                                "\xC1\xC9\xCD\xD3\xDA\xDC\xE1\xE9\xED\xF3\xFA\xFC\xD1\xF1\xE7\xBA\xAA"));
    EXPECT_EQ(fmt::fromCp1252(bytes), text);
}

TEST(Cp1252, EveryByteDecodesAndEncodesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(fmt::toCp1252(fmt::fromCp1252(all)), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // A real SUB control character stays itself beside the replaced ones.
    const QString text = QStringLiteral("Łódź \U0001F600 x") + QChar(0x1A);
    EXPECT_EQ(fmt::toCp1252(text), QByteArray("?\xF3""d? ? x\x1A"));
}

// Texts of Latin-1 characters take a shortcut: it must give the code page's own bytes.
TEST(Cp1252, EveryCodePointUpToU00FFEncodesAsTheCodePageSays)
{
    for (char16_t u = 0; u <= 0xFF; ++u) {
        const QString texto = QStringLiteral("a") + QChar(u) + QStringLiteral("z");
        QStringEncoder codificador("windows-1252");
        QByteArray esperado = codificador.encode(texto);
        if (codificador.hasError())
            esperado = QByteArray("a?z");
        EXPECT_EQ(fmt::toCp1252(texto), esperado) << "U+" << std::hex << int(u);
    }
}

// Plain ASCII is looked at several characters at a time: a single other character is found
// wherever it stands, in a whole group or in the tail.
TEST(Cp1252, OneCharacterBeyondAsciiIsFoundAtAnyPosition)
{
    const struct {
        QChar caracter;
        char byte;
    } casos[] = {{QChar(0x00F1), '\xF1'}, {QChar(0x20AC), '\x80'}, {QChar(0x0080), '?'}};
    for (const auto& caso : casos) {
        for (int largo = 1; largo <= 9; ++largo) {
            for (int posicion = 0; posicion < largo; ++posicion) {
                QString texto(largo, QLatin1Char('x'));
                texto[posicion] = caso.caracter;
                QByteArray esperado(largo, 'x');
                esperado[posicion] = caso.byte;
                EXPECT_EQ(fmt::toCp1252(texto), esperado)
                    << "U+" << std::hex << int(caso.caracter.unicode()) << std::dec << " at "
                    << posicion << " of " << largo;
            }
        }
    }
}

} // namespace
