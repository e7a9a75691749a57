#include "ModuloDatos.h"

#include "db/IBQuery.h"
#include "db/IBSQL.h"

#include <optional>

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
};

std::optional<Marca> MarcaDe(const QString& Origen)
{
    const QString CeroEntero = QStringLiteral("COALESCE(D.CONTABILIZADO, 0) = 0");
    const QStringList Clientes = {QStringLiteral("43")};
    const QStringList Proveedores = {QStringLiteral("40"), QStringLiteral("41")};
    if (Origen == QStringLiteral("V"))
        return Marca{QStringLiteral("FACTURASVENTA"), QStringLiteral("IDFACTURASVENTA"), {},
                     Clientes, CeroEntero, QStringLiteral("1")};
    if (Origen == QStringLiteral("C"))
        return Marca{QStringLiteral("FACTURASCOMPRA"), QStringLiteral("IDFACTURASCOMPRA"), {},
                     Proveedores, CeroEntero, QStringLiteral("1")};
    if (Origen == QStringLiteral("PA"))
        return Marca{QStringLiteral("DOCUMENTOSPAGO"), QStringLiteral("IDDOCUMENTOSPAGO"), {},
                     Proveedores, CeroEntero, QStringLiteral("1")};
    if (Origen == QStringLiteral("CO"))
        return Marca{QStringLiteral("DOCUMENTOSCOBRO"), QStringLiteral("IDDOCUMENTOSCOBRO"),
                     QStringLiteral("L.DOCUMENTO = D.NUMERODOCUMENTO"), Clientes, CeroEntero,
                     QStringLiteral("1")};
    if (Origen == QStringLiteral("AN"))
        // Movements carry a letter: null while free, "C" once posted (what the collections
        // window and the posting library write and read).
        return Marca{QStringLiteral("MOVIMIENTOSCOBRO"), QStringLiteral("IDMOVIMIENTOSCOBRO"), {},
                     Clientes, QStringLiteral("COALESCE(D.CONTABILIZADO, '') <> 'C'"),
                     QStringLiteral("'C'")};
    return std::nullopt;
}

} // namespace

void TDatos::VerificarContabilizados(const QString& TipoTras)
{
    if (TipoTras == QStringLiteral("TO")) {
        MarcarContabilizados(QStringLiteral("CO"));
        MarcarContabilizados(QStringLiteral("AN"));
    } else {
        MarcarContabilizados(TipoTras);
    }
}

void TDatos::MarcarContabilizados(const QString& Origen)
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
        QStringLiteral("select distinct L.IDDOCUMENTO"),
        QStringLiteral("from LINEASTRASPASOCONTABLE L"),
        QStringLiteral("join %1 D on D.%2 = L.IDDOCUMENTO").arg(marca->Tabla, marca->Clave),
        QStringLiteral("where L.ORIGENDATOS = :PARORIGEN"),
        QStringLiteral("  and L.STATUS = 1"),
        QStringLiteral("  and ") + marca->SinMarcar,
        QStringLiteral("  and (") + Cuentas.join(QStringLiteral(" or ")) + QLatin1Char(')')};
    if (!marca->Condicion.isEmpty())
        Seleccion << QStringLiteral("  and ") + marca->Condicion;
    Seleccion << QStringLiteral("order by L.IDDOCUMENTO");

    db::IBQuery Documentos;
    Documentos.SetDatabase(&IBDatabase);
    Documentos.SetTransaction(&Transaccion);
    Documentos.SQL().Assign(Seleccion);
    Documentos.ParamByName(QStringLiteral("PARORIGEN")).SetAsString(Origen);

    db::IBSQL Marcar;
    Marcar.SetDatabase(&IBDatabase);
    Marcar.SetTransaction(&Transaccion);
    Marcar.SQL().SetText(QStringLiteral("update %1 set CONTABILIZADO = %2 where %3 = :PARIDDOCUMENTO")
                             .arg(marca->Tabla, marca->Marcado, marca->Clave));

    Documentos.Open();
    while (!Documentos.Eof()) {
        if (!Transaccion.InTransaction())
            Transaccion.StartTransaction();
        Marcar.ParamByName(QStringLiteral("PARIDDOCUMENTO"))
            .SetAsInteger(Documentos.FieldByName(QStringLiteral("IDDOCUMENTO")).AsInteger());
        Marcar.ExecQuery();
        Transaccion.CommitRetaining();
        Documentos.Next();
    }
    Documentos.Close();
}
