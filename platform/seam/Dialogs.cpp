/*
 * Keeps the message handler and sends mensaje and pregunta through it. When this copy has no
 * handler, it uses the one published on the application object.
 */
#include "seam/Dialogs.h"

#include "seam/SharedHandler.h"

namespace ui {

namespace {
MessageHandler* g_handler = nullptr;   // test seam: installed by platform/ui or a test
constexpr char kSharedName[] = "travesan.ui.messageHandler";
}

void setMessageHandler(MessageHandler* handler)
{
    g_handler = handler;
    // The handler is also published on the application object, so a copy without a handler of its
    // own finds it; nullptr publishes none.
    publishSharedHandler(kSharedName, handler);
}

MessageHandler* messageHandler()
{
    return g_handler ? g_handler : sharedHandler<MessageHandler>(kSharedName);
}

void mensaje(const QString& titulo, const QString& texto, Icono icono)
{
    if (MessageHandler* handler = messageHandler())
        handler->show(Mensaje{titulo, texto, icono, {Boton::Ok}, Boton::Ok});
}

Boton pregunta(const QString& titulo, const QString& texto, const QList<Boton>& botones,
               Boton porDefecto, Icono icono)
{
    MessageHandler* handler = messageHandler();
    // With no handler anywhere, the question is answered with its default button.
    if (!handler)
        return porDefecto;
    return handler->show(Mensaje{titulo, texto, icono, botones, porDefecto});
}

} // namespace ui
