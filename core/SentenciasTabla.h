#pragma once

#include <QString>
#include <QStringList>

class TvxIBDataSet;

// The write statements of an editable dataset over one table, built from its column list: the
// insert and update name each column as a parameter of the same name, the update, delete and
// refresh find the row by the key's value before the edit (OLD_ parameter).
namespace SentenciasTabla {

QString Insertar(const QString& Tabla, const QStringList& Columnas);
QString Modificar(const QString& Tabla, const QStringList& Columnas, const QString& Clave);
QString Borrar(const QString& Tabla, const QString& Clave);

// Select, insert, update, delete and refresh of every listed column of Tabla, key Clave taken
// from Generador when a record is created.
void Configurar(TvxIBDataSet& DS, const QString& Tabla, const QString& Clave,
                const QString& Generador, const QStringList& Insercion,
                const QStringList& Modificacion);

} // namespace SentenciasTabla
