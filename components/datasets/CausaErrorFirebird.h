#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace fb {
class Error;
struct LockFolderRefusal;
}

// What a bookkeeper reads when the Firebird engine refuses: a Spanish sentence for the common
// causes (database file not found, no permission, not a database, wrong user or password,
// server not reachable, connection lost, database or record in use, a key another row of the
// table already has: the table is named), nothing for the others.
// A database the program may not write (the file or its folder read-only, or another user's)
// names its folder; any other refusal of the operating system on the database file is told by
// its Spanish cause (CausaError), naming the file. A database another process holds with the
// engine in its exclusive mode names that process when the system tells it (the Firebird
// server, or a program with its process and user) and says what to do, with the command that
// runs Firebird's tools beside the program (travesan_firebird, in the program folder).
std::optional<QString> CausaErrorFirebird(const fb::Error& Error);

// What a user who may not use the engine's lock folder reads, with how to join its group. An
// engine error for that cause is told with this text alone (no engine text: there is nothing
// more to it).
QString TextoCarpetaBloqueos(const fb::LockFolderRefusal& Rechazo);

// Why no database can be opened in this session, told before the engine would refuse each one
// with its own English ("CHARACTER SET ISO8859_1 is not defined"): the folder that FIREBIRD
// names in the login (`EnLaSesion`) is no Firebird 3 installation, or, FIREBIRD unset, the
// system has none. Nothing when there is one to use. Travesan and travesan_firebird tell it alike.
std::optional<QString> TextoSinFirebird(const QString& EnLaSesion);

// A notice's text followed by the engine's own text under the label every notice gives it:
// what the bookkeeper reads comes first, the detail for whoever supports them last.
QString TextoConDetalle(const QString& texto, const QString& detalle);

// A notice's text for an engine error: the Spanish sentence first when there is one, then the
// engine's own text (English, as fbclient gives it) as the detail for whoever supports the user.
// A path the engine cannot take (fb::ColonInLocalPath) is told by its sentence alone.
QString TextoErrorFirebird(const fb::Error& Error);

// A column the program needs that the database lacks, the database being older than the
// program: a field a dataset does not have (db::FieldNotFound, with the table it reads when it
// knows it), or the engine's "Column unknown" in a statement. Nothing for any other failure.
std::optional<QString> CausaColumnaQueFalta(const std::exception& Error);

// The column the engine's "Column unknown" names, as the statement wrote it (upper case, perhaps
// with its table's alias: "FV.TOTALPORTES"); nothing for any other error.
std::optional<QString> ColumnaDesconocida(const fb::Error& Error);

// The same for any failure, as the event loop's wording (ui::setErrorWording): the notice's text
// of an engine error or of a column the database lacks, nothing for the others.
std::optional<QString> TextoErrorFirebird(const std::exception& Error);
