#pragma once

#include "db/IBQuery.h"

#include <QString>

#include <memory>

// A query of a transfer window on the management connection of TDatos (when Datos exists),
// named as the window's component and holding its SQL text.
std::unique_ptr<db::IBQuery> ConsultaGestion(const QString& Nombre, const QString& Sql);

// The query (Nombre, Sql) opened for one document: its parameter Parametro set to Id.
std::unique_ptr<db::IBQuery> AbrirConsultaGestion(const QString& Nombre, const QString& Sql,
                                                  const QString& Parametro, int Id);

// The current row's field Campo as text, number or integer.
namespace Campos {
QString Texto(const db::DataSet& Q, const char* Campo);
double Numero(const db::DataSet& Q, const char* Campo);
int Entero(const db::DataSet& Q, const char* Campo);
} // namespace Campos
