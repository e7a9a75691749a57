#pragma once

#include "Asiento.h"
#include "AsientosFallidos.h"
#include "RechazosDocumento.h"
#include "DocumentosSinCartera.h"
#include "PreguntaVencimientos.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Asentra {

class TDatos;

// Posts the transfer IdDocumento into the journal (one entry per document, or one for the whole
// transfer in single-entry mode).
void GenerarAsiento(TDatos& datos, int IdDocumento);

// A run that a failure ended between or inside its documents (a database gone, most often): the
// failure, what the run had posted by then as its notice tells it (AvisoInterrumpido), and
// whether it had begun to write no entry at all (nothing of the transfer is in the journal).
class TraspasoInterrumpido : public std::runtime_error {
public:
    TraspasoInterrumpido(std::exception_ptr fallo, const QString& resumen, bool nadaContabilizado)
        : std::runtime_error(resumen.toStdString()), m_fallo(std::move(fallo)), m_resumen(resumen),
          m_nadaContabilizado(nadaContabilizado)
    {
    }
    std::exception_ptr fallo() const { return m_fallo; }
    const QString& resumen() const { return m_resumen; }
    bool nadaContabilizado() const { return m_nadaContabilizado; }

private:
    std::exception_ptr m_fallo;
    QString m_resumen;
    bool m_nadaContabilizado;
};

// One posting run of a transfer: validates each document before any of its rows is written,
// writes each entry with everything that follows from its rows (auxiliary accounts, portfolio
// and maturities, cash book, VAT book) in one transaction, so that an entry is complete or
// absent, then marks its documents with nothing in between that waits for a person (the
// notices of the writing are shown after the marks). A document whose rows the journal already
// holds is therefore complete: it is only marked, and told in the closing notice. It stops
// only between entries.
class Contabilizacion {
public:
    Contabilizacion(TDatos& datos, int idTraspaso);

    // A failure that ends the run once it is under way throws TraspasoInterrumpido, which says
    // what the run had posted by then.
    void Ejecutar();

private:
    // Checks of a document; false (after its notice) when it is refused.
    // True when the journal holds the document: all of it (kept to be marked), or part of it
    // (refused after its notice).
    bool YaContabilizado(DocumentoTraspaso& documento);
    struct AsientoPrevio {
        const LineaTraspaso* linea = nullptr;
        int asiento = 0;
        QString documentoDiario;
    };
    std::optional<AsientoPrevio> BuscarAsientoPrevio(const LineaTraspaso& linea);
    bool FechasValidas(const DocumentoTraspaso& documento);
    bool CuentasValidas(DocumentoTraspaso& documento);
    void Validar(AsientoTraspaso& asiento);
    void Contabilizar(AsientoTraspaso& asiento);
    static bool HayApuntes(const AsientoTraspaso& asiento);
    // Marks the documents found whole in the journal so far.
    void MarcarRecuperados();
    // Marks a posted document; one whose marks were given up is kept for the notice that
    // names them after the run.
    void Marcar(const DocumentoTraspaso& documento);
    // The names of the documents of `asiento` (its accepted ones only, or all) that a stopped
    // run leaves unposted, for the closing notice.
    void AnotarPendientes(const AsientoTraspaso& asiento, bool soloAceptados);

    // Writes the accepted documents with everything that follows from their rows under the
    // entry number it takes, and commits them together; returns that number. The number is
    // taken first, which queues the posting processes (TDatos::ObtenerNumeroAsiento); then each
    // document is looked for again in the journal as others have committed it, and one another
    // program posted meanwhile is kept to be marked instead of written. 0 when nothing was
    // written: every document was posted meanwhile (the number is given back), or after its
    // notice (nothing of the entry is left, the number given back) a write failed, or another
    // workstation held what the entry needs past one bounded wait, or the user stopped that wait.
    // Throws the engine's error when a database went away, SinNumeroAsiento when the company's
    // entry counter refused: either refuses every entry left, and the run ends there.
    int EscribirAsiento(AsientoTraspaso& asiento);
    // One attempt at the entry in a transaction of its own, which it commits: the number (the
    // company's counter row, held until the commit, is the turn of the posting processes), the
    // look again for what others posted meanwhile, the accounts, then the rows. Leaves the
    // count of notices that stand whatever becomes of the attempt in `avisos`. Throws when the
    // attempt failed: nothing of it is left, its number included.
    int IntentarAsiento(AsientoTraspaso& asiento, qsizetype& avisos);
    void RecomprobarContabilizados(AsientoTraspaso& asiento);
    // The auxiliary accounts of the entry's rows, created or brought up to date.
    void PrepararCuentas(AsientoTraspaso& asiento);
    // The journal rows, then what follows from each.
    void EscribirFilas(AsientoTraspaso& asiento, int numero);
    void RechazarAceptados(AsientoTraspaso& asiento);
    // The names of the entry's accepted documents, each once, as the notices give them.
    QStringList NombresDocumentos(const AsientoTraspaso& asiento) const;
    // What the entry's wait for another workstation says: its first accepted document and how
    // many it holds (not all their names: one entry may hold a whole transfer).
    QString TextoEspera(const AsientoTraspaso& asiento) const;
    // The notice of an entry given up when the wait for another workstation ran out (a wait the
    // user stopped is told by the closing notice): its documents, why, that the run can be
    // repeated, and the engine's text as detail.
    QString AvisoOtroPuesto(const AsientoTraspaso& asiento, const QString& detalle);
    void EscribirApunte(DocumentoTraspaso& documento, Apunte& apunte, int numero,
                        int lineaInicio, int& idDiarioIva);
    // Portfolio, maturities, cash book and VAT book of a written row; a step that fails throws
    // with its notice, and the entry is not written.
    void PasosTrasApunte(const DocumentoTraspaso& documento, const Apunte& apunte, int numero);

    void Rechazar(DocumentoTraspaso& documento);
    // The documents found whole in the journal, for the closing notice.
    QString YaContabilizados() const;
    // What the run had posted when a failure ended it, among the documents of `asientos`; with
    // `nombrarPendientes` (a failure that would refuse every document alike), the documents it
    // leaves unposted, counted.
    QString ResumenInterrupcion(const std::vector<AsientoTraspaso>& asientos, bool nombrarPendientes);
    // `resumen`, followed by the notices of the documents refused by their dates.
    QString ConRechazos(QString resumen) const;

    // Expense and income group of an account (its own, or of the first account of its
    // three-digit prefix that has one), with the names written beside the ids. Read once per
    // run: posting does not change them.
    struct Grupo {
        int id = 0;
        int subgrupo = 0;
    };
    std::optional<Grupo> GrupoDeCuenta(const QString& sql, const QString& parametro);
    QVariant NombreGrupo(const QString& sql, int id, const QString& columna);

    TDatos& m_datos;
    // Auxiliary accounts of the rows of the entries this run committed.
    QSet<QString> m_cuentasEscritas;
    // What the person chose in the pending-maturities window, asked with the entry undone.
    RespuestasVencimientos m_respuestas;
    std::vector<const DocumentoTraspaso*> m_recuperados;   // found whole, not yet marked
    QStringList m_yaContabilizados;
    QStringList m_sinMarcar;    // posted, but their marks were given up
    // Marked by this run (written by it or found whole), and those whose marks it gave up; the
    // entry whose documents this run wrote and is marking now, which a failure leaves posted but
    // unmarked.
    QSet<const DocumentoTraspaso*> m_marcados;
    QSet<const DocumentoTraspaso*> m_marcasAbandonadas;
    const AsientoTraspaso* m_marcando = nullptr;
    QStringList m_pendientes;   // left unposted by a stop
    AsientosFallidos m_fallidos;  // entries that could not be written, told at the end
    RechazosDocumento m_rechazos;  // documents refused by their dates, told at the end
    DocumentosSinCartera m_sinCartera;   // told at the end too
    int m_idTraspaso;
    int m_idTipoDiario = 0;
    bool m_modoCaja = false;
    // Numbers of the entries this run wrote, in order.
    std::vector<int> m_asientosGenerados;
    int m_ultimoNumero = 0;   // of the last entry this run committed
    // The run began to write an entry: from then on, a failure may leave one in the journal.
    bool m_escrituraIntentada = false;
    bool m_todoContabilizado = true;
};

} // namespace Asentra
