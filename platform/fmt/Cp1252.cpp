#include "fmt/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace fmt {

namespace {

constexpr const char* kCodePage = "windows-1252";

// Windows-1252 and Latin-1 agree on every code point below U+0080 and from U+00A0 to U+00FF.
bool Latin1Comun(char16_t u)
{
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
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
    // Nearly every text is Latin-1 where it agrees with the code page: its bytes are its
    // characters, copied in one pass (a journal file converts every record it writes).
    if (text.isNull())
        return {};
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* byte = bytes.data();
    for (const QChar c : text) {
        if (!Latin1Comun(c.unicode()))
            return porElCodec(text);
        *byte++ = static_cast<char>(c.unicode());
    }
    return bytes;
}

QString fromCp1252(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

} // namespace fmt
