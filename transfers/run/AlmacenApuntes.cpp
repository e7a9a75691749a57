#include "AlmacenApuntes.h"

#include "SentenciasTabla.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "db/Param.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <map>

namespace {

const QString TablaLineas = QStringLiteral("LINEASTRASPASOCONTABLE");
const QString ClaveLineas = QStringLiteral("IDLINEASTRASPASOCONTABLE");
const QString GeneradorLineas = QStringLiteral("GENIDLINEASTRASPASOCONTABLE");

// Columns that hold an account: never cut.
const QSet<QString> ColumnasCuenta = {QStringLiteral("CUENTACONTABLE"),
                                      QStringLiteral("CONTRAPARTIDA"),
                                      QStringLiteral("CUENTACONTABLEBANCO"),
                                      QStringLiteral("CODIGOCUENTA")};

// `valores` over `base` (whose names are upper case): a column named in both, in any case,
// takes the value of `valores`.
ColumnasFila Sobre(ColumnasFila base, const ColumnasFila& valores)
{
    for (const auto& [columna, valor] : valores) {
        const QString nombre = columna.toUpper();
        bool sustituida = false;
        for (auto& [existente, actual] : base)
            if (existente == nombre) {
                actual = valor;
                sustituida = true;
            }
        if (!sustituida)
            base.emplace_back(nombre, valor);
    }
    return base;
}

} // namespace

AlmacenApuntes::AlmacenApuntes(db::IBDatabase& Base, db::IBTransaction& Transaccion,
                               int IdCabecera, int IdUsuario, ColumnasFila DefectosLinea)
    : m_base(Base), m_transaccion(Transaccion), m_idCabecera(IdCabecera), m_idUsuario(IdUsuario),
      m_defectosLinea(std::move(DefectosLinea))
{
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
    auto encontrado = m_anchos.find(tabla);
    if (encontrado != m_anchos.end())
        return encontrado->second;
    Anchos anchos;
    db::IBSQL q;
    q.SetDatabase(&m_base);
    q.SetTransaction(&m_transaccion);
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
    const Anchos& anchos = m_anchos.at(tabla);
    for (auto& [columna, valor] : campos) {
        const auto ancho = anchos.constFind(columna);
        if (ancho == anchos.constEnd() || valor.isNull()
            || valor.typeId() != QMetaType::QString)
            continue;
        const QString texto = valor.toString();
        if (texto.size() <= *ancho)
            continue;
        if (ColumnasCuenta.contains(columna))
            throw RechazoDocumento{QStringLiteral("la cuenta ") + texto
                                   + QStringLiteral(" pasa de ") + QString::number(*ancho)
                                   + QStringLiteral(" caracteres")};
        valor = texto.left(*ancho);
    }
    return campos;
}

int AlmacenApuntes::reservarIds(const QString& generador, int cuantos)
{
    constexpr int Bloque = 256;
    Reserva& r = m_generadores[generador];
    if (r.libres < cuantos) {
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
                                                     const ColumnasFila& campos)
{
    // A run stores a few shapes of row per table, each many times: find the one prepared.
    auto& preparadas = m_inserciones[tabla];
    for (Insercion& i : preparadas) {
        if (i.columnas.size() != static_cast<qsizetype>(campos.size()))
            continue;
        bool iguales = true;
        for (std::size_t c = 0; c < campos.size() && iguales; ++c)
            iguales = i.columnas.at(static_cast<qsizetype>(c)) == campos[c].first;
        if (iguales)
            return i;
    }
    Insercion nueva;
    for (const auto& campo : campos)
        nueva.columnas << campo.first;
    nueva.sentencia = std::make_unique<db::IBSQL>();
    nueva.sentencia->SetDatabase(&m_base);
    nueva.sentencia->SetTransaction(&m_transaccion);
    nueva.sentencia->SQL().SetText(SentenciasTabla::Insertar(tabla, nueva.columnas));
    for (const QString& columna : nueva.columnas)
        nueva.parametros.push_back(&nueva.sentencia->ParamByName(columna));
    preparadas.push_back(std::move(nueva));
    return preparadas.back();
}

void AlmacenApuntes::insertar(const QString& tabla, const ColumnasFila& campos)
{
    Insercion& i = insercion(tabla, campos);
    for (std::size_t c = 0; c < campos.size(); ++c)
        i.parametros[c]->SetValue(campos[c].second);
    i.sentencia->ExecQuery();
}

void AlmacenApuntes::Guardar(const DocumentoTraspaso& Documento)
{
    const QDateTime ahora = QDateTime::currentDateTime();
    // Build and check every row first: a refusal writes nothing.
    std::vector<ColumnasFila> lineas;
    anchosDe(TablaLineas);
    int numero = m_numeroLinea;
    for (const LineaApunte& linea : Documento.Lineas) {
        ColumnasFila base = {
            {QStringLiteral("TRASPASOCONTABLE"), m_idCabecera},
            {QStringLiteral("NUMEROLINEA"), ++numero},
            {QStringLiteral("STATUS"), 0},
            {QStringLiteral("CUENTACONTABLE"), linea.CuentaContable},
            {QStringLiteral("DEBEHABER"), linea.DebeHaber},
            {QStringLiteral("IMPORTEAPUNTE"), linea.Importe},
            {QStringLiteral("RETENCION"), 0},
            {QStringLiteral("DOCUMENTO"), 0},
            {QStringLiteral("NUMEROFACTURA"), 0},
            {QStringLiteral("REGISTROIVA"), 0},
            {QStringLiteral("REGISTROCARTERA"), 0},
            {QStringLiteral("NUMEROFACTURAIVA"), 0},
            {QStringLiteral("APLICARIVASN"), 0},
            {QStringLiteral("APLICARRECARGOSN"), 0},
            {QStringLiteral("COMUNITARIA"), 0},
            {QStringLiteral("USUARIOALTA"), m_idUsuario},
            {QStringLiteral("FECHAALTA"), ahora}};
        base = Sobre(std::move(base), m_defectosLinea);
        lineas.push_back(ajustar(TablaLineas, Sobre(std::move(base), linea.Campos)));
    }
    std::vector<std::pair<const TablaLateral*, ColumnasFila>> laterales;
    for (const FilaLateral& fila : Documento.Laterales) {
        anchosDe(fila.Tabla->Tabla);
        laterales.emplace_back(fila.Tabla, ajustar(fila.Tabla->Tabla, fila.Campos));
    }

    try {
        if (!lineas.empty()) {
            int id = reservarIds(GeneradorLineas, static_cast<int>(lineas.size()));
            for (ColumnasFila& linea : lineas)
                linea.emplace_back(ClaveLineas, id++);
        }
        // The side rows' ids: one reservation per table, handed out in the document's order.
        std::map<const TablaLateral*, int> siguienteId;
        for (const FilaLateral& fila : Documento.Laterales)
            ++siguienteId[fila.Tabla];
        for (auto& [tabla, id] : siguienteId)
            id = reservarIds(tabla->Generador, id);
        for (std::size_t i = 0; i < laterales.size(); ++i) {
            const FilaLateral& fila = Documento.Laterales[i];
            ColumnasFila& campos = laterales[i].second;
            const QVariant idLinea =
                lineas.at(static_cast<std::size_t>(fila.Linea)).back().second;
            campos.emplace_back(fila.Tabla->Clave, siguienteId[fila.Tabla]++);
            campos.emplace_back(ClaveLineas, idLinea);
            campos.emplace_back(QStringLiteral("IDTRASPASOCONTABLE"), m_idCabecera);
        }
        for (const ColumnasFila& linea : lineas)
            insertar(TablaLineas, linea);
        for (const auto& [tabla, campos] : laterales)
            insertar(tabla->Tabla, campos);
        m_transaccion.CommitRetaining();
    } catch (...) {
        try {
            m_transaccion.RollbackRetaining();
        } catch (...) {
            // The insert's error is the one to report.
        }
        throw;
    }
    m_numeroLinea = numero;
}
