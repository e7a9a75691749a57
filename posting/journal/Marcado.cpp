#include "Marcado.h"

#include "Asiento.h"
#include "AvisosEnUso.h"
#include "FormProgreso.h"
#include "ModuloDatos.h"
#include "Reintentos.h"

#include "ui/LockWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace Asentra {

namespace {

// The statements of one set of marks, committed together or undone together. Each statement
// that meets a row another transaction holds waits for it a moment in the engine and is run
// again, within one bounded wait told in the progress window: when the holder was another
// posting process marking the same rows, the statement run after its commit finds them marked.
// The wait names what it marks (`enUso`, asked once, when a row is first found held).
class Marcas {
public:
    Marcas(TDatos& datos, std::function<QString()> enUso)
        : m_datos(datos), m_enUso(std::move(enUso)),
          m_espera(datos.Progreso, TextoEsperaEnUso(), kEsperaOtroPuesto)
    {
    }

    // False when the wait was given up.
    bool Marcar(const QString& sql, const Parametros& parametros)
    {
        for (;;) {
            try {
                m_datos.gestion(sql, parametros);
                return true;
            } catch (const fb::Error& e) {
                if (!e.lockConflict())
                    throw;
                if (m_enUso) {
                    m_espera.setText(TextoEsperaEnUso(m_enUso(), 1));
                    m_enUso = nullptr;
                }
                if (!m_espera.keepWaiting())
                    return false;
            }
        }
    }
    bool Confirmar()
    {
        m_espera.end();
        m_datos.IBTGestion.CommitRetaining();
        return true;
    }
    // What was marked is given back, so that nothing is held while the run goes on.
    bool Deshacer()
    {
        m_espera.end();
        m_datos.IBTGestion.RollbackRetaining();
        return false;
    }

private:
    TDatos& m_datos;
    std::function<QString()> m_enUso;
    ui::LockWait m_espera;
};

// A mark of a source document: its row, or the rows that come from it, in one table.
struct MarcaOrigen {
    int tabla = 0;  // the table's place in the order every run marks them in
    int id = 0;
    QString sql;    // with the parameter ParId
};

bool operator<(const MarcaOrigen& a, const MarcaOrigen& b)
{
    return std::tie(a.tabla, a.id) < std::tie(b.tabla, b.id);
}

bool operator==(const MarcaOrigen& a, const MarcaOrigen& b)
{
    return std::tie(a.tabla, a.id) == std::tie(b.tabla, b.id);
}

const QString MarcaMovimiento =
    QStringLiteral("UPDATE MOVIMIENTOSCOBRO SET CONTABILIZADO = 'C' WHERE (IDMOVIMIENTOSCOBRO = :ParId)");

// The marks of source document `idDocumento` (number `numero`) by the transfer's kind.
void MarcasDeOrigen(TDatos& datos, int idDocumento, int numero, std::vector<MarcaOrigen>& marcas)
{
    const QString& tipo = datos.Tipo_Traspaso;
    if (tipo == u"V") {
        marcas.push_back({0, idDocumento, QStringLiteral("UPDATE FACTURASVENTA SET CONTABILIZADO = 1 "
                                                         "WHERE (IDFACTURASVENTA = :ParId)")});
    } else if (tipo == u"C") {
        marcas.push_back({1, idDocumento, QStringLiteral("UPDATE FACTURASCOMPRA SET CONTABILIZADO = 1 "
                                                         "WHERE (IDFACTURASCOMPRA = :ParId)")});
    } else if (tipo == u"GA") {
        marcas.push_back({2, idDocumento, QStringLiteral("UPDATE FACTURASGASTOS SET CONTABILIZADO = 1 "
                                                         "WHERE (IDFACTURASGASTOS = :ParId)")});
    } else if (tipo == u"PA") {
        marcas.push_back({3, idDocumento, QStringLiteral("UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = 1 "
                                                         "WHERE (IDDOCUMENTOSPAGO = :ParId)")});
    } else if (tipo == u"CO" || tipo == u"AN" || tipo == u"TO") {
        // The id names a collection movement when its number matches; else a collection document.
        db::IBSQL& q = datos.gestion(QStringLiteral("SELECT IDMOVIMIENTOSCOBRO FROM MOVIMIENTOSCOBRO "
                                                    "WHERE (IDMOVIMIENTOSCOBRO = :PARIDDOCUMENTO) "
                                                    "AND (NUMEROMOVIMIENTO = :PARNUMERO)"),
                                     {{QStringLiteral("PARIDDOCUMENTO"), idDocumento},
                                      {QStringLiteral("PARNUMERO"), numero}});
        const bool movimiento = !q.Eof();
        q.Close();
        if (movimiento) {
            marcas.push_back({4, idDocumento, MarcaMovimiento});
            return;
        }
        // Advances also post the movements that come from the collected document: each one by
        // its id, among the movements above, so that their rows too are taken in id order.
        if (tipo != u"CO") {
            db::IBSQL& m = datos.gestion(QStringLiteral("SELECT IDMOVIMIENTOSCOBRO FROM MOVIMIENTOSCOBRO "
                                                        "WHERE (DOCUMENTOORIGENCOBRO = :ParId)"),
                                         {{QStringLiteral("ParId"), idDocumento}});
            for (; !m.Eof(); m.Next())
                marcas.push_back({4, m.FieldByName(QStringLiteral("IDMOVIMIENTOSCOBRO")).AsInteger(),
                                  MarcaMovimiento});
            m.Close();
        }
        marcas.push_back({5, idDocumento, QStringLiteral("UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = 1 "
                                                         "WHERE (IDDOCUMENTOSCOBRO = :ParId)")});
    }
}

// Tests of several posting processes at once set TRAVESAN_PAUSE_AT_MARKS=<n>:<folder>: before
// marking a document, the process creates <folder>/<document>.<process id> and waits until n
// such files of that document exist (two minutes at most), so that n processes begin marking
// the same document at the same moment. Unset, it costs one check.
void EncuentroDePrueba(const DocumentoTraspaso& documento)
{
    static const QString valor = qEnvironmentVariable("TRAVESAN_PAUSE_AT_MARKS");
    if (valor.isEmpty())
        return;
    const qsizetype procesos = valor.section(QLatin1Char(':'), 0, 0).toInt();
    const QDir carpeta(valor.section(QLatin1Char(':'), 1));
    const LineaTraspaso& primera = documento.primera();
    const QString nombre = QStringLiteral("%1-%2-%3")
                               .arg(primera.OrigenDatos)
                               .arg(primera.IdDocumento)
                               .arg(primera.numeroDocumento());
    QFile(carpeta.filePath(nombre + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid())))
        .open(QIODevice::WriteOnly);
    QElapsedTimer espera;
    espera.start();
    while (carpeta.entryList({nombre + QStringLiteral(".*")}, QDir::Files).size() < procesos
           && espera.elapsed() < 120000)
        QThread::usleep(500);
}

} // namespace

bool MarcarDocumentoContabilizado(TDatos& datos, const DocumentoTraspaso& documento)
{
    EncuentroDePrueba(documento);
    // Runs of other workstations may be marking the same document now, from their own
    // transfers of it. Every run takes the rows in one order, the lines of all transfers by id
    // and then the sources' rows by table and id, so two runs never wait for each other in a
    // circle: one waits for the other's commit, then finds the rows marked and goes on.
    std::vector<int> lineas;
    for (const LineaTraspaso* linea : documento.lineas)
        lineas.push_back(linea->IdLinea);
    std::vector<MarcaOrigen> marcas;
    for (const LineaTraspaso* origen : documento.origenes()) {
        if (origen->IdDocumento == 0)
            continue;
        // Pending lines of the same document in other transfers are posted now too. Each line
        // is matched on its own origin: a collections and advances transfer holds both.
        db::IBSQL& q = datos.gestion(
            QStringLiteral("SELECT IDLINEASTRASPASOCONTABLE FROM LINEASTRASPASOCONTABLE "
                           "WHERE (STATUS = 0) AND (ORIGENDATOS = :ParOrigen) "
                           "AND (IDDOCUMENTO = :ParIdDocumento) AND (DOCUMENTO = :ParNumeroDocumento)"),
            {{QStringLiteral("ParOrigen"), origen->OrigenDatos},
             {QStringLiteral("ParIdDocumento"), origen->IdDocumento},
             {QStringLiteral("ParNumeroDocumento"), origen->numeroDocumento()}});
        for (; !q.Eof(); q.Next())
            lineas.push_back(q.FieldByName(QStringLiteral("IDLINEASTRASPASOCONTABLE")).AsInteger());
        q.Close();
        MarcasDeOrigen(datos, origen->IdDocumento, origen->numeroDocumento(), marcas);
    }
    std::sort(lineas.begin(), lineas.end());
    lineas.erase(std::unique(lineas.begin(), lineas.end()), lineas.end());
    Marcas marcado(datos, [&datos, &documento] {
        return QStringLiteral("el documento ") + NombreDocumento(datos, documento.primera());
    });
    for (const int id : lineas) {
        if (!marcado.Marcar(QStringLiteral("UPDATE LINEASTRASPASOCONTABLE SET STATUS = 1 "
                                           "WHERE (IDLINEASTRASPASOCONTABLE = :ParIdLinea) AND (STATUS = 0)"),
                            {{QStringLiteral("ParIdLinea"), id}}))
            return marcado.Deshacer();
    }
    std::sort(marcas.begin(), marcas.end());
    marcas.erase(std::unique(marcas.begin(), marcas.end()), marcas.end());
    for (const MarcaOrigen& marca : marcas) {
        if (!marcado.Marcar(marca.sql, {{QStringLiteral("ParId"), marca.id}}))
            return marcado.Deshacer();
    }
    return marcado.Confirmar();
}

namespace {

// The id of the transfer's remittance or collection part (0: none).
int RemesaDelTraspaso(TDatos& datos)
{
    const QString& tipo = datos.Tipo_Traspaso;
    if (tipo != u"RC" && tipo != u"PC" && tipo != u"RP")
        return 0;
    db::IBSQL& q = datos.gestion(QStringLiteral("SELECT REMESAINICIO FROM TRASPASOCONTABLE "
                                                "WHERE (IDTRASPASOCONTABLE = :ParIdTraspaso)"),
                                 {{QStringLiteral("ParIdTraspaso"), datos.Id_Traspaso}});
    const int remesa = q.Eof() ? 0 : q.FieldByName(QStringLiteral("REMESAINICIO")).AsInteger();
    q.Close();
    return remesa;
}

} // namespace

QString NombreRemesa(TDatos& datos)
{
    const QString& tipo = datos.Tipo_Traspaso;
    const int remesa = RemesaDelTraspaso(datos);
    // A collection part is numbered by its id, as its window lists it.
    int numero = remesa;
    if (tipo != u"PC") {
        db::IBSQL& q = datos.gestion(tipo == u"RP" ? QStringLiteral("SELECT NUMERO FROM REMESASPAGO "
                                                                    "WHERE (IDREMESASPAGO = :ParId)")
                                                   : QStringLiteral("SELECT NUMERO FROM REMESAS "
                                                                    "WHERE (IDREMESAS = :ParId)"),
                                     {{QStringLiteral("ParId"), remesa}});
        numero = q.Eof() ? 0 : q.FieldByName(QStringLiteral("NUMERO")).AsInteger();
        q.Close();
    }
    const QString nombre = tipo == u"RP"   ? QStringLiteral("la remesa de pagos nº ")
                           : tipo == u"PC" ? QStringLiteral("el parte de cobro nº ")
                                           : QStringLiteral("la remesa de cobros nº ");
    return nombre + QString::number(numero);
}

bool MarcarRemesaContabilizada(TDatos& datos)
{
    const QString& tipo = datos.Tipo_Traspaso;
    const int remesa = RemesaDelTraspaso(datos);
    if (remesa == 0)
        return true;
    const Parametros id{{QStringLiteral("ParId"), remesa}};
    const QString sql =
        tipo == u"RC"   ? QStringLiteral("UPDATE REMESAS SET TRASPASADACONTABILIDAD = 1 WHERE (IDREMESAS = :ParId)")
        : tipo == u"RP" ? QStringLiteral("UPDATE REMESASPAGO SET TRASPASADACONTABILIDAD = 1 WHERE (IDREMESASPAGO = :ParId)")
                        : QStringLiteral("EXECUTE PROCEDURE PRCONTABILIZARPARTECOBRO (:ParId)");
    Marcas marcado(datos, [&datos] { return NombreRemesa(datos); });
    return marcado.Marcar(sql, id) ? marcado.Confirmar() : marcado.Deshacer();
}

} // namespace Asentra
