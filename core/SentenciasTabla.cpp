/*
 * Builds parameterised SQL text for one table and loads it into a TvxIBDataSet. Insertar and
 * Modificar turn each column into a named parameter of the same name, and Modificar and Borrar
 * find the row by the key's OLD_ parameter. Configurar sets all five statements and the key's
 * generator.
 */
#include "SentenciasTabla.h"

#include "TvxIBDataSet.h"

namespace SentenciasTabla {

QString Insertar(const QString& Tabla, const QStringList& Columnas)
{
    QStringList parametros;
    for (const QString& columna : Columnas)
        parametros << QLatin1Char(':') + columna;
    // For table T and columns A, B this gives: insert into T (A, B) values (:A, :B).
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(Tabla, Columnas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", ")));
}

QString Modificar(const QString& Tabla, const QStringList& Columnas, const QString& Clave)
{
    QStringList asignaciones;
    for (const QString& columna : Columnas)
        asignaciones << columna + QStringLiteral(" = :") + columna;
    // Both %3 placeholders take Clave: with key ID the tail reads where ID = :OLD_ID.
    return QStringLiteral("update %1 set %2 where %3 = :OLD_%3")
        .arg(Tabla, asignaciones.join(QStringLiteral(", ")), Clave);
}

QString Borrar(const QString& Tabla, const QString& Clave)
{
    return QStringLiteral("delete from %1 where %2 = :OLD_%2").arg(Tabla, Clave);
}

void Configurar(TvxIBDataSet& DS, const QString& Tabla, const QString& Clave,
                const QString& Generador, const QStringList& Insercion,
                const QStringList& Modificacion)
{
    DS.SelectSQL().SetText(QStringLiteral("select * from ") + Tabla);
    DS.InsertSQL().SetText(Insertar(Tabla, Insercion));
    DS.ModifySQL().SetText(Modificar(Tabla, Modificacion, Clave));
    DS.DeleteSQL().SetText(Borrar(Tabla, Clave));
    DS.RefreshSQL().SetText(
        QStringLiteral("select * from %1 where %2 = :%2").arg(Tabla, Clave));
    DS.SetGeneratorField({Clave, Generador, db::GeneratorApplyEvent::OnNewRecord, 1});
}

} // namespace SentenciasTabla
