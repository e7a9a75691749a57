/*
 * A line edit with a side button that resolves a typed code against the base SQL query kept in
 * m_consulta. Silent resolution builds a filtered query through ConsultaBusqueda::sinVentana,
 * locates the code, copies that row into m_dataSetResultado and writes its first field into the
 * edit and the bound field; F2, F4, F5 and the button instead open the TvxScan window modally and
 * copy the row it accepts. m_dataSetCargado marks that a row has been taken, so leaving the edit
 * confirms only when none was. Each silent resolution assigns the base query back, and the confirm
 * step closes both datasets afterwards.
 */
#include "TvxDBEditLookup.h"

#include "ConsultaBusqueda.h"
#include "TvxScan.h"
#include "VxServicios.h"

#include "db/Field.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace {

QString textoDe(const std::exception& e)
{
    return vx::TextoError(e);
}

// The button's picture: three dots, drawn grey when the edit is disabled.
QIcon iconoBoton(bool encendido)
{
    // A 12 by 4 pixmap holding three 2 by 2 squares at x 1, 5 and 9.
    QPixmap p(12, 4);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    const QColor color = encendido ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80);
    for (int x : {1, 5, 9})
        painter.fillRect(x, 1, 2, 2, color);
    return QIcon(p);
}

} // namespace

TvxDBEditLookup::TvxDBEditLookup(QWidget* parent)
    : QLineEdit(parent), m_consulta(std::make_unique<db::IBQuery>()), m_boton(new QToolButton(this))
{
    resize(135, sizeHint().height());
    m_boton->setObjectName(QStringLiteral("BotonLookup"));
    m_boton->setIcon(iconoBoton(true));
    // The button never takes the focus, so clicking it leaves the caret in the edit.
    m_boton->setFocusPolicy(Qt::NoFocus);
    m_boton->setCursor(cursor());
    connect(m_boton, &QToolButton::clicked, this, [this] { ClickBoton(); });
    m_link.OnDataChange = [this] { mostrarCampo(); };
    // Writes the typed text into the bound field when the link asks for the data.
    m_link.OnUpdateData = [this] {
        // An empty text leaves the field as it is.
        if (db::Field* f = m_link.GetField(); f && !text().isEmpty())
            f->SetText(text());
    };
    colocarBoton();
}

TvxDBEditLookup::~TvxDBEditLookup()
{
    // Errors while closing are shown in a message instead of leaving the destructor.
    try {
        m_consulta->Close();
        m_dataSetResultado.Close();
    } catch (const std::exception& e) {
        mensajeError(QStringLiteral("Error en Destroy\r\n") + textoDe(e));
    }
}

void TvxDBEditLookup::mensajeError(const QString& texto) const
{
    ui::mensaje(QCoreApplication::applicationName(), texto, ui::Icono::Error);
}

bool TvxDBEditLookup::conectada() const
{
    // Keys and the button open searches only when this holds: a database is set and connected and
    // the base query is not empty.
    return m_dataBase && m_dataBase->Connected() && !m_consulta->SQL().IsEmpty();
}

db::SqlText& TvxDBEditLookup::GetSQL()
{
    return m_consulta->SQL();
}

void TvxDBEditLookup::SetSQL(const QStringList& lines)
{
    try {
        // The query is reassigned only when its lines differ; stored parameter values are then
        // copied onto the query's parameters with the same name, and names it lacks are skipped.
        if (m_consulta->SQL().Lines() != lines)
            m_consulta->SQL().Assign(lines);
        for (int i = 0; i < m_parametrosSQL.Count(); ++i)
            if (db::Param* p = m_consulta->GetParams().FindParam(m_parametrosSQL[i].Name()))
                p->SetValue(m_parametrosSQL[i].Value());
    } catch (const std::exception& e) {
        mensajeError(QStringLiteral("Error en SetSQL\r\n") + textoDe(e));
    }
}

void TvxDBEditLookup::SetParametrosSQL(const db::Params& params)
{
    // The stored set is replaced, keeping each parameter's name, direction and value, and is
    // pushed onto the current query as SetSQL does.
    m_parametrosSQL.Clear();
    for (int i = 0; i < params.Count(); ++i)
        m_parametrosSQL.Add(params[i].Name(), params[i].Direction()).SetValue(params[i].Value());
    for (int i = 0; i < m_parametrosSQL.Count(); ++i)
        if (db::Param* p = m_consulta->GetParams().FindParam(m_parametrosSQL[i].Name()))
            p->SetValue(m_parametrosSQL[i].Value());
}

db::Param* TvxDBEditLookup::ParamByName(const QString& name)
{
    try {
        // When the lookup throws, the error is shown and nullptr is returned.
        return &m_parametrosSQL.ParamByName(name);
    } catch (const std::exception& e) {
        mensajeError(QStringLiteral("Error en ParamByName\r\n") + textoDe(e));
        return nullptr;
    }
}

void TvxDBEditLookup::SetOpcionesBusqueda(const TConjuntoOpciones& opciones)
{
    // Other options pass through unchanged; e.g. asking for both article and client tables stores
    // neither, while a company filter asked for alone stays.
    TConjuntoOpciones r = opciones;
    // Options that exclude each other: asking for both stores neither.
    for (auto [a, b] : {std::pair{Es_Tabla_Articulos, Es_Tabla_Clientes},
                        std::pair{Filtrar_por_Grupo_de_Empresas, Filtrar_por_Empresa}})
        if (r.count(a) && r.count(b)) {
            r.erase(a);
            r.erase(b);
        }
    m_opciones = r;
}

// ---------------------------------------------------------------- button

void TvxDBEditLookup::SetWidthButton(int width)
{
    // Widths outside 1 to 74 are ignored and leave the button as it was.
    if (width < 1 || width > 74)
        return;
    m_widthButton = width;
    colocarBoton();
}

void TvxDBEditLookup::SetSide(TSide side)
{
    m_side = side;
    colocarBoton();
}

void TvxDBEditLookup::SetVisibleButton(bool visible)
{
    m_visibleButton = visible;
    // A hidden button keeps a width of 1, so the text margin shrinks to 3 pixels.
    m_widthButton = visible ? 16 : 1;
    m_boton->setVisible(visible);
    colocarBoton();
}

void TvxDBEditLookup::SetTextButton(const QString& text)
{
    m_boton->setText(text);
    m_boton->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TvxDBEditLookup::colocarBoton()
{
    const int alto = std::max(height() - 4, 1);
    // The button sits 2 pixels inside the edit's border; e.g. an edit 135 wide with a 16-wide
    // button on the right places it at x 117.
    const int x = m_side == sbRight ? width() - 2 - m_widthButton : 2;
    m_boton->setGeometry(x, 2, m_widthButton, alto);
    // The text leaves the button's width plus 2 pixels free on its side.
    if (m_side == sbRight)
        setTextMargins(1, 0, m_widthButton + 2, 0);
    else
        setTextMargins(m_widthButton + 2, 0, 1, 0);
}

void TvxDBEditLookup::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    colocarBoton();
}

void TvxDBEditLookup::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        m_boton->setIcon(iconoBoton(isEnabled()));
        m_boton->setEnabled(isEnabled());
        // A change of the enabled state also restarts the autocompletion count.
        m_contadorAutoScan = 0;
    }
    QLineEdit::changeEvent(event);
}

void TvxDBEditLookup::ClickBoton()
{
    try {
        if (!hasFocus())
            setFocus();
        // The window opens only when the edit is connected, while the OnButtonClick handler runs
        // either way, after the window has closed.
        if (conectada())
            Scan(0);
        if (OnButtonClick)
            OnButtonClick(m_boton);
        // The focus is set again because the modal window took it.
        setFocus();
        m_boton->update();
    } catch (...) {
        // The button's click never reports: the search window reported its own errors.
    }
}

// ---------------------------------------------------------------- binding

void TvxDBEditLookup::mostrarCampo()
{
    if (!m_link.GetDataSource())
        return;
    const db::Field* f = m_link.GetField();
    // Without a field the text is cleared; otherwise a focused, modifiable edit shows the field's
    // editing text and any other edit shows its display text.
    if (!f)
        setText(QString());
    else if (text() == (hasFocus() && m_link.CanModify() ? f->Text() : f->DisplayText()))
        return;   // the same text: the caret and the selection stay where the user left them
    else
        setText(hasFocus() && m_link.CanModify() ? f->Text() : f->DisplayText());
}

// ---------------------------------------------------------------- resolution

void TvxDBEditLookup::CargarDataSetResultadoSinVentana(const QString& textoBusqueda,
                                                       bool ejecutar_ConfirmarCambios, bool primero,
                                                       bool ultimo)
{
    // Without a connected database nothing is resolved and the flag keeps its value.
    if (!m_dataBase || !m_dataBase->Connected())
        return;
    // The base lines are kept so they can be assigned back after the filtered query.
    const QStringList sqlBase = m_consulta->SQL().Lines();
    // The flag stays false unless a row is located and copied below.
    m_dataSetCargado = false;
    try {
        m_consulta->Close();
        m_consulta->SetDatabase(m_dataBase);
        m_consulta->SetTransaction(m_dataBase->DefaultTransaction());
        const FiltroEmpresas filtro{m_opciones.count(Filtrar_por_Empresa) > 0,
                                    m_opciones.count(Filtrar_por_Grupo_de_Empresas) > 0,
                                    m_valorGrupoEmpresas};
        const SentenciaBusqueda sentencia = ConsultaBusqueda::sinVentana(sqlBase, textoBusqueda, filtro);
        m_consulta->SQL().Assign(sentencia.sql);
        // The caller's parameters are set first, then the three pattern parameters of the search
        // condition.
        for (int i = 0; i < m_parametrosSQL.Count(); ++i)
            if (db::Param* p = m_consulta->GetParams().FindParam(m_parametrosSQL[i].Name()))
                p->SetValue(m_parametrosSQL[i].Value());
        for (const ParametroBusqueda& p : sentencia.parametros)
            m_consulta->ParamByName(p.nombre).SetAsString(p.valor);
        m_consulta->Open();
        QString texto = textoBusqueda;
        // primero or ultimo replace the search text by the code in the first or last row; when
        // both are set, the last row wins.
        if (primero) {
            m_consulta->First();
            texto = m_consulta->Fields(0).AsString();
        }
        if (ultimo) {
            m_consulta->Last();
            texto = m_consulta->Fields(0).AsString();
        }
        // The located row is the current one copied below; during autocompletion m_opcionesLocate
        // allows a partial key, so "AB" finds "AB123".
        if (m_consulta->Locate(m_consulta->Fields(0).FieldName(), texto, m_opcionesLocate)) {
            CargarDataSetResultado(*m_consulta);
            // When asked, the handler runs at once and the result is closed, so the row does not
            // count as taken when the edit is left.
            if (ejecutar_ConfirmarCambios) {
                if (OnConfirmarCambios)
                    OnConfirmarCambios(*this);
                m_dataSetResultado.Close();
                m_dataSetCargado = false;
            }
        }
    } catch (const std::exception& e) {
        mensajeError(QStringLiteral("Error al Cargar el DataSet Resultado \"Sin Ventana\":\r\n") +
                     objectName() + QStringLiteral("\r\n") + textoDe(e));
    }
    // The base query is the same afterwards, whatever happened.
    try {
        m_consulta->Close();
        m_consulta->SQL().Assign(sqlBase);
    } catch (...) {
    }
}

// Copies the origin's current row into the one-row result dataset and shows its first field as the
// code.
void TvxDBEditLookup::CargarDataSetResultado(db::DataSet& origen)
{
    // A list that was never filled, or is empty, has no row to take: the edit stays as it was.
    if (!origen.Active() || origen.IsEmpty())
        return;
    try {
        m_dataSetResultado.Close();
        m_dataSetResultado.CopyStructure(origen);
        for (db::Field* f : m_dataSetResultado.FieldList())
            if (f->Size() > 8190)
                f->SetSize(8190);
        try {
            m_dataSetResultado.Open();
        } catch (const std::exception& e) {
            // An open failure is reported here; any failure after it is caught below and clears
            // the flag.
            mensajeError(textoDe(e));
        }
        m_dataSetResultado.Append();
        // Values are matched by field name; result fields the origin lacks keep their appended
        // defaults.
        for (db::Field* f : m_dataSetResultado.FieldList())
            if (const db::Field* o = origen.FindField(f->FieldName()))
                f->SetValue(o->Value());
        m_dataSetResultado.Post();
        m_dataSetCargado = true;
        const QString codigo = m_dataSetResultado.Fields(0).AsString();
        if (m_link.GetField()) {
            // A bound edit shows the code only when the link could put its dataset into edit; an
            // unbound edit always shows it.
            if (m_link.Edit()) {
                setText(codigo);
                m_link.Modified();
            }
        } else {
            setText(codigo);
        }
        // A row accepted in the search window is confirmed at once; a row from the edit's own
        // query waits for its caller.
        if (&origen != m_consulta.get())
            DoConfirmarCambios();
    } catch (...) {
        m_dataSetCargado = false;
    }
}

void TvxDBEditLookup::DoConfirmarCambios()
{
    try {
        // With no row taken yet, the current text is resolved silently first, without confirming.
        if (!m_dataSetCargado)
            CargarDataSetResultadoSinVentana(text(), false, false, false);
        if (db::Field* f = m_link.GetField()) {
            const db::DataSetState estado = f->GetDataSet().State();
            const bool editando = estado == db::DataSetState::Edit ||
                                  estado == db::DataSetState::Insert ||
                                  estado == db::DataSetState::SetKey;
            // The text reaches the record only while its dataset is editing, inserting or setting
            // a key and the field is writable.
            if (editando && !f->ReadOnly()) {
                m_link.Modified();
                if (m_link.Editing())
                    m_link.UpdateRecord();
            }
            // The handler needs a taken row, and for a bound edit also a writable field.
            if (m_dataSetCargado && OnConfirmarCambios && !f->ReadOnly())
                OnConfirmarCambios(*this);
        } else if (m_dataSetCargado && OnConfirmarCambios) {
            OnConfirmarCambios(*this);
        }
    } catch (const ui::SilentAbort&) {
    } catch (const std::exception& e) {
        mensajeError(QStringLiteral("Error en ConfirmarCambios\r\n") + textoDe(e));
    }
    try {
        // Both datasets are always closed afterwards, so the next confirm resolves afresh.
        m_dataSetResultado.Close();
        m_consulta->Close();
    } catch (...) {
    }
}

// Completes the typed text with the rest of the first code it begins. E.g. with an empty text at
// focus-in the count is 0; typing "A" makes it 1, and the located "ABC123" gives "A" + "BC123",
// with "BC123" selected. Typing "B" replaces the selection, the count becomes 2, and "C123" is
// added and selected.
void TvxDBEditLookup::Prueba_AutoScan()
{
    m_opcionesLocate.partialKey = true;
    const QString recordado = text();
    ++m_contadorAutoScan;
    CargarDataSetResultadoSinVentana(recordado, false, false, false);
    if (m_dataSetCargado) {
        const QString resto = m_dataSetResultado.Fields(0).AsString().mid(m_contadorAutoScan);
        setText(recordado + resto);
        setSelection(m_contadorAutoScan, static_cast<int>(text().size()) - m_contadorAutoScan);
        // The flag is cleared so that leaving the edit still confirms the completed code.
        m_dataSetCargado = false;
    }
    m_opcionesLocate.partialKey = false;
}

// ---------------------------------------------------------------- search window

void TvxDBEditLookup::Scan(qint16 tecla)
{
    if (isReadOnly())
        return;
    // This flag keeps the focus events from treating the modal window as leaving the edit.
    m_enScan = true;
    auto scan = std::make_unique<TvxScan>(nullptr);
    try {
        // The window works on a copy: the edit's base query keeps its line order (a base
        // query with GROUP and ORDER lines would otherwise come back with them swapped).
        QStringList sql = m_consulta->SQL().Lines();
        scan->Inicializar(m_opciones.count(Es_Compras) > 0, m_opciones.count(Es_Tabla_Articulos) > 0,
                          m_opciones.count(Es_Tabla_Clientes) > 0,
                          m_opciones.count(Incluir_Valores_Repetidos) > 0,
                          m_opciones.count(Filtrar_por_Empresa) > 0,
                          m_opciones.count(Filtrar_por_Grupo_de_Empresas) > 0, m_valorGrupoEmpresas,
                          tecla, sql, m_formatoCampos, m_origenFormatoCampos, text(), Caption_Ventana,
                          m_dataBase, m_parametrosSQL, Ventana_Scan_Grande, Funcionamiento_Grande,
                          Control_En_Rejilla, Contar_Registros_Seleccion,
                          m_opciones.count(Usar_Datos_Auxiliares) > 0, m_datosAuxiliares,
                          Caracteres_Ignorar_Busqueda_F2);
        scan->CamposImporte = m_camposImporte;
        if (OnBotonF6Click)
            scan->FOnF6Click = OnBotonF6Click;
        // Only an accepted window hands its row over.
        if (ui::ejecutarModal(*scan) == QDialog::Accepted)
            CargarDataSetResultado(scan->vxQueryScan());
    } catch (...) {
        // The flag is cleared and the window's query closed on both paths; the error is passed on.
        m_enScan = false;
        scan->vxQueryScan().Close();
        throw;
    }
    m_enScan = false;
    scan->vxQueryScan().Close();
}

// ---------------------------------------------------------------- keys and focus

void TvxDBEditLookup::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (conectada()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // When connected, Enter moves to the next widget instead of editing.
            focusNextChild();
            event->accept();
            return;
        }
        if (key == Qt::Key_Escape || key == Qt::Key_Up || key == Qt::Key_Down) {
            // Escape and the arrows go to the parent as a posted key press after it takes the
            // focus.
            QWidget* destino = parentWidget() ? parentWidget() : this;
            destino->setFocus();
            QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, key, event->modifiers()));
            event->accept();
            return;
        }
        // F2, F4 and F5 become search kinds 0, 1 and 2.
        const int tipo = key == Qt::Key_F2 ? 0 : key == Qt::Key_F4 ? 1 : key == Qt::Key_F5 ? 2 : -1;
        if (tipo >= 0) {
            try {
                Scan(static_cast<qint16>(tipo));
            } catch (const std::exception& e) {
                mensajeError(textoDe(e));
            }
            event->accept();
            return;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();   // Enter never types into the edit
        return;
    }
    // A printable key on a bound edit first tries to put the dataset into edit; when that fails
    // and a field is bound, the key is dropped.
    if (m_link.GetDataSource() && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        bool editable = false;
        try {
            editable = m_link.Edit();
        } catch (...) {
        }
        if (!editable && m_link.GetField())
            return;
    }
    QLineEdit::keyPressEvent(event);
    m_boton->update();
}

void TvxDBEditLookup::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        // After a deletion, autocompletion counts from the caret, so the next completion keeps
        // only what stands before it.
        m_contadorAutoScan = cursorPosition();
    } else if (AutoScan) {
        // With AutoScan, the release of Enter confirms, while function keys and keys without text
        // never start a completion.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            salida();
        else if (!(key >= Qt::Key_F1 && key <= Qt::Key_F12) && !event->text().isEmpty())
            Prueba_AutoScan();
    }
    QLineEdit::keyReleaseEvent(event);
}

void TvxDBEditLookup::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Coming back from another window (the search window, a message) is not a new entry.
    if (m_dentro || m_enScan)
        return;
    m_dentro = true;
    // Autocompletion starts counting from the text already present.
    m_contadorAutoScan = static_cast<int>(text().size());
    m_dataSetCargado = false;
    m_etiquetas.resaltar(true);
}

void TvxDBEditLookup::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window taking the focus is not leaving the edit.
    if (m_enScan || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::PopupFocusReason)
        return;
    m_dentro = false;
    salida();
}

void TvxDBEditLookup::salida()
{
    m_contadorAutoScan = 0;
    // The labels highlighted on entry are restored.
    m_etiquetas.restaurar();
    // An exit confirms only a non-empty text whose row was not taken yet.
    if (!m_dataSetCargado && !text().isEmpty())
        DoConfirmarCambios();
}
