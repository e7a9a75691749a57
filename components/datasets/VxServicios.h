#pragma once

#include <QString>

#include <exception>

// The few platform services the vx datasets call, in one place: the plain message box, the
// Yes/No confirmation and the trimming of the process working set.
namespace vx {

// A plain message box (the application's title, one OK button).
void MostrarMensaje(const QString& texto);
// A message with the text of a failure (an engine error: its Spanish cause, then its own text
// as the detail).
void MostrarError(const std::exception& error);
QString TextoError(const std::exception& error);
// A confirmation question with Yes and No; true on Yes.
bool Confirmar(const QString& texto);
// Hands freed memory back to the system after a large result set went away.
void RecortarMemoria() noexcept;

} // namespace vx
