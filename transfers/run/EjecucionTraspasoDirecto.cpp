#include "EjecucionTraspaso.h"

#include "AlmacenApuntes.h"
#include "AsentraNadaContabilizado.h"
#include "CausaErrorFirebird.h"
#include "ContextoEjecucion.h"
#include "TraspasoDirecto.h"
#include "TraspasoDirectoEnCurso.h"
#include "TablasPrograma.h"
#include "ModuloDatos.h"
#include "Varios.h"

#include "fb/Error.h"
#include "seam/SilentAbort.h"

#include <optional>

// The direct posting's part of a run: the claim's marks committed with the run's record before
// the posting library runs, and what the library left given back once it is done.

void EjecucionTraspaso::entregarDirecto(AlmacenApuntes& Almacen)
{
    // The documents are taken as a delivery to files takes them: what the list showed, less
    // what another run posted since. The posting library then posts and marks them on a
    // connection of its own, where its marks would wait for the claim's locks: so the claim's
    // marks are committed before it is called, with the record of the run, which this run holds
    // while the library posts (TraspasoDirectoEnCurso). Every other run finds them posted.
    // The record's table is made, the first time, before the claim: never DDL in its
    // transaction, and a user who may not make it is told before anything is marked.
    contexto().Punto("tabla");
    asegurarTablaDirectos();
    m_avisos.emplace();
    std::unique_ptr<TraspasoDirectoEnCurso> enCurso;
    try {
        contexto().Punto("reclamando");
        reclamarProcesados(Almacen);
        if (!m_procesados.empty())
            enCurso = anotarDirecto();
    } catch (...) {
        m_reclamo.reset();
        m_avisos.reset();
        throw;
    }
    m_reclamo.reset();
    m_avisos.reset();
    try {
        if (enCurso) {
            contexto().Punto("reclamado");
            entregar();
        }
    } catch (const Varios::AsentraNadaContabilizado&) {
        // The library posted nothing and said why: every document it held goes back, without
        // the journal (which may be what failed it).
        terminarDirecto(enCurso.get(), FinLibreria::NadaContabilizado);
        avisarDejados();
        throw;
    } catch (...) {
        // The failure's own notice says what was posted and what was left.
        terminarDirecto(enCurso.get(), FinLibreria::Avisado);
        avisarDejados();
        throw;
    }
    terminarDirecto(enCurso.get(), FinLibreria::Hecho);
    avisarDejados();
}

void EjecucionTraspaso::asegurarTablaDirectos()
{
    try {
        AsegurarTablaPrograma(Datos->IBDatabase, TablaPrograma::TraspasosDirectos);
    } catch (const TablaProgramaNoCreada& e) {
        Varios::Aviso(TextoConDetalle(e.Mensaje(), e.Detalle()));
        throw ui::SilentAbort();
    } catch (...) {
        Varios::ErrorBaseDatos(std::current_exception());
    }
}

std::unique_ptr<TraspasoDirectoEnCurso> EjecucionTraspaso::anotarDirecto()
{
    MarcasTraspaso marcas;
    marcas.IdTraspaso = m_idCabecera;
    // Only the documents the claim found unposted, and of them those with lines (the library
    // marks nothing it has no line of): a repeated document keeps the mark it had, whatever
    // the library does with it.
    std::vector<int> conLineas;
    for (std::size_t i = 0; i < m_procesados.size(); ++i)
        if (m_datos.FuentesReclamo && !m_datosProcesados[i].Contabilizado && m_datosProcesados[i].Lineas)
            conLineas.push_back(m_procesados[i]);
    if (m_datos.MarcarDocumentos)
        marcas.Siempre = m_datos.MarcarDocumentos(conLineas);
    else if (m_datos.Marca)
        marcas.Siempre.push_back({*m_datos.Marca, conLineas});
    // What keeps other runs out is what their claims read: a collected document's movements
    // follow the document, and the library marks them with it. Left alone, they never have to
    // be given back.
    std::erase_if(marcas.Siempre, [](const DocumentosAMarcar& d) {
        return d.Marca == MarcaDocumentos::MovimientosDeDocumentosCobro;
    });
    try {
        TraspasoDirectoEnCurso::Anotar(Datos->IBDatabase, m_reclamo->Transaccion(), marcas, consultarDiario());
        m_reclamo->Confirmar();
        return std::make_unique<TraspasoDirectoEnCurso>(Datos->IBDatabase, m_idCabecera);
    } catch (const TraspasoDirectoTomado&) {
        m_avisos.reset();
        Varios::Aviso(QStringLiteral("Otro puesto ha dado por terminado este traspaso directo antes de que "
                                     "empezara; no se ha contabilizado nada. Vuelva a iniciarlo."));
        throw ui::SilentAbort();
    } catch (const ui::SilentAbort&) {
        throw;
    } catch (...) {
        m_reclamo.reset();
        m_avisos.reset();
        Varios::ErrorBaseDatos(std::current_exception());
    }
}

void EjecucionTraspaso::terminarDirecto(TraspasoDirectoEnCurso* EnCurso, FinLibreria Libreria)
{
    if (!EnCurso)
        return;
    try {
        const FinTraspasoDirecto fin =
            EnCurso->Terminar(Libreria == FinLibreria::NadaContabilizado ? nullptr : diario());
        // What the library left unposted its own notices told (refused, stopped, interrupted):
        // its marks go back, and the run does not tell it again. After a failure the library
        // told, a record the journal cannot finish is told by the next run of its documents.
        if (Libreria == FinLibreria::Hecho)
            m_avisoDirecto = AvisoDocumentosRetenidos(fin);
    } catch (const std::exception& e) {
        if (Libreria != FinLibreria::Hecho)
            return;
        // The Spanish cause after the notice, the engine's words once, as detail.
        QString aviso = QStringLiteral("No se ha podido terminar de marcar los documentos de este traspaso directo; "
                                       "el próximo traspaso lo terminará.");
        const auto* motor = dynamic_cast<const fb::Error*>(&e);
        if (const std::optional<QString> causa = motor ? CausaErrorFirebird(*motor) : CausaColumnaQueFalta(e))
            aviso += QStringLiteral("\r\n") + *causa;
        m_avisoDirecto = TextoConDetalle(aviso, motor ? motor->message() : QString::fromUtf8(e.what()));
    }
}

bool EjecucionTraspaso::consultarDiario() const
{
    return m_datos.Programa == QLatin1String("Tevla5 SQL");
}

db::IBDatabase* EjecucionTraspaso::diario() const
{
    return Datos->IBDEjercicio.Connected() ? &Datos->IBDEjercicio : nullptr;
}
