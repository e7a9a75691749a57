#include "fmt/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace fmt {

namespace {

constexpr const char* kCodePage = "windows-1252";

// Windows-1252 and Latin-1 agree on every code point below U+0080 and from U+00A0 to U+00FF.
bool SoloLatin1Comun(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xFF || (u >= 0x80 && u < 0xA0))
            return false;
    }
    return true;
}

} // namespace

QByteArray toCp1252(const QString& text)
{
    if (SoloLatin1Comun(text))
        return text.toLatin1();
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

QString fromCp1252(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

} // namespace fmt
