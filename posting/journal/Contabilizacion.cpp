#include "Contabilizacion.h"

#include "AvisoFinTraspaso.h"
#include "AvisoSinNumeroAsiento.h"
#include "AvisosEnUso.h"
#include "Cuentas.h"
#include "FormProgreso.h"
#include "Marcado.h"
#include "ModuloDatos.h"
#include "PausaDePrueba.h"

#include "fmt/Dates.h"
#include "fmt/Numbers.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace Asentra {

namespace {

const QSet<QString> OrigenesCaja{QStringLiteral("CO"), QStringLiteral("PA"), QStringLiteral("AN"),
                                 QStringLiteral("AP"), QStringLiteral("AC")};

QString FraseYaTraspasado(const QString& origen)
{
    if (OrigenesCaja.contains(origen) && origen != u"PA")
        return QStringLiteral("El Cobro del Documento (");
    if (origen == u"PA")
        return QStringLiteral("El Pago del Documento (");
    if (origen == u"V")
        return QStringLiteral("La Factura de Venta (");
    if (origen == u"C")
        return QStringLiteral("La Factura de Compra (");
    if (origen == u"I")
        return QStringLiteral("La Factura de Gastos (");
    return {};
}

} // namespace

void GenerarAsiento(TDatos& datos, int IdDocumento)
{
    Contabilizacion(datos, IdDocumento).Ejecutar();
}

Contabilizacion::Contabilizacion(TDatos& datos, int idTraspaso)
    : m_datos(datos), m_idTraspaso(idTraspaso)
{
}

void Contabilizacion::Ejecutar()
{
    const TDatos::RecordarLecturas lecturas(m_datos);
    const TDatos::EsperarBloqueos espera(m_datos);
    m_datos.Id_Traspaso = m_idTraspaso;
    const std::vector<LineaTraspaso> lineas = LeerLineasTraspaso(m_datos, m_idTraspaso);
    if (!lineas.empty()) {
        db::IBSQL& tipo = m_datos.contabilidad(
            QStringLiteral("SELECT IDTIPODIARIO_TDIA FROM TIPODIARIO WHERE (CODIGO_TDIA = :ParCodigo)"),
            {{QStringLiteral("ParCodigo"), lineas.front().NumeroDiario}});
        m_idTipoDiario = tipo.Eof() ? 0 : tipo.FieldByName(QStringLiteral("IDTIPODIARIO_TDIA")).AsInteger();
        tipo.Close();
        if (m_idTipoDiario == 0) {
            db::IBSQL& ordinario = m_datos.contabilidad(
                QStringLiteral("SELECT MIN(IDTIPODIARIO_TDIA) AS IDTIPODIARIO_TDIA FROM TIPODIARIO "
                               "WHERE (TIPODIARIO_TDIA = 0)"));
            m_idTipoDiario = ordinario.FieldByName(QStringLiteral("IDTIPODIARIO_TDIA")).AsInteger();
            ordinario.Close();
        }
        m_modoCaja = OrigenesCaja.contains(lineas.front().OrigenDatos);
    }

    TFormProgreso progreso;
    m_datos.Progreso = &progreso;
    m_datos.SinCartera = &m_sinCartera;
    const auto sinCartera = qScopeGuard([this] { m_datos.SinCartera = nullptr; });
    progreso.Mostrar(static_cast<int>(lineas.size()));
    std::vector<AsientoTraspaso> asientos = AgruparAsientos(lineas, m_datos.VariosAsientosSN, m_modoCaja);
    try {
        for (auto asiento = asientos.begin(); asiento != asientos.end(); ++asiento) {
            if (progreso.Detenido()) {
                m_todoContabilizado = false;
                for (; asiento != asientos.end(); ++asiento)
                    AnotarPendientes(*asiento, false);
                break;
            }
            Contabilizar(*asiento);
            int pasos = 0;
            for (const DocumentoTraspaso& documento : asiento->documentos)
                pasos += static_cast<int>(documento.lineas.size());
            progreso.Avanzar(pasos);
        }
        if (m_todoContabilizado && !MarcarRemesaContabilizada(m_datos))
            m_sinMarcar << NombreRemesa(m_datos);
        if (m_datos.AnaliticaSN == 1) {
            m_datos.contabilidad(QStringLiteral("EXECUTE PROCEDURE PRVERIFICARDIARIOCOSTES (:ParUsuario)"),
                                 {{QStringLiteral("ParUsuario"), m_datos.UsuarioActivo}});
            m_datos.IBTContabilidad.CommitRetaining();
        }
    } catch (const SinNumeroAsiento&) {
        // The company's entry counter was refused: every entry left would be refused alike, so
        // the run ends with one notice that counts what it leaves unposted. The refusal comes
        // before its entry is written: with no entry written before it, nothing was posted.
        m_datos.Progreso = nullptr;
        throw TraspasoInterrumpido(std::current_exception(), ConRechazos(ResumenInterrupcion(asientos, true)),
                                   m_asientosGenerados.empty());
    } catch (...) {
        m_datos.Progreso = nullptr;
        // What went through before the failure is told with it: the notices that would have
        // named it are not shown. The documents refused by their dates are told with it too.
        throw TraspasoInterrumpido(std::current_exception(), ConRechazos(ResumenInterrupcion(asientos, false)),
                                   !m_escrituraIntentada);
    }
    m_datos.Progreso = nullptr;
    // Closing the window or Escape counts as a stop: what the user asked is read first.
    const bool detenido = progreso.Detenido();
    progreso.hide();

    for (const QString& aviso : m_rechazos.Avisos())
        m_datos.Aviso(aviso);
    for (const QString& aviso : m_fallidos.Avisos())
        m_datos.Aviso(aviso);
    for (const QString& aviso : m_sinCartera.Avisos())
        m_datos.Aviso(aviso);
    if (!m_sinMarcar.isEmpty())
        m_datos.Aviso(AvisoSinMarcar(m_sinMarcar));
    // The entries that could not be written were told, counted, by their motives' notices.
    QString fin = AvisoFinTraspaso(m_asientosGenerados) + YaContabilizados();
    if (detenido)
        fin += AvisoDetenido(m_pendientes);
    m_datos.Aviso(fin);
}

void Contabilizacion::Contabilizar(AsientoTraspaso& asiento)
{
    Validar(asiento);
    MarcarRecuperados();
    if (!HayApuntes(asiento))
        return;

    for (DocumentoTraspaso& documento : asiento.documentos) {
        if (!documento.aceptado)
            continue;
        const LineaTraspaso& primera = documento.primera();
        if (primera.OrigenDatos == u"C" || primera.OrigenDatos == u"V")
            documento.referencia = ReferenciaAlbaran(m_datos, primera);
    }

    static const QString antesDeAsiento = qEnvironmentVariable("TRAVESAN_PAUSE_BEFORE_ENTRY");
    PausaDePrueba(antesDeAsiento);
    // The notices of the writing wait until the documents are marked: a person answering one
    // must not stand between the accounting commit and the marks.
    m_datos.AvisosEnEspera.emplace();
    try {
        m_escrituraIntentada = true;
        if (const int numero = EscribirAsiento(asiento); numero > 0) {
            m_asientosGenerados.push_back(numero);
            m_marcando = &asiento;
            for (const DocumentoTraspaso& documento : asiento.documentos) {
                if (documento.aceptado)
                    Marcar(documento);
            }
            m_marcando = nullptr;
        }
        // Those another program posted while this run was looking at them.
        MarcarRecuperados();
    } catch (...) {
        m_datos.AvisosEnEspera.reset();
        throw;
    }
    const QStringList avisos = std::move(*m_datos.AvisosEnEspera);
    m_datos.AvisosEnEspera.reset();
    for (const QString& aviso : avisos)
        m_datos.Aviso(aviso);
}

bool Contabilizacion::HayApuntes(const AsientoTraspaso& asiento)
{
    return std::any_of(asiento.documentos.begin(), asiento.documentos.end(), [](const DocumentoTraspaso& d) {
        return d.aceptado && !d.apuntes.empty();
    });
}

void Contabilizacion::MarcarRecuperados()
{
    for (const DocumentoTraspaso* documento : m_recuperados)
        Marcar(*documento);
    m_recuperados.clear();
}

void Contabilizacion::Marcar(const DocumentoTraspaso& documento)
{
    if (MarcarDocumentoContabilizado(m_datos, documento)) {
        m_marcados.insert(&documento);
        return;
    }
    m_marcasAbandonadas.insert(&documento);
    for (const LineaTraspaso* origen : documento.origenes()) {
        const QString nombre = NombreDocumento(m_datos, *origen);
        if (!m_sinMarcar.contains(nombre))
            m_sinMarcar << nombre;
    }
}

void Contabilizacion::AnotarPendientes(const AsientoTraspaso& asiento, bool soloAceptados)
{
    for (const DocumentoTraspaso& documento : asiento.documentos) {
        if (soloAceptados && !documento.aceptado)
            continue;
        for (const LineaTraspaso* origen : documento.origenes()) {
            const QString nombre = NombreDocumento(m_datos, *origen);
            if (!m_pendientes.contains(nombre))
                m_pendientes << nombre;
        }
    }
}

void Contabilizacion::Validar(AsientoTraspaso& asiento)
{
    for (DocumentoTraspaso& documento : asiento.documentos) {
        // What a question or notice about the document shows behind it.
        if (m_datos.Progreso)
            m_datos.Progreso->Mensaje(QStringLiteral("\t\nTraspasando Documento Nº.  ")
                                      + EtiquetaDocumento(documento.primera()));
        for (const LineaTraspaso* linea : documento.lineas) {
            // A line without amount or account gets no row and needs no account.
            if (linea->Importe != 0.0 && !linea->Cuenta.isEmpty())
                documento.apuntes.push_back(Apunte{linea, linea->Cuenta, linea->Contrapartida});
        }
        if (YaContabilizado(documento))
            continue;
        if (!FechasValidas(documento) || !CuentasValidas(documento)) {
            Rechazar(documento);
            continue;
        }
        if (!m_datos.VariosAsientosSN) {
            double debe = 0.0;
            double haber = 0.0;
            if (!Cuadra(documento.apuntes, m_datos.Decimales, &debe, &haber)) {
                m_datos.Aviso(QStringLiteral("El Documento nº ") + EtiquetaDocumento(documento.primera())
                              + QStringLiteral(" no cuadra (Debe: ")
                              + fmt::FormatFloat(QStringLiteral("#,##0.00"), debe)
                              + QStringLiteral(", Haber: ")
                              + fmt::FormatFloat(QStringLiteral("#,##0.00"), haber)
                              + QStringLiteral(") y no será Importado."));
                Rechazar(documento);
            }
        }
    }
    if (!m_datos.VariosAsientosSN)
        return;
    // One entry for several documents: what is left of it after the refusals must balance.
    std::vector<Apunte> todos;
    for (const DocumentoTraspaso& documento : asiento.documentos) {
        if (documento.aceptado)
            todos.insert(todos.end(), documento.apuntes.begin(), documento.apuntes.end());
    }
    double debe = 0.0;
    double haber = 0.0;
    if (!todos.empty() && !Cuadra(todos, m_datos.Decimales, &debe, &haber)) {
        m_datos.Aviso(QStringLiteral("El Asiento del traspaso no cuadra (Debe: ")
                      + fmt::FormatFloat(QStringLiteral("#,##0.00"), debe)
                      + QStringLiteral(", Haber: ") + fmt::FormatFloat(QStringLiteral("#,##0.00"), haber)
                      + QStringLiteral(") y no será Importado."));
        for (DocumentoTraspaso& documento : asiento.documentos) {
            if (documento.aceptado)
                Rechazar(documento);
        }
    }
}

bool Contabilizacion::YaContabilizado(DocumentoTraspaso& documento)
{
    const std::vector<const LineaTraspaso*> origenes = documento.origenes();
    std::vector<std::optional<AsientoPrevio>> previos(origenes.size());
    std::optional<AsientoPrevio> primero;
    bool todos = true;
    QSet<std::pair<QString, int>> conApuntes;
    for (const Apunte& a : documento.apuntes)
        conApuntes.insert({a.linea->OrigenDatos, a.linea->IdDocumento});
    const auto buscar = [&] {
        static const QString entreBusquedas = qEnvironmentVariable("TRAVESAN_PAUSE_BETWEEN_LOOKUPS");
        primero.reset();
        todos = true;
        int buscados = 0;
        for (std::size_t i = 0; i < origenes.size(); ++i) {
            const LineaTraspaso* origen = origenes[i];
            // Only a source with a journal row to write can be looked for there.
            const bool conFilas = conApuntes.contains({origen->OrigenDatos, origen->IdDocumento});
            if (origen->IdDocumento == 0 || !conFilas)
                continue;
            if (buscados++ > 0)
                PausaDePrueba(entreBusquedas);
            previos[i] = BuscarAsientoPrevio(*origen);
            todos = todos && previos[i].has_value();
            if (previos[i] && !primero)
                primero = previos[i];
        }
    };
    buscar();
    // Each lookup reads what is committed when it runs, so an entry another workstation commits
    // between two of them shows its document in part. The rows of an entry commit together:
    // looked for again, a document posted meanwhile is whole, and one still in part is so.
    if (primero && !todos)
        buscar();
    if (!primero)
        return false;
    if (todos) {
        // A document's writes commit together, so its journal rows stand for the whole of its
        // posting: a run that stopped before marking it, or another program posting it
        // meanwhile, left nothing else to write. Each source marked is named.
        documento.aceptado = false;
        m_recuperados.push_back(&documento);
        for (std::size_t i = 0; i < origenes.size(); ++i)
            m_yaContabilizados << QStringLiteral("El Documento nº ") + NombreDocumento(m_datos, *origenes[i])
                                      + QStringLiteral(" ya estaba contabilizado en el Asiento nº ")
                                      + QString::number((previos[i] ? previos[i] : primero)->asiento)
                                      + QStringLiteral("; se marca como traspasado.");
        return true;
    }
    // Only some of its documents are in the journal: posted from somewhere else, not left
    // behind by a run of this transfer. The user decides.
    m_datos.Aviso(QStringLiteral("\r\n\r\n\r\n") + FraseYaTraspasado(primero->linea->OrigenDatos)
                  + primero->documentoDiario
                  + QStringLiteral(") ya ha sido traspasado en el Asiento Número: ")
                  + QString::number(primero->asiento)
                  + QStringLiteral("\r\n\r\nRevise este Asiento al finalizar la Importación para "
                                   "comprobar que todo esta correcto."));
    Rechazar(documento);
    return true;
}

std::optional<Contabilizacion::AsientoPrevio> Contabilizacion::BuscarAsientoPrevio(const LineaTraspaso& linea)
{
    const QString sql = QStringLiteral(
        "SELECT FIRST 1 NUMASIENTOREORDENADO_DIA, DOCUMENTO_DIA FROM DIARIO "
        "WHERE (IDDOCUMENTO_DIA = :PARIDDOCUMENTO) AND (ORIGEN_DIA = :PARORIGEN) "
        "AND (NUMASIENTOREORDENADO_DIA > 0)");
    Parametros parametros{{QStringLiteral("PARIDDOCUMENTO"), linea.IdDocumento},
                          {QStringLiteral("PARORIGEN"), linea.OrigenDatos}};
    // A collection or payment document is the same one whichever window posts it (its own, a
    // remittance or a collection part, each writing its own document text): its id and origin
    // name it. An advance's id comes from a movement or a document, so for advances (and for
    // invoices, as ever) the document text stays in the key.
    const bool documentoCaja = linea.OrigenDatos == u"CO" || linea.OrigenDatos == u"PA";
    if (!documentoCaja)
        parametros.push_back({QStringLiteral("PARDOCUMENTO"), TextoDocumentoDiario(linea, m_datos.OrigenDeDatos)});
    db::IBSQL& q = m_datos.contabilidad(
        documentoCaja ? sql : sql + QStringLiteral(" AND (DOCUMENTO_DIA = :PARDOCUMENTO)"), parametros);
    std::optional<AsientoPrevio> previo;
    if (!q.Eof())
        previo = AsientoPrevio{&linea, q.FieldByName(QStringLiteral("NUMASIENTOREORDENADO_DIA")).AsInteger(),
                               q.FieldByName(QStringLiteral("DOCUMENTO_DIA")).AsString()};
    q.Close();
    return previo;
}

bool Contabilizacion::FechasValidas(const DocumentoTraspaso& documento)
{
    for (const LineaTraspaso* linea : documento.lineas) {
        const QString nombre = EtiquetaDocumento(*linea);
        if (!linea->Fecha.isValid()) {
            static const RechazosDocumento::Causa sinFecha{
                QStringLiteral("Estos %1 documentos no tienen fecha y no serán Importados:"), {}};
            m_rechazos.Anotar(sinFecha, nombre,
                              QStringLiteral("El Documento nº ") + nombre + QStringLiteral(" no tiene fecha y no será Importado."));
            return false;
        }
        const QString fecha = fmt::DateToStr(linea->Fecha);
        if (linea->Fecha < m_datos.FechaInicio
            || linea->Fecha > m_datos.FechaFin) {
            static const RechazosDocumento::Causa fueraDelEjercicio{
                QStringLiteral("La fecha de estos %1 documentos no corresponde con el Ejercicio Activo y no serán "
                               "Importados:"),
                {}};
            m_rechazos.Anotar(fueraDelEjercicio, nombre,
                              QStringLiteral("La Fecha (") + fecha + QStringLiteral(") del Documento nº ") + nombre
                                  + QStringLiteral("  No corresponde con el Ejercicio Activo y no será Importado."));
            return false;
        }
        if (m_datos.MesBloqueado[static_cast<std::size_t>(linea->Fecha.month() - 1)] != 0) {
            static const RechazosDocumento::Causa bloqueado{
                QStringLiteral("La fecha de estos %1 documentos corresponde a un periodo Bloqueado y no serán "
                               "Importados:"),
                QStringLiteral("Desbloquear el periodo en cuestión y volver a Importar dichos documentos.")};
            m_rechazos.Anotar(bloqueado, nombre,
                              QStringLiteral("La Fecha (") + fecha + QStringLiteral(") del Documento nº ") + nombre
                                  + QStringLiteral(" corresponde a un periodo Bloqueado y no será "
                                                   "Importado.\t\nDesbloquear el periodo en cuestión y "
                                                   "volver a Importar el dicho documento."));
            return false;
        }
    }
    return true;
}

bool Contabilizacion::CuentasValidas(DocumentoTraspaso& documento)
{
    for (Apunte& apunte : documento.apuntes) {
        if (!CompletarCuenta(m_datos, apunte, EtiquetaDocumento(*apunte.linea))
            || !CompletarContrapartida(m_datos, apunte, EtiquetaDocumento(*apunte.linea)))
            return false;
    }
    return true;
}

void Contabilizacion::Rechazar(DocumentoTraspaso& documento)
{
    documento.aceptado = false;
    m_todoContabilizado = false;
}

QString Contabilizacion::ConRechazos(QString resumen) const
{
    for (const QString& rechazo : m_rechazos.Avisos())
        resumen += QStringLiteral("\r\n\r\n") + rechazo;
    return resumen;
}

QString Contabilizacion::ResumenInterrupcion(const std::vector<AsientoTraspaso>& asientos, bool nombrarPendientes)
{
    // A document of a remittance is named from the management database, which may be the one
    // that went away: then it is named by its lines.
    bool gestion = true;
    const auto nombres = [&](const DocumentoTraspaso& documento, QStringList& destino) {
        for (const LineaTraspaso* origen : documento.origenes()) {
            QString nombre = EtiquetaDocumento(*origen);
            if (gestion) {
                try {
                    nombre = NombreDocumento(m_datos, *origen);
                } catch (const std::exception&) {
                    gestion = false;
                }
            }
            if (!destino.contains(nombre))
                destino << nombre;
        }
    };
    QStringList contabilizados;
    QStringList sinMarcar = m_sinMarcar;
    QStringList pendientes;
    bool quedan = false;
    for (const AsientoTraspaso& asiento : asientos) {
        for (const DocumentoTraspaso& documento : asiento.documentos) {
            if (m_marcados.contains(&documento)) {
                nombres(documento, contabilizados);
            } else if (m_marcasAbandonadas.contains(&documento) || (&asiento == m_marcando && documento.aceptado)) {
                nombres(documento, sinMarcar);
            } else {
                quedan = true;
                if (nombrarPendientes)
                    nombres(documento, pendientes);
            }
        }
    }
    return nombrarPendientes ? AvisoSinNumeroAsiento(contabilizados, sinMarcar, pendientes)
                             : AvisoInterrumpido(contabilizados, sinMarcar, quedan);
}

QString Contabilizacion::YaContabilizados() const
{
    return m_yaContabilizados.isEmpty()
               ? QString()
               : QStringLiteral("\r\n\r\n") + m_yaContabilizados.join(QStringLiteral("\r\n"));
}

} // namespace Asentra
