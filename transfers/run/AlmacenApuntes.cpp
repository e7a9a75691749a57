/*
 * Writes a run's journal lines and side rows into the database, one commit per document. Guardar
 * builds each line's row through formaDe, which works out a column layout once per shape of line,
 * and filaLinea, which places the values and fits them to the widths anchosDe reads from the
 * catalog. It then reserves keys in blocks with reservarIds and runs the cached inserts from
 * insercion inside GuardarEntero. A document given as a callback goes through guardarFlujo
 * instead, which checks and inserts line by line. Quitar deletes stored documents by their key
 * ranges, side tables first.
 */
#include "AlmacenApuntes.h"

#include "MarcadoLineas.h"
#include "SentenciasTabla.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "db/Param.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

// Every journal line goes to this table, keyed by this column and numbered from this generator;
// side rows also name their line through ClaveLineas.
const QString TablaLineas = QStringLiteral("LINEASTRASPASOCONTABLE");
const QString ClaveLineas = QStringLiteral("IDLINEASTRASPASOCONTABLE");
const QString GeneradorLineas = QStringLiteral("GENIDLINEASTRASPASOCONTABLE");

// Columns that hold an account: never cut.
const QSet<QString> ColumnasCuenta = {QStringLiteral("CUENTACONTABLE"),
                                      QStringLiteral("CONTRAPARTIDA"),
                                      QStringLiteral("CUENTACONTABLEBANCO"),
                                      QStringLiteral("CODIGOCUENTA")};

// The run's own columns of every line, first in its row, in this order (see filaLinea).
const QStringList ColumnasPropias = {
    QStringLiteral("TRASPASOCONTABLE"), QStringLiteral("NUMEROLINEA"),
    QStringLiteral("STATUS"),           QStringLiteral("CUENTACONTABLE"),
    QStringLiteral("DEBEHABER"),        QStringLiteral("IMPORTEAPUNTE"),
    QStringLiteral("RETENCION"),        QStringLiteral("DOCUMENTO"),
    QStringLiteral("NUMEROFACTURA"),    QStringLiteral("REGISTROIVA"),
    QStringLiteral("REGISTROCARTERA"),  QStringLiteral("NUMEROFACTURAIVA"),
    QStringLiteral("APLICARIVASN"),     QStringLiteral("APLICARRECARGOSN"),
    QStringLiteral("COMUNITARIA"),      QStringLiteral("USUARIOALTA"),
    QStringLiteral("FECHAALTA")};

// A text value fitted to a column of `ancho` characters (negative: not a text column): cut,
// or, for an account, the document refused.
void Ajustar(QVariant& valor, int ancho, bool cuenta)
{
    // Only non-null strings in a column with a known character length are fitted; numbers, dates
    // and columns missing from the width map (-1) pass untouched.
    if (ancho < 0 || valor.isNull() || valor.typeId() != QMetaType::QString)
        return;
    const QString texto = valor.toString();
    if (texto.size() <= ancho)
        return;
    // With a width of 10, a 12-character account throws RechazoDocumento, while a 12-character
    // concept is cut to its first 10 characters.
    if (cuenta)
        throw RechazoDocumento{QStringLiteral("la cuenta ") + texto + QStringLiteral(" pasa de ")
                               + QString::number(ancho) + QStringLiteral(" caracteres")};
    valor = texto.left(ancho);
}

// Runs a document's inserts and keeps them; a refusal or a failed insert undoes every insert of
// the document and is passed on, so a document is stored whole or not at all.
template <typename Inserciones>
void GuardarEntero(db::IBTransaction& transaccion, Inserciones&& inserciones)
{
    try {
        inserciones();
        // CommitRetaining ends the document's work but keeps the transaction's context for the
        // next document.
        transaccion.CommitRetaining();
    } catch (...) {
        try {
            transaccion.RollbackRetaining();
        } catch (...) {
            // The refusal or the insert's error is the one to report.
        }
        // The bare throw rethrows the original exception unchanged, so callers see
        // RechazoDocumento or the database error.
        throw;
    }
}

} // namespace

AlmacenApuntes::AlmacenApuntes(db::IBDatabase& Base, db::IBTransaction& Transaccion,
                               int IdCabecera, int IdUsuario, ColumnasFila DefectosLinea)
    : m_base(Base), m_transaccion(Transaccion), m_idCabecera(IdCabecera), m_idUsuario(IdUsuario),
      m_defectosLinea(std::move(DefectosLinea))
{
    // Numbering continues after the lines the header already holds: with 40 stored, the first new
    // line gets NUMEROLINEA 41.
    db::IBSQL contar;
    contar.SetDatabase(&m_base);
    contar.SetTransaction(&m_transaccion);
    contar.SQL().SetText(QStringLiteral(
        "select count(*) from LINEASTRASPASOCONTABLE where TRASPASOCONTABLE = :Cabecera"));
    contar.ParamByName(QStringLiteral("Cabecera")).SetAsInteger(m_idCabecera);
    contar.ExecQuery();
    m_numeroLinea = contar.Fields(0).AsInteger();
    contar.Close();
}

AlmacenApuntes::~AlmacenApuntes() = default;

const AlmacenApuntes::Anchos& AlmacenApuntes::anchosDe(const QString& tabla)
{
    // Widths are read once per table name and kept for the run; std::map keeps the returned
    // reference valid as other tables are added.
    auto encontrado = m_anchos.find(tabla);
    if (encontrado != m_anchos.end())
        return encontrado->second;
    Anchos anchos;
    db::IBSQL q;
    q.SetDatabase(&m_base);
    q.SetTransaction(&m_transaccion);
    // Only columns with a character length are returned, so lookups give -1 for other columns;
    // trim removes the catalog's padding, and the table name is matched in upper case.
    q.SQL().SetText(QStringLiteral(
        "select trim(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH\n"
        "from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE\n"
        "where RF.RDB$RELATION_NAME = :Tabla and F.RDB$CHARACTER_LENGTH is not null"));
    q.ParamByName(QStringLiteral("Tabla")).SetAsString(tabla.toUpper());
    for (q.ExecQuery(); !q.Eof(); q.Next())
        anchos.insert(q.Fields(0).AsString(), q.Fields(1).AsInteger());
    q.Close();
    return m_anchos.emplace(tabla, std::move(anchos)).first->second;
}

ColumnasFila AlmacenApuntes::ajustar(const QString& tabla, ColumnasFila campos) const
{
    // at throws std::out_of_range unless anchosDe already loaded this table; being const, this
    // method cannot load it, so Guardar loads it just before.
    const Anchos& anchos = m_anchos.at(tabla);
    for (auto& [columna, valor] : campos)
        Ajustar(valor, anchos.value(columna, -1), ColumnasCuenta.contains(columna));
    return campos;
}

int AlmacenApuntes::reservarIds(const QString& generador, int cuantos)
{
    constexpr int Bloque = 256;
    Reserva& r = m_generadores[generador];
    // With nothing free, a request for 3 steps gen_id by 256; if it returns 1256, ids 1001 to 1256
    // are ours, 1001 is returned, siguiente becomes 1004 and libres 253. A request for 300
    // reserves exactly 300. Ids still free when a request does not fit are dropped.
    if (r.libres < cuantos) {
        // The query is prepared once per generator and reused for every later block.
        if (!r.sql) {
            r.sql = std::make_unique<db::IBSQL>();
            r.sql->SetDatabase(&m_base);
            r.sql->SetTransaction(&m_transaccion);
            r.sql->SQL().SetText(
                QStringLiteral("select gen_id(%1, cast(:Cuantos as integer)) from RDB$DATABASE")
                    .arg(generador));
        }
        // One round trip per block: the ids last - reserved + 1 ... last are ours.
        const int reservadas = std::max(cuantos, Bloque);
        r.sql->ParamByName(QStringLiteral("Cuantos")).SetAsInteger(reservadas);
        r.sql->ExecQuery();
        r.siguiente = r.sql->Fields(0).AsInteger() - reservadas + 1;
        r.libres = reservadas;
        r.sql->Close();
    }
    const int primera = r.siguiente;
    r.siguiente += cuantos;
    r.libres -= cuantos;
    return primera;
}

AlmacenApuntes::Insercion& AlmacenApuntes::insercion(const QString& tabla,
                                                     const QStringList& columnas)
{
    // A run stores a few shapes of row per table, each many times: find the one prepared.
    auto& preparadas = m_inserciones[tabla];
    // Matched by the exact column list, order included: the same columns in another order get a
    // statement of their own.
    for (Insercion& i : preparadas)
        if (i.columnas == columnas)
            return i;
    Insercion nueva;
    nueva.columnas = columnas;
    nueva.sentencia = std::make_unique<db::IBSQL>();
    nueva.sentencia->SetDatabase(&m_base);
    nueva.sentencia->SetTransaction(&m_transaccion);
    nueva.sentencia->SQL().SetText(SentenciasTabla::Insertar(tabla, nueva.columnas));
    // Parameters are looked up by name once, in column order, so ejecutar and insertar set them by
    // position; values must come in the order of columnas.
    for (const QString& columna : nueva.columnas)
        nueva.parametros.push_back(&nueva.sentencia->ParamByName(columna));
    // push_back on a deque moves no existing element, so references handed out earlier stay valid.
    preparadas.push_back(std::move(nueva));
    return preparadas.back();
}

AlmacenApuntes::Insercion& AlmacenApuntes::insercion(const QString& tabla,
                                                     const ColumnasFila& campos)
{
    QStringList columnas;
    columnas.reserve(static_cast<qsizetype>(campos.size()));
    for (const auto& campo : campos)
        columnas << campo.first;
    return insercion(tabla, columnas);
}

const AlmacenApuntes::FormaLinea& AlmacenApuntes::formaDe(const ColumnasFila& campos)
{
    // A cached shape matches only with the same number of names, equal in the same order, compared
    // as given without case folding.
    for (const auto& forma : m_formas) {
        if (forma->campos.size() != campos.size())
            continue;
        bool igual = true;
        for (std::size_t c = 0; c < campos.size() && igual; ++c)
            igual = forma->campos[c] == campos[c].first;
        if (igual)
            return *forma;
    }
    // The window's defaults over the run's columns, then the line's over both: a column named
    // again, in any case, takes the later value in its first place.
    auto forma = std::make_unique<FormaLinea>();
    // The run's own 17 columns take positions 0 to 16. For example, a default CONCEPTO is appended
    // at 17, and a line's Cuentacontable maps to 3, overriding the run's account.
    QStringList columnas = ColumnasPropias;
    const auto posicion = [&](const QString& nombre) {
        const QString mayusculas = nombre.toUpper();
        qsizetype i = columnas.indexOf(mayusculas);
        if (i < 0) {
            i = columnas.size();
            columnas << mayusculas;
        }
        return static_cast<std::size_t>(i);
    };
    for (const auto& [columna, valor] : m_defectosLinea)
        forma->defectos.push_back(posicion(columna));
    for (const auto& [columna, valor] : campos) {
        forma->campos.push_back(columna);
        forma->posiciones.push_back(posicion(columna));
    }
    // The count leaves out the key, appended after the widths are taken so it is never fitted.
    forma->columnas = static_cast<std::size_t>(columnas.size());
    const Anchos& anchos = anchosDe(TablaLineas);
    for (const QString& columna : columnas) {
        forma->anchos.push_back(anchos.value(columna, -1));
        forma->cuentas.push_back(ColumnasCuenta.contains(columna));
    }
    columnas << ClaveLineas;
    forma->insercion = &insercion(TablaLineas, columnas);
    // Shapes are held through unique_ptr so the references returned here, which Guardar keeps,
    // survive the vector growing.
    m_formas.push_back(std::move(forma));
    return *m_formas.back();
}

std::vector<QVariant> AlmacenApuntes::filaLinea(const FormaLinea& forma, const LineaApunte& linea,
                                                int numero, const QDateTime& ahora) const
{
    // One slot per column, plus the key in the last slot, which the caller fills once an id is
    // reserved.
    std::vector<QVariant> fila(forma.columnas + 1);
    // In the order of ColumnasPropias.
    fila[0] = m_idCabecera;
    fila[1] = numero;
    // STATUS, and below RETENCION through COMUNITARIA (positions 6 to 14), start at 0 unless a
    // default or the line sets them.
    fila[2] = 0;
    fila[3] = linea.CuentaContable;
    fila[4] = linea.DebeHaber;
    fila[5] = linea.Importe;
    for (std::size_t c = 6; c <= 14; ++c)
        fila[c] = 0;
    fila[15] = m_idUsuario;
    fila[16] = ahora;
    // Defaults are placed before the line's columns, so where both name a column the line's value
    // wins.
    for (std::size_t d = 0; d < forma.defectos.size(); ++d)
        fila[forma.defectos[d]] = m_defectosLinea[d].second;
    for (std::size_t c = 0; c < forma.posiciones.size(); ++c)
        fila[forma.posiciones[c]] = linea.Campos[c].second;
    // Fitting runs after every value is placed, so each is checked against the column it lands in;
    // the key slot is skipped.
    for (std::size_t c = 0; c < forma.columnas; ++c)
        Ajustar(fila[c], forma.anchos[c], forma.cuentas[c]);
    return fila;
}

void AlmacenApuntes::insertar(const QString& tabla, const ColumnasFila& campos)
{
    Insercion& i = insercion(tabla, campos);
    // Values are set by position, matching the column order insercion built from these same
    // fields.
    for (std::size_t c = 0; c < campos.size(); ++c)
        i.parametros[c]->SetValue(campos[c].second);
    i.sentencia->ExecQuery();
}

void AlmacenApuntes::ejecutar(Insercion& Sentencia, const std::vector<QVariant>& Valores)
{
    for (std::size_t c = 0; c < Valores.size(); ++c)
        Sentencia.parametros[c]->SetValue(Valores[c]);
    Sentencia.sentencia->ExecQuery();
}

void AlmacenApuntes::guardarFlujo(const DocumentoTraspaso& Documento)
{
    // Checked before the transaction is touched, so this misuse writes nothing.
    if (!Documento.Laterales.empty())
        throw std::logic_error("a document given line by line has no side rows");
    const QDateTime ahora = QDateTime::currentDateTime();
    // The counter and id range are copied back to the members only after GuardarEntero returns, so
    // a refused or failed document leaves LineasGuardadas and LineasUltimoDocumento unchanged.
    int numero = m_numeroLinea;
    // Each line is checked and inserted as it comes: a refusal or a failed insert undoes the
    // lines before it.
    std::optional<std::pair<int, int>> ids;
    GuardarEntero(m_transaccion, [&] {
        Documento.Flujo([&](const LineaApunte& linea) {
            const FormaLinea& forma = formaDe(linea.Campos);
            std::vector<QVariant> fila = filaLinea(forma, linea, ++numero, ahora);
            // One id per line, since the number of lines is not known in advance; ids keeps the
            // first and the latest.
            const int id = reservarIds(GeneradorLineas, 1);
            fila.back() = id;
            ejecutar(*forma.insercion, fila);
            ids = ids ? std::pair{ids->first, id} : std::pair{id, id};
        });
    });
    m_numeroLinea = numero;
    m_ultimoDocumento = ids;
}

void AlmacenApuntes::Guardar(const DocumentoTraspaso& Documento)
{
    // A document with a line callback is stored line by line; otherwise its held lines are built
    // fully before anything is written.
    if (Documento.Flujo) {
        guardarFlujo(Documento);
        return;
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    // Build and check every row first: a refusal writes nothing.
    std::vector<std::pair<const FormaLinea*, std::vector<QVariant>>> lineas;
    lineas.reserve(Documento.Lineas.size());
    int numero = m_numeroLinea;
    for (const LineaApunte& linea : Documento.Lineas) {
        const FormaLinea& forma = formaDe(linea.Campos);
        // filaLinea may throw RechazoDocumento here, outside GuardarEntero, so a refused document
        // inserts nothing and reserves no ids.
        lineas.emplace_back(&forma, filaLinea(forma, linea, ++numero, ahora));
    }
    std::vector<std::pair<const TablaLateral*, ColumnasFila>> laterales;
    for (const FilaLateral& fila : Documento.Laterales) {
        // Loads the side table's widths, since ajustar only reads the cache.
        anchosDe(fila.Tabla->Tabla);
        laterales.emplace_back(fila.Tabla, ajustar(fila.Tabla->Tabla, fila.Campos));
    }

    std::optional<std::pair<int, int>> ids;
    GuardarEntero(m_transaccion, [&] {
        if (!lineas.empty()) {
            // One reservation gives all lines consecutive keys: 3 lines reserved from 1001 get
            // 1001, 1002 and 1003, recorded as (1001, 1003).
            int id = reservarIds(GeneradorLineas, static_cast<int>(lineas.size()));
            ids = std::pair{id, id + static_cast<int>(lineas.size()) - 1};
            for (auto& [forma, valores] : lineas)
                valores.back() = id++;
        }
        // The side rows' ids: one reservation per table, handed out in the document's order.
        std::map<const TablaLateral*, int> siguienteId;
        // Counts the rows per table, then replaces each count with the first id of a reservation
        // that size; two rows of one table get n and n+1 in document order.
        for (const FilaLateral& fila : Documento.Laterales)
            ++siguienteId[fila.Tabla];
        for (auto& [tabla, id] : siguienteId)
            id = reservarIds(tabla->Generador, id);
        for (std::size_t i = 0; i < laterales.size(); ++i) {
            const FilaLateral& fila = Documento.Laterales[i];
            ColumnasFila& campos = laterales[i].second;
            // fila.Linea indexes the document's lines, whose keys are already set above; an index
            // out of range throws std::out_of_range and the document is rolled back.
            const QVariant idLinea =
                lineas.at(static_cast<std::size_t>(fila.Linea)).second.back();
            // The side row's own key, its line's key and the header id are appended after fitting,
            // so they are never cut.
            campos.emplace_back(fila.Tabla->Clave, siguienteId[fila.Tabla]++);
            campos.emplace_back(ClaveLineas, idLinea);
            campos.emplace_back(QStringLiteral("IDTRASPASOCONTABLE"), m_idCabecera);
        }
        // Lines go in before side rows, since each side row names its line's key.
        for (const auto& [forma, valores] : lineas)
            ejecutar(*forma->insercion, valores);
        for (const auto& [tabla, campos] : laterales)
            insertar(tabla->Tabla, campos);
    });
    m_numeroLinea = numero;
    m_ultimoDocumento = ids;
    // Side tables are recorded only after a successful commit.
    for (const auto& lateral : laterales)
        m_tablasLaterales.insert(lateral.first->Tabla);
}

int AlmacenApuntes::Quitar(const std::vector<std::pair<int, int>>& Tramos)
{
    // Returns only the count the lines table's deletion gives; the side tables' counts are not
    // added.
    int quitadas = 0;
    // Side rows first: they name their line. The header is only checked ("+ 0"): the range of
    // the key finds the rows.
    const auto borrar = [&](const QString& tabla, const QString& cabecera) {
        db::IBSQL q;
        q.SetDatabase(&m_base);
        q.SetTransaction(&m_transaccion);
        q.SQL().SetText(QStringLiteral("delete from %1 where (%2 between :Desde and :Hasta)\n"
                                       "and (%3 + 0 = :IdTraspaso)")
                            .arg(tabla, ClaveLineas, cabecera));
        return EjecutarPorTramos(q, Tramos, m_idCabecera);
    };
    // Both deletions share one commit and roll back together. LineasGuardadas is not lowered, so
    // later lines keep numbering after the removed ones.
    GuardarEntero(m_transaccion, [&] {
        for (const QString& tabla : m_tablasLaterales)
            borrar(tabla, QStringLiteral("IDTRASPASOCONTABLE"));
        quitadas = borrar(TablaLineas, QStringLiteral("TRASPASOCONTABLE"));
    });
    return quitadas;
}
