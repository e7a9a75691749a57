#pragma once

#include "db/IBQuery.h"
#include "fb/Timestamp.h"

#include <QString>

#include <map>
#include <memory>
#include <utility>

namespace consulta {
class Fila;
}

// A query of a transfer window on the management connection of TDatos (when Datos exists),
// named as the window's component and holding its SQL text.
std::unique_ptr<db::IBQuery> ConsultaGestion(const QString& Nombre, const QString& Sql);
// Puts Consulta on the management connection and transaction of Datos (when there is one).
void EnGestion(db::IBQuery& Consulta);

// The query (Nombre, Sql) opened once: its parameter Parametro set to Id.
std::unique_ptr<db::IBQuery> AbrirConsultaGestion(const QString& Nombre, const QString& Sql,
                                                  const QString& Parametro, int Id);

// The per-document queries of one run (or one preview): each query (Nombre, Sql) is prepared
// at its first use and kept prepared for as long as this object lives; every later Abrir
// only runs it again with the new document's parameter. Preparing costs far more than
// running, and a run reads each of its queries once per document.
// The queries stay usable across the commits of the run: a commit closes them, the next
// Abrir runs them in the transaction then current. Datos must outlive this object.
class ConsultasPreparadas {
public:
    ConsultasPreparadas();
    ~ConsultasPreparadas();
    ConsultasPreparadas(const ConsultasPreparadas&) = delete;
    ConsultasPreparadas& operator=(const ConsultasPreparadas&) = delete;

    // The query (Nombre, Sql) open on its first row for the parameter Parametro set to Id. It
    // belongs to this object and stays valid until its next Abrir, which closes it first: read
    // its rows before opening the same query for another document. Throws fb::Error, or
    // db::FieldNotFound naming the column and its table when the database lacks a column the
    // query reads (ColumnaQueFalta).
    db::IBQuery& Abrir(const QString& Nombre, const QString& Sql, const QString& Parametro,
                       int Id);

private:
    std::map<std::pair<QString, QString>, std::unique_ptr<db::IBQuery>> m_consultas;
};

// The field Campo of the current row of a query, or of a row read by blocks (ConsultaBloque),
// as text, number, integer or date-time: the same values either way. A date-time is the stored
// one, to its tenth of a millisecond (invalid when null).
namespace Campos {
QString Texto(const db::DataSet& Q, const char* Campo);
double Numero(const db::DataSet& Q, const char* Campo);
int Entero(const db::DataSet& Q, const char* Campo);
fb::Timestamp MarcaTiempo(const db::DataSet& Q, const char* Campo);
bool Nulo(const db::DataSet& Q, const char* Campo);
QString Texto(const consulta::Fila& F, const char* Campo);
double Numero(const consulta::Fila& F, const char* Campo);
int Entero(const consulta::Fila& F, const char* Campo);
fb::Timestamp MarcaTiempo(const consulta::Fila& F, const char* Campo);
bool Nulo(const consulta::Fila& F, const char* Campo);
} // namespace Campos
