#include "TablasPrograma.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "fb/Error.h"

#include <QStringList>

#include <optional>

namespace {

struct DefinicionTabla {
    TablaPrograma Tabla;
    const char* Nombre;
    // Run in order, in one transaction: the table, then its rights.
    const char* const* Sentencias;
    // What needs the table ("el traspaso directo"), and its first use, which creates it.
    const char* QuienLaNecesita;
    const char* PrimerUso;
};

// A direct posting under way: the documents its claim marked posted before the posting library
// ran (MARCAS, as the program writes a run's marks), and whether the accounting journal tells
// which of them the library posted (CONSULTARDIARIO 1). The running program holds its row until
// it has taken the marks off what the library left unposted and deleted it; a row nobody holds
// was left by a program that died, and the next run finishes it.
constexpr const char* kTraspasosDirectos[] = {
    "create table TRASPASOSDIRECTOS (\n"
    "  IDTRASPASOCONTABLE   INTEGER NOT NULL,\n"
    "  MARCAS               BLOB SUB_TYPE 0,\n"
    "  CONSULTARDIARIO      SMALLINT DEFAULT 0,\n"
    "  CONSTRAINT PK_TRASPASOSDIRECTOS PRIMARY KEY (IDTRASPASOCONTABLE)\n"
    ")",
    "grant select, insert, update, delete on TRASPASOSDIRECTOS to public",
    nullptr};

// A delivery to files under way (EntregaEnCurso), in two rows of its run: PARTE 0, which the
// run's claim holds while the run lives (a row nobody holds was left by a program that died), and
// PARTE 1, what the delivery got to: ESTADO (0 noted, 1 its files written and about to take their
// names, 2 delivered), its link folder (CARPETA, UTF-8), what its run marks once the files stand
// (MARCAS, as the program writes a run's marks) and its files (FICHEROS: one line each, with size
// and SHA-256; NUMEROFICHEROS of them). The run's marks delete both in their own commit.
constexpr const char* kEntregasEnCurso[] = {
    "create table ENTREGASENCURSO (\n"
    "  IDTRASPASOCONTABLE   INTEGER NOT NULL,\n"
    "  PARTE                SMALLINT NOT NULL,\n"
    "  ESTADO               SMALLINT DEFAULT 0 NOT NULL,\n"
    "  CARPETA              BLOB SUB_TYPE 0,\n"
    "  MARCAS               BLOB SUB_TYPE 0,\n"
    "  FICHEROS             BLOB SUB_TYPE 0,\n"
    "  NUMEROFICHEROS       INTEGER DEFAULT 0 NOT NULL,\n"
    "  CONSTRAINT PK_ENTREGASENCURSO PRIMARY KEY (IDTRASPASOCONTABLE, PARTE)\n"
    ")",
    "grant select, insert, update, delete on ENTREGASENCURSO to public",
    nullptr};

constexpr DefinicionTabla kTablas[] = {
    {TablaPrograma::TraspasosDirectos, "TRASPASOSDIRECTOS", kTraspasosDirectos, "el traspaso directo",
     "un primer traspaso directo"},
    {TablaPrograma::EntregasEnCurso, "ENTREGASENCURSO", kEntregasEnCurso, "el traspaso a fichero",
     "un primer traspaso a fichero"},
};

const DefinicionTabla& Definicion(TablaPrograma Tabla)
{
    for (const DefinicionTabla& d : kTablas)
        if (d.Tabla == Tabla)
            return d;
    throw std::logic_error("tabla del programa desconocida");
}

// The engine's codes of a creation that met another program's creation of the same table: its
// "unsuccessful metadata update" (the table already exists, is in use, or a deadlock on the
// system tables), a duplicate key in them, or a row another transaction holds.
constexpr long kMetadatosNoActualizados = 335544351;
constexpr long kSinPermiso = 335544352;
constexpr long kObjetoEnUso = 335544453;
constexpr long kClaveDuplicada = 335544349;
constexpr long kClaveUnicaDuplicada = 335544665;

// Tries of the creation while another program's creation of the same table is under way; each
// waits for that program's transaction (kEsperaCreacion) and then looks again.
constexpr int kIntentos = 5;
constexpr int kEsperaCreacionSegundos = 5;

// The connected user may not create tables here (Firebird 3: no CREATE TABLE right, and neither
// the database's owner, SYSDBA nor RDB$ADMIN). The engine says it in the lines of its
// "unsuccessful metadata update".
bool SinPermisoParaCrear(const fb::Error& e)
{
    if (e.code() == kSinPermiso)
        return true;
    return e.code() == kMetadatosNoActualizados
           && (e.message().contains(QLatin1String("no privilege"), Qt::CaseInsensitive)
               || e.message().contains(QLatin1String("no permission"), Qt::CaseInsensitive));
}

bool CreacionConcurrente(const fb::Error& e)
{
    return e.lockConflict() || e.code() == kMetadatosNoActualizados || e.code() == kObjetoEnUso
           || e.code() == kClaveDuplicada || e.code() == kClaveUnicaDuplicada;
}

// The first column of the first row `Sql` reads (with `Nombre` as its :Nombre, when it has one),
// in a reading transaction of its own; nothing when it reads no row.
std::optional<QString> PrimerValor(db::IBDatabase& Base, const QString& Sql, const QString& Nombre = {})
{
    db::IBTransaction lectura(&Base);
    lectura.StartTransaction();
    db::IBSQL q;
    q.SetDatabase(&Base);
    q.SetTransaction(&lectura);
    q.SQL().SetText(Sql);
    if (!Nombre.isEmpty())
        q.ParamByName(QStringLiteral("Nombre")).SetAsString(Nombre);
    q.ExecQuery();
    std::optional<QString> valor;
    if (!q.Eof())
        valor = q.Fields(0).AsString().trimmed();
    q.Close();
    lectura.Commit();
    return valor;
}

bool Existe(db::IBDatabase& Base, const QString& Nombre)
{
    return PrimerValor(Base, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :Nombre"), Nombre)
        .has_value();
}

void Crear(db::IBDatabase& Base, const DefinicionTabla& Definicion)
{
    db::IBTransaction creacion(&Base);
    // Another program's creation of the same table, not yet committed, is waited for: its commit
    // makes this one fail on the table there, its rollback lets this one through.
    creacion.SetWait(true, kEsperaCreacionSegundos);
    creacion.StartTransaction();
    db::IBSQL q;
    q.SetDatabase(&Base);
    q.SetTransaction(&creacion);
    for (const char* const* s = Definicion.Sentencias; *s; ++s) {
        q.SQL().SetText(QString::fromLatin1(*s));
        q.ExecQuery();
        q.Close();
    }
    creacion.Commit();
}

QString UsuarioConectado(db::IBDatabase& Base)
{
    return PrimerValor(Base, QStringLiteral("select CURRENT_USER from RDB$DATABASE")).value_or(QString());
}

TablaProgramaNoCreada SinPermiso(db::IBDatabase& Base, const DefinicionTabla& Definicion, const fb::Error& e)
{
    QString usuario;
    try {
        usuario = UsuarioConectado(Base);
    } catch (...) {
        // The sentence names the user only when the database tells who it is.
    }
    const QString quien = usuario.isEmpty() ? QStringLiteral("este usuario") : QStringLiteral("el usuario ") + usuario;
    const QString mensaje =
        QStringLiteral("%1 no puede crear en la base de datos de gestión la tabla %2, que necesita %3: el "
                       "propietario de la base de datos o SYSDBA debe hacer %4 en esta empresa, o darle a %5 "
                       "el permiso de crear tablas.")
            .arg(quien.left(1).toUpper() + quien.mid(1), QString::fromLatin1(Definicion.Nombre),
                 QString::fromUtf8(Definicion.QuienLaNecesita), QString::fromUtf8(Definicion.PrimerUso),
                 usuario.isEmpty() ? QStringLiteral("ese usuario") : usuario);
    return TablaProgramaNoCreada(mensaje, e.message());
}

} // namespace

QString NombreTablaPrograma(TablaPrograma Tabla)
{
    return QString::fromLatin1(Definicion(Tabla).Nombre);
}

TablaProgramaNoCreada::TablaProgramaNoCreada(const QString& Mensaje, const QString& Detalle)
    : std::runtime_error(Mensaje.toStdString()), m_detalle(Detalle)
{
}

void AsegurarTablaPrograma(db::IBDatabase& Base, TablaPrograma Tabla)
{
    const DefinicionTabla& definicion = Definicion(Tabla);
    const QString nombre = QString::fromLatin1(definicion.Nombre);
    for (int intento = 1;; ++intento) {
        if (Existe(Base, nombre))
            return;
        try {
            Crear(Base, definicion);
            return;
        } catch (const fb::Error& e) {
            if (SinPermisoParaCrear(e))
                throw SinPermiso(Base, definicion, e);
            // Another program made it meanwhile: what it made is the table. Its creation still
            // under way (the table in use, its rows of the system tables held), it is looked
            // for again.
            if (Existe(Base, nombre))
                return;
            if (!CreacionConcurrente(e) || intento == kIntentos)
                throw;
        }
    }
}
