#include "fmt/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace fmt {

namespace {

constexpr const char* kCodePage = "windows-1252";

// Windows-1252 and Latin-1 agree on every code point below U+0080 and from U+00A0 to U+00FF.
// Whether Latin-1 bytes hold none of U+0080 to U+009F; the loop has no early exit, so that the
// compiler runs it over whole blocks (export records pass here by the tens of thousands).
bool hasNoC1Controls(const QByteArray& latin1)
{
    unsigned c1 = 0;
    for (const char c : latin1)
        c1 |= (static_cast<unsigned char>(c) & 0xE0u) == 0x80u ? 1u : 0u;
    return c1 == 0;
}

} // namespace

QByteArray toCp1252(const QString& text)
{
    if (QtPrivate::isLatin1(text)) {
        QByteArray latin1 = text.toLatin1();
        if (hasNoC1Controls(latin1))
            return latin1;
    }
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
