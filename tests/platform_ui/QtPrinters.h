/*
 * Overloads GoogleTest's PrintTo hook so that failed comparisons of QString, QStringList and the
 * script's shown-window records print as readable text.
 */
#pragma once

#include "ui/GuionDialogos.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable GoogleTest output for the values these tests compare.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "{ ";
    for (const QString& text : list) {
        PrintTo(text, os);
        *os << ' ';
    }
    *os << '}';
}

namespace ui {
// Declared inside namespace ui so that argument-dependent lookup finds it for
// GuionDialogos::Mostrado.
inline void PrintTo(const GuionDialogos::Mostrado& shown, std::ostream* os)
{
    *os << (shown.esMensaje ? "mensaje " : "ventana ") << shown.ventana.toStdString() << " \""
        << shown.titulo.toStdString() << "\" \"" << shown.texto.toStdString() << '"';
}
} // namespace ui
