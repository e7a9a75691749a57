#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// One pattern parameter of a search query: its name (without ':') and its value, the text the
// user typed with the wildcards of the search kind. Typed text reaches the SQL only this way.
struct ParametroBusqueda {
    QString nombre;
    QString valor;
    bool operator==(const ParametroBusqueda&) const = default;
};

// A query built for a search: its text, line by line as a dataset's SQL list holds it, and the
// pattern parameters it uses (the base query's own parameters are the caller's).
struct SentenciaBusqueda {
    QStringList sql;
    std::vector<ParametroBusqueda> parametros;
};

// The company filters of the lookup edit's search options.
struct FiltroEmpresas {
    bool porEmpresa = false;         // Filtrar_por_Empresa: the table's Empresa column
    bool porGrupoEmpresas = false;   // Filtrar_por_Grupo_de_Empresas: its GrupoEmpresas column
    int valorGrupoEmpresas = 0;      // ValorGrupoEmpresas
};

// Search kinds of the search window (the keys F2, F4 and F5).
enum class TipoOrdenacion : std::int16_t {
    Codigo = 0,      // beginning of the code
    Nombre = 1,      // beginning of the name
    ScanNombre = 2   // text contained anywhere in the name
};

// What the search window takes once from the lookup edit's base query.
struct BaseScan {
    QStringList campoScan;                 // the base query with its ORDER and GROUP lines emptied
    std::optional<QString> lineaOrder;     // the base query's ORDER line
    std::optional<QString> lineaGroup;     // the base query's GROUP line
    // The edit's own SQL list after the window prepared itself: the two lines emptied in place
    // and appended at the end, ORDER first. Every later search takes them out again.
    QStringList sqlEdit;
    QString tabla;                         // table name of the FROM line
    QString abreviaturaTabla;              // its alias, with the blank before it
    QString campoCodigo;                   // first select-list item
    QString campoNombre;                   // column named on the second line
};

struct OpcionesScan {
    bool compras = false;             // Es_Compras: the code search also matches the supplier reference
    bool articulos = false;           // Es_Tabla_Articulos
    bool repetidos = false;           // Incluir_Valores_Repetidos: no DISTINCT
    bool verDescatalogados = false;   // the window's "Ver Descatalogados" box (articles only)
    FiltroEmpresas empresas;
};

// The two queries of one search of the search window. Both use the same pattern parameters
// (none when the search condition was left out).
struct ConsultasScan {
    SentenciaBusqueda lista;
    SentenciaBusqueda cuenta;   // one row, column "contador"
};

// The SQL that the lookup edit and its search window build from a base query: a SELECT whose
// first line names the code column before its first comma, whose second line names the name
// column, and whose table stands on the line that begins with "FROM ". Pure functions of their
// arguments: the caller's lists are never changed.
class ConsultaBusqueda {
public:
    // The lookup edit's silent resolution of `texto`: the base query, the code condition and
    // the company filter on one line, then the GROUP line (empty when none) and the ORDER line
    // (by the code column when none).
    static SentenciaBusqueda sinVentana(const QStringList& sqlBase, const QString& texto,
                                        const FiltroEmpresas& filtro);

    // What the search window keeps of the base query when it is prepared.
    static BaseScan prepararScan(const QStringList& sqlBase);

    // The list and count queries for one search of the window.
    static ConsultasScan montarSql(const BaseScan& base, const OpcionesScan& opciones,
                                   TipoOrdenacion tipo, const QString& textoScan);

    // The window's first search text: `caracteresIgnorar` "_" (any one character in a LIKE
    // pattern) before the typed text, so that the first characters of the code are left free.
    static QString textoConComodines(int caracteresIgnorar, const QString& texto);

    // The pieces of the base query, as the window finds them.
    static QString buscarCampoCodigo(const QStringList& sql);
    static QString buscarCampoNombre(const QStringList& sql);
    // Table name and alias (the alias keeps the blank before it).
    static std::pair<QString, QString> buscarNombreTabla(const QStringList& sql);
};
