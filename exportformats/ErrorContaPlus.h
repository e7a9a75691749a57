#pragma once

#include <QString>

#include <stdexcept>

// A Conta Plus table that cannot be prepared, filled or delivered: the message is the Spanish
// notice the window shows (it names the table, the field or the document concerned).
class ErrorContaPlus : public std::runtime_error {
public:
    explicit ErrorContaPlus(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje)
    {
    }
    const QString& Mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};
