#include "fmt/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace fmt {

namespace {

constexpr const char* kCodePage = "windows-1252";

// Whether every character is below U+0080, looked at four at a time (a UTF-16 character at
// U+0080 or above sets a bit of the mask in its 16 bits).
bool SoloAscii(QStringView text)
{
    constexpr quint64 kFueraDeAscii = 0xFF80FF80FF80FF80ULL;
    const QChar* c = text.data();
    const QChar* const fin = c + text.size();
    for (; fin - c >= 4; c += 4) {
        quint64 cuatro = 0;
        std::memcpy(&cuatro, c, sizeof cuatro);
        if (cuatro & kFueraDeAscii)
            return false;
    }
    for (; c < fin; ++c)
        if (c->unicode() >= 0x80)
            return false;
    return true;
}

// Windows-1252 and Latin-1 agree on every code point below U+0080 and from U+00A0 to U+00FF.
bool SoloLatin1Comun(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xFF || (u >= 0x80 && u < 0xA0))
            return false;
    }
    return true;
}

// Through Qt's codec: a text with a character outside the common Latin-1.
QByteArray porElCodec(const QString& text)
{
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;

    // The codec marks an unmappable character with a control byte that could also be a real
    // character of the text, so such a text is redone one code point at a time.
    bytes.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single(kCodePage);
        const QByteArray piece = single.encode(QStringView(text).mid(i, length));
        bytes += single.hasError() ? QByteArray("?") : piece;
        i += length - 1;
    }
    return bytes;
}

} // namespace

QByteArray toCp1252(const QString& text)
{
    // Nearly every text is ASCII, and most of the rest Latin-1 where it agrees with the code
    // page: both are their own bytes. A journal file converts every record it writes, so the
    // common case is found with the cheapest look first.
    if (SoloAscii(text) || SoloLatin1Comun(text))
        return text.toLatin1();
    return porElCodec(text);
}

QString fromCp1252(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

} // namespace fmt
