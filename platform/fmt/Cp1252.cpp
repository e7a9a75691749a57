#include "fmt/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace fmt {

namespace {

constexpr const char* kCodePage = "windows-1252";

} // namespace

QByteArray toCp1252(const QString& text)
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

QString fromCp1252(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

} // namespace fmt
