#pragma once

#include <QString>

#include <optional>

namespace db {
class IBDatabase;
class IBTransaction;
}

namespace Asentra {

// The previous fiscal year's database: the four characters before a four-character extension
// are the year, and every "_<year>." of the path (ignoring case) becomes "_<year - 1>.". None
// when they are not a year, or when the path would not change.
std::optional<QString> RutaEjercicioAnterior(const QString& rutaConta);
// The following fiscal year's database, named the same way.
std::optional<QString> RutaEjercicioSiguiente(const QString& rutaConta);

// Opens `base` on `ruta` with the caller's credentials and starts its transaction. Throws
// fb::Error.
void Conectar(db::IBDatabase& base, db::IBTransaction& transaccion, const QString& ruta,
              const QString& usuario, const QString& password);

// The notice of a connection that failed: server, path and user, never the password.
QString TextoErrorConexion(const QString& queBase, const QString& ruta, const QString& usuario,
                           const QString& causa);

} // namespace Asentra
