// The queries of the search window: building them, filling the list, searching and sorting.
#include "TvxScan.h"

#include "TvxDBGrid.h"
#include "VxServicios.h"

#include "db/Error.h"
#include "db/Field.h"
#include "fb/Error.h"
#include "seam/Dialogs.h"
#include "ui/Modal.h"

#include <QComboBox>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>

namespace {

// Returns an upper-cased copy, so SQL keywords such as SELECT, AS and ORDER are found whatever
// their case.
QString mayus(const QString& s)
{
    return s.toUpper();
}

} // namespace

// Rebuilds the list and count queries from the base, the current options and the search text, but
// opens neither. ConsultaBusqueda::montarSql returns both SQL texts plus the search-pattern
// parameters, which are kept in m_patrones for MostrarDatos to bind. The grid's column selection
// is then applied again. A formatting failure is only reported and leaves the new SQL in place.
void TvxScan::MontarSql()
{
    m_vxQueryScan.Close();
    OpcionesScan opciones;
    opciones.compras = m_compras;
    opciones.articulos = m_articulos;
    opciones.repetidos = m_repetidos;
    // The descatalogados check box is read on each rebuild, so ticking it takes effect on the next
    // search.
    opciones.verDescatalogados = m_descatalogados->isChecked();
    opciones.empresas = FiltroEmpresas{m_usarEmpresa, m_usarGrupoEmpresas, m_grupoEmpresas};
    const ConsultasScan consultas = ConsultaBusqueda::montarSql(
        m_base, opciones, static_cast<::TipoOrdenacion>(m_tipoOrdenacion), m_textoScan);
    m_vxQueryScan.SQL().Assign(consultas.lista.sql);
    m_vxQueryScanCount.Close();
    m_vxQueryScanCount.SQL().Assign(consultas.cuenta.sql);
    m_patrones = consultas.lista.parametros;
    try {
        m_grid->SetSelected(m_formatoCamposQuery);
        m_grid->ApplySelected();
    } catch (const std::exception& e) {
        ui::mensaje(windowTitle(), QStringLiteral("Error formateando Campos\r\n") + QString::fromUtf8(e.what()));
    }
}

// Shows the error text under a fixed heading and closes the list.
void TvxScan::GestionErrorMostrarScan(const QString& texto)
{
    ui::mensaje(windowTitle(), QStringLiteral("Error en el Scan, detalles:\r\n") + texto, ui::Icono::Error);
    m_vxQueryScan.Close();
}

void TvxScan::MostrarDatos()
{
    // The list and the count stay closed only when all four hold: the window is still loading, it
    // is in large mode, it searches articles or clients, and there is no search text. For example,
    // loading, large, articles and "" give abrir = false, so the count shows "¿?".
    const bool abrir = !(m_cargandoSN && m_verGrande && (m_articulos || m_clientes) && m_textoScan.isEmpty());
    try {
        MontarSql();
        // Binds two sources to a query by name. The caller's parameters go first, then the search
        // patterns as strings. Names the query doesn't contain are skipped. A pattern with the
        // same name as a caller parameter wins because it is set last.
        const auto darParametros = [this](db::IBQuery& q) {
            for (int i = 0; i < m_parametrosQuery.Count(); ++i)
                if (db::Param* p = q.GetParams().FindParam(m_parametrosQuery[i].Name()))
                    p->SetValue(m_parametrosQuery[i].Value());
            for (const ParametroBusqueda& p : m_patrones)
                if (db::Param* destino = q.GetParams().FindParam(p.nombre))
                    destino->SetAsString(p.valor);
        };
        darParametros(m_vxQueryScan);
        darParametros(m_vxQueryScanCount);
        // The count query is opened only to read its "contador" column, then closed again.
        if (m_contarRegistros && abrir) {
            m_vxQueryScanCount.Open();
            m_numeroRegistros->setText(QStringLiteral("Nº Reg: ") +
                                       m_vxQueryScanCount.FieldByName(QStringLiteral("contador")).AsString());
            m_vxQueryScanCount.Close();
        } else {
            m_numeroRegistros->setText(QStringLiteral("Nº Reg: ¿?"));
        }
        // The grid is tied to the list through m_dsqScan only the first time; later calls reuse
        // that link.
        if (!m_grid->DataSource()) {
            m_dsqScan.SetDataSet(&m_vxQueryScan);
            m_grid->SetDataSource(&m_dsqScan);
        }
        // Errors from opening the list get their own prefix and return here, so the field formats
        // below are not applied to a failed open.
        try {
            if (abrir)
                m_vxQueryScan.Open();
            CargarOrigin();
        } catch (const std::exception& e) {
            GestionErrorMostrarScan(QStringLiteral("Error en SCAN: ") + vx::TextoError(e));
            return;
        }
        // SmallInt is tested before IsNumeric, so small integers show as check boxes storing 1 and
        // 0. Other numbers get thousands separators and up to two decimals, and dates and
        // timestamps show as day/month/year.
        for (db::Field* f : m_vxQueryScan.FieldList()) {
            if (f->DataType() == db::FieldType::Boolean || f->DataType() == db::FieldType::SmallInt)
                m_grid->SetCheckBoxColumn(f->FieldName(), QStringLiteral("1;0"));
            else if (f->IsNumeric())
                f->SetDisplayFormat(QStringLiteral("#,##0.##"));
            else if (f->DataType() == db::FieldType::Date || f->DataType() == db::FieldType::DateTime)
                f->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        }
        // Text typed before the list was ready becomes the search text, fills the edit and moves
        // the cursor to the matching row.
        if (!m_auxtecleado.isEmpty()) {
            m_textoScan = m_auxtecleado;
            m_busqueda->setText(m_auxtecleado);
            posicionar(m_auxtecleado);
        }
    } catch (const fb::Error& e) {
        GestionErrorMostrarScan(vx::TextoError(e));
    } catch (const db::Error& e) {
        GestionErrorMostrarScan(e.message());
    } catch (const std::exception& e) {
        GestionErrorMostrarScan(QStringLiteral("Error NO base datos: ") + QString::fromUtf8(e.what()));
    }
}

// Does nothing when the list is closed, no search column is set, or the result has no such column.
void TvxScan::posicionar(const QString& texto)
{
    if (!m_vxQueryScan.Active() || m_campoBusqueda.isEmpty() || !m_vxQueryScan.FindField(m_campoBusqueda))
        return;
    m_vxQueryScan.Locate(m_campoBusqueda, texto, db::LocateOptions{true, true});
}

// For each select line of the base, finds the source expression and the result name, and gives
// matching fields that expression as their origin. Example: "SELECT A.CODIGO AS COD," becomes
// "A.CODIGO AS COD,". The expression is "A.CODIGO", since the first space comes before the comma.
// The text after " AS ", cleaned of commas, dots and spaces, gives the name "COD". A format line
// starting "COD@" then sets field COD's origin to "A.CODIGO".
void TvxScan::CargarOrigin()
{
    m_grid->ApplySelected();
    for (QString linea : m_base.campoScan) {
        if (mayus(linea).contains(QStringLiteral("SELECT ")))
            linea = linea.mid(mayus(linea).indexOf(QStringLiteral("SELECT ")) + 7);
        linea = linea.trimmed();
        if (linea.isEmpty())
            continue;
        // The expression ends at whichever comes first, the first comma or the first space; with
        // neither, the whole line is the expression.
        qsizetype fin = linea.indexOf(u',');
        const qsizetype blanco = linea.indexOf(u' ');
        if (fin < 0 || (blanco >= 0 && blanco < fin))
            fin = blanco;
        const QString expresion = fin < 0 ? linea : linea.left(fin);
        QString columna = expresion;
        if (const qsizetype punto = expresion.indexOf(u'.'); punto >= 0) {
            columna = expresion.mid(punto + 1);
            for (const QChar c : {u',', u'.', u' '})
                columna = columna.section(c, 0, 0);
        }
        QString nombre = columna;
        if (const qsizetype as = mayus(linea).indexOf(QStringLiteral(" AS ")); as >= 0) {
            nombre = linea.mid(as + 4);
            nombre.remove(u',').remove(u'.').remove(u' ');
        }
        // Only the first format line whose text before '@' equals the name counts. Names missing
        // from the format list or from the result get no origin.
        for (const QString& formato : std::as_const(m_formatoCamposOriginal)) {
            if (formato.section(u'@', 0, 0) != nombre)
                continue;
            if (db::Field* f = m_vxQueryScan.FindField(nombre))
                f->SetOrigin(expresion);
            break;
        }
    }
}

// Key 0 searches by code, 1 by name, and any other value scans by name. It sets the ordering field
// and search column, takes the edit's text as the search, reloads the list and positions on that
// text.
void TvxScan::PulsarBoton(qint16 tecla)
{
    try {
        // The search column defaults to the second format line; only the code search switches to
        // the first.
        m_campoBusqueda = campoFormato(1);
        m_tipoOrdenacion = tecla;
        ponerCaption(tecla == 0   ? QStringLiteral(" Búsqueda por Código de ")
                     : tecla == 1 ? QStringLiteral(" Búsqueda por Nombre de ")
                                  : QStringLiteral(" Scan por Nombre de "));
        if (tecla == 0) {
            m_campoOrdenacion = m_base.campoCodigo;
            m_campoBusqueda = campoFormato(0);
        } else {
            m_campoOrdenacion = m_base.campoNombre;
        }
        m_textoScan = m_busqueda->text();
        // Cleared so that MostrarDatos does not replace the new search text with older typed text.
        m_auxtecleado.clear();
        MostrarDatos();
        posicionar(m_textoScan);
        m_busqueda->setFocus();
    } catch (...) {
    }
}

// Replaces the last line containing ORDER, searched from the end and skipping the first line. The
// direction goes after each comma-separated field: "A.NOMBRE,A.CODIGO" descending becomes "ORDER
// BY A.NOMBRE DESC,A.CODIGO DESC". With no ORDER line the text stays the same, but the list is
// still reopened.
void TvxScan::OrdenarQuery(bool ascendente, const QString& campo)
{
    if (campo.isEmpty()) {
        ui::mensaje(windowTitle(), QStringLiteral("Error, Imposible Ordenar por este Campo"), ui::Icono::Error);
        return;
    }
    const QString direccion = ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QStringList lineas = m_vxQueryScan.SQL().Lines();
    for (qsizetype i = lineas.size() - 1; i >= 1; --i) {
        if (!mayus(lineas[i]).contains(QStringLiteral("ORDER")))
            continue;
        lineas[i] = QStringLiteral("ORDER BY ") + QString(campo).replace(u',', direccion + u',') + direccion;
        break;
    }
    // The list keeps its parameter values across the new text.
    std::vector<std::pair<QString, QVariant>> valores;
    // Values are saved by name before the text is replaced, then set again on parameters with the
    // same names.
    for (int i = 0; i < m_vxQueryScan.GetParams().Count(); ++i)
        valores.emplace_back(m_vxQueryScan.GetParams()[i].Name(), m_vxQueryScan.GetParams()[i].Value());
    // Controls stay disabled while the list is closed and reopened, and are enabled again both on
    // success and before an error is rethrown.
    m_vxQueryScan.DisableControls();
    try {
        m_vxQueryScan.Close();
        m_vxQueryScan.SQL().Assign(lineas);
        for (const auto& [nombre, valor] : valores)
            if (db::Param* p = m_vxQueryScan.GetParams().FindParam(nombre))
                p->SetValue(valor);
        m_vxQueryScan.Open();
    } catch (...) {
        m_vxQueryScan.EnableControls();
        throw;
    }
    m_vxQueryScan.EnableControls();
    // Origins are set again on the fields of the reopened list.
    CargarOrigin();
}

// Items 0 and 1 of the combo are the code and name searches. Later items are scans, and they ask
// for their text in an input box. The ordering column comes from the origin list when m_usarOrigen
// is set and the entry isn't empty; otherwise it is the format line's first tab field. The search
// column is always that field. The list reloads only when there is search text.
void TvxScan::elegirOtraBusqueda(int item)
{
    if (item < 0)
        return;
    QString columna = m_usarOrigen ? m_origenFormatoCamposQuery.value(item)
                                   : m_formatoCamposQuery.value(item).section(u'\t', 0, 0);
    if (columna.isEmpty())
        columna = m_formatoCamposQuery.value(item).section(u'\t', 0, 0);
    m_campoBusqueda = m_formatoCamposQuery.value(item).section(u'\t', 0, 0);
    const QString texto = m_combo->itemText(item);
    if (item <= 1) {
        m_tipoOrdenacion = static_cast<qint16>(item);
        setWindowTitle(m_captionVentana + QStringLiteral(" Búsqueda por ") + texto);
    } else {
        m_tipoOrdenacion = 2;
        setWindowTitle(m_captionVentana + QStringLiteral(" Scan por ") + texto);
        QInputDialog entrada(this);
        entrada.setObjectName(QStringLiteral("InputBoxScan"));
        entrada.setWindowTitle(QStringLiteral("Scan por ") + texto.toUpper());
        entrada.setLabelText(QStringLiteral("Cadena a Buscar"));
        entrada.setTextValue(QString());
        // A cancelled input box keeps the previous search text, which is still put in the edit.
        if (ui::ejecutarModal(entrada) == QDialog::Accepted)
            m_textoScan = entrada.textValue();
        m_busqueda->setText(m_textoScan);
    }
    // A column without a dot gets the table abbreviation: " A " and "NOMBRE" give "A.NOMBRE",
    // while "B.NOMBRE" is kept as it is.
    const QString conAlias = columna.contains(u'.') ? columna : m_base.abreviaturaTabla.trimmed() + u'.' + columna;
    m_base.campoNombre = conAlias;
    m_campoOrdenacion = conAlias;
    if (!m_textoScan.isEmpty()) {
        MostrarDatos();
        m_busqueda->setFocus();
    }
}
