#include "ModuloDatos.h"

#include "AvisosEnUso.h"
#include "EsperaEjecucion.h"

#include "db/HeldRowProbe.h"
#include "db/IBQuery.h"
#include "db/IBSQL.h"
#include "fb/Error.h"
#include "ui/LockWait.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

// The marking pass run after a direct posting: the source documents that posted transfer lines
// name become posted too.

namespace {

// One kind of source document that a transfer line can name, and the accounts (by prefix) of
// the lines that mark it.
struct Marca {
    QString Tabla;
    QString Clave;
    QString Condicion;        // extra join condition on the document (D) and the line (L)
    QStringList Prefijos;     // account prefixes of the line
    QString SinMarcar;        // condition of a document not marked yet
    QString Marcado;          // value written
    QString Clase;            // how a notice names the kind of document
    QString Numero;           // its number, on the document (D)
    QString Serie;            // its column of series, on the document (D); none when empty
};

std::optional<Marca> MarcaDe(const QString& Origen)
{
    const QString CeroEntero = QStringLiteral("COALESCE(D.CONTABILIZADO, 0) = 0");
    const QStringList Clientes = {QStringLiteral("43")};
    const QStringList Proveedores = {QStringLiteral("40"), QStringLiteral("41")};
    if (Origen == QStringLiteral("V"))
        return Marca{QStringLiteral("FACTURASVENTA"), QStringLiteral("IDFACTURASVENTA"), {},
                     Clientes, CeroEntero, QStringLiteral("1"), QStringLiteral("Factura de venta"),
                     QStringLiteral("D.NUMERO"), QStringLiteral("SERIEFACTURA")};
    if (Origen == QStringLiteral("C"))
        return Marca{QStringLiteral("FACTURASCOMPRA"), QStringLiteral("IDFACTURASCOMPRA"), {},
                     Proveedores, CeroEntero, QStringLiteral("1"), QStringLiteral("Factura de compra"),
                     QStringLiteral("D.NUMERO"), QStringLiteral("SERIEFACTURA")};
    if (Origen == QStringLiteral("PA"))
        return Marca{QStringLiteral("DOCUMENTOSPAGO"), QStringLiteral("IDDOCUMENTOSPAGO"), {},
                     Proveedores, CeroEntero, QStringLiteral("1"), QStringLiteral("Documento de pago"),
                     QStringLiteral("D.NUMERODOCUMENTO"), QStringLiteral("SERIE")};
    if (Origen == QStringLiteral("CO"))
        return Marca{QStringLiteral("DOCUMENTOSCOBRO"), QStringLiteral("IDDOCUMENTOSCOBRO"),
                     QStringLiteral("L.DOCUMENTO = D.NUMERODOCUMENTO"), Clientes, CeroEntero,
                     QStringLiteral("1"), QStringLiteral("Documento de cobro"),
                     QStringLiteral("D.NUMERODOCUMENTO"), QStringLiteral("SERIEFACTURA")};
    if (Origen == QStringLiteral("AN"))
        // Movements carry a letter: null while free, "C" once posted (what the collections
        // window and the posting library write and read).
        return Marca{QStringLiteral("MOVIMIENTOSCOBRO"), QStringLiteral("IDMOVIMIENTOSCOBRO"), {},
                     Clientes, QStringLiteral("COALESCE(D.CONTABILIZADO, '') <> 'C'"),
                     QStringLiteral("'C'"), QStringLiteral("Anticipo"),
                     QStringLiteral("D.NUMEROMOVIMIENTO"), {}};
    return std::nullopt;
}

// The marks are tried without the engine's lock wait; between two tries of the documents still
// held the wait lets the window's messages through for this long.
constexpr std::chrono::milliseconds kPausaMarcas{100};

// Marks one document in `Marcas` and commits it; false while another transaction holds it (the
// statement then probed with `Sonda`, so that a holder whose program died lets go).
bool marcarDocumento(db::IBSQL& Marcar, db::IBTransaction& Marcas, db::HeldRowProbe& Sonda, int Id)
{
    Marcar.ParamByName(QStringLiteral("PARIDDOCUMENTO")).SetAsInteger(Id);
    try {
        Marcas.ensureStarted();
        Marcar.ExecQuery();
        Marcas.CommitRetaining();
        return true;
    } catch (const fb::Error& E) {
        if (!E.lockConflict())
            throw;
        Sonda.probe(Marcar);
        return false;
    }
}

} // namespace

QStringList TDatos::VerificarContabilizados(const QString& TipoTras, EsperaEjecucion* Espera)
{
    // One wait, with one patience, for every document another user holds.
    ui::LockWait espera = Espera ? Espera->Esperar(TipoEspera::Marcas, TextoEsperaEnUso())
                                 : ui::LockWait(nullptr, TextoEsperaEnUso(), ParametrosEspera().PacienciaMarcas);
    QStringList SinMarcar;
    if (TipoTras == QStringLiteral("TO")) {
        MarcarContabilizados(QStringLiteral("CO"), espera, SinMarcar);
        MarcarContabilizados(QStringLiteral("AN"), espera, SinMarcar);
    } else {
        MarcarContabilizados(TipoTras, espera, SinMarcar);
    }
    return SinMarcar;
}

void TDatos::MarcarContabilizados(const QString& Origen, ui::LockWait& Espera, QStringList& SinMarcar)
{
    const std::optional<Marca> marca = MarcaDe(Origen);
    if (!marca)
        return;

    QStringList Cuentas;
    for (const QString& Prefijo : marca->Prefijos)
        Cuentas << QStringLiteral("L.CUENTACONTABLE LIKE '%1%'").arg(Prefijo);
    // Only lines of a delivered run (STATUS 1): the pending lines of a run that stopped or
    // failed name documents that never reached accounting.
    QStringList Seleccion = {
        QStringLiteral("select distinct L.IDDOCUMENTO, %1 as NUMERO, %2 as SERIE")
            .arg(marca->Numero, marca->Serie.isEmpty() ? QStringLiteral("cast(null as varchar(4))")
                                                       : QStringLiteral("S.CODIGO")),
        QStringLiteral("from LINEASTRASPASOCONTABLE L"),
        QStringLiteral("join %1 D on D.%2 = L.IDDOCUMENTO").arg(marca->Tabla, marca->Clave)};
    if (!marca->Serie.isEmpty())
        Seleccion << QStringLiteral("left join SERIESFACTURAS S on S.IDSERIESFACTURAS = D.") + marca->Serie;
    Seleccion << QStringLiteral("where L.ORIGENDATOS = :PARORIGEN") << QStringLiteral("  and L.STATUS = 1")
              << QStringLiteral("  and ") + marca->SinMarcar
              << QStringLiteral("  and (") + Cuentas.join(QStringLiteral(" or ")) + QLatin1Char(')');
    if (!marca->Condicion.isEmpty())
        Seleccion << QStringLiteral("  and ") + marca->Condicion;
    Seleccion << QStringLiteral("order by L.IDDOCUMENTO");

    db::IBQuery Documentos;
    Documentos.SetDatabase(&IBDatabase);
    Documentos.SetTransaction(&Transaccion);
    Documentos.SQL().Assign(Seleccion);
    Documentos.ParamByName(QStringLiteral("PARORIGEN")).SetAsString(Origen);

    // The marks wait for rows other transactions hold, which the window's own transaction
    // never does; each document is committed alone, so that nothing stays held while the next
    // one waits.
    db::IBTransaction Marcas(&IBDatabase);
    Marcas.SetWait(false, 0);
    db::IBSQL Marcar;
    Marcar.SetDatabase(&IBDatabase);
    Marcar.SetTransaction(&Marcas);
    // Only a document still unmarked is written: one another workstation marked while this
    // one waited for it is left as it is.
    Marcar.SQL().SetText(QStringLiteral("update %1 D set D.CONTABILIZADO = %2 where D.%3 = :PARIDDOCUMENTO and %4")
                             .arg(marca->Tabla, marca->Marcado, marca->Clave, marca->SinMarcar));

    // The documents another transaction holds, by id, with how notices name them.
    std::vector<std::pair<int, QString>> enUso;
    db::HeldRowProbe sonda;
    Documentos.Open();
    for (; !Documentos.Eof(); Documentos.Next()) {
        const int id = Documentos.FieldByName(QStringLiteral("IDDOCUMENTO")).AsInteger();
        if (marcarDocumento(Marcar, Marcas, sonda, id))
            continue;
        const QString serie = Documentos.FieldByName(QStringLiteral("SERIE")).AsString().trimmed();
        enUso.emplace_back(id, marca->Clase + QLatin1Char(' ') + (serie.isEmpty() ? QString() : serie + QLatin1Char('/'))
                                   + QString::number(std::llround(Documentos.FieldByName(QStringLiteral("NUMERO")).AsFloat())));
    }
    // The wait names the first document still held and how many are, as the run's claim does.
    const auto decirEnUso = [&] {
        if (!enUso.empty())
            Espera.setText(TextoEsperaEnUso(enUso.front().second, enUso.size()));
    };
    decirEnUso();
    while (!enUso.empty() && Espera.keepWaiting()) {
        Espera.pause(kPausaMarcas);
        std::erase_if(enUso, [&](const std::pair<int, QString>& d) { return marcarDocumento(Marcar, Marcas, sonda, d.first); });
        decirEnUso();
    }
    for (const auto& [id, nombre] : enUso)
        SinMarcar << nombre;
    Documentos.Close();
    if (Marcas.InTransaction())
        Marcas.Commit();
}
