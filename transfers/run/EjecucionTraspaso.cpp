#include "EjecucionTraspaso.h"

#include "AlmacenApuntes.h"
#include "AnfitrionTraspaso.h"
#include "AsentraNadaContabilizado.h"
#include "CausaErrorFirebird.h"
#include "EntregaEnCurso.h"
#include "EntregaTraspaso.h"
#include "EsperaEjecucion.h"
#include "ContextoEjecucion.h"
#include "TraspasoDirecto.h"
#include "TraspasoDirectoEnCurso.h"
#include "FormProgreso.h"
#include "MarcadoLineas.h"
#include "TablasPrograma.h"
#include "ModuloDatos.h"
#include "Varios.h"

#include "db/IBDataSet.h"
#include "fb/Error.h"
#include "seam/SilentAbort.h"
#include "seam/TerminationRequest.h"

#include <QApplication>
#include <QScopeGuard>

#include <optional>
#include <utility>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The marks of a run whose files are in place failed: told as what it is, the Spanish cause of
// the failure first and the engine's own words last, as detail; then the run ends.
[[noreturn]] void AvisarMarcasPendientes(std::exception_ptr Error)
{
    QString causa;
    QString detalle;
    try {
        std::rethrow_exception(Error);
    } catch (const fb::Error& e) {
        causa = CausaErrorFirebird(e).value_or(QString());
        detalle = e.message();
    } catch (const std::exception& e) {
        detalle = QString::fromUtf8(e.what());
    } catch (...) {
        causa = QStringLiteral("Error desconocido.");
    }
    QString texto = QStringLiteral("Los ficheros del traspaso ya están en la carpeta de enlace, pero no se han "
                                   "podido marcar sus documentos como contabilizados");
    texto += causa.isEmpty() ? QStringLiteral(".") : QStringLiteral(":") + CRLF + causa;
    texto += CRLF
             + QStringLiteral("El próximo traspaso, desde este o desde otro puesto, los "
                              "marcará como contabilizados como parte de este traspaso y no los volverá "
                              "a traspasar.");
    Varios::Aviso(detalle.isEmpty() ? texto : TextoConDetalle(texto, detalle));
    throw ui::SilentAbort();
}

// The purchase-side line dataset (purchases, expense invoices, payments, payment remittances)
// marks every new line as no cost-centre line and no corrective invoice; the sales-side one
// leaves both empty.
ColumnasFila DefectosLinea(const db::IBDataSet* Cabecera)
{
    if (Cabecera != &Datos->TTraspasoContable)
        return {};
    return {{QStringLiteral("ANALITICASN"), 0},
            {QStringLiteral("FACTURA_TIPORECTIFICATIVA"), QStringLiteral("0")}};
}

} // namespace

EjecucionTraspaso::EjecucionTraspaso(DatosEjecucion DatosRun) : m_datos(std::move(DatosRun)) {}

EjecucionTraspaso::~EjecucionTraspaso() = default;

ContextoEjecucion& EjecucionTraspaso::contexto()
{
    if (m_datos.Contexto)
        return *m_datos.Contexto;
    if (m_datos.Anfitrion)
        return m_datos.Anfitrion->Ejecucion();
    if (!m_contextoPropio)
        m_contextoPropio = std::make_unique<ContextoEjecucion>(
            ParametrosEjecucion{}, [] { return FormProgreso.data(); }, QApplication::activeWindow());
    return *m_contextoPropio;
}

void EjecucionTraspaso::grabarCabecera()
{
    db::IBDataSet& cabecera = *m_datos.Cabecera;
    // The header's new-record step takes the counter, which waits as the run does.
    EsperaEjecucion* const esperaAnterior = std::exchange(Datos->EsperaCabecera, &contexto().Espera());
    const auto restaurar = qScopeGuard([esperaAnterior] { Datos->EsperaCabecera = esperaAnterior; });
    try {
        if (!cabecera.Active())
            cabecera.Open();
        cabecera.Last();
        cabecera.Insert();
        for (const auto& [columna, valor] : m_datos.ColumnasCabecera)
            cabecera.FieldByName(columna).SetValue(valor);
        if (m_datos.CompletarCabecera)
            m_datos.CompletarCabecera(cabecera);
        cabecera.Post();
    } catch (const ui::SilentAbort&) {
        throw;
    } catch (const EjecucionDetenida&) {
        try {
            cabecera.Cancel();
        } catch (...) {
            // Nothing was written: the stop is what the person is told.
        }
        Varios::Aviso(AvisoEjecucionDetenida());
        throw ui::SilentAbort();
    } catch (const std::exception& e) {
        // No lines may be stored against a header that is not there.
        Varios::ErrorEnPost(cabecera, e);
    }
    tomarCabecera();
}

void EjecucionTraspaso::tomarCabecera()
{
    m_idCabecera = m_datos.Cabecera->FieldByName(QStringLiteral("IDTRASPASOCONTABLE")).AsInteger();
    contexto().SetIdTraspaso(m_idCabecera);
}

bool EjecucionTraspaso::decidirRepeticion()
{
    if (m_datos.Repeticion == ModoRepeticion::Detener) {
        TratarTraspasada = TratarTodas = 3;
        return false;
    }
    if (TratarTodas == 1)
        return true;
    if (TratarTodas == 0) {
        Varios::AvisoRepeticion(m_datos.PreguntaRepeticion ? m_datos.PreguntaRepeticion()
                                                           : QString(),
                                TratarTraspasada, TratarTodas);
        if (TratarTraspasada == 1 || TratarTraspasada == 0)
            return TratarTraspasada == 1;
    }
    TratarTraspasada = TratarTodas = 2;
    return false;
}

void EjecucionTraspaso::procesarDocumento(AlmacenApuntes& Almacen, bool Contabilizado)
{
    db::DataSet& seleccion = *m_datos.Seleccion;
    const int id = seleccion.FieldByName(m_datos.CampoId).AsInteger();
    if (m_datos.Avance)
        m_datos.Avance();
    DocumentoTraspaso documento;
    bool guardando = false;
    try {
        documento = m_datos.Construir();
        if (const auto causa = CuadrarDocumento(documento))
            throw RechazoDocumento{*causa};
        guardando = true;
        Almacen.Guardar(documento);
    } catch (const RechazoDocumento& rechazo) {
        const QString nombre = !rechazo.Nombre.isEmpty() ? rechazo.Nombre : nombreDocumento(documento, id);
        m_rechazados << nombre + QStringLiteral(": ") + rechazo.Causa;
        m_noTraspasados.Anotar(nombre, rechazo.Causa + QLatin1Char('.'));
        return;
    } catch (const ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        // With the attachment gone every later document would fail the same way: the run ends
        // here, told once by whoever handles its failure.
        if (const auto* motor = dynamic_cast<const fb::Error*>(&e); motor && motor->attachmentGone())
            throw;
        // The document's rows were undone by the store; the run goes on with the next one.
        const QString nombre = nombreDocumento(documento, id);
        m_rechazados << nombre + QStringLiteral(": ") + m_noTraspasados.AnotarFallo(nombre, e, guardando);
        return;
    }
    m_procesados.push_back(id);
    m_datosProcesados.push_back({nombreDocumento(documento, id),
                                 Contabilizado, Almacen.LineasUltimoDocumento()});
}

void EjecucionTraspaso::avisarNoTraspasados()
{
    const QStringList avisos = m_noTraspasados.Avisos();
    m_noTraspasados.Vaciar();
    for (const QString& aviso : avisos)
        Varios::Aviso(aviso);
}

QString EjecucionTraspaso::nombreDocumento(const DocumentoTraspaso& Documento, int Id) const
{
    if (!Documento.Nombre.isEmpty())
        return Documento.Nombre;
    return m_datos.NombreSeleccion ? m_datos.NombreSeleccion() : QString::number(Id);
}

void EjecucionTraspaso::Ejecutar()
{
    m_procesados.clear();
    m_datosProcesados.clear();
    m_dejadosContabilizados.clear();
    m_dejadosEnUso.clear();
    m_idsEnUso.clear();
    m_dejadosBorrados.clear();
    m_dejadosDelAnterior.clear();
    m_anterioresTerminados.clear();
    m_dejadosParaElProximo = 0;
    m_avisoDirecto.clear();
    m_rechazados.clear();
    m_noTraspasados.Vaciar();
    m_entregado = m_marcado = m_repeticion = m_detenido = m_entregaRetenida = false;
    m_lineasCabecera = -1;
    grabarCabecera();

    db::DataSet& seleccion = *m_datos.Seleccion;
    AlmacenApuntes almacen(Datos->IBDatabase, Datos->Transaccion, m_idCabecera, Datos->IdUsuario,
                           DefectosLinea(m_datos.Cabecera));
    TratarTraspasada = TratarTodas = 0;
    bool terminando = false;
    for (seleccion.First(); !seleccion.Eof(); seleccion.Next()) {
        // The program is asked to end (a signal sets the request at once, while the walk holds
        // the main thread): the walk stops before this document, what it stored left pending
        // and nothing of it delivered or marked, whatever a "Cancelar" would deliver.
        if (ui::terminationRequested()) {
            m_detenido = terminando = true;
            break;
        }
        const bool contabilizado =
            seleccion.FieldByName(m_datos.CampoContabilizado).AsInteger() != 0;
        if (contabilizado && !decidirRepeticion()) {
            if (TratarTraspasada == 0)
                continue;  // "No": skip this one
            m_detenido = true;
            break;         // "Cancelar", or a posted document under "Sin Contabilizar"
        }
        procesarDocumento(almacen, contabilizado);
        contexto().Punto("guardado");
    }
    avisarNoTraspasados();
    m_lineasCabecera = almacen.LineasGuardadas();
    // The header stays stored, with the lines stored so far pending.
    if (m_procesados.empty() || terminando || (m_detenido && !m_datos.EntregarSiSeDetiene))
        return;
    // The deliveries to files whose runs died, of any window or workstation, are finished or
    // undone before this run claims anything: a question may still be asked.
    if (m_datos.Anfitrion)
        m_anterioresTerminados = TerminarEntregasAnteriores(*m_datos.Anfitrion);
    if (m_datos.Directo) {
        entregarDirecto(almacen);
        return;
    }
    // The notices wait until the claim ends.
    m_avisos.emplace();
    try {
        contexto().Punto("reclamando");
        reclamarProcesados(almacen);
        retenerCabecera();
    } catch (...) {
        m_avisos.reset();
        throw;
    }
    entregarReclamados();
}

void EjecucionTraspaso::reclamarProcesados(AlmacenApuntes& Almacen)
{
    m_reclamo = std::make_unique<ReclamoDocumentos>(Datos->IBDatabase, contexto());
    if (!m_datos.FuentesReclamo)
        return;
    try {
        // Each document's sources are asked for one document at a time, never all at once: of a
        // run of 100,000 documents the claim keeps only its rows' ids. A repetition of documents
        // chosen posted claims nothing: they come with no source.
        const ResultadoReclamo resultado =
            m_reclamo->ReclamarDocumentos(m_procesados.size(), [this](std::size_t i) {
                const Procesado& p = m_datosProcesados[i];
                return DocumentoReclamado{p.Nombre, p.Contabilizado
                                                        ? std::vector<FuenteReclamo>{}
                                                        : m_datos.FuentesReclamo(m_procesados[i])};
            });
        if (resultado.Detenida) {
            m_reclamo.reset();
            Varios::Aviso(AvisoEjecucionDetenida());
            throw ui::SilentAbort();
        }
        const std::vector<EstadoReclamo>& estados = resultado.Estados;
        std::vector<std::pair<int, int>> lineasDejadas;
        for (std::size_t i = 0; i < m_procesados.size(); ++i) {
            if (estados[i] == EstadoReclamo::Reclamado)
                continue;
            dejar(estados[i], m_procesados[i], m_datosProcesados[i].Nombre);
            if (m_datosProcesados[i].Lineas)
                lineasDejadas.push_back(*m_datosProcesados[i].Lineas);
        }
        // What was left out never reaches the file: its lines leave the run.
        if (!lineasDejadas.empty())
            m_lineasCabecera -= Almacen.Quitar(lineasDejadas);
        // The documents that stay, moved up in place.
        std::size_t quedan = 0;
        for (std::size_t i = 0; i < m_procesados.size(); ++i) {
            if (estados[i] != EstadoReclamo::Reclamado)
                continue;
            if (quedan != i) {
                m_procesados[quedan] = m_procesados[i];
                m_datosProcesados[quedan] = std::move(m_datosProcesados[i]);
            }
            ++quedan;
        }
        m_procesados.resize(quedan);
        m_datosProcesados.resize(quedan);
    } catch (...) {
        m_reclamo.reset();
        throw;
    }
}

void EjecucionTraspaso::retenerCabecera()
{
    // While the claim holds the run's row of ENTREGASENCURSO, the delivery it records is a live
    // run's: no other run finishes it.
    try {
        RetenerEntrega(Datos->IBDatabase, m_reclamo->Transaccion(), m_idCabecera);
        m_entregaRetenida = true;
    } catch (...) {
        m_reclamo.reset();
        Varios::ErrorBaseDatos(std::current_exception());
    }
}

void EjecucionTraspaso::soltarEntrega() noexcept
{
    if (std::exchange(m_entregaRetenida, false))
        SoltarEntrega(Datos->IBDatabase, m_idCabecera);
}

void EjecucionTraspaso::dejar(EstadoReclamo Estado, int Id, const QString& Nombre)
{
    if (Estado == EstadoReclamo::EnUso) {
        m_dejadosEnUso << Nombre;
        m_idsEnUso.push_back(Id);
        return;
    }
    // Posted by this run itself, finishing a run that died having delivered it.
    if (Estado != EstadoReclamo::Borrado && !m_anterioresTerminados.empty()) {
        const std::vector<DocumentosAMarcar> suyas =
            m_datos.MarcarDocumentos ? m_datos.MarcarDocumentos({Id})
            : m_datos.Marca          ? std::vector<DocumentosAMarcar>{{*m_datos.Marca, {Id}}}
                                     : std::vector<DocumentosAMarcar>{};
        for (const MarcasTraspaso& anterior : m_anterioresTerminados)
            if (MarcaLosDocumentos(anterior, suyas)) {
                m_dejadosDelAnterior << Nombre;
                return;
            }
    }
    DejadoContabilizado dejado =
        m_datos.DejadoPorOtroPuesto ? m_datos.DejadoPorOtroPuesto(Id) : DejadoContabilizado{};
    // What the window cannot tell apart is named as the run knew it, whole, by what the claim
    // found.
    if (dejado.Contabilizados.isEmpty() && dejado.Borrados.isEmpty()) {
        dejado = {};
        (Estado == EstadoReclamo::Borrado ? dejado.Borrados : dejado.Contabilizados) << Nombre;
    }
    m_dejadosContabilizados << dejado.Contabilizados;
    m_dejadosBorrados << dejado.Borrados;
    m_dejadosParaElProximo += dejado.ProximoTraspaso;
}

void EjecucionTraspaso::entregarReclamados()
{
    // No window that waits for a person is shown while the claim holds the documents: the
    // notice of those left out comes once the claim ended, however it ended.
    try {
        if (!m_procesados.empty()) {
            contexto().Punto("reclamado");
            m_marcasEntrega = std::make_unique<MarcasDeLaEntrega>(
                m_idCabecera, [this](const LineasEntregadas& Lineas) { return marcas(Lineas); });
            entregar();
        }
    } catch (...) {
        m_marcasEntrega.reset();
        m_reclamo.reset();
        soltarEntrega();
        m_avisos.reset();
        avisarDejados();
        throw;
    }
    m_marcasEntrega.reset();
    m_reclamo.reset();
    soltarEntrega();
    m_avisos.reset();
    avisarDejados();
}

void EjecucionTraspaso::revisarEnUso()
{
    if (m_idsEnUso.empty() || !m_datos.FuentesReclamo)
        return;
    const std::vector<int> ids = std::exchange(m_idsEnUso, {});
    const QStringList nombres = std::exchange(m_dejadosEnUso, {});
    std::vector<EstadoReclamo> estados;
    try {
        ReclamoDocumentos comprobacion(Datos->IBDatabase, contexto());
        estados = comprobacion.Comprobar(ids.size(), [&](std::size_t i) {
            return DocumentoReclamado{nombres[i], m_datos.FuentesReclamo(ids[i])};
        });
    } catch (const std::exception&) {
        // Named as the claim found them.
        m_idsEnUso = ids;
        m_dejadosEnUso = nombres;
        return;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // One its holder let go unposted is left for the next run all the same, as in use.
        const EstadoReclamo estado = estados[i] == EstadoReclamo::Reclamado ? EstadoReclamo::EnUso : estados[i];
        dejar(estado, ids[i], nombres[i]);
    }
}

void EjecucionTraspaso::avisarDejados()
{
    revisarEnUso();
    QStringList partes{AvisoDocumentosDejados(m_dejadosContabilizados, m_dejadosEnUso, m_dejadosParaElProximo,
                                              m_dejadosBorrados, m_dejadosDelAnterior),
                       m_avisoDirecto};
    m_avisoDirecto.clear();
    partes.removeAll(QString());
    if (!partes.isEmpty())
        Varios::Aviso(partes.join(CRLF + CRLF));
}

db::IBTransaction& EjecucionTraspaso::transaccionMarcas()
{
    return m_reclamo ? m_reclamo->Transaccion() : Datos->Transaccion;
}

void EjecucionTraspaso::Repetir()
{
    m_entregado = m_marcado = m_detenido = false;
    m_repeticion = true;
    tomarCabecera();
    if (!m_datos.Entregas.count(m_datos.Programa)) {
        Varios::Aviso(QStringLiteral("La repetición del traspaso no está disponible para ")
                      + m_datos.Programa + QLatin1Char('.'));
        return;
    }
    entregar();
}

void EjecucionTraspaso::entregar()
{
    const auto entrega = m_datos.Entregas.find(m_datos.Programa);
    if (entrega == m_datos.Entregas.end()) {
        // Shown once the claim let go of the documents.
        AvisoDiferible(QStringLiteral("Aviso"),
                       QStringLiteral("No hay traspaso para el programa contable \"") + m_datos.Programa
                           + QStringLiteral("\".") + CRLF
                           + QStringLiteral("El traspaso queda grabado y pendiente; no se ha marcado "
                                            "nada como contabilizado."));
        return;
    }
    try {
        entrega->second();
    } catch (const ui::SilentAbort&) {
        throw;
    } catch (...) {
        Varios::ErrorBaseDatos(std::current_exception());
    }
    m_entregado = true;
    if (m_datos.Directo) {
        // The library marked what it posted; the documents follow their lines. What another
        // user held past the wait is told once the wait and its window are over.
        MarcarTrasTraspasoDirecto(m_datos.TipoVerificacion, &contexto().Espera());
        m_marcado = true;
        return;
    }
    Marcar();
}

MarcasTraspaso EjecucionTraspaso::marcas(const LineasEntregadas& Lineas)
{
    MarcasTraspaso m = MarcasDeLineas(Datos->IBDatabase, transaccionMarcas(), m_idCabecera, Lineas);
    m.LineasCabecera = m_lineasCabecera;
    if (m_datos.MarcarDocumentos)
        m.Siempre = m_datos.MarcarDocumentos(m_procesados);
    else if (m_datos.Marca)
        m.SiNoQuedanLineas.push_back({*m_datos.Marca, m_procesados});
    return m;
}

void EjecucionTraspaso::Marcar(const LineasEntregadas& Lineas)
{
    if (m_marcado || m_datos.Directo)
        return;
    m_marcado = true;
    // Where the delivery kept a set its files replaced: told at the end of the closing notice,
    // and after the failure of the marks too (the files are in place either way).
    const QString entrega = contexto().TomarAvisoEntrega();
    // A repetition delivers lines that were delivered before, or that are left for their own
    // run: it marks none of them.
    if (!m_repeticion)
        marcar(Lineas, entrega);
    const QString aviso = AvisoDeCierre(m_datos.AvisoFinal ? m_datos.AvisoFinal() : QString(), entrega);
    if (!aviso.isEmpty())
        Varios::Aviso(aviso);
}

void EjecucionTraspaso::marcar(const LineasEntregadas& Lineas, const QString& AvisoEntrega)
{
    try {
        marcas(Lineas).Aplicar(Datos->IBDatabase, transaccionMarcas());
        // The delivery's record goes with the marks, in their commit.
        if (m_entregaRetenida && m_reclamo)
            BorrarEntrega(Datos->IBDatabase, transaccionMarcas(), m_idCabecera);
        if (m_reclamo) {
            contexto().Punto("entregado");
            m_reclamo->Confirmar();
        }
        // What the writer left in the program's transaction goes with the marks.
        Datos->Transaccion.CommitRetaining();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (m_reclamo)
            m_reclamo->Deshacer();
        try {
            Datos->Transaccion.RollbackRetaining();
        } catch (...) {
        }
        m_avisos.reset();
        try {
            // Its files are in place, their records keep the marks: the next run does them.
            if (m_marcasEntrega && m_marcasEntrega->Anotadas())
                AvisarMarcasPendientes(error);
            Varios::ErrorBaseDatos(error);
        } catch (...) {
            if (!AvisoEntrega.trimmed().isEmpty())
                Varios::Aviso(AvisoEntrega.trimmed());
            throw;
        }
    }
    m_avisos.reset();
}
