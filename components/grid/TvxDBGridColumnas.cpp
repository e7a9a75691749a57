// The column layouts of TvxDBGrid: "Rejillas.ini", the initial list and the views.
#include "TvxDBGrid.h"

#include "db/DataSet.h"
#include "fmt/IniFile.h"
#include "os/UserFiles.h"

#include <QDir>
#include <QHeaderView>

namespace {

// Separates the parts of one entry in the stored layout; the in-memory column list separates the
// same parts with tabs.
const QString kSeparador = QStringLiteral(";;");

} // namespace

// Every grid shares this one per-user file, and each grid keeps its own section in it.
QString TvxDBGrid::FicheroRejillas()
{
    return os::userFile(QStringLiteral("Rejillas.ini"));
}

// The section is the enclosing window's object name followed by the grid's own; a grid that is its
// own window uses only its own name, e.g. window "FormClientes" and grid "Rejilla1" give
// "FormClientesRejilla1".
QString TvxDBGrid::SeccionRejillas() const
{
    const QWidget* ventana = window();
    return (ventana && ventana != this ? ventana->objectName() : QString()) + objectName();
}

void TvxDBGrid::GuardarListaColumnas()
{
    // The columns as the user sees them: in their shown order, with their current widths.
    const QStringList lista = Selected();
    if (lista.isEmpty())
        return;   // nothing to show yet: a stored layout is not wiped out
    const QHeaderView* cabecera = horizontalHeader();
    fmt::IniFile ini(FicheroRejillas(), fmt::IniFile::Saving::OnUpdateFile);
    const QString seccion = SeccionRejillas();
    // The section is rewritten from scratch, so fields that are no longer shown do not linger in
    // the file.
    ini.EraseSection(seccion);
    QStringList nuevas;
    for (int v = 0; v < cabecera->count(); ++v) {
        // logicalIndex turns the visual position v into the column c, which also indexes the list,
        // so entries are written in the order the user dragged them into.
        const int c = cabecera->logicalIndex(v);
        if (c < 0 || c >= lista.size())
            continue;
        Entrada e = leerEntrada(lista[c]);
        // The width comes from the header's current pixel size, converted by anchoCaracteres.
        e.ancho = anchoCaracteres(cabecera->sectionSize(c));
        QStringList valor{QString::number(e.ancho), e.titulo};
        const QStringList resto = e.resto.isEmpty() ? QStringList{} : e.resto.split(u'\t');
        // The first tab part of the rest defaults to "F" when it is missing or empty, and later
        // parts follow unchanged; e.g. rest "T\tGrupo" with width 12 and title "Nombre" is stored
        // as "12;;Nombre;;T;;Grupo".
        valor << (resto.isEmpty() || resto[0].isEmpty() ? QStringLiteral("F") : resto[0]);
        if (resto.size() > 1)
            valor << resto.mid(1);
        ini.WriteString(seccion, e.campo, valor.join(kSeparador));
        // The in-memory entry keeps the tab form: field, new width, title, then the rest as it
        // was.
        nuevas << QStringList{e.campo, QString::number(e.ancho), e.titulo}.join(u'\t') +
                      (e.resto.isEmpty() ? QString() : u'\t' + e.resto);
    }
    // Entries that are not columns (a list longer than the dataset's fields) stay in the list.
    for (int c = cabecera->count(); c < lista.size(); ++c) {
        // These entries keep the width already in the list and store only the first part of their
        // rest.
        const Entrada e = leerEntrada(lista[c]);
        ini.WriteString(seccion, e.campo,
                        QStringList{QString::number(e.ancho), e.titulo,
                                    e.resto.isEmpty() ? QStringLiteral("F") : e.resto.section(u'\t', 0, 0)}
                            .join(kSeparador));
        nuevas << lista[c];
    }
    // Nothing reaches the file before UpdateFile, because the ini was opened to save on
    // UpdateFile.
    ini.UpdateFile();
    // The list is replaced to match the screen without ApplySelected, since the columns already
    // look like this.
    m_selected = nuevas;
}

void TvxDBGrid::CargarListaColumnas()
{
    db::DataSet* ds = DataSet();
    if (!ds)
        return;
    const fmt::IniFile ini(FicheroRejillas(), fmt::IniFile::Saving::OnUpdateFile);
    const QString seccion = SeccionRejillas();
    // When no layout is stored, the grid keeps its current columns.
    if (!ini.SectionExists(seccion))
        return;
    QStringList lista;
    QStringList campos;
    for (const QString& campo : ini.ReadSection(seccion)) {
        // Stored fields that the dataset no longer has are dropped.
        if (!ds->FindField(campo))
            continue;
        const QStringList valor = ini.ReadString(seccion, campo, QString()).split(kSeparador);
        // Turns the stored form back into tabs: field NOMBRE with "12;;Nombre;;F" becomes
        // "NOMBRE\t12\tNombre\tF".
        QStringList entrada{campo, valor.value(0), valor.value(1)};
        entrada << valor.mid(2);
        lista << entrada.join(u'\t');
        // Kept in upper case so that the new-field check below ignores case.
        campos << campo.toUpper();
    }
    // Fields of the grid that the stored layout does not know yet come after it.
    if (m_checkNewFields)
        for (const QString& inicial : std::as_const(m_listaInicial)) {
            // The initial list and this check both come from CargarListaInicial, so new fields are
            // added only after that has run.
            const QString campo = leerEntrada(inicial).campo;
            if (!campos.contains(campo.toUpper()) && ds->FindField(campo))
                lista << inicial;
        }
    // If none of the stored fields exists any more, the current columns stay.
    if (lista.isEmpty())
        return;
    m_selected = lista;
    ApplySelected();
}

void TvxDBGrid::Comprobar_rejillas()
{
    if (!DataSet())
        return;
    const fmt::IniFile ini(FicheroRejillas(), fmt::IniFile::Saving::OnUpdateFile);
    // Only the counts are compared, so a reorder or a width change alone does not trigger a save
    // here.
    if (ini.ReadSectionValues(SeccionRejillas()).size() != Selected().size())
        GuardarListaColumnas();
}

// Only the first call takes effect: it snapshots the current columns as the initial list that
// CambioVisor indexes, and it turns on the new-field check.
void TvxDBGrid::CargarListaInicial()
{
    if (!m_primeraVez)
        return;
    m_checkNewFields = true;
    m_listaInicial = Selected();
    m_primeraVez = false;
}

void TvxDBGrid::CambiarDisplayLabel(const QString& columna, const QString& nuevoDisplayLabel)
{
    QStringList lista = Selected();
    for (QString& linea : lista) {
        // The entry is matched by its field name, case included; only the first match changes, and
        // no match changes nothing.
        if (linea.section(u'\t', 0, 0) != columna)
            continue;
        // The entry keeps its own read-only flag and group; only the title changes.
        Entrada e = leerEntrada(linea);
        linea = QStringList{e.campo, QString::number(e.ancho), nuevoDisplayLabel}.join(u'\t') +
                (e.resto.isEmpty() ? QString() : u'\t' + e.resto);
        m_selected = lista;
        ApplySelected();
        if (m_guardarColumnas) {
            try {
                // The initial list is snapshotted before saving, in case this is the first change.
                CargarListaInicial();
                GuardarListaColumnas();
            } catch (...) {
                // A layout that cannot be stored now is stored on the next exit.
            }
        }
        return;
    }
}

// Bit i of the set picks entry i of the initial list, up to 256 entries; e.g. bits 0 and 2 show
// the first and third initial columns in that order.
void TvxDBGrid::CambioVisor(int nuevoVisor, const std::bitset<256>& columnas)
{
    CargarListaInicial();
    db::DataSet* ds = DataSet();
    // Controls are enabled again on both the normal and the throwing path.
    if (ds)
        ds->DisableControls();
    try {
        QStringList lista;
        for (int i = 0; i < m_listaInicial.size() && i < 256; ++i)
            if (columnas.test(static_cast<std::size_t>(i)))
                lista << m_listaInicial[i];
        m_selected = lista;
        ApplySelected();
    } catch (...) {
        if (ds)
            ds->EnableControls();
        throw;
    }
    if (ds)
        ds->EnableControls();
    // The view number is recorded only after its columns were applied.
    m_visor = nuevoVisor;
}
