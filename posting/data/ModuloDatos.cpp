/*
 * Implements the data module behind the posting. The constructor pairs each of the three
 * connections with its own transaction. Every query runs through ejecutar, which keeps one
 * prepared IBSQL per SQL text and connection and rebinds its parameters on each call. LeerEmpresas
 * fills the settings from the management and accounting company rows. Entry numbers come from a
 * stored procedure and are checked against DIARIO. Writes are either committed retaining or, while
 * RetenerConfirmaciones is above zero, wrapped in a savepoint, with in-memory changes undone
 * through AlDeshacer callbacks.
 */
#include "ModuloDatos.h"

#include "CausaErrorFirebird.h"
#include "FormDialogoAviso.h"
#include "FormProgreso.h"
#include "Reintentos.h"

#include "db/Error.h"
#include "fb/Error.h"
#include "ui/Modal.h"

#include <algorithm>
#include <cmath>

namespace Asentra {

namespace {

// Attempts of the entry counter before the posting gives up on a number.
constexpr int kIntentosNumeroAsiento = 5;
// How long a statement of an entry or of the marks waits, each time, for a row another
// transaction holds before it fails as a conflict: short, because the entry's own loop and the
// marks make the one bounded wait of the entry or document out of these moments, letting the
// progress window's messages (its stop button) through between them.
constexpr int kEsperaBloqueoSegundos = 1;

// Keeps only the digit characters, in order: "43-0.1" gives "4301". QChar::isDigit accepts any
// Unicode decimal digit, not only ASCII ones.
QString digitos(const QString& texto)
{
    QString r;
    for (const QChar c : texto) {
        if (c.isDigit())
            r += c;
    }
    return r;
}

} // namespace

TDatos::TDatos()
{
    // For each connection: no login prompt, the transaction's default database is that connection,
    // and the connection's default transaction is that transaction.
    for (auto [base, transaccion] : {std::pair{&IBDGestion, &IBTGestion},
                                     std::pair{&IBDContabilidad, &IBTContabilidad},
                                     std::pair{&IBDContabilidadN1, &IBTContabilidadN1}}) {
        base->SetLoginPrompt(false);
        transaccion->SetDefaultDatabase(base);
        base->SetDefaultTransaction(transaccion);
    }
}

// The kept statements, each bound to a connection and transaction member, are released here in the
// destructor body, before any member is destroyed.
TDatos::~TDatos()
{
    m_contabilidad.clear();
    m_gestion.clear();
}

void TDatos::LeerEmpresas(int IdEmpresa)
{
    IdEmpresas = IdEmpresa;
    // gestion executes the select and leaves it on its first row, so the fields are read straight
    // away.
    db::IBSQL& g = gestion(QStringLiteral("SELECT PREFIJOCLIENTES, PREFIJOPROVEEDORES, "
                                          "T5_RAZONSOCIALCOMONOMBRESN, FECHAINICIALACOGIDOALRECC, "
                                          "GRUPOEMPRESAS FROM EMPRESAS "
                                          "WHERE IDEMPRESAS = :IDEMPRESAS"),
                           {{QStringLiteral("IDEMPRESAS"), IdEmpresa}});
    PrefijoClientes = g.FieldByName(QStringLiteral("PREFIJOCLIENTES")).AsString().trimmed();
    PrefijoProveedores = g.FieldByName(QStringLiteral("PREFIJOPROVEEDORES")).AsString().trimmed();
    RazonSocialComoNombreSN = g.FieldByName(QStringLiteral("T5_RAZONSOCIALCOMONOMBRESN")).AsInteger();
    FechaInicialAcogidoRECC = g.FieldByName(QStringLiteral("FECHAINICIALACOGIDOALRECC")).AsDate();
    IdGrupoEmpresas = g.FieldByName(QStringLiteral("GRUPOEMPRESAS")).AsInteger();
    g.Close();

    QString columnas = QStringLiteral(
        "NUMERODIGITOSCTA__EMP, NUMDECIMALES_EMP, FECHAINICIO_EMP, FECHAFIN_EMP, EJERCICIO_EMP, "
        "GESTIONARCARTERA_EMP, GESTIONARCARTERAPAGOS_EMP, ACOGIDA_AL_SII_EMP, "
        "DEVOLUCION_MENSUALSN_EMP, ACTIVAR_CONTA_ANALITICA_EMP");
    // Appends BLOQUEADOSN_MES01_EMP to BLOQUEADOSN_MES12_EMP; arg pads the month to two digits
    // with '0', so 3 becomes "03".
    for (int mes = 1; mes <= 12; ++mes)
        columnas += QStringLiteral(", BLOQUEADOSN_MES%1_EMP").arg(mes, 2, 10, QLatin1Char('0'));
    // The company of the fiscal year: the first by name, leaving out the system row.
    db::IBSQL& e = contabilidad(QStringLiteral("SELECT FIRST 1 ") + columnas
                                + QStringLiteral(" FROM EMPRESAS WHERE (ID_USUARIOALTA_EMP IS NULL) "
                                                 "OR (ID_USUARIOALTA_EMP <> -100) "
                                                 "ORDER BY NOMBRE_EMP, IDEMPRESAS_EMP"));
    // With no company row, the error is thrown before any field is read, so no setting is left
    // half filled from this row.
    if (e.Eof())
        throw db::Error(QStringLiteral("La base de datos del ejercicio no tiene empresa."));
    const auto entero = [&](const char* columna) {
        return e.FieldByName(QString::fromLatin1(columna)).AsInteger();
    };
    digitosEmp = entero("NUMERODIGITOSCTA__EMP");
    Decimales = entero("NUMDECIMALES_EMP");
    GestionarCarteraCobrosSN = entero("GESTIONARCARTERA_EMP");
    GestionarCarteraPagosSN = entero("GESTIONARCARTERAPAGOS_EMP");
    AcogidaAlSII = entero("ACOGIDA_AL_SII_EMP");
    DevolucionMensual = entero("DEVOLUCION_MENSUALSN_EMP");
    AnaliticaSN = entero("ACTIVAR_CONTA_ANALITICA_EMP");
    FechaInicio = e.FieldByName(QStringLiteral("FECHAINICIO_EMP")).AsDate();
    FechaFin = e.FieldByName(QStringLiteral("FECHAFIN_EMP")).AsDate();
    Ejercicio = e.FieldByName(QStringLiteral("EJERCICIO_EMP")).AsString().trimmed();
    // Month 1 is stored at index 0 and month 12 at index 11.
    for (int mes = 1; mes <= 12; ++mes)
        MesBloqueado[static_cast<std::size_t>(mes - 1)] =
            e.FieldByName(QStringLiteral("BLOQUEADOSN_MES%1_EMP").arg(mes, 2, 10, QLatin1Char('0')))
                .AsInteger();
    e.Close();
}

// While AvisosEnEspera holds a list, the message is only queued and counts as accepted; otherwise
// it is shown modally.
bool TDatos::Aviso(const QString& mensaje)
{
    if (AvisosEnEspera) {
        AvisosEnEspera->append(mensaje);
        return true;
    }
    return MostrarAviso(mensaje);
}

void TDatos::ActualizarProgreso()
{
    if (Progreso)
        Progreso->Actualizar();
}

// The progress window is refreshed first, so that it shows the current state behind the dialog.
// Only QDialog::Accepted yields true.
bool TDatos::MostrarAviso(const QString& mensaje)
{
    ActualizarProgreso();
    TFormDialogoAviso aviso;
    aviso.setWindowTitle(QStringLiteral("Aviso"));
    aviso.setMensaje(mensaje);
    return ui::ejecutarModal(aviso) == QDialog::Accepted;
}

double TDatos::Redondear(double valor, int decimales)
{
    // Divided by the step, as the program's own rounding does, so that both give the same cents.
    const double factor = std::pow(10.0, -decimales);
    // The half carries the sign of the value, so truncation rounds away from zero: -2.5 with 0
    // decimals gives -2.5 / 1 - 0.5 = -3.0, truncated to -3.
    const double mitad = valor < 0 ? -0.5 : 0.5;
    const double escalado = valor / factor + mitad;
    // Beyond 2^53 a double has no fraction left to round.
    if (std::fabs(escalado) > 9.0e15)
        return valor;
    // Back through the power of ten, not the step: 56430 * 0.01 is 564.3000000000001, while
    // 56430 / 100 is the double nearest to 564.30 that every accounting table must hold.
    return std::trunc(escalado) / std::pow(10.0, decimales);
}

// Up to kIntentosNumeroAsiento (5) tries. Each try runs the procedure with PARACTUALIZARSN = 1 and
// reads NUMEROASIENTO. A positive number absent from DIARIO is returned. A number already used
// moves the counters on through VerificarNumeroAsiento, and a number of 0 or below simply tries
// again.
int TDatos::ObtenerNumeroAsiento()
{
    for (int intento = 0; intento < kIntentosNumeroAsiento; ++intento) {
        int numero = 0;
        try {
            db::IBSQL& p = contabilidad(QStringLiteral("EXECUTE PROCEDURE PROBTENERNUMEROASIENTO (:PARACTUALIZARSN)"),
                                        {{QStringLiteral("PARACTUALIZARSN"), 1}});
            numero = p.FieldByName(QStringLiteral("NUMEROASIENTO")).AsInteger();
        } catch (const fb::Error& e) {
            // A database gone ends the run, told once by the call.
            if (EsConflicto(e.code()) || e.attachmentGone())
                throw;
            // Any other engine error is not retried: it becomes SinNumeroAsiento, with the Spanish
            // cause for the bookkeeper and the engine's message as the detail.
            QString causa = QStringLiteral(
                "No se ha podido obtener el número de asiento de la contabilidad: la base de datos de "
                "contabilidad no deja actualizar el contador de asientos de la empresa (tabla EMPRESAS). "
                "Compruebe que se puede escribir en ella (que no es de solo lectura y que su usuario tiene "
                "permiso) y que ningún trigger de la tabla EMPRESAS lo impide.");
            // What the engine's error says in Spanish (a read-only folder, say) is told too.
            if (const std::optional<QString> espanol = CausaErrorFirebird(e))
                causa += QStringLiteral("\r\n") + *espanol;
            throw SinNumeroAsiento(causa, e.message());
        }
        // Short-circuit: DIARIO is only checked for positive numbers.
        if (numero > 0 && !VerificarNumeroAsiento(numero))
            return numero;
    }
    // Reached after five numbers that were all unusable; there is no engine error here, so the
    // detail is empty.
    throw SinNumeroAsiento(QStringLiteral("No se ha podido obtener el número de asiento de la contabilidad: el "
                                          "contador de asientos de la empresa no avanza más allá de los asientos "
                                          "del Diario. Compruebe los contadores de la empresa en la "
                                          "contabilidad."),
                           {});
}

// The check and the counter update run on the accounting connection, inside the same transaction
// as the number just taken.
bool TDatos::VerificarNumeroAsiento(int numero)
{
    db::IBSQL& q = contabilidad(QStringLiteral("SELECT FIRST 1 NUMASIENTOREORDENADO_DIA FROM DIARIO "
                                               "WHERE (NUMASIENTOREORDENADO_DIA = :ParAsiento)"),
                                {{QStringLiteral("ParAsiento"), numero}});
    const bool usado = !q.Eof();
    q.Close();
    if (usado) {
        // The counter lags behind the journal: bring it past what DIARIO holds.
        contabilidad(QStringLiteral("EXECUTE PROCEDURE PRACTUALIZARCONTADORESEMPRESA"));
    }
    return usado;
}

// Memoized for the call in m_cuentasFiltradas, so each distinct code queries CUENTASMAYOR only on
// its first use.
QString TDatos::EncontrarCuentaFiltrada(const QString& cuenta)
{
    const auto hecha = m_cuentasFiltradas.constFind(cuenta);
    if (hecha != m_cuentasFiltradas.cend())
        return *hecha;
    const QString filtrada = CompletarTrasMayor(cuenta);
    m_cuentasFiltradas.insert(cuenta, filtrada);
    return filtrada;
}

// Tries the first 4, then 3, then 2 characters; the first one that is a CODIGO_MAY wins. The rest
// is reduced to digits and stripped of leading zeros, then zeros are inserted so the length is
// digitosEmp. Example with digitosEmp 10, where "430" is a ledger account but "4300" is not:
// "4300.25" leaves "025", which becomes "25"; ceros = 10 - 2 - 3 = 5, giving "4300000025". If the
// result would be longer than digitosEmp, nothing is inserted; if no prefix matches, the code is
// returned unchanged.
QString TDatos::CompletarTrasMayor(const QString& cuenta)
{
    for (const int n : {4, 3, 2}) {
        const QString prefijo = cuenta.left(n);
        // A code shorter than n characters cannot have that prefix length.
        if (prefijo.size() < n)
            continue;
        db::IBSQL& q = contabilidad(QStringLiteral("SELECT FIRST 1 CODIGO_MAY FROM CUENTASMAYOR "
                                                   "WHERE (CODIGO_MAY = :ParCodigo)"),
                                    {{QStringLiteral("ParCodigo"), prefijo}});
        const bool esMayor = !q.Eof();
        q.Close();
        if (!esMayor)
            continue;
        QString valor = digitos(cuenta.mid(prefijo.size()));
        // Keeps at least one character, so "000" becomes "0".
        while (valor.size() > 1 && valor.startsWith(QLatin1Char('0')))
            valor.remove(0, 1);
        // No digits after the prefix are treated as the value 0.
        if (valor.isEmpty())
            valor = QStringLiteral("0");
        const int ceros = digitosEmp - static_cast<int>(valor.size()) - static_cast<int>(prefijo.size());
        return prefijo + QString(qMax(ceros, 0), QLatin1Char('0')) + valor;
    }
    return cuenta;
}

// Inside a held unit nothing is committed here; the unit commits or rolls back as a whole.
void TDatos::ConfirmarContabilidad()
{
    if (RetenerConfirmaciones == 0)
        IBTContabilidad.CommitRetaining();
}

// Inside a held unit the writes go under the savepoint ESCRITURA: on a throw it rolls back to the
// savepoint and rethrows, and on success it releases the savepoint, so the writes commit with the
// unit.
void TDatos::EscribirContabilidad(const std::function<void()>& escribir)
{
    if (RetenerConfirmaciones > 0) {
        contabilidad(QStringLiteral("SAVEPOINT ESCRITURA"));
        try {
            escribir();
        } catch (...) {
            contabilidad(QStringLiteral("ROLLBACK TO SAVEPOINT ESCRITURA"));
            throw;
        }
        contabilidad(QStringLiteral("RELEASE SAVEPOINT ESCRITURA"));
        return;
    }
    // Pending work is committed before escribir runs, so a rollback on failure takes only this
    // write's changes.
    IBTContabilidad.ensureStarted();
    IBTContabilidad.CommitRetaining();
    try {
        escribir();
        IBTContabilidad.CommitRetaining();
    } catch (...) {
        IBTContabilidad.RollbackRetaining();
        throw;
    }
}

// A bare throw rethrows the exception currently being handled, so this must be called from inside
// a catch handler; without one, std::terminate runs.
void TDatos::DeshacerEscritura()
{
    if (RetenerConfirmaciones > 0)
        throw;
    if (IBTContabilidad.Active())
        IBTContabilidad.RollbackRetaining();
}

// With reading remembered, the key is the SQL text plus "\x1f name=value" for each parameter. A
// "no row" answer is cached too (as nullopt) and returned as null. Outside a run the result lives
// in m_filaLeida, so the returned pointer only holds until the next LeerFila.
const TDatos::Fila* TDatos::LeerFila(const QString& sql, const Parametros& parametros)
{
    QString clave;
    if (m_recordarLecturas) {
        clave = sql;
        for (const auto& [nombre, valor] : parametros)
            clave += QLatin1Char('\x1f') + nombre + QLatin1Char('=') + valor.toString();
        const auto leida = m_filasLeidas.constFind(clave);
        if (leida != m_filasLeidas.cend())
            return leida->has_value() ? &**leida : nullptr;
    }
    db::IBSQL& q = contabilidad(sql, parametros);
    std::optional<Fila> fila;
    if (!q.Eof())
        fila.emplace(q);
    q.Close();
    // A row read inside a unit of work may be one the unit wrote: it is forgotten with the unit.
    if (m_recordarLecturas)
        AlDeshacer([this, clave] { m_filasLeidas.remove(clave); });
    // operator[] creates the entry for the key when it is missing.
    std::optional<Fila>& destino = m_recordarLecturas ? m_filasLeidas[clave] : m_filaLeida;
    destino = std::move(fila);
    return destino ? &*destino : nullptr;
}

// Only the "no row" entries are dropped; rows that were found stay cached.
void TDatos::OlvidarAusentes()
{
    m_filasLeidas.removeIf([](const auto& fila) { return !fila.value().has_value(); });
}

// Outside a unit the callback is discarded, since there is nothing to roll back.
void TDatos::AlDeshacer(std::function<void()> deshacer)
{
    if (RetenerConfirmaciones > 0)
        m_deshacer.push_back(std::move(deshacer));
}

// Swapping first leaves m_deshacer empty even if a step throws. The steps then run newest first.
void TDatos::DeshacerMemoria()
{
    std::vector<std::function<void()>> deshacer;
    deshacer.swap(m_deshacer);
    for (auto paso = deshacer.rbegin(); paso != deshacer.rend(); ++paso)
        (*paso)();
}

// On commit the undo steps are no longer needed and are dropped unrun.
void TDatos::ConfirmarMemoria()
{
    m_deshacer.clear();
}

// Copies every field of the current row, so the Fila stays usable after the statement is closed or
// run again.
TDatos::Fila::Fila(const db::IBSQL& consulta)
{
    for (int i = 0; i < consulta.FieldCount(); ++i)
        m_columnas.push_back(consulta.Fields(i));
}

// A linear search; the first name that matches, ignoring case, is returned.
const db::Param& TDatos::Fila::operator[](const QString& columna) const
{
    for (const db::Param& p : m_columnas) {
        if (p.Name().compare(columna, Qt::CaseInsensitive) == 0)
            return p;
    }
    throw db::FieldNotFound(columna);
}

// Active transactions of the current year, the previous year and management are committed, and
// each is then set to wait kEsperaBloqueoSegundos (1 s) for a lock before it fails.
TDatos::EsperarBloqueos::EsperarBloqueos(TDatos& datos) : m_datos(datos)
{
    for (db::IBTransaction* t : {&m_datos.IBTContabilidad, &m_datos.IBTContabilidadN1, &m_datos.IBTGestion}) {
        if (t->Active())
            t->Commit();
        t->SetWait(true, kEsperaBloqueoSegundos);
    }
}

TDatos::EsperarBloqueos::~EsperarBloqueos()
{
    // Turns lock waiting off again for all three transactions.
    for (db::IBTransaction* t : {&m_datos.IBTContabilidad, &m_datos.IBTContabilidadN1, &m_datos.IBTGestion})
        t->SetWait(false);
}

// The cache is cleared both at the start and at the end, so every run starts and finishes with
// nothing remembered.
TDatos::RecordarLecturas::RecordarLecturas(TDatos& datos) : m_datos(datos)
{
    m_datos.m_filasLeidas.clear();
    m_datos.m_recordarLecturas = true;
}

TDatos::RecordarLecturas::~RecordarLecturas()
{
    m_datos.m_recordarLecturas = false;
    m_datos.m_filasLeidas.clear();
}

db::IBSQL& TDatos::contabilidad(const QString& sql, const Parametros& parametros)
{
    return ejecutar(m_contabilidad, IBDContabilidad, IBTContabilidad, sql, parametros);
}

db::IBSQL& TDatos::gestion(const QString& sql, const Parametros& parametros)
{
    return ejecutar(m_gestion, IBDGestion, IBTGestion, sql, parametros);
}

// cache[sql] inserts an empty slot the first time an SQL text is seen; that slot receives a new
// IBSQL bound to the given connection and transaction. The same IBSQL is returned for each call
// with that text, so the next call with the same text re-runs the object a caller still holds.
db::IBSQL& TDatos::ejecutar(Sentencias& cache, db::IBDatabase& base, db::IBTransaction& transaccion,
                            const QString& sql, const Parametros& parametros)
{
    std::shared_ptr<SentenciaPreparada>& sentencia = cache[sql];
    if (!sentencia) {
        sentencia = std::make_shared<SentenciaPreparada>();
        sentencia->sql = std::make_unique<db::IBSQL>();
        sentencia->sql->SetDatabase(&base);
        sentencia->sql->SetTransaction(&transaccion);
        sentencia->sql->SQL().SetText(sql);
    }
    SentenciaPreparada& s = *sentencia;
    // The resolved Param pointers are reused only when the names match in the same order; a call
    // passing {B, A} after {A, B} resolves them again.
    const bool mismosNombres =
        s.nombres.size() == parametros.size()
        && std::equal(parametros.begin(), parametros.end(), s.nombres.begin(),
                      [](const Parametro& p, const QString& nombre) { return p.first == nombre; });
    if (!mismosNombres) {
        s.nombres.clear();
        s.destinos.clear();
        for (const auto& [nombre, valor] : parametros) {
            s.nombres.push_back(nombre);
            s.destinos.push_back(&s.sql->ParamByName(nombre));
        }
        // Statement parameters not named by the caller are collected once and cleared on each
        // execution. Example: for SQL with :A and :B called with {A}, B becomes NULL on each run.
        s.sinValor.clear();
        db::Params& todos = s.sql->GetParams();
        for (int i = 0; i < todos.Count(); ++i) {
            if (std::find(s.destinos.begin(), s.destinos.end(), &todos[i]) == s.destinos.end())
                s.sinValor.push_back(&todos[i]);
        }
    }
    for (db::Param* p : s.sinValor)
        p->Clear();
    for (std::size_t i = 0; i < parametros.size(); ++i)
        s.destinos[i]->SetValue(parametros[i].second);
    s.sql->ExecQuery();
    return *s.sql;
}

} // namespace Asentra
