#pragma once

#include "ui/GuionDialogos.h"

#include <QList>
#include <QString>

#include <ostream>

namespace test {

// What one notice window of Varios showed.
struct Notificacion {
    QString ventana;   // object name: FormDialogoAviso or FormDialogoAvisoError
    QString titulo;    // caption
    QString texto;     // the notice's message, or the error box's short text
    QString largo;     // the error box's long text
    bool operator==(const Notificacion&) const = default;
};
void PrintTo(const Notificacion& n, std::ostream* os);

// Answers every notice and error box of the script with "Aceptar" and keeps what they showed,
// and the progress windows ("FormProgreso") still shown behind them, by their text. Must outlive
// the script.
class Notificaciones {
public:
    explicit Notificaciones(ui::GuionDialogos& guion);
    QList<Notificacion> vistas;
    QStringList progresosDetras;
};

} // namespace test
