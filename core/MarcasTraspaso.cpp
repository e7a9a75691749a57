/*
 * Records and replays the posting marks of a journal transfer run: which LINEASTRASPASOCONTABLE
 * lines it delivered and which documents to flag as posted. A MarcasTraspaso holds the header
 * identity, the line ranges and the document groups. Texto turns it into a line-based text that
 * DeTexto parses back, and Aplicar runs it in a caller's transaction, lines first and documents
 * after. TerminarTraspasoAnterior replays such a text for a run that died, retrying no-wait
 * transactions on lock conflicts under a LockWait. A process-wide map lets a run's delivery find
 * the MarcasDeLaEntrega registered for its header id.
 */
#include "MarcasTraspaso.h"

#include "EsperaEjecucion.h"
#include "MarcadoLineas.h"

#include "db/IBDatabase.h"
#include "db/HeldRowProbe.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "fb/Error.h"
#include "ui/LockWait.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <map>

namespace {

// Each statement marks the documents of one run of consecutive ids (:Desde, :Hasta), or one
// document (:Id) when it is a procedure.
struct SentenciaMarca {
    MarcaDocumentos Marca;
    // Run by MarcarDocumentosDe, which binds :Desde and :Hasta once per range when PorTramos is
    // true, and :Id once per document otherwise.
    const char* Sql;
    bool PorTramos;
    // What the mark was before a run took it (an unposted document), by runs of ids as well.
    const char* SqlQuitar;
};

// One entry per MarcaDocumentos value. SentenciaMarcaDe searches it in order, and DeTexto rejects
// any mark number that is not found here. The PartesCobro entry marks through a procedure, one id
// at a time, but unmarks by ranges like every other entry.
constexpr SentenciaMarca kSentenciasMarca[] = {
    {MarcaDocumentos::FacturasVenta,
     "update FACTURASVENTA set CONTABILIZADO = 1\nwhere IDFACTURASVENTA between :Desde and :Hasta", true,
     "update FACTURASVENTA set CONTABILIZADO = 0 where IDFACTURASVENTA between :Desde and :Hasta"},
    {MarcaDocumentos::FacturasCompra,
     "update FACTURASCOMPRA set CONTABILIZADO = 1 where IDFACTURASCOMPRA between :Desde and :Hasta", true,
     "update FACTURASCOMPRA set CONTABILIZADO = 0 where IDFACTURASCOMPRA between :Desde and :Hasta"},
    {MarcaDocumentos::FacturasGastos,
     "update FACTURASGASTOS set CONTABILIZADO = 1 where IDFACTURASGASTOS between :Desde and :Hasta", true,
     "update FACTURASGASTOS set CONTABILIZADO = 0 where IDFACTURASGASTOS between :Desde and :Hasta"},
    {MarcaDocumentos::Remesas,
     "UPDATE REMESAS SET TRASPASADACONTABILIDAD = 1 WHERE IDREMESAS BETWEEN :Desde AND :Hasta", true,
     "update REMESAS set TRASPASADACONTABILIDAD = 0 where IDREMESAS between :Desde and :Hasta"},
    {MarcaDocumentos::RemesasPago,
     "UPDATE REMESASPAGO SET TRASPASADACONTABILIDAD = 1 WHERE IDREMESASPAGO BETWEEN :Desde AND :Hasta", true,
     "update REMESASPAGO set TRASPASADACONTABILIDAD = 0 where IDREMESASPAGO between :Desde and :Hasta"},
    {MarcaDocumentos::PartesCobro, "EXECUTE PROCEDURE PRCONTABILIZARPARTECOBRO(:Id)", false,
     "update PARTESDECOBRO set TRASPASADACONTABILIDAD = 0 where IDPARTESDECOBRO between :Desde and :Hasta"},
    {MarcaDocumentos::DocumentosPago,
     "UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = 1 WHERE IDDOCUMENTOSPAGO BETWEEN :Desde AND :Hasta", true,
     "update DOCUMENTOSPAGO set CONTABILIZADO = 0 where IDDOCUMENTOSPAGO between :Desde and :Hasta"},
    {MarcaDocumentos::DocumentosCobro,
     "UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = 1 WHERE IDDOCUMENTOSCOBRO BETWEEN :Desde AND :Hasta", true,
     "update DOCUMENTOSCOBRO set CONTABILIZADO = 0 where IDDOCUMENTOSCOBRO between :Desde and :Hasta"},
    {MarcaDocumentos::MovimientosDeDocumentosCobro,
     "UPDATE MOVIMIENTOSCOBRO SET CONTABILIZADO = 'C' WHERE DOCUMENTOORIGENCOBRO BETWEEN :Desde AND :Hasta", true,
     "update MOVIMIENTOSCOBRO set CONTABILIZADO = null where DOCUMENTOORIGENCOBRO between :Desde and :Hasta"},
    {MarcaDocumentos::MovimientosCobro,
     "UPDATE MOVIMIENTOSCOBRO SET CONTABILIZADO = 'C' WHERE IDMOVIMIENTOSCOBRO BETWEEN :Desde AND :Hasta", true,
     "update MOVIMIENTOSCOBRO set CONTABILIZADO = null where IDMOVIMIENTOSCOBRO between :Desde and :Hasta"},
};

// Returns the entry whose enum value equals Marca, or null. For example, 6 gives the PartesCobro
// procedure entry, because the enum starts at FacturasVenta = 1.
const SentenciaMarca* SentenciaMarcaDe(int Marca)
{
    for (const SentenciaMarca& s : kSentenciasMarca)
        if (static_cast<int>(s.Marca) == Marca)
            return &s;
    return nullptr;
}

// Every statement in this file is set up here, so each one runs in the transaction the caller
// gives and commits or rolls back with it.
void PrepararMarcas(db::IBSQL& q, db::IBDatabase& Base, db::IBTransaction& Transaccion, const QString& Sql)
{
    q.SetDatabase(&Base);
    q.SetTransaction(&Transaccion);
    q.SQL().SetText(Sql);
}

// An empty Ids does nothing. A statement by ranges runs once per run of consecutive ids: ids 7, 8,
// 9 and 12 give two executions, 7–9 and 12–12. The procedure statement runs once for each id.
void MarcarDocumentosDe(db::IBDatabase& Base, db::IBTransaction& Transaccion, const DocumentosAMarcar& Documentos)
{
    if (Documentos.Ids.empty())
        return;
    const SentenciaMarca& s = *SentenciaMarcaDe(static_cast<int>(Documentos.Marca));
    db::IBSQL q;
    PrepararMarcas(q, Base, Transaccion, QString::fromLatin1(s.Sql));
    if (!s.PorTramos) {
        for (const int id : Documentos.Ids) {
            q.ParamByName(QStringLiteral("Id")).SetAsInteger(id);
            q.ExecQuery();
        }
        return;
    }
    for (const auto& [desde, hasta] : TramosConsecutivos(Documentos.Ids)) {
        q.ParamByName(QStringLiteral("Desde")).SetAsInteger(desde);
        q.ParamByName(QStringLiteral("Hasta")).SetAsInteger(hasta);
        q.ExecQuery();
    }
}

} // namespace

// Unmarks through SqlQuitar for every kind, the procedure kind included, and always by runs of
// consecutive ids. An empty Ids does nothing.
void QuitarMarcasDocumentos(db::IBDatabase& Base, db::IBTransaction& Transaccion, const DocumentosAMarcar& Documentos)
{
    if (Documentos.Ids.empty())
        return;
    db::IBSQL q;
    PrepararMarcas(q, Base, Transaccion, QString::fromLatin1(SentenciaMarcaDe(static_cast<int>(Documentos.Marca))->SqlQuitar));
    for (const auto& [desde, hasta] : TramosConsecutivos(Documentos.Ids)) {
        q.ParamByName(QStringLiteral("Desde")).SetAsInteger(desde);
        q.ParamByName(QStringLiteral("Hasta")).SetAsInteger(hasta);
        q.ExecQuery();
    }
}

namespace {

// The documents of transfer `IdTraspaso` some line of which is still pending.
QSet<int> DocumentosConLineasPendientes(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso)
{
    // A set, so an id that several pending lines name is counted once. It is checked in Aplicar
    // with contains.
    QSet<int> pendientes;
    db::IBSQL p;
    PrepararMarcas(p, Base, Transaccion,
             QStringLiteral("select distinct IDDOCUMENTO from LINEASTRASPASOCONTABLE\n"
                            "where (STATUS = 0) and (TRASPASOCONTABLE = :IdTraspaso)"));
    p.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
    for (p.ExecQuery(); !p.Eof(); p.Next())
        pendientes.insert(p.Fields(0).AsInteger());
    p.Close();
    return pendientes;
}

} // namespace

// Builds "TIPOTRASPASO|date-time" with milliseconds. A missing row leaves the result empty. With
// Retener the select adds "with lock", so Transaccion holds the header row until it ends, and a
// second finisher running at the same time meets a lock conflict.
QString IdentidadCabeceraMarcas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso, bool Retener)
{
    db::IBSQL q;
    PrepararMarcas(q, Base, Transaccion,
             QStringLiteral("select TIPOTRASPASO, FECHATRASPASO from TRASPASOCONTABLE\n"
                            "where IDTRASPASOCONTABLE = :IdTraspaso")
                 + (Retener ? QStringLiteral(" with lock") : QString()));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
    q.ExecQuery();
    QString identidad;
    // The fixed date format turns the identity into a plain text compare against Cabecera values
    // already written into texts and keys. Changing the format would make every saved identity
    // stop matching.
    if (!q.Eof())
        identidad = q.Fields(0).AsString() + QLatin1Char('|')
                    // As stored, whatever the workstation's time zone.
                    + q.Fields(1).AsDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    q.Close();
    return identidad;
}

namespace {

// Whether a line of `Marcas` is still pending.
bool QuedanLineasMarcas(db::IBDatabase& Base, db::IBTransaction& Transaccion, const MarcasTraspaso& Marcas)
{
    db::IBSQL q;
    // The "+ 0" keeps the engine from using an index on TRASPASOCONTABLE, so the id range drives
    // the lookup, and "first 1" stops at the first pending line found.
    PrepararMarcas(q, Base, Transaccion,
             QStringLiteral("select first 1 1 from LINEASTRASPASOCONTABLE\n"
                            "where (IDLINEASTRASPASOCONTABLE between :Desde and :Hasta)\n"
                            "and (TRASPASOCONTABLE + 0 = :IdTraspaso) and (STATUS = 0)"));
    // Stops at the first range that holds a pending line. With no ranges it returns false.
    for (const auto& [desde, hasta] : Marcas.Lineas) {
        q.ParamByName(QStringLiteral("Desde")).SetAsInteger(desde);
        q.ParamByName(QStringLiteral("Hasta")).SetAsInteger(hasta);
        q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(Marcas.IdTraspaso);
        q.ExecQuery();
        const bool queda = !q.Eof();
        q.Close();
        if (queda)
            return true;
    }
    return false;
}

// "a-b" per run of consecutive values ("a" for one).
QByteArray TextoTramosMarcas(const std::vector<std::pair<int, int>>& Tramos)
{
    // Every range adds a leading space, so the result appends straight after a field. Ranges
    // (10,12) and (15,15) give " 10-12 15".
    QByteArray texto;
    for (const auto& [desde, hasta] : Tramos) {
        texto += ' ' + QByteArray::number(desde);
        if (hasta != desde)
            texto += '-' + QByteArray::number(hasta);
    }
    return texto;
}

// Parses the fields from index Desde as "a" or "a-b", with a <= b. Any bad field fails the whole
// parse: "5-3", "1-2-3", or an empty field left by a doubled space.
std::optional<std::vector<std::pair<int, int>>> TramosDeTextoMarcas(const QList<QByteArray>& Campos, qsizetype Desde)
{
    std::vector<std::pair<int, int>> tramos;
    for (qsizetype i = Desde; i < Campos.size(); ++i) {
        const QList<QByteArray> extremos = Campos[i].split('-');
        bool ok1 = false;
        bool ok2 = true;
        const int a = extremos[0].toInt(&ok1);
        const int b = extremos.size() == 2 ? extremos[1].toInt(&ok2) : a;
        if (!ok1 || !ok2 || extremos.size() > 2 || b < a)
            return std::nullopt;
        tramos.emplace_back(a, b);
    }
    return tramos;
}

// Keywords of the text form. The first one is also the format tag, and DeTexto demands that it
// match exactly.
const QByteArray kPrimeraMarcas = "marcas 1";
const QByteArray kTraspasoMarcas = "traspaso";
const QByteArray kCabeceraMarcas = "cabecera";
const QByteArray kLineasMarcas = "lineas";
const QByteArray kSiNoQuedanMarcas = "si-no-quedan";
const QByteArray kSiempreMarcas = "siempre";

// One document line: the keyword, the mark number and its ranges. Siempre with mark 1 and ids 4,
// 5, 6 gives "siempre 1 4-6".
QByteArray TextoDocumentosMarcas(const QByteArray& Clave, const DocumentosAMarcar& d)
{
    return Clave + ' ' + QByteArray::number(static_cast<int>(d.Marca)) + TextoTramosMarcas(TramosConsecutivos(d.Ids))
           + '\n';
}

} // namespace

// The lines are marked first. The pending query then runs in the same transaction, so it sees the
// STATUS values just set and holds back only documents that still have a pending line.
int MarcasTraspaso::Aplicar(db::IBDatabase& Base, db::IBTransaction& Transaccion) const
{
    const int marcadas = MarcarTramosDeLineas(Base, Transaccion, IdTraspaso, Lineas);
    for (const DocumentosAMarcar& d : Siempre)
        MarcarDocumentosDe(Base, Transaccion, d);
    // Without conditional groups the pending query is skipped entirely. A LineasCabecera of -1
    // (unknown) matches no count of marked lines, so the pending lines are then read.
    if (SiNoQuedanLineas.empty())
        return marcadas;
    // A document with a line the delivery did not take stays unposted. When the marking took
    // every line of the header there is none to look for (reading them all again costs as much
    // as the marking).
    const QSet<int> pendientes =
        marcadas == LineasCabecera ? QSet<int>() : DocumentosConLineasPendientes(Base, Transaccion, IdTraspaso);
    // Each group is filtered by document id alone. A group left empty makes MarcarDocumentosDe
    // return without running anything.
    for (const DocumentosAMarcar& d : SiNoQuedanLineas) {
        DocumentosAMarcar marcables{d.Marca, {}};
        for (const int id : d.Ids)
            if (!pendientes.contains(id))
                marcables.Ids.push_back(id);
        MarcarDocumentosDe(Base, Transaccion, marcables);
    }
    return marcadas;
}

// For header 42 with four lines and ranges 10–12 and 15, the text reads "marcas 1", "traspaso 42",
// "cabecera <hex>" and "lineas 4 10-12 15", then the si-no-quedan groups and then the siempre
// groups. Every line ends in '\n'. Cabecera is hex-encoded UTF-8, so no space inside it can break
// the split on ' '.
QByteArray MarcasTraspaso::Texto() const
{
    QByteArray texto = kPrimeraMarcas + '\n';
    texto += kTraspasoMarcas + ' ' + QByteArray::number(IdTraspaso) + '\n';
    texto += kCabeceraMarcas + ' ' + Cabecera.toUtf8().toHex() + '\n';
    texto += kLineasMarcas + ' ' + QByteArray::number(LineasCabecera) + TextoTramosMarcas(Lineas) + '\n';
    for (const DocumentosAMarcar& d : SiNoQuedanLineas)
        texto += TextoDocumentosMarcas(kSiNoQuedanMarcas, d);
    for (const DocumentosAMarcar& d : Siempre)
        texto += TextoDocumentosMarcas(kSiempreMarcas, d);
    return texto;
}

// A text that does not end in '\n' fails, because the last piece of the split must be empty. An
// unknown keyword or mark number rejects the whole text rather than skipping one line. Ranges are
// expanded back into single ids, so 4-6 becomes 4, 5, 6.
std::optional<MarcasTraspaso> MarcasTraspaso::DeTexto(const QByteArray& Texto)
{
    QList<QByteArray> lineas = Texto.split('\n');
    if (lineas.size() < 5 || lineas.takeLast() != QByteArray() || lineas[0] != kPrimeraMarcas)
        return std::nullopt;
    MarcasTraspaso m;
    bool ok = false;
    const QList<QByteArray> traspaso = lineas[1].split(' ');
    const QList<QByteArray> cabecera = lineas[2].split(' ');
    const QList<QByteArray> lineasTraspaso = lineas[3].split(' ');
    if (traspaso.size() != 2 || traspaso[0] != kTraspasoMarcas || cabecera.size() != 2 || cabecera[0] != kCabeceraMarcas
        || lineasTraspaso.size() < 2 || lineasTraspaso[0] != kLineasMarcas)
        return std::nullopt;
    m.IdTraspaso = traspaso[1].toInt(&ok);
    if (!ok)
        return std::nullopt;
    m.Cabecera = QString::fromUtf8(QByteArray::fromHex(cabecera[1]));
    m.LineasCabecera = lineasTraspaso[1].toInt(&ok);
    const auto tramosLineas = TramosDeTextoMarcas(lineasTraspaso, 2);
    if (!ok || !tramosLineas)
        return std::nullopt;
    m.Lineas = *tramosLineas;
    for (qsizetype i = 4; i < lineas.size(); ++i) {
        const QList<QByteArray> campos = lineas[i].split(' ');
        if (campos.size() < 2 || (campos[0] != kSiNoQuedanMarcas && campos[0] != kSiempreMarcas))
            return std::nullopt;
        const int marca = campos[1].toInt(&ok);
        const auto tramos = TramosDeTextoMarcas(campos, 2);
        if (!ok || !SentenciaMarcaDe(marca) || !tramos)
            return std::nullopt;
        DocumentosAMarcar d{static_cast<MarcaDocumentos>(marca), {}};
        for (const auto& [desde, hasta] : *tramos)
            for (int id = desde; id <= hasta; ++id)
                d.Ids.push_back(id);
        (campos[0] == kSiempreMarcas ? m.Siempre : m.SiNoQuedanLineas).push_back(std::move(d));
    }
    return m;
}

// The same two lines Texto writes after "marcas 1". ClaveTraspaso::De therefore expects exactly
// three pieces: those two lines and the empty one after the last newline.
QByteArray MarcasTraspaso::Clave() const
{
    return kTraspasoMarcas + ' ' + QByteArray::number(IdTraspaso) + '\n' + kCabeceraMarcas + ' '
           + Cabecera.toUtf8().toHex() + '\n';
}

// Rejects anything but those two lines, an id that is not a number, or a header that decodes to
// nothing.
std::optional<ClaveTraspaso> ClaveTraspaso::De(const QByteArray& Clave)
{
    const QList<QByteArray> lineas = Clave.split('\n');
    if (lineas.size() != 3 || !lineas[2].isEmpty())
        return std::nullopt;
    const QList<QByteArray> traspaso = lineas[0].split(' ');
    const QList<QByteArray> cabecera = lineas[1].split(' ');
    if (traspaso.size() != 2 || traspaso[0] != kTraspasoMarcas || cabecera.size() != 2 || cabecera[0] != kCabeceraMarcas)
        return std::nullopt;
    bool ok = false;
    ClaveTraspaso c;
    c.IdTraspaso = traspaso[1].toInt(&ok);
    c.Cabecera = QString::fromUtf8(QByteArray::fromHex(cabecera[1]));
    if (!ok || c.Cabecera.isEmpty())
        return std::nullopt;
    return c;
}

// Leaves LineasCabecera at -1 and both document lists empty. If the header row is gone, Cabecera
// is empty, and a later IntentarTerminar answers Ajeno.
MarcasTraspaso MarcasDeLineas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso,
                              const LineasEntregadas& Lineas)
{
    MarcasTraspaso m;
    m.IdTraspaso = IdTraspaso;
    m.Cabecera = IdentidadCabeceraMarcas(Base, Transaccion, IdTraspaso, false);
    m.Lineas = TramosDeLineas(Base, Transaccion, IdTraspaso, Lineas);
    return m;
}

namespace {

// Between two tries of a dead run's finish while another transaction holds one of its rows, the
// wait lets the window's messages through for this long.
constexpr std::chrono::milliseconds kPausaTerminar{100};

// One try of a dead run's finish in `Transaccion` (which does not wait for held rows).
FinTraspasoAnterior IntentarTerminar(db::IBDatabase& Base, db::IBTransaction& Transaccion,
                                     const MarcasTraspaso& Marcas)
{
    // The header row is checked and held first. Two finishers therefore take turns, and the second
    // one, after the first commits, finds no pending line and returns YaMarcado. An empty Cabecera
    // is Ajeno even before the query.
    Transaccion.StartTransaction();
    if (Marcas.Cabecera.isEmpty()
        || IdentidadCabeceraMarcas(Base, Transaccion, Marcas.IdTraspaso, true) != Marcas.Cabecera) {
        Transaccion.Rollback();
        return FinTraspasoAnterior::Ajeno;
    }
    // The lines and the documents of a run are marked in one commit: a line of it marked says
    // the documents are too.
    if (!Marcas.Lineas.empty() && !QuedanLineasMarcas(Base, Transaccion, Marcas)) {
        Transaccion.Rollback();
        return FinTraspasoAnterior::YaMarcado;
    }
    // With no line ranges the pending check above is skipped, and the marks are applied again
    // every time.
    Marcas.Aplicar(Base, Transaccion);
    Transaccion.Commit();
    return FinTraspasoAnterior::Marcado;
}

bool Contiene(const std::vector<DocumentosAMarcar>& Grupos, MarcaDocumentos Marca, int Id)
{
    for (const DocumentosAMarcar& g : Grupos)
        if (g.Marca == Marca && std::find(g.Ids.begin(), g.Ids.end(), Id) != g.Ids.end())
            return true;
    return false;
}

} // namespace

// Text that cannot be parsed gives Ilegible without touching the database. One transaction object
// serves every try, and each try starts it afresh.
FinTraspasoAnterior TerminarTraspasoAnterior(db::IBDatabase& Base, const QByteArray& Etiqueta, ui::LockWait& Espera)
{
    const std::optional<MarcasTraspaso> marcas = MarcasTraspaso::DeTexto(Etiqueta);
    if (!marcas)
        return FinTraspasoAnterior::Ilegible;
    // Its statements lock, read and mark: run again and rolled back they leave nothing, so a row
    // they find held is probed, and a holder whose program died lets go.
    db::HeldRowProbe sonda;
    db::IBTransaction transaccion(&Base);
    // No wait: a held row raises a lock conflict at once, so the loop paces its tries through
    // Espera instead of blocking the window inside the engine.
    transaccion.SetWait(false, 0);
    transaccion.SetHeldRowProbe(&sonda);
    for (;;) {
        try {
            return IntentarTerminar(Base, transaccion, *marcas);
        } catch (const fb::Error& e) {
            // Rolled back so that the next try's StartTransaction finds the transaction closed. A
            // failing rollback is swallowed, so the original error is the one that is retried or
            // rethrown.
            if (transaccion.InTransaction()) {
                try {
                    transaccion.Rollback();
                } catch (const fb::Error&) {
                    // The failure itself is what is told.
                }
            }
            // Only lock conflicts are retried. Any other database error leaves here with nothing
            // committed.
            if (!e.lockConflict())
                throw;
        }
        if (!Espera.keepWaiting()) {
            if (Espera.stopped())
                throw EjecucionDetenida();
            throw FilasTraspasoAnteriorEnUso();
        }
        Espera.pause(kPausaTerminar);
    }
}

FilasTraspasoAnteriorEnUso::FilasTraspasoAnteriorEnUso()
    : std::runtime_error("otro usuario tiene en uso alguno de sus documentos")
{
}

// True only if every id of every group appears in Siempre or SiNoQuedanLineas under the same mark,
// and at least one id was checked. An empty Documentos gives false.
bool MarcaLosDocumentos(const MarcasTraspaso& Marcas, const std::vector<DocumentosAMarcar>& Documentos)
{
    bool alguno = false;
    for (const DocumentosAMarcar& d : Documentos)
        for (const int id : d.Ids) {
            if (!Contiene(Marcas.Siempre, d.Marca, id) && !Contiene(Marcas.SiNoQuedanLineas, d.Marca, id))
                return false;
            alguno = true;
        }
    return alguno;
}

namespace {

// A function-local static, so the map exists before the first constructor registers in it. One map
// serves every delivery in the process.
std::map<int, MarcasDeLaEntrega*>& MarcasDeEntregasEnCurso()
{
    static std::map<int, MarcasDeLaEntrega*> entregas;
    return entregas;
}

} // namespace

MarcasDeLaEntrega::MarcasDeLaEntrega(int IdTraspaso, Calcular Marcas)
    : m_idTraspaso(IdTraspaso), m_marcas(std::move(Marcas))
{
    // A later object with the same id replaces the earlier one's entry.
    MarcasDeEntregasEnCurso()[m_idTraspaso] = this;
}

MarcasDeLaEntrega::~MarcasDeLaEntrega()
{
    auto& entregas = MarcasDeEntregasEnCurso();
    // Erases only an entry that still points here. An older object with the same id that is
    // destroyed later leaves the newer registration in place.
    if (const auto it = entregas.find(m_idTraspaso); it != entregas.end() && it->second == this)
        entregas.erase(it);
}

MarcasDeLaEntrega* MarcasDeLaEntrega::De(int IdTraspaso)
{
    const auto& entregas = MarcasDeEntregasEnCurso();
    const auto it = entregas.find(IdTraspaso);
    return it == entregas.end() ? nullptr : it->second;
}

// m_anotadas is set only after Calcular returns, so a Calcular that throws leaves Anotadas false.
MarcasTraspaso MarcasDeLaEntrega::Marcas(const LineasEntregadas& Lineas)
{
    MarcasTraspaso marcas = m_marcas(Lineas);
    m_anotadas = true;
    return marcas;
}
