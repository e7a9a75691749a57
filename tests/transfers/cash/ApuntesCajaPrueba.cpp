/*
 * Helpers for the cash-transfer tests that turn generated and stored lines into text that can be
 * compared. Resumen and Resumenes format in-memory lines as side, account, name and a two-decimal
 * amount. LineasGuardadas reads one transfer's stored lines back from LINEASTRASPASOCONTABLE
 * through the data module's database and transaction, so it sees what that transaction has written
 * even before a commit.
 */
#include "ApuntesCajaPrueba.h"

#include "ModuloDatos.h"

#include "db/IBQuery.h"

namespace test {

QString Resumen(const ApunteCaja& a)
{
    // DebeHaber 0 prints as D and any other value as H. The amount is fixed to two decimals, so
    // 120 prints as "120.00".
    return QStringLiteral("%1 %2 %3 %4")
        .arg(a.DebeHaber == 0 ? QStringLiteral("D") : QStringLiteral("H"), a.CuentaContable,
             a.NombreCuentaContable, QString::number(a.ImporteApunte, 'f', 2));
}

QStringList Resumenes(const std::vector<ApunteCaja>& Apuntes)
{
    QStringList r;
    for (const ApunteCaja& a : Apuntes)
        r << Resumen(a);
    return r;
}

QStringList LineasGuardadas(int IdTraspaso)
{
    const QStringList columnas = {
        QStringLiteral("NUMEROLINEA"),       QStringLiteral("DEBEHABER"),
        QStringLiteral("CUENTACONTABLE"),    QStringLiteral("NOMBRECUENTACONTABLE"),
        QStringLiteral("IMPORTEAPUNTE"),     QStringLiteral("CONTRAPARTIDA"),
        QStringLiteral("ORIGENDATOS"),       QStringLiteral("IDDOCUMENTO"),
        QStringLiteral("DOCUMENTO"),         QStringLiteral("NUMEROFACTURA"),
        QStringLiteral("CODIGOSERIEFACTURA"), QStringLiteral("CODIGOCONCEPTO"),
        QStringLiteral("NOMBRECONCEPTO"),    QStringLiteral("AMPLIACION"),
        QStringLiteral("NUMERODIARIO"),      QStringLiteral("MONEDAFACTURA"),
        QStringLiteral("STATUS"),            QStringLiteral("REGIMENCRITERIOCAJA_SN")};
    db::IBQuery q(QStringLiteral("qLineas"));
    q.SetDatabase(&Datos->IBDatabase);
    q.SetTransaction(&Datos->Transaccion);
    // The SELECT list is built from the same list the loop below reads back, so a column added to
    // it shows up in every row's text at the same position.
    q.SQL().SetText(QStringLiteral("SELECT %1 FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :Id "
                                   "ORDER BY IDLINEASTRASPASOCONTABLE")
                        .arg(columnas.join(QStringLiteral(", "))));
    q.ParamByName(QStringLiteral("Id")).SetAsInteger(IdTraspaso);
    q.Open();
    QStringList filas;
    for (; !q.Eof(); q.Next()) {
        QStringList valores;
        for (const QString& c : columnas) {
            const db::Field& f = q.FieldByName(c);
            // A null value prints as "-", so a null and an empty text stay apart. Only
            // IMPORTEAPUNTE is reformatted to two decimals; every other column comes through
            // AsString as stored.
            valores << (f.IsNull() ? QStringLiteral("-")
                        : c == QLatin1String("IMPORTEAPUNTE") ? QString::number(f.AsFloat(), 'f', 2)
                                                              : f.AsString());
        }
        filas << valores.join(QLatin1Char('|'));
    }
    return filas;
}

} // namespace test
