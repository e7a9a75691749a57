#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace os {

// The clock every date "of today" the program prints or stores comes from. A test fixes it to
// a moment of its choosing; std::nullopt gives the real clock back.
QDateTime ahora();
inline QDate hoy() { return ahora().date(); }
void setAhora(std::optional<QDateTime> momento);

} // namespace os
