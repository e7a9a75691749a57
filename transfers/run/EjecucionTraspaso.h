#pragma once

#include "AvisoDejados.h"
#include "DocumentoTraspaso.h"
#include "DocumentosNoTraspasados.h"
#include "ReclamoDocumentos.h"

#include "AvisosDiferidos.h"
#include "LineasEntregadas.h"
#include "MarcasTraspaso.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class AlmacenApuntes;
class AnfitrionTraspaso;
class ContextoEjecucion;
class TraspasoDirectoEnCurso;
namespace db {
class DataSet;
class IBDatabase;
class IBDataSet;
class IBTransaction;
}

// What a run does with a document that is already posted.
enum class ModoRepeticion {
    Preguntar,  // ask ("Sí", "No", "Sí a Todo", "Cancelar"): selections "Contabilizadas", "Todas"
    Detener     // stop the run there without asking: selection "Sin Contabilizar"
};

// How a run delivers, by target program: the window's writer calls for each program it knows.
// A delivery succeeds or throws; a ui::SilentAbort means it already told the user.
using EntregasTraspaso = std::map<QString, std::function<void()>>;

// What a transfer window gives the run: its data and the few steps that differ per window.
struct DatosEjecucion {
    // The window's header dataset of TDatos (tTraspasoContableVentas or TTraspasoContable);
    // the run's header stays its current row for the writers.
    db::IBDataSet* Cabecera = nullptr;
    // Header columns the window fills (TIPOTRASPASO, NOMBREFICHERO, NOTAS...); CONTADOR, the
    // group and the creating user come from the dataset's new-record step.
    ColumnasFila ColumnasCabecera;
    // The window the run delivers for (optional): its run context (AnfitrionTraspaso::Ejecucion)
    // is told the run's header as soon as it is written or chosen, so that the writers deliver
    // and mark this run's own header after any wait, whatever other windows do with the shared
    // header dataset; the run's waits go through that context's wait.
    AnfitrionTraspaso* Anfitrion = nullptr;
    // The run's context when there is no window (tests); unset with no window either: one of
    // the run's own, whose waits show on FormProgreso or a progress window of their own.
    ContextoEjecucion* Contexto = nullptr;
    // Called with the new header row once its columns are set, before it is posted (optional).
    std::function<void(db::DataSet&)> CompletarCabecera;

    // The confirmed selection, walked from its first row in its current order; CampoId and
    // CampoContabilizado are its document-id and posted (0/1) fields.
    db::DataSet* Seleccion = nullptr;
    QString CampoId;
    QString CampoContabilizado;
    ModoRepeticion Repeticion = ModoRepeticion::Preguntar;
    // Whether a walk stopped by "Cancelar" or by a posted document under ModoRepeticion::Detener
    // still delivers the documents stored before the stop (sales), or delivers nothing and
    // leaves them stored and pending (purchases).
    bool EntregarSiSeDetiene = true;
    // The question for the current selection row when it is already posted.
    std::function<QString()> PreguntaRepeticion;
    // Progress text for the current row (optional); the window shows it and repaints.
    std::function<void()> Avance;
    // The journal lines and side rows of the current selection row. May throw
    // RechazoDocumento; other exceptions end the run.
    std::function<DocumentoTraspaso()> Construir;
    // How notices name the current selection row's document when it could not be built (its
    // series and number, as the row shows them); unset: by its id.
    std::function<QString()> NombreSeleccion;

    // Target program of the company (as the window names it, e.g. "Otros/Zorun") and its
    // deliveries; a program missing from Entregas is told and nothing is marked.
    QString Programa;
    EntregasTraspaso Entregas;
    // Direct posting: the library marks lines and documents itself; after a successful
    // posting the run checks the documents with TDatos::VerificarContabilizados(TipoVerificacion).
    bool Directo = false;
    QString TipoVerificacion;
    // How the processed documents are marked posted, by their ids (those none of whose lines
    // stayed pending).
    std::optional<MarcaDocumentos> Marca;
    // Instead of Marca, for windows whose selection rows stand for more than one source (an
    // entry of several documents, a document and its movements): the sources of the processed
    // ids, to mark.
    std::function<std::vector<DocumentosAMarcar>(const std::vector<int>&)> MarcarDocumentos;
    // A run claims the documents it stored before it delivers them (see ReclamoDocumentos): the
    // rows that say a processed document is posted, given its id. Asked only for the documents
    // whose selection row showed them unposted, one at a time as the claim tries them: a
    // repetition of posted documents claims nothing. Without it nothing is claimed.
    std::function<std::vector<FuenteReclamo>(int Id)> FuentesReclamo;
    // Of a processed document the claim found posted by another run or gone: what the notice of
    // those left out names (optional; unset: the document by its name, as the claim found it).
    // A selection row that gathers several documents names those posted now and those gone, and
    // counts the others left with them.
    std::function<DejadoContabilizado(int Id)> DejadoPorOtroPuesto;
    // The closing notice after a delivery (empty: none).
    std::function<QString()> AvisoFinal;
};

// One transfer run, the same in every window. Ejecutar():
//  1. writes the header row (a failure is told and stops the run: no lines without a header);
//  2. walks the selection; a posted document runs only after the repetition answer
//     (ModoRepeticion); per document: Construir, CuadrarDocumento, then its lines and side rows
//     stored with one commit (AlmacenApuntes). A refused or failed document is left out and
//     the others go on; once the walk ends, the documents left out are told (Varios::Aviso),
//     one notice per cause (DocumentosNoTraspasados);
//  3. when at least one document was stored (and the walk was not stopped, unless
//     EntregarSiSeDetiene): the run claims the stored documents the selection showed unposted
//     (FuentesReclamo, in a transaction of the run's own); one that another run posted or that
//     was deleted since it was chosen, or that another run holds for the whole patience of the
//     claim (one wait for all of them), is taken out of the run (its lines and side rows
//     deleted) and named in one
//     notice at the end of the run. Then Entregas[Programa] with what is left;
//  4. only when the delivery returned: Marcar() (if the writer did not call it through the
//     window's ActualizarContabilizado), which sets STATUS 1 on the delivered lines (all the
//     header's pending ones, or those the writer names), marks every processed document none
//     of whose lines stayed pending (zero-total ones too: lines name their document in
//     IDDOCUMENTO), commits them with the claim and shows AvisoFinal.
//     The claim holds the run's row of the deliveries under way (EntregaEnCurso), and the same
//     marks (MarcasTraspaso) are recorded there with the delivery's files before they take their
//     names; the marks' commit deletes the record. Before it claims anything (files or a direct
//     posting), the run finishes or undoes the deliveries of runs that died, of any window or
//     workstation (TerminarEntregasAnteriores): a set in place is delivered, and its documents
//     end marked once, by its own transfer. No notice is shown while the claim holds the
//     documents: they wait until it ends (AvisosDiferidos).
//     A direct posting claims as in 3 and commits the claim's marks of the documents with
//     lines, with a record of them that it holds while the posting library posts and marks on
//     its own connection (TraspasoDirectoEnCurso): no other run of any workstation takes them
//     meanwhile. Once the library returned or failed, the marks of what it left unposted go
//     back and those documents are named ("quedarán para el próximo traspaso"); what the journal
//     holds stays marked (a direct posting whose program died is finished alike by the next run
//     of any window: TFormTraspasoContable, at its run button). A direct posting runs
//     VerificarContabilizados after the library; the notice of those left out comes after the
//     library's.
// A failed or stopped delivery is reported (or was, for ui::SilentAbort) and ends the run with
// ui::SilentAbort: the claim is rolled back, lines and documents stay pending, nothing is marked.
// "Detener" in a wait of the run (the counter, the claim) does the same, told once
// (AvisoEjecucionDetenida).
//
// Repetir() delivers an existing header again (Entregas[Programa]) and marks nothing, neither
// lines nor documents: Marcar() then only shows AvisoFinal.
// Datos (TDatos) must exist; the datasets and callbacks must outlive the run.
class EjecucionTraspaso {
public:
    explicit EjecucionTraspaso(DatosEjecucion Datos);
    ~EjecucionTraspaso();

    void Ejecutar();
    void Repetir();
    // Idempotent; the window's ActualizarContabilizado forwards here.
    void Marcar(const LineasEntregadas& Lineas = LineasEntregadas::Pendientes());

    // After Ejecutar: the header written, the documents stored (selection order), those
    // refused ("name: cause"), and whether the delivery ran and returned.
    int IdCabecera() const { return m_idCabecera; }
    const std::vector<int>& Procesados() const { return m_procesados; }
    const QStringList& Rechazados() const { return m_rechazados; }
    bool Entregado() const { return m_entregado; }
    // The documents taken out before the delivery, by name: posted by another run since they
    // were chosen, deleted since, or held by another run past the wait.
    const QStringList& DejadosContabilizados() const { return m_dejadosContabilizados; }
    const QStringList& DejadosBorrados() const { return m_dejadosBorrados; }
    const QStringList& DejadosEnUso() const { return m_dejadosEnUso; }
    // Those a run that died with its files in place had delivered, marked by this run as its.
    const QStringList& DejadosDelAnterior() const { return m_dejadosDelAnterior; }
    // The documents left out with those another run posted, for the next run.
    int DejadosParaElProximo() const { return m_dejadosParaElProximo; }
    // The walk ended at a "Cancelar" or at a posted document it may not repeat.
    bool Detenido() const { return m_detenido; }
    bool Marcado() const { return m_marcado; }

    // Answers of the repetition question (as the windows keep them).
    int TratarTraspasada = 0;
    int TratarTodas = 0;

private:
    void grabarCabecera();
    // The run's header from the header dataset's current row, named to the window.
    void tomarCabecera();
    bool decidirRepeticion();
    void procesarDocumento(AlmacenApuntes& Almacen, bool Contabilizado);
    // The documents the walk left out, one notice per cause.
    void avisarNoTraspasados();
    // How notices name the selection row's document `Id`: as built, or as the row shows it.
    QString nombreDocumento(const DocumentoTraspaso& Documento, int Id) const;
    // Claims the processed documents and takes those it cannot have out of the run; a stopped
    // claim ends the run.
    void reclamarProcesados(AlmacenApuntes& Almacen);
    // A direct posting: the claim takes its documents out as for files and lets go of the rest
    // before the posting library posts and marks them; those left out are told at the end.
    void entregarDirecto(AlmacenApuntes& Almacen);
    // The table of the runs' records in the company's database, made at the first direct posting
    // (AsegurarTablaPrograma). A failure is told and ends the run (ui::SilentAbort).
    void asegurarTablaDirectos();
    // The claim's marks and the run's record, committed with the claim; the record then held.
    // A failure is told and ends the run (ui::SilentAbort).
    std::unique_ptr<TraspasoDirectoEnCurso> anotarDirecto();
    // How the posting library's call ended for the finish of a direct posting: it did its work
    // (its closing notice told what it left), it failed having told why, or it failed having
    // posted nothing and told why.
    enum class FinLibreria { Hecho, Avisado, NadaContabilizado };
    // Once the library is done: the marks of what it left unposted go back (without the journal
    // when it posted nothing). Never throws.
    void terminarDirecto(TraspasoDirectoEnCurso* EnCurso, FinLibreria Libreria);
    // Whether the library posts into a journal the program reads (Tevla5 SQL), and that journal.
    bool consultarDiario() const;
    db::IBDatabase* diario() const;
    // Records a processed document the claim could not have, for the notice.
    void dejar(EstadoReclamo Estado, int Id, const QString& Nombre);
    // The documents left as in use, tried again once the claim ended, so that the notice names
    // as in use only those still held: another workstation's run that held them when the
    // patience ran out may have posted them since.
    void revisarEnUso();
    // The claim holds the run's row of the deliveries under way (RetenerEntrega): its delivery's
    // record is a live run's. A failure is told and ends the run.
    void retenerCabecera();
    // Once the claim ended: the run's row goes unless its delivery stays noted for the next run.
    void soltarEntrega() noexcept;
    ContextoEjecucion& contexto();
    void entregarReclamados();
    void avisarDejados();
    void entregar();
    // Where the marks go: the claim's transaction, or the program's one without a claim.
    db::IBTransaction& transaccionMarcas();
    // Lines and documents, committed; when that fails, the error and then `AvisoEntrega` (where
    // the delivery kept an earlier set) are told.
    void marcar(const LineasEntregadas& Lineas, const QString& AvisoEntrega);
    // What marking the delivered `Lineas` does.
    MarcasTraspaso marcas(const LineasEntregadas& Lineas);

    DatosEjecucion m_datos;
    std::unique_ptr<ContextoEjecucion> m_contextoPropio;
    int m_idCabecera = 0;
    int m_lineasCabecera = -1;  // the header's lines once the walk stored its documents
    std::vector<int> m_procesados;
    // Per processed document: its name, whether the selection showed it posted, and its lines.
    struct Procesado {
        QString Nombre;
        bool Contabilizado = false;
        std::optional<std::pair<int, int>> Lineas;
    };
    std::vector<Procesado> m_datosProcesados;
    std::unique_ptr<ReclamoDocumentos> m_reclamo;
    // While the run delivers to files: its marks, for the records of its sets.
    std::unique_ptr<MarcasDeLaEntrega> m_marcasEntrega;
    // The notices that wait for the claim to end.
    std::optional<AvisosDiferidos> m_avisos;
    QStringList m_dejadosContabilizados;
    QStringList m_dejadosEnUso;
    std::vector<int> m_idsEnUso;   // theirs, in the same order
    QStringList m_dejadosBorrados;
    QStringList m_dejadosDelAnterior;
    // The marks of the runs this one finished before its claim.
    std::vector<MarcasTraspaso> m_anterioresTerminados;
    int m_dejadosParaElProximo = 0;
    // What finishing this direct posting has to tell besides the documents it gave back.
    QString m_avisoDirecto;
    QStringList m_rechazados;
    DocumentosNoTraspasados m_noTraspasados;
    bool m_entregado = false;
    bool m_detenido = false;
    bool m_marcado = false;
    bool m_repeticion = false;
    // The claim holds the run's row of the deliveries under way: the marks delete it.
    bool m_entregaRetenida = false;
};
