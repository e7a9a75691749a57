#include "ConsultaBusqueda.h"

#include <algorithm>
#include <tuple>

namespace {

// Upper case character by character, so that a position found in the result is the same
// position in the original text (QString::toUpper may lengthen "ß").
QString mayusculas(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        c = c.toUpper();
    return r;
}

bool contieneMayus(const QString& texto, const QString& buscado)
{
    return mayusculas(texto).contains(buscado);
}

qsizetype posicionMayus(const QString& texto, const QString& buscado)
{
    return mayusculas(texto).indexOf(buscado);
}

QString cortarDesde(const QString& texto, qsizetype posicion)
{
    return posicion >= 0 ? texto.left(posicion) : texto;
}

// A SQL list as one text: every line followed by a line break, as the query receives it.
QString comoTexto(const QStringList& lineas)
{
    QString r;
    for (const QString& l : lineas)
        r += l + QLatin1Char('\n');
    return r;
}

// A text back into lines: a line break ends a line, a last line break adds no empty line.
QStringList comoLineas(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    QStringList r = texto.split(QLatin1Char('\n'));
    if (texto.endsWith(QLatin1Char('\n')))
        r.removeLast();
    return r;
}

// Pattern parameter names that no parameter of the base query uses.
QStringList nombresPatrones(const QStringList& sqlBase)
{
    const QString texto = mayusculas(comoTexto(sqlBase));
    QString raiz = QStringLiteral("vxPatronBusqueda");
    while (texto.contains(QLatin1Char(':') + mayusculas(raiz)))
        raiz += QLatin1Char('_');
    return {raiz + QLatin1Char('1'), raiz + QLatin1Char('2'), raiz + QLatin1Char('3')};
}

// The three ways a column matches a pattern: as typed, in upper case, in lower case. The
// server would describe a bare pattern parameter with the column's own width, and a pattern
// longer than that (a full-width code and its "%") would not even reach the comparison.
QString tresAlternativas(const QString& columna, const QStringList& nombres)
{
    return QStringLiteral("(%1 LIKE CAST(:%2 AS VARCHAR(1000)) OR UPPER(%1) LIKE CAST(:%3 AS "
                          "VARCHAR(1000)) OR %1 LIKE CAST(:%4 AS VARCHAR(1000)))")
        .arg(columna, nombres[0], nombres[1], nombres[2]);
}

std::vector<ParametroBusqueda> valoresPatron(const QStringList& nombres, const QString& patron)
{
    return {{nombres[0], patron}, {nombres[1], patron.toUpper()}, {nombres[2], patron.toLower()}};
}

bool esAgregado(const QString& campoCodigo)
{
    return contieneMayus(campoCodigo, QStringLiteral("MIN(")) ||
           contieneMayus(campoCodigo, QStringLiteral("MAX("));
}

// Takes the line out of `sql` (leaving it empty) and returns it.
std::optional<QString> extraerLinea(QStringList& sql, qsizetype indice)
{
    if (indice < 0)
        return std::nullopt;
    QString linea = sql[indice];
    sql[indice].clear();
    return linea;
}

qsizetype primeraLineaCon(const QStringList& sql, const QString& buscado)
{
    for (qsizetype i = 0; i < sql.size(); ++i)
        if (contieneMayus(sql[i], buscado))
            return i;
    return -1;
}

qsizetype ultimaLineaCon(const QStringList& sql, const QString& buscado)
{
    for (qsizetype i = sql.size() - 1; i >= 0; --i)
        if (contieneMayus(sql[i], buscado))
            return i;
    return -1;
}

QString filtroEmpresa(const QString& alias, const QString& columna, int valor)
{
    return QStringLiteral("(%1.%2 = %3)").arg(alias, columna).arg(valor);
}

} // namespace

SentenciaBusqueda ConsultaBusqueda::sinVentana(const QStringList& sqlBase, const QString& texto,
                                               const FiltroEmpresas& filtro)
{
    QStringList sql = sqlBase;

    // The code column: the first select-list item without its alias. Unlike the search window,
    // the edit does not skip a FIRST clause.
    QString campoCodigo;
    if (!sql.isEmpty() && contieneMayus(sql[0], QStringLiteral("SELECT "))) {
        campoCodigo = sql[0].mid(7);
        campoCodigo = cortarDesde(campoCodigo, campoCodigo.indexOf(QLatin1Char(',')));
        campoCodigo = cortarDesde(campoCodigo, posicionMayus(campoCodigo, QStringLiteral(" AS ")));
    }

    QString alias;
    const qsizetype lineaFrom = primeraLineaCon(sql, QStringLiteral("FROM "));
    if (lineaFrom >= 0) {
        const QString resto = sql[lineaFrom].mid(5);
        const qsizetype blanco = resto.indexOf(QLatin1Char(' '));
        alias = blanco >= 0 ? resto.mid(blanco) : resto;
    }

    const std::optional<QString> lineaGroup =
        extraerLinea(sql, primeraLineaCon(sql, QStringLiteral("GROUP ")));
    const std::optional<QString> lineaOrder =
        extraerLinea(sql, primeraLineaCon(sql, QStringLiteral("ORDER ")));

    SentenciaBusqueda r;
    // An aggregate code column cannot be compared row by row: no condition at all then.
    if (!esAgregado(campoCodigo)) {
        const QStringList nombres = nombresPatrones(sqlBase);
        QString condicion = contieneMayus(comoTexto(sql), QStringLiteral("WHERE"))
                                ? QStringLiteral("AND ")
                                : QStringLiteral("WHERE ");
        condicion += tresAlternativas(campoCodigo, nombres);
        if (filtro.porEmpresa)
            condicion += QStringLiteral(" AND ") +
                         filtroEmpresa(alias, QStringLiteral("Empresa"), filtro.valorGrupoEmpresas);
        if (filtro.porGrupoEmpresas)
            condicion += QStringLiteral(" AND ") + filtroEmpresa(alias, QStringLiteral("GrupoEmpresas"),
                                                                 filtro.valorGrupoEmpresas);
        sql << condicion;
        r.parametros = valoresPatron(nombres, texto + QLatin1Char('%'));
    }
    sql << lineaGroup.value_or(QString());
    sql << lineaOrder.value_or(QStringLiteral("ORDER BY ") + campoCodigo);
    r.sql = sql;
    return r;
}

QString ConsultaBusqueda::buscarCampoCodigo(const QStringList& sql)
{
    if (sql.isEmpty() || !contieneMayus(sql[0], QStringLiteral("SELECT ")))
        return {};
    QString campo = sql[0].mid(7);
    if (contieneMayus(campo, QStringLiteral("FIRST "))) {
        campo = campo.mid(6);
        const qsizetype blanco = campo.indexOf(QLatin1Char(' '));
        campo = campo.mid(blanco + 1);
    }
    campo = cortarDesde(campo, campo.indexOf(QLatin1Char(',')));
    return cortarDesde(campo, posicionMayus(campo, QStringLiteral(" AS ")));
}

QString ConsultaBusqueda::buscarCampoNombre(const QStringList& sql)
{
    if (sql.size() < 2)
        return {};
    const QString linea = cortarDesde(sql[1], posicionMayus(sql[1], QStringLiteral(" AS ")));
    QString nombre;
    for (const QChar c : linea) {
        const bool letra = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (c == QLatin1Char(' '))
            continue;
        if (!letra && c != QLatin1Char('.') && c != QLatin1Char('_'))
            break;
        nombre += c;
    }
    return nombre;
}

std::pair<QString, QString> ConsultaBusqueda::buscarNombreTabla(const QStringList& sql)
{
    const qsizetype indice = primeraLineaCon(sql, QStringLiteral("FROM "));
    if (indice < 0)
        return {};
    const QString resto = sql[indice].mid(5);
    const qsizetype blanco = resto.indexOf(QLatin1Char(' '));
    if (blanco < 0)
        return {resto, resto};
    QString tabla = resto.left(blanco);
    if (tabla.isEmpty())
        tabla = resto.mid(blanco).trimmed();
    return {tabla, resto.mid(blanco)};
}

BaseScan ConsultaBusqueda::prepararScan(const QStringList& sqlBase)
{
    BaseScan b;
    QStringList sql = sqlBase;
    // The last ORDER and GROUP lines: a subquery above them may have its own.
    if (contieneMayus(comoTexto(sql), QStringLiteral("ORDER ")))
        b.lineaOrder = extraerLinea(sql, ultimaLineaCon(sql, QStringLiteral("ORDER ")));
    if (contieneMayus(comoTexto(sql), QStringLiteral("GROUP ")))
        b.lineaGroup = extraerLinea(sql, ultimaLineaCon(sql, QStringLiteral("GROUP ")));
    b.campoScan = sql;
    std::tie(b.tabla, b.abreviaturaTabla) = buscarNombreTabla(sql);
    b.campoCodigo = buscarCampoCodigo(sql);
    b.campoNombre = buscarCampoNombre(sql);
    b.sqlEdit = sql;
    if (b.lineaOrder)
        b.sqlEdit << *b.lineaOrder;
    if (b.lineaGroup)
        b.sqlEdit << *b.lineaGroup;
    return b;
}

ConsultasScan ConsultaBusqueda::montarSql(const BaseScan& base, const OpcionesScan& opciones,
                                          TipoOrdenacion tipo, const QString& textoScan)
{
    QStringList sql = base.campoScan;
    if (!opciones.repetidos && !sql.isEmpty() &&
        !contieneMayus(sql[0], QStringLiteral("DISTINCT")) && !base.campoCodigo.isEmpty()) {
        const qsizetype p = sql[0].indexOf(base.campoCodigo, 0, Qt::CaseInsensitive);
        if (p >= 0)
            sql[0].insert(p, QStringLiteral(" DISTINCT "));
    }

    // A WHERE of the base query moves, with everything after it, to the condition list, so
    // that the search condition can follow it with AND.
    QString texto = comoTexto(sql);
    QStringList condiciones;
    const qsizetype where = posicionMayus(texto, QStringLiteral("WHERE "));
    bool hayWhere = where >= 0;
    if (hayWhere) {
        condiciones << texto.mid(where);
        texto = texto.left(where);
    }
    sql = comoLineas(texto);
    texto = comoTexto(sql);

    const bool porCodigo = tipo == TipoOrdenacion::Codigo;
    std::vector<ParametroBusqueda> parametros;
    if (!esAgregado(base.campoCodigo)) {
        const QStringList nombres = nombresPatrones(base.sqlEdit);
        QStringList grupos{tresAlternativas(porCodigo ? base.campoCodigo : base.campoNombre, nombres)};
        if (porCodigo && opciones.compras) {
            if (texto.contains(QStringLiteral("REFERENCIA_PROVEEDOR")))
                grupos << tresAlternativas(QStringLiteral("AP.REFERENCIA_PROVEEDOR"), nombres);
            if (texto.contains(QStringLiteral("REFERENCIAPROVEEDOR")))
                grupos << tresAlternativas(QStringLiteral("A.REFERENCIAPROVEEDOR"), nombres);
        }
        condiciones << (hayWhere ? QStringLiteral("AND (") : QStringLiteral("WHERE (")) +
                           grupos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        hayWhere = true;
        const QString patron = tipo == TipoOrdenacion::ScanNombre
                                   ? QLatin1Char('%') + textoScan + QLatin1Char('%')
                                   : textoScan + QLatin1Char('%');
        parametros = valoresPatron(nombres, patron);
    }

    // Each further filter joins with AND; the first condition of a query that has none yet
    // (an aggregate code column leaves out the search condition) opens the WHERE instead.
    const auto filtro = [&](const QString& conAnd, const QString& condicion) {
        condiciones << (hayWhere ? conAnd : QStringLiteral("WHERE ")) + condicion;
        hayWhere = true;
    };
    const int id = opciones.empresas.valorGrupoEmpresas;
    if (opciones.empresas.porEmpresa)
        filtro(QStringLiteral(" AND "),
               filtroEmpresa(base.abreviaturaTabla, QStringLiteral("Empresa"), id));
    if (opciones.empresas.porGrupoEmpresas)
        filtro(QStringLiteral(" AND "),
               filtroEmpresa(base.abreviaturaTabla, QStringLiteral("GrupoEmpresas"), id));
    if (opciones.articulos && !opciones.verDescatalogados)
        filtro(QStringLiteral("AND "), QStringLiteral("(A.DESCATALOGADO = 0)"));

    const QString textoCondiciones = comoTexto(condiciones);
    ConsultasScan r;

    const qsizetype from = posicionMayus(texto, QStringLiteral("FROM"));
    r.cuenta.sql = comoLineas(QStringLiteral("Select count(*) as contador ") +
                              texto.mid(std::max<qsizetype>(from, 0)) + textoCondiciones);
    r.cuenta.parametros = parametros;

    QString lista = texto + textoCondiciones;
    if (base.lineaGroup)
        lista += *base.lineaGroup + QLatin1Char('\n');
    if (base.lineaOrder)
        lista += *base.lineaOrder + QLatin1Char('\n');
    else
        lista += QStringLiteral("ORDER BY ") + (porCodigo ? base.campoCodigo : base.campoNombre) +
                 QLatin1Char('\n');
    r.lista.sql = comoLineas(lista);
    r.lista.parametros = parametros;
    return r;
}

QString ConsultaBusqueda::textoConComodines(int caracteresIgnorar, const QString& texto)
{
    if (caracteresIgnorar <= 0)
        return texto;
    return QString(caracteresIgnorar, QLatin1Char('_')) + texto;
}
