/*
 * Wraps one dBase working table of the Conta Plus delivery: it is opened empty, filled record by
 * record (Nuevo, then the typed setters, then Grabar) and closed. Each setter looks the field up
 * by name and checks its type against the template, so a missing or mistyped field throws
 * ErrorContaPlus naming the template. A failed file write throws naming the working copy instead.
 * Every message ends with the current document reference when one is set.
 */
#include "ContaPlusTabla.h"

#include "CausaError.h"
#include "ErrorContaPlus.h"
#include "Formateadores.h"

#include "db/Error.h"
#include "fmt/Numbers.h"
#include "os/FileOperations.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Records written between reopenings of the dataset in Grabar.
constexpr int kRegistrosPorTramo = 1000;

bool esNumerico(db::FieldType tipo)
{
    switch (tipo) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::Word:
    case db::FieldType::LargeInt:
    case db::FieldType::Float:
    case db::FieldType::Currency:
    case db::FieldType::Bcd:
        return true;
    default:
        return false;
    }
}

} // namespace

TablaContaPlus::TablaContaPlus(const QString& ruta, const QString& plantilla)
    : m_tabla(QStringLiteral("tContaPlus")), m_plantilla(plantilla)
{
    m_tabla.SetTableName(ruta);
}

TablaContaPlus::~TablaContaPlus() = default;

void TablaContaPlus::AbrirVacia()
{
    // Emptying before opening makes each run start from a table with no records; the counter is
    // reset only when neither step threw.
    try {
        m_tabla.EmptyTable();
        m_tabla.Open();
    } catch (const db::Error&) {
        fallo(QStringLiteral("no se puede abrir la tabla %1")
                  .arg(QFileInfo(m_tabla.FilePath()).fileName()));
    } catch (const os::FileError& e) {
        falloEscritura(e);
    }
    m_registros = 0;
}

void TablaContaPlus::Cerrar()
{
    m_tabla.Close();
}

void TablaContaPlus::Nuevo()
{
    // A new record is always written after the last one of the file; inserting (rather than
    // appending) spares reading back every row written so far.
    m_tabla.Insert();
}

db::Field& TablaContaPlus::campo(const char* nombre) const
{
    db::Field* f = m_tabla.FindField(QLatin1String(nombre));
    // fallo always throws, so the dereference below is reached only for a field that exists.
    if (!f)
        fallo(QStringLiteral("la plantilla no tiene el campo %1").arg(QLatin1String(nombre)));
    return *f;
}

void TablaContaPlus::Texto(const char* nombre, const QString& valor)
{
    db::Field& f = campo(nombre);
    if (f.DataType() != db::FieldType::String)
        fallo(QStringLiteral("el campo %1 no es de texto").arg(QLatin1String(nombre)));
    f.SetAsString(valor);
}

void TablaContaPlus::Numero(const char* nombre, double valor)
{
    db::Field& f = campo(nombre);
    if (!esNumerico(f.DataType()))
        fallo(QStringLiteral("el campo %1 no es numérico").arg(QLatin1String(nombre)));
    // A negative decimal count is treated as 0.
    const int decimales = std::max(0, f.Decimals());
    // The text dBase stores: the value rounded to the field's decimals on its 15 significant
    // digits, with a point, right-aligned in the width.
    const QString texto = fmt::FloatToStrFixed(valor, decimales);
    // Rejects non-finite values, magnitudes of 1e15 or more, and text wider than the field: a
    // field of width 8 with 2 decimals refuses 123456.78, whose text "123456.78" has 9 characters.
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e15 || texto.size() > f.Size())
        fallo(QStringLiteral("el importe %1 no cabe en el campo %2 (numérico de %3 posiciones "
                             "con %4 decimales)")
                  .arg(TextoImporte(valor, decimales), QLatin1String(nombre))
                  .arg(f.Size())
                  .arg(decimales));
    QString conPunto = texto;
    // The rounded text, not the raw value, is what gets stored, so it is put into the point form
    // that QString's number parsing reads.
    conPunto.replace(QLatin1Char(','), QLatin1Char('.'));
    // With no decimals the field is set as an integer, so nothing after the point reaches it.
    if (decimales == 0)
        f.SetAsLargeInt(conPunto.toLongLong());
    else
        f.SetAsFloat(conPunto.toDouble());
}

void TablaContaPlus::Fecha(const char* nombre, const QDate& valor)
{
    db::Field& f = campo(nombre);
    if (f.DataType() != db::FieldType::Date)
        fallo(QStringLiteral("el campo %1 no es una fecha").arg(QLatin1String(nombre)));
    f.SetAsDate(valor);
}

void TablaContaPlus::Logico(const char* nombre, bool valor)
{
    db::Field& f = campo(nombre);
    if (f.DataType() != db::FieldType::Boolean)
        fallo(QStringLiteral("el campo %1 no es lógico").arg(QLatin1String(nombre)));
    f.SetAsBoolean(valor);
}

QVariant TablaContaPlus::Valor(const char* nombre) const
{
    return campo(nombre).Value();
}

void TablaContaPlus::Grabar()
{
    try {
        m_tabla.Post();
    } catch (const db::Error&) {
        fallo(QStringLiteral("no se puede escribir en la tabla %1")
                  .arg(QFileInfo(m_tabla.FilePath()).fileName()));
    } catch (const os::FileError& e) {
        falloEscritura(e);
    }
    // Reached only after a successful Post, since both handlers throw; the count therefore holds
    // only records actually written.
    ++m_registros;
    // The dataset keeps every row it has seen: a transfer of many invoices would hold them all.
    if (m_registros % kRegistrosPorTramo == 0) {
        m_tabla.Close();
        m_tabla.Open();
    }
}

// CausaError supplies the cause text from the file error, and the path is shown with the
// platform's separators.
void TablaContaPlus::falloEscritura(const os::FileError& e) const
{
    // Not the template's fault: the folder of the working copy is named, where room is missing.
    throw ErrorContaPlus(conDocumento(
        QStringLiteral("No se ha podido escribir la tabla de trabajo de Conta Plus %1: %2.")
            .arg(QDir::toNativeSeparators(m_tabla.FilePath()), CausaError(e))));
}

void TablaContaPlus::fallo(const QString& causa) const
{
    throw ErrorContaPlus(conDocumento(
        QStringLiteral("Error en la plantilla de Conta Plus %1: %2.").arg(m_plantilla, causa)));
}

QString TablaContaPlus::conDocumento(QString texto) const
{
    // With no document set, the text is returned as it came.
    if (!m_documento.isEmpty())
        texto += QStringLiteral("\r\n(%1)").arg(m_documento);
    return texto;
}
