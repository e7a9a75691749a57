/*
 * Creates and opens queries on the management connection of Datos, keeps the prepared queries of a
 * run, and reads fields from either an open dataset or a block-read row. ConsultaGestion builds a
 * query and attaches it through EnGestion; AbrirConsultaGestion adds one integer parameter and
 * opens it. ConsultasPreparadas::Abrir reuses one query per (name, SQL) key, closing and reopening
 * it for each new Id. The Campos overloads give the same conversions for both row sources.
 */
#include "ConsultaTraspaso.h"

#include "ModuloDatos.h"
#include "run/ColumnaQueFalta.h"
#include "run/FilasConsulta.h"

#include "db/Convert.h"
#include "db/Error.h"
#include "fb/Error.h"

std::unique_ptr<db::IBQuery> ConsultaGestion(const QString& Nombre, const QString& Sql)
{
    auto q = std::make_unique<db::IBQuery>(Nombre);
    EnGestion(*q);
    q->SQL().SetText(Sql);
    return q;
}

void EnGestion(db::IBQuery& Consulta)
{
    // Without Datos the query is left with no database or transaction.
    if (Datos) {
        Consulta.SetDatabase(&Datos->IBDatabase);
        Consulta.SetTransaction(&Datos->Transaccion);
    }
}

std::unique_ptr<db::IBQuery> AbrirConsultaGestion(const QString& Nombre, const QString& Sql,
                                                  const QString& Parametro, int Id)
{
    auto q = ConsultaGestion(Nombre, Sql);
    q->ParamByName(Parametro).SetAsInteger(Id);
    q->Open();
    return q;
}

ConsultasPreparadas::ConsultasPreparadas() = default;

ConsultasPreparadas::~ConsultasPreparadas() = default;

db::IBQuery& ConsultasPreparadas::Abrir(const QString& Nombre, const QString& Sql,
                                        const QString& Parametro, int Id)
{
    // operator[] inserts an empty pointer for a new key; keying on name and SQL together gives the
    // same name with different SQL its own query, and map references stay valid as entries are
    // added.
    std::unique_ptr<db::IBQuery>& q = m_consultas[{Nombre, Sql}];
    if (!q)
        q = ConsultaGestion(Nombre, Sql);
    // Closing keeps the statement prepared; only a new SQL text would unprepare it.
    q->Close();
    // Only a Firebird error is examined; other exceptions pass through untouched.
    try {
        q->ParamByName(Parametro).SetAsInteger(Id);
        q->Open();
    } catch (const fb::Error& e) {
        // A database older than the program: told by the column it lacks and its table.
        if (std::optional<db::FieldNotFound> columna = ColumnaQueFalta(e, Sql))
            throw *columna;
        // An error not traced to a missing column is rethrown unchanged.
        throw;
    }
    return *q;
}

namespace Campos {

QString Texto(const db::DataSet& Q, const char* Campo)
{
    return Q.FieldByName(QLatin1String(Campo)).AsString();
}

double Numero(const db::DataSet& Q, const char* Campo)
{
    return Q.FieldByName(QLatin1String(Campo)).AsFloat();
}

int Entero(const db::DataSet& Q, const char* Campo)
{
    return Q.FieldByName(QLatin1String(Campo)).AsInteger();
}

fb::Timestamp MarcaTiempo(const db::DataSet& Q, const char* Campo)
{
    // A null or unconvertible value yields a default Timestamp rather than throwing.
    return fb::Timestamp::from(Q.FieldByName(QLatin1String(Campo)).Value()).value_or(fb::Timestamp());
}

bool Nulo(const db::DataSet& Q, const char* Campo)
{
    return Q.FieldByName(QLatin1String(Campo)).IsNull();
}

// As a dataset's field converts its value.
QString Texto(const consulta::Fila& F, const char* Campo)
{
    return db::convert::toString(F.Valor(QLatin1String(Campo)));
}

double Numero(const consulta::Fila& F, const char* Campo)
{
    return db::convert::toFloat(F.Valor(QLatin1String(Campo)));
}

int Entero(const consulta::Fila& F, const char* Campo)
{
    return db::convert::toInteger(F.Valor(QLatin1String(Campo)));
}

fb::Timestamp MarcaTiempo(const consulta::Fila& F, const char* Campo)
{
    return fb::Timestamp::from(F.Valor(QLatin1String(Campo))).value_or(fb::Timestamp());
}

bool Nulo(const consulta::Fila& F, const char* Campo)
{
    return F.Nulo(QLatin1String(Campo));
}

} // namespace Campos
