#include "fmt/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <cstring>

namespace fmt {

namespace {

constexpr const char* kCodePage = "windows-1252";

// Windows-1252 and Latin-1 agree on every code point below U+0080 and from U+00A0 to U+00FF.
// Whether Latin-1 bytes hold none of U+0080 to U+009F (top bits 100), eight bytes at a time:
// export records pass here by the tens of thousands.
bool hasNoC1Controls(const QByteArray& latin1)
{
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    const char* p = latin1.constData();
    qsizetype left = latin1.size();
    std::uint64_t c1 = 0;
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, sizeof w);
        // Bit 7 of each byte set, bits 6 and 5 clear (shifted up into bit 7 of the same byte).
        c1 |= w & ~(w << 1) & ~(w << 2) & kTopBits;
    }
    for (; left > 0; ++p, --left)
        c1 |= (static_cast<unsigned char>(*p) & 0xE0u) == 0x80u ? 1u : 0u;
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
