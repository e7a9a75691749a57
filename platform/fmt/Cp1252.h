#pragma once

#include <QByteArray>
#include <QString>

namespace fmt {

// Windows code page 1252, the code page of every text file, INI file and dBase table the
// accounting programs exchange. Converted by Qt's own codec (ICU on this platform).

// A character that has no cp1252 byte becomes "?", as Windows writes it.
QByteArray toCp1252(const QString& text);
// Every byte has a meaning; the five bytes cp1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) come back as the control characters of the same number.
QString fromCp1252(const QByteArray& bytes);

} // namespace fmt
