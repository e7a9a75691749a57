/*
 * Keeps at most one active filter per field, comparing names without case, and mirrors the list to
 * an INI file. Poner and Quitar change the list, run the grid's callback with it, and then save
 * through guardar, which turns a write failure into a once-per-file warning. CargarIniFiltros
 * writes the list under the hint. AplicarIniFiltros reads a saved list back, replaces the filters
 * on the same fields, and applies the result without saving.
 */
#include "FiltrosRejilla.h"

#include "AvisoFichero.h"

#include "fmt/IniFile.h"
#include "os/UserFiles.h"

namespace {

// This is the section for one field's keys: hint "Ventas" and field "Precio" give "Ventas_Precio".
QString seccionCampo(const QString& grid, const QString& campo)
{
    return grid + QLatin1Char('_') + campo;
}

// Keys carry the filter's position, so "MatchType" and 2 give "MatchType_2".
QString clave(const char* nombre, int i)
{
    return QLatin1String(nombre) + QLatin1Char('_') + QString::number(i);
}

} // namespace

FiltrosRejilla::FiltrosRejilla(Aplicar aplicar, const QString& hint, const QString& fichero)
    : m_aplicar(std::move(aplicar))
    , m_hint(hint)
    , m_fichero(fichero.isEmpty() ? os::userFile(QStringLiteral("IniFilters.ini")) : fichero)
{
}

const FiltroCampo* FiltrosRejilla::FiltroDe(const QString& campo) const
{
    for (const FiltroCampo& f : m_activos)
        if (f.FieldName.compare(campo, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

void FiltrosRejilla::Poner(const FiltroCampo& filtro)
{
    // Dropping the field's old filter first keeps one filter per field. The new filter goes to the
    // end, so setting a field again moves it last.
    for (qsizetype i = 0; i < m_activos.size(); ++i)
        if (m_activos[i].FieldName.compare(filtro.FieldName, Qt::CaseInsensitive) == 0) {
            m_activos.removeAt(i);
            break;
        }
    m_activos.append(filtro);
    aplicar();
    guardar();
}

void FiltrosRejilla::Quitar(const QString& campo)
{
    // For a field with no filter the list stays as it is, yet the filters are still applied and
    // saved.
    for (qsizetype i = 0; i < m_activos.size(); ++i)
        if (m_activos[i].FieldName.compare(campo, Qt::CaseInsensitive) == 0) {
            m_activos.removeAt(i);
            break;
        }
    aplicar();
    guardar();
}

void FiltrosRejilla::aplicar()
{
    // With no callback, the list is only kept and saved.
    if (m_aplicar)
        m_aplicar(m_activos);
}

void FiltrosRejilla::guardar() const
{
    // The filters are applied already: a file that cannot be written is told once, not at
    // every filter chosen.
    try {
        // Only IniFileError is caught here; any other exception reaches the caller of Poner or
        // Quitar.
        CargarIniFiltros();
    } catch (const fmt::IniFileError&) {
        avisarFicheroUnaVez(std::current_exception());
    }
}

void FiltrosRejilla::CargarIniFiltros() const
{
    fmt::IniFile ini(m_fichero, fmt::IniFile::Saving::OnUpdateFile);
    // The previous field list is read before it is overwritten, so the sections to drop below are
    // known.
    const QStringList anteriores = ini.ReadString(m_hint, QStringLiteral("CamposFiltros"), QString())
                                       .split(QLatin1Char('@'), Qt::SkipEmptyParts);
    QStringList campos;
    ini.WriteInteger(m_hint, QStringLiteral("FilterCount"), static_cast<int>(m_activos.size()));
    for (int i = 0; i < m_activos.size(); ++i) {
        const FiltroCampo& f = m_activos[i];
        const QString s = seccionCampo(m_hint, f.FieldName);
        ini.WriteInteger(s, clave("MatchType", i), static_cast<int>(f.MatchType));
        ini.WriteInteger(s, clave("Tag", i), f.Tag);
        ini.WriteString(s, clave("TagString", i), f.TagString);
        ini.WriteString(s, clave("FieldName", i), f.FieldName);
        ini.WriteString(s, clave("DisplayLabel", i), f.DisplayLabel);
        ini.WriteString(s, clave("FilterValue", i), f.FilterValue);
        ini.WriteString(s, clave("MaxValue", i), f.MaxValue);
        ini.WriteString(s, clave("MinValue", i), f.MinValue);
        ini.WriteBool(s, clave("CaseSensitive", i), f.CaseSensitive);
        ini.WriteBool(s, clave("NonMatching", i), f.NonMatching);
        campos << f.FieldName;
    }
    ini.WriteString(m_hint, QStringLiteral("CamposFiltros"), campos.join(QLatin1Char('@')));
    // A field keeps its section only while it has a filter: stale keys of a removed filter
    // would otherwise be read back under a new number.
    for (const QString& campo : anteriores)
        if (!campos.contains(campo, Qt::CaseInsensitive))
            ini.EraseSection(seccionCampo(m_hint, campo));
    ini.UpdateFile();
}

void FiltrosRejilla::AplicarIniFiltros(const QString& NombreForm)
{
    const fmt::IniFile ini(m_fichero);
    const int cuantos = ini.ReadInteger(NombreForm, QStringLiteral("FilterCount"), 0);
    QString lista = ini.ReadString(NombreForm, QStringLiteral("CamposFiltros"), QString());
    // A single saved filter is written without any "@", so it is FilterCount that lets it be read.
    if (!lista.contains(QLatin1Char('@')) && cuantos <= 0)
        return;
    for (int i = 0; i < cuantos; ++i) {
        // Each pass takes the next name off the front of the list.
        const qsizetype arroba = lista.indexOf(QLatin1Char('@'));
        const QString campo = arroba >= 0 ? lista.left(arroba) : lista;
        lista = arroba >= 0 ? lista.mid(arroba + 1) : QString();
        // A saved filter replaces the active filter on the same field instead of adding a second
        // one.
        for (qsizetype j = 0; j < m_activos.size(); ++j)
            if (m_activos[j].FieldName.compare(campo, Qt::CaseInsensitive) == 0) {
                m_activos.removeAt(j);
                break;
            }
        const QString s = seccionCampo(NombreForm, campo);
        FiltroCampo f;
        const int tipo = ini.ReadInteger(s, clave("MatchType", i), 0);
        // An ordinal outside the seven match types falls back to fdMatchStart.
        f.MatchType = tipo >= 0 && tipo <= 6 ? static_cast<TipoCoincidencia>(tipo)
                                             : TipoCoincidencia::fdMatchStart;
        f.Tag = ini.ReadInteger(s, clave("Tag", i), 0);
        f.TagString = ini.ReadString(s, clave("TagString", i), QString());
        f.FieldName = ini.ReadString(s, clave("FieldName", i), QString());
        f.DisplayLabel = ini.ReadString(s, clave("DisplayLabel", i), QString());
        f.FilterValue = ini.ReadString(s, clave("FilterValue", i), QString());
        f.MaxValue = ini.ReadString(s, clave("MaxValue", i), QString());
        f.MinValue = ini.ReadString(s, clave("MinValue", i), QString());
        f.CaseSensitive = ini.ReadBool(s, clave("CaseSensitive", i), false);
        f.NonMatching = ini.ReadBool(s, clave("NonMatching", i), false);
        m_activos.append(f);
    }
    // The callback runs once, after the whole set has been read; nothing is saved here.
    aplicar();
}
