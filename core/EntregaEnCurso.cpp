/*
 * Records a run's delivery of files to a folder in ENTREGASENCURSO, so that a later run can find a
 * delivery left unfinished and check it. Each run has a row with PARTE 0, which it holds locked in
 * its transaction, and, once it notes a delivery, a row with PARTE 1. That row carries the folder,
 * the marks, a state that goes from 0 to 1 to 2, and the list of files with their sizes and
 * SHA-256 sums. AnotarEntrega, PrepararEntrega and EntregaHecha each commit in a transaction of
 * their own, apart from the run's transaction. EntregasEnCurso lists every run's rows,
 * TomarEntrega locks one run's row and reads it, and ComprobarFicheros checks which noted files
 * stand whole in the folder.
 */
#include "EntregaEnCurso.h"

#include "TablasPrograma.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "fb/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace {

// The engine's "Dynamic SQL Error", which names an unknown table in its text.
constexpr long kErrorSqlEntregas = 335544569;

void PrepararSqlEntrega(db::IBSQL& q, db::IBDatabase& Base, db::IBTransaction& Transaccion, const QString& Sql)
{
    q.SetDatabase(&Base);
    q.SetTransaction(&Transaccion);
    q.SQL().SetText(Sql);
}

// One statement with the run's id, in a transaction of its own, committed.
template <typename Parametros>
void EnTransaccionPropia(db::IBDatabase& Base, const QString& Sql, int IdTraspaso, Parametros parametros)
{
    // The commit does not depend on the caller's transaction. On any failure this transaction is
    // rolled back, if still open, and the error is rethrown.
    db::IBTransaction t(&Base);
    t.StartTransaction();
    try {
        db::IBSQL q;
        PrepararSqlEntrega(q, Base, t, Sql);
        q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
        // The callback sets any further parameters; the empty lambdas serve statements whose only
        // parameter is :IdTraspaso.
        parametros(q);
        q.ExecQuery();
        q.Close();
        t.Commit();
    } catch (...) {
        if (t.InTransaction())
            t.Rollback();
        throw;
    }
}

// Writes one line per file: the size, the hex sum, then the final and temporary names as
// hex-encoded UTF-8, so a space or newline in a name cannot split the fields. A 12-byte file named
// "a b", for example, gives "12 <sum> 612062 <temporary in hex>".
QByteArray TextoFicheros(const std::vector<FicheroEntrega>& Ficheros)
{
    QByteArray texto;
    for (const FicheroEntrega& f : Ficheros)
        texto += QByteArray::number(f.Tamano) + ' ' + f.Suma + ' ' + f.Nombre.toUtf8().toHex() + ' '
                 + f.Temporal.toUtf8().toHex() + '\n';
    return texto;
}

// Reverses TextoFicheros. A line without exactly four fields is skipped, such as the empty piece
// after the last newline, so an empty text gives no files.
std::vector<FicheroEntrega> FicherosDeTexto(const QByteArray& Texto)
{
    std::vector<FicheroEntrega> ficheros;
    for (const QByteArray& linea : Texto.split('\n')) {
        const QList<QByteArray> campos = linea.split(' ');
        if (campos.size() != 4)
            continue;
        ficheros.push_back({QString::fromUtf8(QByteArray::fromHex(campos[2])),
                            QString::fromUtf8(QByteArray::fromHex(campos[3])), campos[0].toLongLong(), campos[1]});
    }
    return ficheros;
}

// Returns the size and the hex SHA-256 of the file, in the same form that FicherosDeConjunto
// stores, so the two compare directly. It gives nothing when the path is a link, is not a regular
// file, cannot be opened, or cannot be read through.
std::optional<std::pair<qint64, QByteArray>> SumaDe(const QString& Ruta)
{
    const QFileInfo info(Ruta);
    // A link is never followed: what stands at the name must be the file itself.
    if (info.isSymLink() || !info.isFile())
        return std::nullopt;
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash suma(QCryptographicHash::Sha256);
    if (!suma.addData(&f))
        return std::nullopt;
    return std::make_pair(f.size(), suma.result().toHex());
}

} // namespace

QStringList EntregaEnCurso::Nombres() const
{
    QStringList n;
    for (const FicheroEntrega& f : Ficheros)
        n << f.Nombre;
    return n;
}

// The PARTE 0 row is written and committed on its own, then locked in Transaccion. The lock
// therefore lasts as long as the caller's transaction does, while the committed row is visible to
// other runs.
void RetenerEntrega(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso)
{
    AsegurarTablaPrograma(Base, TablaPrograma::EntregasEnCurso);
    Transaccion.ensureStarted();
    db::IBSQL retener;
    PrepararSqlEntrega(retener, Base, Transaccion,
                       QStringLiteral("select IDTRASPASOCONTABLE from ENTREGASENCURSO\n"
                                      "where IDTRASPASOCONTABLE = :IdTraspaso and PARTE = 0 with lock"));
    // A finisher may take the row for a dead run's in the moment between its commit and its
    // hold: it is then written again.
    for (int intento = 0; intento < 3; ++intento) {
        // Because of update or insert, a row left by an earlier try is matched rather than
        // duplicated.
        EnTransaccionPropia(Base,
                            QStringLiteral("update or insert into ENTREGASENCURSO (IDTRASPASOCONTABLE, PARTE)\n"
                                           "values (:IdTraspaso, 0) matching (IDTRASPASOCONTABLE, PARTE)"),
                            IdTraspaso, [](db::IBSQL&) {});
        retener.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
        retener.ExecQuery();
        const bool retenida = !retener.Eof();
        retener.Close();
        // An empty result means the row was deleted between the commit and the lock. It is written
        // again, and after three such tries the function throws.
        if (retenida)
            return;
    }
    throw std::runtime_error("no se ha podido anotar el traspaso en ENTREGASENCURSO");
}

// Creates the PARTE 1 row in state 0, with the folder as UTF-8 and the marks, only when the run
// has none yet. An existing row keeps its folder, marks and files untouched.
void AnotarEntrega(db::IBDatabase& Base, int IdTraspaso, const QString& Carpeta, const QByteArray& Marcas)
{
    EnTransaccionPropia(Base,
                        // A run that delivers more than once keeps the files it noted before.
                        QStringLiteral("merge into ENTREGASENCURSO e\n"
                                       "using (select cast(:IdTraspaso as integer) ID from RDB$DATABASE) n\n"
                                       "on e.IDTRASPASOCONTABLE = n.ID and e.PARTE = 1\n"
                                       "when not matched then insert\n"
                                       "(IDTRASPASOCONTABLE, PARTE, ESTADO, CARPETA, MARCAS, NUMEROFICHEROS)\n"
                                       "values (n.ID, 1, 0, :Carpeta, :Marcas, 0)"),
                        IdTraspaso, [&](db::IBSQL& q) {
                            q.ParamByName(QStringLiteral("Carpeta")).SetAsVariant(Carpeta.toUtf8());
                            q.ParamByName(QStringLiteral("Marcas")).SetAsVariant(Marcas);
                        });
}

// Merges the new files into those already noted: a file of the same name replaces the earlier
// entry and moves to the end. Noted {A,B} plus new {B,C}, for example, gives {A,B,C}, with B's new
// size and sum. The merged list, the count, the marks and state 1 are then committed together.
void PrepararEntrega(db::IBDatabase& Base, int IdTraspaso, const QByteArray& Marcas,
                     const std::vector<FicheroEntrega>& Ficheros)
{
    db::IBTransaction t(&Base);
    t.StartTransaction();
    try {
        // A run that puts several sets in place keeps the files of all of them.
        std::vector<FicheroEntrega> todos;
        {
            db::IBSQL q;
            PrepararSqlEntrega(q, Base, t,
                     QStringLiteral("select FICHEROS from ENTREGASENCURSO where IDTRASPASOCONTABLE = :IdTraspaso and PARTE = 1"));
            q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
            q.ExecQuery();
            if (!q.Eof())
                todos = FicherosDeTexto(q.Fields(0).AsVariant().toByteArray());
            q.Close();
        }
        for (const FicheroEntrega& f : Ficheros) {
            std::erase_if(todos, [&](const FicheroEntrega& t) { return t.Nombre == f.Nombre; });
            todos.push_back(f);
        }
        db::IBSQL u;
        PrepararSqlEntrega(u, Base, t,
                 QStringLiteral("update ENTREGASENCURSO set ESTADO = 1, MARCAS = :Marcas, FICHEROS = :Ficheros,\n"
                                "NUMEROFICHEROS = :Numero where IDTRASPASOCONTABLE = :IdTraspaso and PARTE = 1"));
        u.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
        u.ParamByName(QStringLiteral("Marcas")).SetAsVariant(Marcas);
        u.ParamByName(QStringLiteral("Ficheros")).SetAsVariant(TextoFicheros(todos));
        u.ParamByName(QStringLiteral("Numero")).SetAsInteger(static_cast<int>(todos.size()));
        u.ExecQuery();
        // No row updated means the PARTE 1 row is missing, either because AnotarEntrega never ran
        // or because the row was removed. The error then rolls back and nothing is committed.
        const bool hecho = u.RowsAffected() == 1;
        u.Close();
        if (!hecho)
            throw std::runtime_error("el registro de la entrega ya no está en la base de datos");
        t.Commit();
    } catch (...) {
        if (t.InTransaction())
            t.Rollback();
        throw;
    }
}

// State 2 marks the delivery's files as in place. If the PARTE 1 row is gone, the update simply
// affects nothing.
void EntregaHecha(db::IBDatabase& Base, int IdTraspaso)
{
    EnTransaccionPropia(Base,
                        QStringLiteral("update ENTREGASENCURSO set ESTADO = 2\n"
                                       "where IDTRASPASOCONTABLE = :IdTraspaso and PARTE = 1"),
                        IdTraspaso, [](db::IBSQL&) {});
}

// Both rows of the run go in the caller's transaction, so they disappear only when that
// transaction commits.
void BorrarEntrega(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso)
{
    Transaccion.ensureStarted();
    db::IBSQL q;
    PrepararSqlEntrega(q, Base, Transaccion,
             QStringLiteral("delete from ENTREGASENCURSO where IDTRASPASOCONTABLE = :IdTraspaso"));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
    q.ExecQuery();
    q.Close();
}

// Removes only the delivery row and keeps the PARTE 0 row. Any failure is swallowed, as noexcept
// requires.
void QuitarEntrega(db::IBDatabase& Base, int IdTraspaso) noexcept
{
    try {
        EnTransaccionPropia(Base,
                            QStringLiteral("delete from ENTREGASENCURSO where IDTRASPASOCONTABLE = :IdTraspaso\n"
                                           "and PARTE = 1"),
                            IdTraspaso, [](db::IBSQL&) {});
    } catch (...) {
        // The next run finds no file of it standing and undoes it.
    }
}

// Removes the PARTE 0 row only while the run has no PARTE 1 row, so a noted delivery keeps its
// run's row for a later run to find.
void SoltarEntrega(db::IBDatabase& Base, int IdTraspaso) noexcept
{
    try {
        EnTransaccionPropia(Base,
                            QStringLiteral("delete from ENTREGASENCURSO r\n"
                                           "where r.IDTRASPASOCONTABLE = :IdTraspaso and r.PARTE = 0 and not exists\n"
                                           "(select 1 from ENTREGASENCURSO e\n"
                                           " where e.IDTRASPASOCONTABLE = r.IDTRASPASOCONTABLE and e.PARTE = 1)"),
                            IdTraspaso, [](db::IBSQL&) {});
    } catch (...) {
        // The next run finds it free and undoes it.
    }
}

namespace {

// The run's row and, when it noted a delivery, what the delivery got to.
const QString kSelectEntregas =
    QStringLiteral("select r.IDTRASPASOCONTABLE, e.PARTE, e.ESTADO, e.CARPETA, e.MARCAS, e.FICHEROS\n"
                   "from ENTREGASENCURSO r\n"
                   "left join ENTREGASENCURSO e on e.IDTRASPASOCONTABLE = r.IDTRASPASOCONTABLE and e.PARTE = 1\n"
                   "where r.PARTE = 0");

// Anotada is set only when the left join found a PARTE 1 row. An ESTADO outside 0..2 is clamped to
// the nearest valid state, so 5, for example, reads as 2.
EntregaEnCurso LeerEntrega(db::IBSQL& q)
{
    EntregaEnCurso e;
    e.IdTraspaso = q.Fields(0).AsInteger();
    e.Anotada = !q.Fields(1).IsNull();
    e.Estado = static_cast<EstadoEntrega>(std::clamp(q.Fields(2).AsInteger(), 0, 2));
    e.Carpeta = QString::fromUtf8(q.Fields(3).AsVariant().toByteArray());
    e.Marcas = q.Fields(4).AsVariant().toByteArray();
    e.Ficheros = FicherosDeTexto(q.Fields(5).AsVariant().toByteArray());
    return e;
}

} // namespace

// Reads every run's row in a transaction of its own, ordered by id. An engine "Dynamic SQL Error"
// that names ENTREGASENCURSO gives an empty list; any other error is rethrown after the rollback.
std::vector<EntregaEnCurso> EntregasEnCurso(db::IBDatabase& Base)
{
    std::vector<EntregaEnCurso> entregas;
    db::IBTransaction t(&Base);
    t.StartTransaction();
    db::IBSQL q;
    PrepararSqlEntrega(q, Base, t, kSelectEntregas + QStringLiteral("\norder by r.IDTRASPASOCONTABLE"));
    try {
        for (q.ExecQuery(); !q.Eof(); q.Next())
            entregas.push_back(LeerEntrega(q));
    } catch (const fb::Error& e) {
        q.Close();
        t.Rollback();
        // No run of this program has claimed on it.
        if (e.code() == kErrorSqlEntregas && e.message().contains(QStringLiteral("ENTREGASENCURSO"), Qt::CaseInsensitive))
            return {};
        throw;
    }
    q.Close();
    t.Commit();
    return entregas;
}

// The run's row is locked in Transaccion before the record is read. A run with no PARTE 0 row
// gives nothing.
std::optional<EntregaEnCurso> TomarEntrega(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso)
{
    Transaccion.ensureStarted();
    db::IBSQL retener;
    PrepararSqlEntrega(retener, Base, Transaccion,
                       QStringLiteral("select IDTRASPASOCONTABLE from ENTREGASENCURSO\n"
                                      "where IDTRASPASOCONTABLE = :IdTraspaso and PARTE = 0 with lock"));
    retener.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
    retener.ExecQuery();
    const bool hay = !retener.Eof();
    retener.Close();
    if (!hay)
        return std::nullopt;
    db::IBSQL q;
    PrepararSqlEntrega(q, Base, Transaccion, kSelectEntregas + QStringLiteral(" and r.IDTRASPASOCONTABLE = :IdTraspaso"));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
    q.ExecQuery();
    std::optional<EntregaEnCurso> entrega;
    if (!q.Eof())
        entrega = LeerEntrega(q);
    q.Close();
    return entrega;
}

// Each pair is a destination and a temporary path. The temporary file is hashed, and both paths
// are kept by file name only. The function throws, naming the temporary path, as soon as one
// cannot be read.
std::vector<FicheroEntrega> FicherosDeConjunto(const std::vector<std::pair<QString, QString>>& Rutas)
{
    std::vector<FicheroEntrega> ficheros;
    for (const auto& [destino, temporal] : Rutas) {
        const auto suma = SumaDe(temporal);
        if (!suma)
            throw std::runtime_error(QStringLiteral("no se puede leer %1").arg(QDir::toNativeSeparators(temporal))
                                         .toStdString());
        ficheros.push_back({QFileInfo(destino).fileName(), QFileInfo(temporal).fileName(), suma->first, suma->second});
    }
    return ficheros;
}

// A file counts as in place (EnPie) only when the file under its final name has the noted size and
// sum. Otherwise it goes to Faltan, and so does every file when the folder is empty or absent.
FicherosEnCarpeta ComprobarFicheros(const EntregaEnCurso& Entrega)
{
    FicherosEnCarpeta resultado;
    const QDir carpeta(Entrega.Carpeta);
    const bool alcanzable = !Entrega.Carpeta.isEmpty() && carpeta.exists();
    resultado.SinRenombrar = alcanzable && !Entrega.Ficheros.empty();
    for (const FicheroEntrega& f : Entrega.Ficheros) {
        const auto suma = alcanzable ? SumaDe(carpeta.filePath(f.Nombre)) : std::nullopt;
        const bool entero = suma && suma->first == f.Tamano && suma->second == f.Suma;
        (entero ? resultado.EnPie : resultado.Faltan) << f.Nombre;
        // SinRenombrar stays true only while every temporary file also matches, which means none
        // has been renamed yet; with no files it is false from the start.
        if (resultado.SinRenombrar) {
            const auto temporal = SumaDe(carpeta.filePath(f.Temporal));
            // Once this turns false, no later temporary is hashed. With three files whose second
            // temporary is gone, for example, the third temporary is never checked.
            resultado.SinRenombrar = temporal && temporal->first == f.Tamano && temporal->second == f.Suma;
        }
    }
    return resultado;
}
