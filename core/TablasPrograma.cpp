#include "TablasPrograma.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "fb/Error.h"

#include <QStringList>

namespace {

struct DefinicionTabla {
    TablaPrograma Tabla;
    const char* Nombre;
    // Run in order, in one transaction: the table, then its rights.
    const char* const* Sentencias;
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
    {TablaPrograma::TraspasosDirectos, "TRASPASOSDIRECTOS", kTraspasosDirectos},
    {TablaPrograma::EntregasEnCurso, "ENTREGASENCURSO", kEntregasEnCurso},
};

const DefinicionTabla& Definicion(TablaPrograma Tabla)
{
    for (const DefinicionTabla& d : kTablas)
        if (d.Tabla == Tabla)
            return d;
    throw std::logic_error("tabla del programa desconocida");
}

bool Existe(db::IBDatabase& Base, const QString& Nombre)
{
    db::IBTransaction lectura(&Base);
    lectura.StartTransaction();
    db::IBSQL q;
    q.SetDatabase(&Base);
    q.SetTransaction(&lectura);
    q.SQL().SetText(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :Nombre"));
    q.ParamByName(QStringLiteral("Nombre")).SetAsString(Nombre);
    q.ExecQuery();
    const bool existe = !q.Eof();
    q.Close();
    lectura.Commit();
    return existe;
}

void Crear(db::IBDatabase& Base, const DefinicionTabla& Definicion)
{
    db::IBTransaction creacion(&Base);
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
    if (Existe(Base, nombre))
        return;
    try {
        Crear(Base, definicion);
    } catch (const fb::Error&) {
        // Another program made it meanwhile: what it made is the table.
        if (Existe(Base, nombre))
            return;
        throw;
    }
}
