#pragma once

#include "seam/Dialogs.h"

#include <QList>
#include <QStringList>

// Answers the questions of the code under test from a script (Si when the script is empty)
// and records every text shown. Installed for its lifetime; the handler before it returns.
class MensajesGrabados : public ui::MessageHandler {
public:
    MensajesGrabados() : m_anterior(ui::messageHandler()) { ui::setMessageHandler(this); }
    ~MensajesGrabados() override { ui::setMessageHandler(m_anterior); }
    MensajesGrabados(const MensajesGrabados&) = delete;
    MensajesGrabados& operator=(const MensajesGrabados&) = delete;

    ui::Boton show(const ui::Mensaje& m) override
    {
        textos.append(m.texto);
        if (m.botones.size() <= 1)
            return ui::Boton::Ok;
        return respuestas.isEmpty() ? m.porDefecto : respuestas.takeFirst();
    }

    QList<ui::Boton> respuestas;
    QStringList textos;

private:
    ui::MessageHandler* m_anterior;
};
