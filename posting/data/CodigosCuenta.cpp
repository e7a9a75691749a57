/*
 * Turns account codes typed in short into full ones by asking the accounting database. EsMayor
 * tests whether a prefix is a ledger account, and CuentaAuxiliar finds the first or last auxiliary
 * account under a prefix. CompletarCuenta pads the middle with zeros, ExpandirCuenta resolves
 * trailing dots, and BuscarCodigo completes a code and then looks up its first auxiliary account.
 * Each query's cursor is closed before its function returns.
 */
#include "CodigosCuenta.h"

#include "ModuloDatos.h"

namespace Asentra {

namespace {

// The smallest ledger code starting with `codigo` equals `codigo` only when that code itself
// exists, so one MIN query answers. An empty prefix is refused before any query.
bool EsMayor(TDatos& datos, const QString& codigo)
{
    if (codigo.isEmpty())
        return false;
    db::IBSQL& q = datos.contabilidad(QStringLiteral("SELECT MIN(CODIGO_MAY) AS CODIGO FROM CUENTASMAYOR "
                                                     "WHERE (CODIGO_MAY STARTING WITH :ParCodigo)"),
                                      {{QStringLiteral("ParCodigo"), codigo}});
    const bool es = q.FieldByName(QStringLiteral("CODIGO")).AsString().trimmed() == codigo;
    q.Close();
    return es;
}

// The first (primera) or last auxiliary account starting with `inicio`; empty when none.
QString CuentaAuxiliar(TDatos& datos, const QString& inicio, bool primera)
{
    db::IBSQL& q = datos.contabilidad(
        (primera ? QStringLiteral("SELECT MIN(CODIGO_CTA) AS CODIGO") : QStringLiteral("SELECT MAX(CODIGO_CTA) AS CODIGO"))
            + QStringLiteral(" FROM CUENTASAUXILIARES WHERE (CODIGO_CTA STARTING WITH :ParCodigo)"),
        {{QStringLiteral("ParCodigo"), inicio}});
    const QString codigo = q.FieldByName(QStringLiteral("CODIGO")).AsString().trimmed();
    q.Close();
    return codigo;
}

} // namespace

QString CompletarCuenta(TDatos& datos, const QString& codigo)
{
    // The longest ledger part wins. With "430" a ledger account and "4300" not, "43001" gives head
    // "430" (the next '0' is not 1-9), rest "01", number 1, and with 7 company digits, 7-4 = 3
    // zeros: "4300001".
    for (const int n : {4, 3, 2}) {
        if (codigo.size() < n || !EsMayor(datos, codigo.left(n)))
            continue;
        QString cabeza = codigo.left(n);
        // A following 1-9 joins the head, while a following zero counts as padding and is dropped
        // when the rest is parsed.
        if (codigo.size() > n && codigo.at(n) >= u'1' && codigo.at(n) <= u'9')
            cabeza += codigo.at(n);
        const QString resto = codigo.mid(cabeza.size());
        bool esNumero = resto.isEmpty();
        const qlonglong numero = resto.isEmpty() ? 0 : resto.toLongLong(&esNumero);
        // A rest with non-digits, or a negative one such as "-5", leaves the typed code untouched.
        if (!esNumero || numero < 0)
            return codigo;
        const QString cola = resto.isEmpty() ? QString() : QString::number(numero);
        const int ceros = datos.digitosEmp - static_cast<int>(cabeza.size() + cola.size());
        // A negative count means head and number already exceed the company's digits.
        if (ceros < 0)
            return codigo;
        return cabeza + QString(ceros, QLatin1Char('0')) + cola;
    }
    return codigo;
}

std::optional<QString> ExpandirCuenta(TDatos& datos, const QString& codigo)
{
    QString inicio = codigo;
    const bool ultima = inicio.endsWith(QStringLiteral(".."));
    while (inicio.endsWith(QLatin1Char('.')))
        inicio.chop(1);
    bool mayor = false;
    // Shortens the dot-free start one character at a time and stops at the first prefix that is a
    // ledger account.
    for (int n = static_cast<int>(inicio.size()); n > 0 && !mayor; --n)
        mayor = EsMayor(datos, inicio.left(n));
    if (!mayor)
        return std::nullopt;
    // A code without dots is returned as typed, not completed.
    if (!codigo.endsWith(QLatin1Char('.')))
        return codigo;
    return CuentaAuxiliar(datos, inicio, !ultima);
}

QString BuscarCodigo(TDatos& datos, const QString& texto)
{
    QString codigo = texto;
    const auto comillas = codigo.indexOf(QLatin1Char('"'));
    if (comillas >= 0)
        codigo.remove(comillas, 1);
    codigo = CompletarCuenta(datos, codigo);
    // An empty completed code returns empty without a query.
    return codigo.isEmpty() ? QString() : CuentaAuxiliar(datos, codigo, true);
}

} // namespace Asentra
