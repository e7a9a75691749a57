#pragma once

#include "seam/Dialogs.h"

#include <QString>

namespace ui {

// Shows mensaje/pregunta as a QMessageBox (object name "mensaje") run through ejecutarModal,
// with Spanish button texts; title and text are shown verbatim as plain text.
class MessageBoxHandler final : public MessageHandler {
public:
    Boton show(const Mensaje& m) override;
};

// The text of a button as the user reads it ("Aceptar", "Sí a todo", ...).
QString textoBoton(Boton boton);

} // namespace ui
