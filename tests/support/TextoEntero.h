#pragma once

#include <QString>

class QLabel;

namespace test {

// Whether `label` shows `texto` whole, as a person reads it on the window: its lines, wrapped at
// the label's width, fit inside the label; and the label says `texto` itself, or a version of it
// shortened in the middle of a word ("…") with the whole text as its tooltip. Empty when so;
// otherwise what is wrong.
QString TextoNoEntero(const QLabel& label, const QString& texto);

} // namespace test
