#pragma once

#include "LineaTraspaso.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Asentra {

class TFormProgreso;
class DocumentosSinCartera;

// A statement parameter: name (without ':') and value (an invalid QVariant is NULL).
using Parametro = std::pair<QString, QVariant>;
using Parametros = std::vector<Parametro>;
// NULL for an empty text or an id below 1, as the accounting database keeps what is absent.
inline QVariant textoONulo(const QString& texto) { return texto.isEmpty() ? QVariant() : QVariant(texto); }
inline QVariant idONulo(int id) { return id > 0 ? QVariant(id) : QVariant(); }

// No journal entry number could be taken: the company's counter was refused (a trigger of the
// accounting database, a database that cannot be written) or does not move past the journal.
// The same cause refuses every entry of the run. causa() is what the bookkeeper reads, in
// Spanish with what to check; detalle() the engine's own words (empty when it said nothing).
class SinNumeroAsiento : public std::runtime_error {
public:
    SinNumeroAsiento(QString causa, QString detalle)
        : std::runtime_error(causa.toStdString()), m_causa(std::move(causa)), m_detalle(std::move(detalle))
    {
    }
    const QString& causa() const { return m_causa; }
    const QString& detalle() const { return m_detalle; }

private:
    QString m_causa;
    QString m_detalle;
};

// The library's data module: its three connections, the settings of one call and the routines
// the posting steps share. One instance lives for one call of AbrirBaseDeDatos; nothing of it
// survives the call. Statements are prepared once per call and kept (the posting runs the same
// few statements for every line). Methods throw fb::Error or db::Error on database failures;
// the posting steps decide which of them they report and go on from.
class TDatos {
public:
    TDatos();
    ~TDatos();
    TDatos(const TDatos&) = delete;
    TDatos& operator=(const TDatos&) = delete;

    db::IBDatabase IBDGestion;
    db::IBTransaction IBTGestion;
    db::IBDatabase IBDContabilidad;
    db::IBTransaction IBTContabilidad;
    db::IBDatabase IBDContabilidadN1;
    db::IBTransaction IBTContabilidadN1;

    // Settings of the call.
    bool VariosAsientosSN = false;
    QString OrigenDeDatos;
    QString Tipo_Traspaso;
    int UsuarioActivo = 0;
    int Id_Traspaso = 0;

    // The accounting company (its EMPRESAS row) and the management company.
    int IdEmpresas = 0;              // IDEMPRESAS of the management company
    int IdGrupoEmpresas = 0;         // its GRUPOEMPRESAS
    int Decimales = 2;
    int digitosEmp = 10;
    int GestionarCarteraCobrosSN = 0;
    int GestionarCarteraPagosSN = 0;
    int AcogidaAlSII = 0;
    int DevolucionMensual = 0;
    int DevolucionMensualIRPF = 0;
    int AnaliticaSN = 0;
    QString Ejercicio;               // EJERCICIO_EMP of the accounting company
    QDate FechaInicio;
    QDate FechaFin;
    std::array<int, 12> MesBloqueado{};
    QString PrefijoClientes;
    QString PrefijoProveedores;
    int RazonSocialComoNombreSN = 0; // T5_RAZONSOCIALCOMONOMBRESN
    // FECHAINICIALACOGIDOALRECC of the management company: invoices from this date on are
    // under the cash-basis VAT regime (invalid: no limit).
    QDate FechaInicialAcogidoRECC;

    // State the VAT book leaves for the posting.
    bool Abono_SN = false;
    int IdLibroIva = 0;
    QString Referencia_Factura;

    // Reads both company rows into the settings above.
    void LeerEmpresas(int IdEmpresa);

    // The library's notice (caption "Aviso"); true when closed with "Aceptar". While a
    // document is being written (AvisosEnEspera set) the notice waits there instead and true is
    // returned: nothing may wait for a person between the accounting commit and the marks.
    bool Aviso(const QString& mensaje);
    // Shown at once, even while a document is written: the answer of a window to its user.
    bool MostrarAviso(const QString& mensaje);
    std::optional<QStringList> AvisosEnEspera;
    // While a run posts: where the collections and payments whose invoice has no portfolio are
    // noted, to be told once when the run ends. Not owned; null: told at once.
    DocumentosSinCartera* SinCartera = nullptr;
    // Half away from zero.
    static double Redondear(double valor, int decimales);

    // A journal entry number of the company not yet used in DIARIO, taken inside the entry's
    // own transaction: it is committed with the entry, or given back when the entry is rolled
    // back. Taking it updates the company row, which every posting process does first for each
    // entry: during a posting run (EsperarBloqueos) a second process waits there a moment for
    // the first to commit its entry. Throws fb::Error on a lock conflict (the caller decides
    // whether the entry waits on) or a connection gone, SinNumeroAsiento when no number could
    // be had.
    int ObtenerNumeroAsiento();
    // True when DIARIO holds the number; the counters are then brought past the journal.
    bool VerificarNumeroAsiento(int numero);
    // The code re-padded to the company's digits after its longest ledger-account prefix.
    QString EncontrarCuentaFiltrada(const QString& cuenta);

    // State the cash book keeps for the posting: the concept of the last collection's rows.
    QString ConceptoDelCobroRECC;
    // What each collection or payment of the call has settled so far of each invoice (cents,
    // without sign), by origin and document, then invoice: the lines of one document (a
    // collection and the advance of its excess, say) together settle at most its maturities.
    // What an entry settled is given back when its transaction is rolled back (AlDeshacer).
    QHash<QString, QHash<int, qint64>> LiquidadoCaja;

    // Memory of the call that a unit of work (TransaccionUnica) changes goes with its writes:
    // `deshacer` runs, newest first, when the unit is rolled back, and is dropped when it
    // commits, so that an entry attempted again starts from what the failed attempt started
    // from. Outside a unit there is nothing to undo and nothing is kept.
    void AlDeshacer(std::function<void()> deshacer);
    void DeshacerMemoria();
    void ConfirmarMemoria();

    // The first row of an accounting read whose answer a posting run does not change (company
    // settings, VAT types): read once per run while RecordarLecturas holds, afresh each time
    // otherwise (a check window stays open while the user may edit those tables). Null when
    // there is no row; outside a run the row lasts until the next LeerFila.
    class Fila {
    public:
        explicit Fila(const db::IBSQL& consulta);
        // Ignoring case, as IBSQL::FieldByName; FieldNotFound when absent.
        const db::Param& operator[](const QString& columna) const;

    private:
        std::vector<db::Param> m_columnas;
    };
    const Fila* LeerFila(const QString& sql, const Parametros& parametros = {});
    // Forgets the remembered "no row" answers: another program may have created those rows
    // since (after a wait for another workstation, or when the entry counter shows that
    // another program posted meanwhile).
    void OlvidarAusentes();
    // Held by a posting run for its duration; what was remembered is forgotten when it ends.
    class RecordarLecturas {
    public:
        explicit RecordarLecturas(TDatos& datos);
        ~RecordarLecturas();
        RecordarLecturas(const RecordarLecturas&) = delete;
        RecordarLecturas& operator=(const RecordarLecturas&) = delete;

    private:
        TDatos& m_datos;
    };

    // Held by a posting run for its duration: the transactions started meanwhile (this fiscal
    // year's, the previous one's and the management marks') wait a moment for a row another
    // transaction holds instead of failing at once. So two posting processes queue entry by
    // entry at the entry counter (the entry's own loop waits on from moment to moment), then at
    // the rows of this year before those of the previous one, never the other way round; the
    // marks of a document, made after its entry is committed, wait the same way for the other
    // process's marks of the same lines. What was pending when it starts is committed.
    class EsperarBloqueos {
    public:
        explicit EsperarBloqueos(TDatos& datos);
        ~EsperarBloqueos();
        EsperarBloqueos(const EsperarBloqueos&) = delete;
        EsperarBloqueos& operator=(const EsperarBloqueos&) = delete;

    private:
        TDatos& m_datos;
    };

    // Statements of one connection, prepared on first use and kept for the call. ejecutar runs
    // it (a select is positioned on its first row) with the parameters given; the rest keep
    // NULL.
    db::IBSQL& contabilidad(const QString& sql, const Parametros& parametros = {});
    db::IBSQL& gestion(const QString& sql, const Parametros& parametros = {});

    // The progress window of the run being posted (null outside a run).
    TFormProgreso* Progreso = nullptr;
    // Brings the progress window up to date (the document the run stands at, how far it got)
    // before the run waits for a person, who reads it behind the question.
    void ActualizarProgreso();

    // Ends a write of the accounting database: a retaining commit, unless a document's posting
    // or a repair holds the writes for one transaction of its own (TransaccionUnica), which
    // commits or rolls them back as a whole.
    void ConfirmarContabilidad();
    int RetenerConfirmaciones = 0;
    // The journal row of the current year that the previous year's writes held by that
    // transaction belong to (0: it wrote nothing there); their commit follows that row's.
    int DiarioConEjercicioAnterior = 0;
    // Runs `escribir` as one transaction of the accounting database: what was pending is
    // committed first; its writes are committed together, or undone when it throws. Inside a
    // held transaction it is a savepoint instead: a failure undoes its own writes only, and
    // what it wrote commits with the rest.
    void EscribirContabilidad(const std::function<void()>& escribir);
    // Only inside a catch block, for a write the posting reports and goes on from: what is
    // pending is rolled back. Inside a held transaction the exception passes on instead, since
    // a rollback would take the earlier writes of the unit with it.
    void DeshacerEscritura();

private:
    // A statement kept for the call, with its parameters resolved for the names its caller
    // passes (each caller passes the same names every time): finding a parameter by name on
    // every execution costs more than some of the statements.
    struct SentenciaPreparada {
        std::unique_ptr<db::IBSQL> sql;
        std::vector<QString> nombres;
        std::vector<db::Param*> destinos;   // of `nombres`, in order
        std::vector<db::Param*> sinValor;   // the rest, NULL on each execution
    };
    using Sentencias = QHash<QString, std::shared_ptr<SentenciaPreparada>>;

    QString CompletarTrasMayor(const QString& cuenta);
    db::IBSQL& ejecutar(Sentencias& cache, db::IBDatabase& base, db::IBTransaction& transaccion,
                        const QString& sql, const Parametros& parametros);

    bool m_recordarLecturas = false;
    std::vector<std::function<void()>> m_deshacer;
    QHash<QString, std::optional<Fila>> m_filasLeidas;
    std::optional<Fila> m_filaLeida;   // the last one, outside a run

    Sentencias m_contabilidad;
    // The ledger accounts do not change during a call: each code is completed once.
    QHash<QString, QString> m_cuentasFiltradas;
    Sentencias m_gestion;
};

} // namespace Asentra
