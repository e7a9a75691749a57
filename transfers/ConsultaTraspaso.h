#pragma once

#include "db/IBQuery.h"

#include <QString>

#include <memory>

// A query of a transfer window on the management connection of TDatos (when Datos exists),
// named as the window's component and holding its SQL text.
std::unique_ptr<db::IBQuery> ConsultaGestion(const QString& Nombre, const QString& Sql);
