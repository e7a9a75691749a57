/*
 * Writes each entry of a transfer into the journal of the accounting database as one transaction,
 * retrying while another workstation holds rows it needs. EscribirAsiento drives the loop, and
 * each attempt (IntentarAsiento) runs these steps in order: take an entry number, recheck what is
 * already posted, prepare the accounts, insert every journal row (EscribirFilas, EscribirApunte),
 * run the portfolio, cash-book and VAT-book steps (PasosTrasApunte), then commit. State kept on
 * the object carries between entries: the last number taken, the accounts already written, the
 * due-date answers and the failures to report. An entry that is refused or fails has its accepted
 * documents rejected and is reported by document name.
 */
#include "Contabilizacion.h"

#include "AvisosEnUso.h"
#include "Cartera.h"
#include "CausaErrorFirebird.h"
#include "Cuentas.h"
#include "FormInTroducirCarteraDiario.h"
#include "FormProgreso.h"
#include "LibroCaja.h"
#include "LibroIva.h"
#include "ModuloDatos.h"
#include "MotivoFallo.h"
#include "PausaDePrueba.h"
#include "Reintentos.h"
#include "TransaccionUnica.h"
#include "VencimientosCartera.h"
#include "VencimientosPendientes.h"

#include "fb/Error.h"
#include "ui/LockWait.h"

#include <QDateTime>

#include <optional>
#include <stdexcept>

namespace Asentra {

namespace {

// The concept written on the journal row of a line.
QString ConceptoDiario(const LineaTraspaso& l)
{
    // "AN" lines use their full extension; other lines join the concept name and the extension;
    // either result is cut to 50 characters.
    return (l.OrigenDatos == u"AN" ? l.AmpliacionTotal : l.NombreConcepto + l.Ampliacion).left(50);
}

// :ASIENTO, :LINEA and :LINEAIVA each fill two columns, so the original and reordered numbers
// start out equal; four columns are written as literal 0.
const QString SqlInsertarDiario = QStringLiteral(
    "INSERT INTO DIARIO (IDDIARIO_DIA, NUMASIENTOORIGINAL_DIA, NUMASIENTOREORDENADO_DIA, "
    "LINEA_DIA, LINEAORIGINAL_DIA, LINEAIVA_DIA, LINEAIVAORIGINAL_DIA, FECHAASIENTO_DIA, "
    "FECHAALTA_DIA, ID_USUARIOALTA_DIA, ID_TIPODIARIO_DIA, CUENTA_DIA, CUENTACONTRAPARTIDA_DIA, "
    "DEBEHABER_DIA, IMPORTEDEBE_DIA, IMPORTEHABER_DIA, CONCEPTOCODIGO_DIA, CONCEPTONOMBRE_DIA, "
    "DOCUMENTO_DIA, SOPOR_REPER_DIA, PUNTEO_DIA, TIPOX_DIA, TIPOASIENTO_DIA, BLOQUEADOSN_DIA, "
    "FICHEROTRASPASO_DIA, DOCUMENTOENLAZADO_DIA, ID_DIARIOIVA_DIA, CUENTACOBROMETALICO_DIA, "
    "EJERCICIOCOBROMETALICO_DIA, ID_GRUPOGASTOS_DIA, NOMBREGRUPOGASTOS_DIA, "
    "ID_SUBGRUPOGASTOS_DIA, NOMBRESUBGRUPOGASTOS_DIA, TIPOGASTOINGRESO_DIA, IDDOCUMENTO_DIA, "
    "ORIGEN_DIA, REFERENCIA_FACTURA) VALUES (:IDDIARIO, :ASIENTO, :ASIENTO, :LINEA, :LINEA, "
    ":LINEAIVA, :LINEAIVA, :FECHAASIENTO, :FECHAALTA, :USUARIO, :TIPODIARIO, :CUENTA, "
    ":CONTRAPARTIDA, :DEBEHABER, :DEBE, :HABER, :CONCEPTOCODIGO, :CONCEPTONOMBRE, :DOCUMENTO, "
    ":SOPORREPER, 0, 0, 0, 0, :FICHERO, :ENLAZADO, :IDDIARIOIVA, :COBROMETALICO, "
    ":EJERCICIOCOBRO, :IDGRUPO, :NOMBREGRUPO, :IDSUBGRUPO, :NOMBRESUBGRUPO, :TIPOGASTO, "
    ":IDDOCUMENTO, :ORIGEN, :REFERENCIA)");

} // namespace

// Returns the entry number written, or 0 when nothing was written: the entry had no rows, it
// failed, the wait was stopped or the wait ran out.
int Contabilizacion::EscribirAsiento(AsientoTraspaso& asiento)
{
    Motivo motivo;
    // Count of notices held before the entry; IntentarAsiento moves it past the notices its
    // recheck adds, so the trim below drops only the notices of the undone work.
    qsizetype avisos = m_datos.AvisosEnEspera ? m_datos.AvisosEnEspera->size() : 0;
    ui::LockWait espera(m_datos.Progreso, TextoEsperaEnUso(), kEsperaOtroPuesto);
    bool nombrada = false;
    for (;;) {
        long codigo = 0;
        std::optional<PreguntaPendiente> pregunta;
        try {
            // Each turn of the loop is a whole new attempt with its own transaction and entry
            // number.
            const int escrito = IntentarAsiento(asiento, avisos);
            espera.end();
            return escrito;
        } catch (const PreguntaPendiente& p) {
            pregunta = p;
        } catch (const SinNumeroAsiento&) {
            // The company's counter refuses every entry alike: the run ends here, and its one
            // notice names the cause and the documents left (Ejecutar). Nothing of the entry
            // was written.
            espera.end();
            RechazarAceptados(asiento);
            throw;
        } catch (const PasoFallido& e) {
            motivo = e.motivo();
            codigo = e.codigo();
        } catch (const fb::Error& e) {
            // With a database gone every later entry would fail the same way: the run ends,
            // told once by the call.
            if (e.attachmentGone()) {
                espera.end();
                RechazarAceptados(asiento);
                throw;
            }
            motivo = MotivoFirebird({}, e);
            codigo = e.code();
        } catch (const std::exception& e) {
            motivo = MotivoError({}, e);
        }
        // The notices of the attempt undone would be told twice.
        if (m_datos.AvisosEnEspera)
            m_datos.AvisosEnEspera->resize(avisos);
        if (pregunta) {
            // The attempt is undone, with what it settled: nothing is held while the person
            // chooses, and the entry is written again with the choice. Asking is not a failed
            // attempt, nor part of a wait for another workstation.
            espera.end();
            PreguntarVencimientos(m_datos, *pregunta->pendientes, pregunta->cambiada);
            // Answers are kept by line id and handed to InsertarVencimientosCartera, so the next
            // attempt writes with the choice instead of asking again.
            m_respuestas.insert(pregunta->pendientes->Linea().IdLinea, pregunta->pendientes);
            continue;
        }
        // Failures that are not lock conflicts end the loop at once; conflicts keep waiting.
        if (!EsConflicto(codigo))
            break;
        // Another workstation holds a row the entry needs (the company's entry counter while it
        // writes its own entry, most often): its rows may be new to this run, so what this run
        // remembered as absent is read again.
        m_datos.OlvidarAusentes();
        // The wait text names the entry's documents from the first conflict onward, and is set
        // only once.
        if (!nombrada) {
            espera.setText(TextoEspera(asiento));
            nombrada = true;
        }
        // When the wait ends without the rows freed, a stop by the user and a timeout both reject
        // the accepted documents, but only a timeout gives a notice of its own.
        if (!espera.keepWaiting()) {
            espera.end();
            if (m_datos.Progreso && m_datos.Progreso->Detenido()) {
                // The user stopped the wait: the closing notice names what the stop left.
                AnotarPendientes(asiento, true);
                RechazarAceptados(asiento);
                return 0;
            }
            const QString aviso = AvisoOtroPuesto(asiento, motivo.detalle);
            RechazarAceptados(asiento);
            m_datos.Aviso(aviso);
            return 0;
        }
    }
    espera.end();
    // Named by its documents: the number the failed attempt took went back with it, and the
    // next entry written takes it.
    const QStringList documentos = NombresDocumentos(asiento);
    RechazarAceptados(asiento);
    // Told when the run ends, with the entries that failed alike.
    m_fallidos.Anotar(documentos, motivo);
    return 0;
}

// Names of the accepted documents' origin lines, each listed once, in order of first appearance.
QStringList Contabilizacion::NombresDocumentos(const AsientoTraspaso& asiento) const
{
    QStringList documentos;
    for (const DocumentoTraspaso& documento : asiento.documentos) {
        if (!documento.aceptado)
            continue;
        for (const LineaTraspaso* origen : documento.origenes()) {
            const QString nombre = NombreDocumento(m_datos, *origen);
            if (!documentos.contains(nombre))
                documentos << nombre;
        }
    }
    return documentos;
}

// Example: three accepted documents give the name of the first one's first line and the count 3;
// with none accepted, the generic waiting text is used.
QString Contabilizacion::TextoEspera(const AsientoTraspaso& asiento) const
{
    const DocumentoTraspaso* primero = nullptr;
    std::size_t aceptados = 0;
    for (const DocumentoTraspaso& documento : asiento.documentos) {
        if (!documento.aceptado)
            continue;
        if (!primero)
            primero = &documento;
        ++aceptados;
    }
    if (!primero)
        return TextoEsperaEnUso();
    return TextoEsperaEnUso(QStringLiteral("el documento ") + NombreDocumento(m_datos, primero->primera()),
                            aceptados);
}

QString Contabilizacion::AvisoOtroPuesto(const AsientoTraspaso& asiento, const QString& detalle)
{
    const QStringList documentos = NombresDocumentos(asiento);
    // The singular wording is used only when exactly one name is listed.
    return TextoConDetalle(QStringLiteral("No se ha contabilizado ")
                               + (documentos.size() == 1 ? QStringLiteral("el documento ")
                                                         : QStringLiteral("los documentos "))
                               + documentos.join(QStringLiteral(", "))
                               + QStringLiteral(": otro puesto estaba contabilizando en la misma empresa y no ha "
                                                "terminado a tiempo. Puede repetir el traspaso cuando termine; lo ya "
                                                "contabilizado no se duplicará."),
                           detalle);
}

int Contabilizacion::IntentarAsiento(AsientoTraspaso& asiento, qsizetype& avisos)
{
    TransaccionUnica transaccion(m_datos);
    // Taken inside the attempt's transaction, so a failed attempt gives its number back along with
    // everything else.
    const int numero = m_datos.ObtenerNumeroAsiento();
    static const QString trasNumero = qEnvironmentVariable("TRAVESAN_PAUSE_AFTER_NUMBER");
    PausaDePrueba(trasNumero);
    // A number past the one after this run's last entry: another program posted meanwhile, and
    // what it created may be what this run remembered as absent.
    if (m_ultimoNumero > 0 && numero != m_ultimoNumero + 1)
        m_datos.OlvidarAusentes();
    RecomprobarContabilizados(asiento);
    // Its notices stand whatever becomes of the attempt.
    if (m_datos.AvisosEnEspera)
        avisos = m_datos.AvisosEnEspera->size();
    // With no rows left after the recheck, 0 is returned and m_ultimoNumero stays as it was.
    if (!HayApuntes(asiento))
        return 0;
    PrepararCuentas(asiento);
    EscribirFilas(asiento, numero);
    transaccion.Confirmar(TransaccionUnica::Cierre::Terminar);
    // Set only after the commit, so a failed attempt leaves both the last number and the written
    // accounts unchanged.
    m_ultimoNumero = numero;
    for (const DocumentoTraspaso& documento : asiento.documentos) {
        if (!documento.aceptado)
            continue;
        for (const Apunte& apunte : documento.apuntes)
            m_cuentasEscritas.insert(apunte.cuenta);
    }
    return numero;
}

void Contabilizacion::RecomprobarContabilizados(AsientoTraspaso& asiento)
{
    // What another program committed before this entry took its turn: a document it posted
    // meanwhile is not written again, only marked.
    for (DocumentoTraspaso& documento : asiento.documentos) {
        if (documento.aceptado)
            YaContabilizado(documento);
    }
}

void Contabilizacion::PrepararCuentas(AsientoTraspaso& asiento)
{
    for (DocumentoTraspaso& documento : asiento.documentos) {
        if (!documento.aceptado)
            continue;
        for (Apunte& apunte : documento.apuntes) {
            // The group a failed attempt took for an account it created is not this attempt's.
            apunte.idGrupo = 0;
            apunte.idSubgrupo = 0;
            // An account an earlier entry of the run wrote rows to exists; a party's account is
            // read each time, to bring its party data up to date.
            if (CuentaDeTercero(apunte.cuenta) || !m_cuentasEscritas.contains(apunte.cuenta))
                PrepararCuentaAuxiliar(m_datos, apunte);
        }
    }
}

void Contabilizacion::EscribirFilas(AsientoTraspaso& asiento, int numero)
{
    int linea = 0;
    for (DocumentoTraspaso& documento : asiento.documentos) {
        if (!documento.aceptado)
            continue;
        // The link to the VAT row starts afresh with each document.
        int idDiarioIva = 0;
        int lineaInicio = 0;
        for (Apunte& apunte : documento.apuntes) {
            // One entry for the whole transfer keeps the caller's line numbers.
            apunte.lineaAsiento = m_datos.VariosAsientosSN ? apunte.linea->NumeroLinea : ++linea;
            if (lineaInicio == 0)
                lineaInicio = apunte.lineaAsiento;
            EscribirApunte(documento, apunte, numero, lineaInicio, idDiarioIva);
        }
    }
    // A second pass, so every journal row of the entry is inserted before any portfolio, cash-book
    // or VAT step runs.
    for (const DocumentoTraspaso& documento : asiento.documentos) {
        if (!documento.aceptado)
            continue;
        for (const Apunte& apunte : documento.apuntes)
            PasosTrasApunte(documento, apunte, numero);
    }
}

void Contabilizacion::RechazarAceptados(AsientoTraspaso& asiento)
{
    for (DocumentoTraspaso& documento : asiento.documentos) {
        if (documento.aceptado)
            Rechazar(documento);
    }
}

void Contabilizacion::EscribirApunte(DocumentoTraspaso& documento, Apunte& apunte, int numero,
                                     int lineaInicio, int& idDiarioIva)
{
    const LineaTraspaso& l = *apunte.linea;
    const QString& origenCall = m_datos.OrigenDeDatos;
    const bool traspasoFacturas = origenCall == u"C" || origenCall == u"V";

    // Each row takes its id from GENIDDIARIO; it is kept on the apunte, since the VAT link and the
    // due-date step read it.
    db::IBSQL& generador = m_datos.contabilidad(
        QStringLiteral("SELECT GEN_ID(GENIDDIARIO, 1) AS IDDIARIO_DIA FROM RDB$DATABASE"));
    apunte.idDiario = generador.FieldByName(QStringLiteral("IDDIARIO_DIA")).AsInteger();
    generador.Close();

    // A cash collection of a sales invoice records the account and the invoice's year.
    QVariant cobroMetalico;
    QVariant ejercicioCobro;
    // Only a collection ("CO") whose counter-account starts with 570 sets these; the year comes
    // from the first invoice found among the payment lines of that collection, and stays null when
    // none is found.
    if (l.OrigenDatos == u"CO" && apunte.contrapartida.startsWith(QStringLiteral("570"))) {
        cobroMetalico = apunte.cuenta;
        db::IBSQL& q = m_datos.gestion(
            QStringLiteral("SELECT FIRST 1 F_YEAR(FV.FECHAALTAFACTURA) AS EJERCICIOFACTURA "
                           "FROM LINEASGIROSFACTURAVENTA LG "
                           "INNER JOIN FACTURASVENTA FV ON (LG.FACTURAVENTA = FV.IDFACTURASVENTA) "
                           "WHERE (LG.DOCUMENTOCOBRO = :PARIDDOCUMENTO)"),
            {{QStringLiteral("PARIDDOCUMENTO"), l.IdDocumento}});
        if (!q.Eof())
            ejercicioCobro = q.FieldByName(QStringLiteral("EJERCICIOFACTURA")).Value();
        q.Close();
    }

    QString enlazado;
    bool filaIva = false;
    // Only the first row of a document can carry the link. For a VAT line of a "C", "V" or "I"
    // run, its own id becomes idDiarioIva, which every later row of the same document then
    // carries.
    if (l.llevaIva() && (traspasoFacturas || origenCall == u"I") && apunte.lineaAsiento == lineaInicio) {
        enlazado = QStringLiteral("I");
        idDiarioIva = apunte.idDiario;
        filaIva = true;
    }
    if ((m_datos.GestionarCarteraCobrosSN == 1 || m_datos.GestionarCarteraPagosSN == 1)
        && (l.CobrosPagos == u"C" || l.CobrosPagos == u"P") && apunte.lineaAsiento == lineaInicio) {
        // A portfolio line marks the first row "C"; if that row is already "I", it becomes "X" on
        // invoice transfers and stays "I" on "I" runs.
        if (enlazado != u"I")
            enlazado = QStringLiteral("C");
        else if (traspasoFacturas)
            enlazado = QStringLiteral("X");
    }

    // Expense and income group: invoice transfers only.
    Grupo grupo{apunte.idGrupo, apunte.idSubgrupo};
    QVariant tipoGasto;
    QVariant nombreGrupo;
    QVariant nombreSubgrupo;
    if (traspasoFacturas) {
        const QString columnas = QStringLiteral(
            "SELECT FIRST 1 ED_ID_GRUPOGASTOS_CTA, ED_ID_SUBGRUPOGASTOS_CTA FROM CUENTASAUXILIARES ");
        if (filaIva) {
            // On the VAT row, the account's own group replaces the apunte's whenever its row
            // exists, even with empty ids.
            if (const auto propio =
                    GrupoDeCuenta(columnas + QStringLiteral("WHERE (CODIGO_CTA = :PARAMETRO)"), apunte.cuenta))
                grupo = *propio;
        }
        if (apunte.cuenta.startsWith(QLatin1Char('6')) || apunte.cuenta.startsWith(QLatin1Char('7'))) {
            const auto otro = GrupoDeCuenta(columnas + QStringLiteral("WHERE (CODIGO_CTA STARTING WITH :PARAMETRO) "
                                                                      "AND (ED_ID_GRUPOGASTOS_CTA IS NOT NULL)"),
                                            apunte.cuenta.left(3));
            // Example: the current group is {5, 0}; a sibling with {5, 7} replaces it, since its
            // subgroup is positive and differs; a sibling with {0, 0} leaves it as it is.
            if (otro && ((otro->id > 0 && otro->id != grupo.id) || (otro->subgrupo > 0 && otro->subgrupo != grupo.subgrupo)))
                grupo = *otro;
        }
        if (l.OrigenDatos == u"V")
            tipoGasto = QStringLiteral("I");
        else if (l.OrigenDatos == u"C")
            tipoGasto = QStringLiteral("G");
        // A group's own TIPOGASTOINGRESO_GAST overrides the "I" or "G" taken from the line's
        // origin.
        if (grupo.id > 0) {
            nombreGrupo = NombreGrupo(QStringLiteral("SELECT NOMBRE_GAST, TIPOGASTOINGRESO_GAST FROM GRUPOSGASTOSINGRESOS "
                                                     "WHERE (IDGRUPOSGASTOSINGRESOS_GAST = :ID)"),
                                      grupo.id, QStringLiteral("NOMBRE_GAST"));
            const QVariant tipo = NombreGrupo(QStringLiteral("SELECT NOMBRE_GAST, TIPOGASTOINGRESO_GAST FROM GRUPOSGASTOSINGRESOS "
                                                             "WHERE (IDGRUPOSGASTOSINGRESOS_GAST = :ID)"),
                                              grupo.id, QStringLiteral("TIPOGASTOINGRESO_GAST"));
            tipoGasto = tipo;
        }
        if (grupo.subgrupo > 0)
            nombreSubgrupo = NombreGrupo(QStringLiteral("SELECT NOMBRE_SUBG FROM SUBGRUPOSGASTOSINGRESOS "
                                                        "WHERE (IDSUBGRUPOSGASTOSINGRESOS_SUBG = :ID)"),
                                         grupo.subgrupo, QStringLiteral("NOMBRE_SUBG"));
    }

    // The rounded amount goes to exactly one side; the other side is written as 0.
    const double importe = TDatos::Redondear(l.Importe, m_datos.Decimales);
    const QString concepto = ConceptoDiario(l);
    m_datos.contabilidad(
        SqlInsertarDiario,
        {{QStringLiteral("IDDIARIO"), apunte.idDiario},
         {QStringLiteral("ASIENTO"), numero},
         {QStringLiteral("LINEA"), apunte.lineaAsiento},
         {QStringLiteral("LINEAIVA"), lineaInicio},
         {QStringLiteral("FECHAASIENTO"), l.Fecha},
         {QStringLiteral("FECHAALTA"), QDateTime::currentDateTime()},
         {QStringLiteral("USUARIO"), m_datos.UsuarioActivo},
         {QStringLiteral("TIPODIARIO"), idONulo(m_idTipoDiario)},
         {QStringLiteral("CUENTA"), apunte.cuenta},
         {QStringLiteral("CONTRAPARTIDA"), textoONulo(apunte.contrapartida)},
         {QStringLiteral("DEBEHABER"), l.Haber ? QStringLiteral("H") : QStringLiteral("D")},
         {QStringLiteral("DEBE"), l.Haber ? 0.0 : importe},
         {QStringLiteral("HABER"), l.Haber ? importe : 0.0},
         {QStringLiteral("CONCEPTOCODIGO"), l.CodigoConcepto.left(4)},
         {QStringLiteral("CONCEPTONOMBRE"), concepto},
         {QStringLiteral("DOCUMENTO"), TextoDocumentoDiario(l, origenCall)},
         {QStringLiteral("SOPORREPER"), textoONulo(l.SoportadoRepercutido)},
         {QStringLiteral("FICHERO"), l.NombreFichero.left(35)},
         {QStringLiteral("ENLAZADO"), textoONulo(enlazado)},
         {QStringLiteral("IDDIARIOIVA"), idONulo(idDiarioIva)},
         {QStringLiteral("COBROMETALICO"), cobroMetalico},
         {QStringLiteral("EJERCICIOCOBRO"), ejercicioCobro},
         {QStringLiteral("IDGRUPO"), idONulo(grupo.id)},
         {QStringLiteral("NOMBREGRUPO"), grupo.id > 0 ? nombreGrupo : QVariant()},
         {QStringLiteral("IDSUBGRUPO"), idONulo(grupo.subgrupo)},
         {QStringLiteral("NOMBRESUBGRUPO"), grupo.subgrupo > 0 ? nombreSubgrupo : QVariant()},
         {QStringLiteral("TIPOGASTO"), tipoGasto},
         {QStringLiteral("IDDOCUMENTO"), idONulo(l.IdDocumento)},
         {QStringLiteral("ORIGEN"), l.OrigenDatos},
         {QStringLiteral("REFERENCIA"), textoONulo(documento.referencia.left(35))}});
}

std::optional<Contabilizacion::Grupo> Contabilizacion::GrupoDeCuenta(const QString& sql,
                                                                     const QString& parametro)
{
    // No group when the query finds no row.
    const TDatos::Fila* fila = m_datos.LeerFila(sql, {{QStringLiteral("PARAMETRO"), parametro}});
    if (!fila)
        return std::nullopt;
    return Grupo{(*fila)[QStringLiteral("ED_ID_GRUPOGASTOS_CTA")].AsInteger(),
                 (*fila)[QStringLiteral("ED_ID_SUBGRUPOGASTOS_CTA")].AsInteger()};
}

QVariant Contabilizacion::NombreGrupo(const QString& sql, int id, const QString& columna)
{
    const TDatos::Fila* fila = m_datos.LeerFila(sql, {{QStringLiteral("ID"), id}});
    return fila ? (*fila)[columna].Value() : QVariant();
}

void Contabilizacion::PasosTrasApunte(const DocumentoTraspaso& documento, const Apunte& apunte,
                                      int numero)
{
    const LineaTraspaso& l = *apunte.linea;
    const QString& origen = m_datos.OrigenDeDatos;
    // Here supplier accounts include codes starting with 41, unlike CuentaDeTercero, which only
    // takes 40.
    const bool cliente = apunte.cuenta.startsWith(QStringLiteral("43")) || apunte.cuenta.startsWith(QStringLiteral("44"));
    const bool proveedor = apunte.cuenta.startsWith(QStringLiteral("40")) || apunte.cuenta.startsWith(QStringLiteral("41"));

    // Portfolio rows come only from invoice lines: "C" lines of sales ("V") or "P" lines of
    // purchases ("C"), each when its portfolio is managed.
    if (m_datos.GestionarCarteraCobrosSN == 1 && l.CobrosPagos == u"C" && l.OrigenDatos == u"V") {
        Guardado(QStringLiteral("Error en la Insercción del Apunte en la Cartera"), [&] {
            InsertarCartera(m_datos, apunte.lineaAsiento, numero, l.IdDocumento, QStringLiteral("C"), l);
        });
    } else if (m_datos.GestionarCarteraPagosSN == 1 && l.CobrosPagos == u"P" && l.OrigenDatos == u"C") {
        Guardado(QStringLiteral("Error en la Insercción del Apunte en la Cartera"), [&] {
            InsertarCartera(m_datos, apunte.lineaAsiento, numero, l.IdDocumento, QStringLiteral("P"), l);
        });
    }
    if ((m_datos.GestionarCarteraCobrosSN == 1 && l.OrigenDatos == u"CO" && cliente)
        || (m_datos.GestionarCarteraPagosSN == 1 && l.OrigenDatos == u"PA" && proveedor)) {
        Guardado(QStringLiteral("Error en la Insercción de los Vencimientos de la Cartera"),
                 [&] { InsertarVencimientosCartera(m_datos, apunte.idDiario, l, m_respuestas); });
    }
    // Lines under the cash-basis scheme write the cash book for client collections or extensions
    // and for supplier payments.
    if (l.RegimenCriterioCaja == 1
        && (((l.OrigenDatos == u"CO" || l.OrigenDatos == u"AN") && cliente) || (l.OrigenDatos == u"PA" && proveedor))) {
        Guardado(QStringLiteral("Error en la Insercción del Libro de Caja"), [&] {
            InsertarLibroCaja(m_datos, apunte.lineaAsiento, numero, l.IdDocumento, l.OrigenDatos, ConceptoDiario(l),
                                      l.NombreCuenta, TDatos::Redondear(l.Importe, m_datos.Decimales));
        });
    }

    // The VAT book is skipped in cash mode and for runs whose origin is not "C", "V" or "I".
    if (!l.llevaIva() || m_modoCaja || !(origen == u"C" || origen == u"V" || origen == u"I"))
        return;
    Guardado(QStringLiteral("Error en la Insercción del Apunte en el Libro de Iva"), [&] {
        // Set on the shared data right before InsertarIva, so the document's reference is there
        // during this call.
        m_datos.Referencia_Factura = documento.referencia;
        InsertarIva(m_datos, apunte.lineaAsiento, numero, l.IdDocumento, l);
        // For a credit note, the total of the VAT-book row whose id is in m_datos.IdLibroIva has
        // its sign flipped, and the change is committed.
        if (m_datos.Abono_SN) {
            m_datos.contabilidad(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = "
                                                "(TOTALFACTURA_LIVA * (-1)) "
                                                "WHERE (IDLIBROIVA_LIVA = :ParIdLibroIva)"),
                                 {{QStringLiteral("ParIdLibroIva"), m_datos.IdLibroIva}});
            m_datos.ConfirmarContabilidad();
        }
    });
}

} // namespace Asentra
