#include "TraspasoDirectoEnCurso.h"

#include "EsperaEjecucion.h"
#include "ListaDocumentos.h"
#include "LineasEntregadas.h"
#include "MarcadoLineas.h"

#include "CausaErrorFirebird.h"

#include "db/HeldRowProbe.h"
#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "fb/Error.h"
#include "ui/LockWait.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace {

// The engine's "Dynamic SQL Error", which names an unknown table in its text.
constexpr long ErrorSql = 335544569;

const QString kTabla = QStringLiteral("TRASPASOSDIRECTOS");

// Between two tries of a record another program holds, the wait lets the window's messages
// through for this long.
constexpr std::chrono::milliseconds kPausaAnteriores{100};

bool TablaAusente(const fb::Error& e)
{
    return e.code() == ErrorSql && e.message().contains(kTabla, Qt::CaseInsensitive);
}

void PrepararDirecto(db::IBSQL& q, db::IBDatabase& Base, db::IBTransaction& Transaccion, const QString& Sql)
{
    q.SetDatabase(&Base);
    q.SetTransaction(&Transaccion);
    q.SQL().SetText(Sql);
}

// A pending line of the transfer and the document it names.
struct LineaPendiente {
    int Id = 0;
    int IdDocumento = 0;
    QString Origen;
    QString Nombre;
};

std::vector<LineaPendiente> LineasPendientes(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso)
{
    db::IBSQL q;
    PrepararDirecto(q, Base, Transaccion,
                    QStringLiteral("select IDLINEASTRASPASOCONTABLE, IDDOCUMENTO, ORIGENDATOS, CODIGOSERIEFACTURA, DOCUMENTO\n"
                                   "from LINEASTRASPASOCONTABLE where (TRASPASOCONTABLE = :IdTraspaso) and (STATUS = 0)\n"
                                   "order by IDLINEASTRASPASOCONTABLE"));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
    std::vector<LineaPendiente> lineas;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const QString serie = q.Fields(3).AsString().trimmed();
        lineas.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsInteger(), q.Fields(2).AsString().trimmed(),
                          (serie.isEmpty() ? QString() : serie + QLatin1Char('/')) + q.Fields(4).AsString().trimmed()});
    }
    q.Close();
    return lineas;
}

// The documents of `Lineas` the journal holds, by id and origin: one whose entry the library
// committed before its marks were given up or its program died. The document's id and origin
// name it in the journal (the ids of each kind of document are the database's own).
QSet<std::pair<int, QString>> EnElDiario(db::IBDatabase& Diario, const std::vector<LineaPendiente>& Lineas)
{
    QSet<std::pair<int, QString>> buscados;
    for (const LineaPendiente& l : Lineas)
        if (l.IdDocumento != 0)
            buscados.insert({l.IdDocumento, l.Origen});
    db::IBTransaction lectura(&Diario);
    lectura.StartTransaction();
    db::IBSQL q;
    PrepararDirecto(q, Diario, lectura,
                    QStringLiteral("select first 1 1 from DIARIO where (IDDOCUMENTO_DIA = :Id) and (ORIGEN_DIA = :Origen)\n"
                                   "and (NUMASIENTOREORDENADO_DIA > 0)"));
    QSet<std::pair<int, QString>> hallados;
    for (const auto& documento : buscados) {
        q.ParamByName(QStringLiteral("Id")).SetAsInteger(documento.first);
        q.ParamByName(QStringLiteral("Origen")).SetAsString(documento.second);
        q.ExecQuery();
        if (!q.Eof())
            hallados.insert(documento);
        q.Close();
    }
    lectura.Commit();
    return hallados;
}

// Each document once: the lines come in key order, and a document's lines have consecutive keys.
void AnotarNombre(QStringList& Nombres, const QString& Nombre)
{
    if (Nombres.isEmpty() || Nombres.back() != Nombre)
        Nombres << Nombre;
}

// A remittance, a payment remittance or a collection part stands for every document of the
// transfer; the other marks are of the documents the lines name.
bool MarcaDelTraspaso(MarcaDocumentos Marca)
{
    return Marca == MarcaDocumentos::Remesas || Marca == MarcaDocumentos::RemesasPago
           || Marca == MarcaDocumentos::PartesCobro;
}

// How the notices name a remittance, a payment remittance or a collection part of `Marca` (as
// the windows name them: "La remesa Nº 1"); nothing for the marks of single documents.
std::optional<QString> NombreDelTraspaso(db::IBDatabase& Base, db::IBTransaction& Transaccion, MarcaDocumentos Marca,
                                         int Id)
{
    struct Nombrado {
        MarcaDocumentos Marca;
        const char* Prefijo;
        const char* SqlNumero;   // its number by :Id; none: the id is its number
    };
    static constexpr Nombrado kNombrados[] = {
        {MarcaDocumentos::Remesas, "La remesa Nº ", "select NUMERO from REMESAS where IDREMESAS = :Id"},
        {MarcaDocumentos::RemesasPago, "La remesa de pagos Nº ",
         "select NUMERO from REMESASPAGO where IDREMESASPAGO = :Id"},
        {MarcaDocumentos::PartesCobro, "El parte de cobro Nº ", nullptr},
    };
    for (const Nombrado& n : kNombrados) {
        if (n.Marca != Marca)
            continue;
        int numero = Id;
        if (n.SqlNumero) {
            db::IBSQL q;
            PrepararDirecto(q, Base, Transaccion, QString::fromLatin1(n.SqlNumero));
            q.ParamByName(QStringLiteral("Id")).SetAsInteger(Id);
            q.ExecQuery();
            if (!q.Eof())
                numero = q.Fields(0).AsInteger();
            q.Close();
        }
        return QString::fromUtf8(n.Prefijo) + QString::number(numero);
    }
    return std::nullopt;
}

// The remittances, payment remittances and collection parts the record of `Marcas` marked, as
// the notices name them; empty for a run of single documents.
QStringList NombresDelTraspaso(db::IBDatabase& Base, db::IBTransaction& Transaccion, const MarcasTraspaso& Marcas)
{
    QStringList nombres;
    for (const DocumentosAMarcar& d : Marcas.Siempre)
        if (MarcaDelTraspaso(d.Marca))
            for (const int id : d.Ids)
                if (const std::optional<QString> nombre = NombreDelTraspaso(Base, Transaccion, d.Marca, id))
                    nombres << *nombre;
    return nombres;
}

// The record of `Marcas` is left as it is, the journal unread: what it holds, and why (`Error`,
// none when no journal was open to read).
FinTraspasoDirecto Retenido(db::IBDatabase& Base, db::IBTransaction& Transaccion, const MarcasTraspaso& Marcas,
                            const std::vector<LineaPendiente>& Pendientes, const std::exception* Error)
{
    FinTraspasoDirecto fin;
    fin.SinDiario = true;
    fin.Retenidos = NombresDelTraspaso(Base, Transaccion, Marcas);
    if (fin.Retenidos.isEmpty())
        for (const LineaPendiente& l : Pendientes)
            AnotarNombre(fin.Retenidos, l.Nombre);
    for (const DocumentosAMarcar& d : Marcas.Siempre)
        if (!d.Ids.empty())
            fin.MarcasRetenidas.push_back(d.Marca);
    if (Error)
        AnotarCausaSinDiario(fin, *Error);
    return fin;
}

// What the library left of the run of `Marcas`, in `Transaccion` (the caller commits).
// Without the journal (`Diario` null or not connected) the run's record is left as it is when
// `ExigirDiario`; otherwise what has pending lines goes back, as the library leaves a document
// whose marks it gave up (its next run recognises it in the journal). A journal that fails to
// be read leaves the record as it is.
FinTraspasoDirecto TerminarRegistro(db::IBDatabase& Base, db::IBTransaction& Transaccion,
                                    const MarcasTraspaso& Marcas, bool ConsultarDiario, db::IBDatabase* Diario,
                                    bool ExigirDiario)
{
    FinTraspasoDirecto fin;
    // The library marks each document with its lines, in one commit: a run it posted whole has
    // no pending line left, and there is nothing to look up.
    const std::vector<LineaPendiente> pendientes = LineasPendientes(Base, Transaccion, Marcas.IdTraspaso);
    if (pendientes.empty())
        return fin;
    QSet<std::pair<int, QString>> contabilizados;
    const bool conDiario = Diario && Diario->Connected();
    if (ConsultarDiario && !conDiario && ExigirDiario)
        return Retenido(Base, Transaccion, Marcas, pendientes, nullptr);
    if (ConsultarDiario && conDiario) {
        try {
            contabilizados = EnElDiario(*Diario, pendientes);
        } catch (const std::exception& e) {
            return Retenido(Base, Transaccion, Marcas, pendientes, &e);
        }
    }
    std::vector<int> completadas;
    QSet<int> devueltos;
    for (const LineaPendiente& l : pendientes) {
        if (contabilizados.contains({l.IdDocumento, l.Origen})) {
            completadas.push_back(l.Id);
            AnotarNombre(fin.Completados, l.Nombre);
        } else {
            fin.LineasDevueltas.push_back(l.Id);
            devueltos.insert(l.IdDocumento);
            AnotarNombre(fin.Devueltos, l.Nombre);
        }
    }
    // A remittance (payment remittance, collection part) is one document to the bookkeeper: its
    // collections' lines are its own, and it goes back, or was finished, whole.
    if (const QStringList remesas = NombresDelTraspaso(Base, Transaccion, Marcas); !remesas.isEmpty()) {
        fin.Devueltos.clear();
        fin.Completados.clear();
        (fin.LineasDevueltas.empty() ? fin.Completados : fin.Devueltos) = remesas;
    }
    MarcarTramosDeLineas(Base, Transaccion, Marcas.IdTraspaso, TramosConsecutivos(completadas));
    for (const DocumentosAMarcar& d : Marcas.Siempre) {
        DocumentosAMarcar quitar{d.Marca, {}};
        for (const int id : d.Ids)
            if (MarcaDelTraspaso(d.Marca) ? !fin.LineasDevueltas.empty() : devueltos.contains(id))
                quitar.Ids.push_back(id);
        QuitarMarcasDocumentos(Base, Transaccion, quitar);
    }
    return fin;
}

// The record of transfer `IdTraspaso`, held in `Transaccion`: nothing when there is none any
// more (another program finished it).
struct RegistroDirecto {
    MarcasTraspaso Marcas;
    bool ConsultarDiario = false;
};

std::optional<RegistroDirecto> TomarRegistro(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso)
{
    db::IBSQL q;
    PrepararDirecto(q, Base, Transaccion,
                    QStringLiteral("select MARCAS, CONSULTARDIARIO from TRASPASOSDIRECTOS\n"
                                   "where IDTRASPASOCONTABLE = :IdTraspaso with lock"));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
    q.ExecQuery();
    std::optional<RegistroDirecto> registro;
    if (!q.Eof()) {
        // A record that does not read as marks of ours is finished as one that marked nothing.
        MarcasTraspaso marcas = MarcasTraspaso::DeTexto(q.Fields(0).AsVariant().toByteArray()).value_or(MarcasTraspaso{});
        marcas.IdTraspaso = IdTraspaso;
        registro = RegistroDirecto{std::move(marcas), q.Fields(1).AsInteger() != 0};
    }
    q.Close();
    return registro;
}

void BorrarRegistro(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso)
{
    db::IBSQL q;
    PrepararDirecto(q, Base, Transaccion,
                    QStringLiteral("delete from TRASPASOSDIRECTOS where IDTRASPASOCONTABLE = :IdTraspaso"));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
    q.ExecQuery();
}

void SumarFin(FinTraspasoDirecto& Total, FinTraspasoDirecto Parte)
{
    Total.LineasDevueltas.insert(Total.LineasDevueltas.end(), Parte.LineasDevueltas.begin(),
                                 Parte.LineasDevueltas.end());
    Total.Devueltos << Parte.Devueltos;
    Total.Completados << Parte.Completados;
    Total.SinDiario = Total.SinDiario || Parte.SinDiario;
    Total.Retenidos << Parte.Retenidos;
    Total.MarcasRetenidas.insert(Total.MarcasRetenidas.end(), Parte.MarcasRetenidas.begin(),
                                 Parte.MarcasRetenidas.end());
    if (Total.CausaSinDiario.isEmpty() && Total.DetalleSinDiario.isEmpty()) {
        Total.CausaSinDiario = Parte.CausaSinDiario;
        Total.DetalleSinDiario = Parte.DetalleSinDiario;
    }
}

} // namespace

TraspasoDirectoTomado::TraspasoDirectoTomado()
    : std::runtime_error("otro puesto ha terminado el traspaso directo antes de empezar")
{
}

void TraspasoDirectoEnCurso::Anotar(db::IBDatabase& Base, db::IBTransaction& Reclamo, const MarcasTraspaso& Marcas,
                                    bool ConsultarDiario)
{
    Reclamo.ensureStarted();
    db::IBSQL q;
    PrepararDirecto(q, Base, Reclamo,
                    QStringLiteral("insert into TRASPASOSDIRECTOS (IDTRASPASOCONTABLE, MARCAS, CONSULTARDIARIO)\n"
                                   "values (:IdTraspaso, :Marcas, :ConsultarDiario)"));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(Marcas.IdTraspaso);
    q.ParamByName(QStringLiteral("Marcas")).SetAsVariant(Marcas.Texto());
    q.ParamByName(QStringLiteral("ConsultarDiario")).SetAsInteger(ConsultarDiario ? 1 : 0);
    q.ExecQuery();
    Marcas.Aplicar(Base, Reclamo);
}

TraspasoDirectoEnCurso::TraspasoDirectoEnCurso(db::IBDatabase& Base, int IdTraspaso)
    : m_base(Base), m_transaccion(&Base), m_idTraspaso(IdTraspaso)
{
    m_transaccion.SetWait(false, 0);
    m_transaccion.StartTransaction();
    try {
        if (!TomarRegistro(m_base, m_transaccion, m_idTraspaso))
            throw TraspasoDirectoTomado();
    } catch (const fb::Error& e) {
        m_transaccion.Rollback();
        if (e.lockConflict())
            throw TraspasoDirectoTomado();
        throw;
    } catch (...) {
        m_transaccion.Rollback();
        throw;
    }
}

TraspasoDirectoEnCurso::~TraspasoDirectoEnCurso()
{
    try {
        if (m_transaccion.InTransaction())
            m_transaccion.Rollback();
    } catch (...) {
        // A lost connection ends the transaction with it: the record stays for the next run.
    }
}

FinTraspasoDirecto TraspasoDirectoEnCurso::Terminar(db::IBDatabase* Diario)
{
    try {
        const std::optional<RegistroDirecto> registro = TomarRegistro(m_base, m_transaccion, m_idTraspaso);
        FinTraspasoDirecto fin;
        if (registro)
            fin = TerminarRegistro(m_base, m_transaccion, registro->Marcas, registro->ConsultarDiario, Diario, false);
        if (fin.SinDiario) {
            m_transaccion.Rollback();
            return fin;
        }
        BorrarRegistro(m_base, m_transaccion, m_idTraspaso);
        m_transaccion.Commit();
        return fin;
    } catch (...) {
        if (m_transaccion.InTransaction()) {
            try {
                m_transaccion.Rollback();
            } catch (...) {
                // The failure itself is what is told.
            }
        }
        throw;
    }
}

FinTraspasoDirecto TerminarTraspasosDirectosAnteriores(db::IBDatabase& Base, db::IBDatabase* Diario,
                                                       EsperaEjecucion& Espera,
                                                       std::chrono::milliseconds Paciencia)
{
    std::vector<int> registros;
    {
        db::IBTransaction lectura(&Base);
        lectura.StartTransaction();
        db::IBSQL q;
        PrepararDirecto(q, Base, lectura, QStringLiteral("select IDTRASPASOCONTABLE from TRASPASOSDIRECTOS"));
        try {
            for (q.ExecQuery(); !q.Eof(); q.Next())
                registros.push_back(q.Fields(0).AsInteger());
        } catch (const fb::Error& e) {
            // No direct posting of this program can have run on it.
            if (TablaAusente(e))
                return {};
            throw;
        }
        q.Close();
        lectura.Commit();
    }
    FinTraspasoDirecto total;
    if (registros.empty())
        return total;
    // The records are locked, read and finished: run again and rolled back they leave nothing,
    // so a record found held is probed, and one whose program died lets go.
    db::HeldRowProbe sonda;
    db::IBTransaction transaccion(&Base);
    transaccion.SetWait(false, 0);
    transaccion.SetHeldRowProbe(&sonda);
    const auto intentar = [&] {
        std::erase_if(registros, [&](int id) {
            try {
                transaccion.StartTransaction();
                if (const std::optional<RegistroDirecto> registro = TomarRegistro(Base, transaccion, id)) {
                    FinTraspasoDirecto fin =
                        TerminarRegistro(Base, transaccion, registro->Marcas, registro->ConsultarDiario, Diario, true);
                    if (fin.SinDiario) {
                        transaccion.Rollback();
                        SumarFin(total, std::move(fin));
                        return true;
                    }
                    BorrarRegistro(Base, transaccion, id);
                    SumarFin(total, std::move(fin));
                }
                transaccion.Commit();
                return true;
            } catch (const fb::Error& e) {
                if (transaccion.InTransaction())
                    transaccion.Rollback();
                if (!e.lockConflict())
                    throw;
                return false;
            }
        });
    };
    intentar();
    if (registros.empty())
        return total;
    ui::LockWait espera = Espera.Esperar(
        TipoEspera::Marcas, QStringLiteral("Esperando a que otro puesto termine un traspaso directo…"), Paciencia);
    while (espera.keepWaiting()) {
        espera.pause(kPausaAnteriores);
        intentar();
        if (registros.empty())
            return total;
    }
    if (espera.stopped())
        throw EjecucionDetenida();
    // Held all along: its program is alive and posting, and its documents stay marked.
    return total;
}

QString AvisoTraspasoDirectoAnterior(const FinTraspasoDirecto& Fin)
{
    const QString salto = QStringLiteral("\r\n");
    const auto parrafo = [&](const QStringList& Nombres, const QString& Uno, const QString& Varios) {
        return ParrafoDocumentos(Nombres, Uno, Varios, salto);
    };
    QStringList partes;
    if (!Fin.Devueltos.isEmpty())
        partes << parrafo(Fin.Devueltos,
                          QStringLiteral("Un traspaso directo anterior no llegó a terminar y no contabilizó este "
                                         "documento, que vuelve a estar pendiente:"),
                          QStringLiteral("Un traspaso directo anterior no llegó a terminar y no contabilizó estos %1 "
                                         "documentos, que vuelven a estar pendientes:"));
    if (!Fin.Completados.isEmpty())
        partes << parrafo(Fin.Completados,
                          QStringLiteral("Un traspaso directo anterior que no llegó a terminar contabilizó este "
                                         "documento sin marcarlo; se ha marcado ahora como contabilizado:"),
                          QStringLiteral("Un traspaso directo anterior que no llegó a terminar contabilizó estos %1 "
                                         "documentos sin marcarlos; se han marcado ahora como contabilizados:"));
    QString texto = partes.join(salto + salto);
    if (const QString retenidos = AvisoDocumentosRetenidos(Fin); !retenidos.isEmpty())
        texto = texto.isEmpty() ? retenidos : retenidos + salto + salto + texto;
    return texto;
}

void AnotarCausaSinDiario(FinTraspasoDirecto& Fin, const std::exception& Error)
{
    const auto* motor = dynamic_cast<const fb::Error*>(&Error);
    std::optional<QString> causa = motor ? CausaErrorFirebird(*motor) : std::nullopt;
    if (!causa)
        causa = CausaColumnaQueFalta(Error);
    Fin.CausaSinDiario = causa.value_or(QString());
    Fin.DetalleSinDiario = motor ? motor->message() : QString::fromUtf8(Error.what());
}

QString AvisoDocumentosRetenidos(const FinTraspasoDirecto& Fin)
{
    if (!Fin.SinDiario)
        return {};
    const QString salto = QStringLiteral("\r\n");
    QString texto = ParrafoDocumentos(Fin.Retenidos,
                                      QStringLiteral("Un traspaso directo que no llegó a terminar retiene este "
                                                     "documento, que sigue marcado como contabilizado:"),
                                      QStringLiteral("Un traspaso directo que no llegó a terminar retiene estos %1 "
                                                     "documentos, que siguen marcados como contabilizados:"),
                                      salto);
    texto += salto + salto;
    if (Fin.CausaSinDiario.isEmpty() && Fin.DetalleSinDiario.isEmpty())
        texto += QStringLiteral("No se puede terminar porque no hay abierta ninguna base de datos del ejercicio "
                                "contable donde leer el diario.");
    else
        texto += QStringLiteral("No se puede terminar porque no se puede leer el diario de la contabilidad")
                 + (Fin.CausaSinDiario.isEmpty() ? QStringLiteral(".") : QStringLiteral(":") + salto + Fin.CausaSinDiario);
    texto += salto
             + QStringLiteral("Se terminará en cuanto se pueda leer el diario: lo que no llegó a contabilizarse "
                              "volverá entonces a estar pendiente.");
    return Fin.DetalleSinDiario.isEmpty() ? texto : TextoConDetalle(texto, Fin.DetalleSinDiario);
}
