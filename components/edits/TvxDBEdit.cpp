#include "TvxDBEdit.h"

#include "TeclasFoco.h"
#include "TextoTecleado.h"

#include "TvxDBGrid.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "fmt/FormatSettings.h"
#include "ui/ReportException.h"

#include <QKeyEvent>
#include <QKeySequence>

TvxDBEdit::TvxDBEdit(QWidget* parent) : QLineEdit(parent)
{
    m_link.OnDataChange = [this] { mostrarCampo(); };
    TextoTecleado* texto = &TextoTecleado::De(*this);
    texto->SetRestaurar([this] {
        if (!m_link.GetDataSource())
            return false;
        m_link.Reset();
        return true;
    });
    // Also when a post takes the text while the edit still has the focus: a refused text never
    // reaches the field.
    m_link.OnUpdateData = [this, texto] {
        db::Field* f = m_link.GetField();
        if (f && texto->Terminar())
            f->SetText(text());
    };
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_link.GetDataSource())
            m_link.Modified();
    });
}

TvxDBEdit::~TvxDBEdit() = default;

void TvxDBEdit::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    m_link.SetReadOnly(readOnly);
}

void TvxDBEdit::mostrarCampo()
{
    if (!m_link.GetDataSource() || m_entrandoEdicion)
        return;
    db::Field* f = m_link.GetField();
    if (!f)
        setText(QString());
    else if (text() == (hasFocus() && m_link.CanModify() ? f->Text() : f->DisplayText()))
        return;   // the same text: the caret and the selection stay where the user left them
    else if (hasFocus() && m_link.CanModify())
        setText(f->Text());
    else
        setText(f->DisplayText());
}

bool TvxDBEdit::dentroDeRejilla() const
{
    // A grid places its editors on its viewport; an edit may also sit on the grid itself.
    const QWidget* padre = parentWidget();
    if (!padre)
        return false;
    return qobject_cast<const TvxDBGrid*>(padre) || qobject_cast<const TvxDBGrid*>(padre->parentWidget());
}

bool TvxDBEdit::campoFlotante() const
{
    const db::Field* f = m_link.GetField();
    return f && f->IsFloat();
}

bool TvxDBEdit::teclaModifica(const QKeyEvent& event) const
{
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) ||
        event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo))
        return true;
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return true;
    const QString t = event.text();
    return !t.isEmpty() && t.at(0).isPrint();
}

QChar TvxDBEdit::teclaDecimal(const QKeyEvent& event) const
{
    const QChar separador = fmt::formatSettings().decimalSeparator;
    const bool tecladoNumerico = event.modifiers().testFlag(Qt::KeypadModifier) &&
                                 (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma ||
                                  event.key() == Qt::Key_Delete);
    const QChar tecla = event.text().isEmpty() ? QChar() : event.text().at(0);
    const bool esPuntoOComa = tecla == u'.' || tecla == u',' || tecladoNumerico;
    // What a floating-point field takes as typed: digits, signs, exponent, the separator.
    const bool valida = tecla.isDigit() || tecla == u'+' || tecla == u'-' || tecla == u'e' ||
                        tecla == u'E' || tecla == separador;
    QChar resultado = tecla;
    if (esPuntoOComa)
        resultado = separador;
    else if (!valida)
        return {};   // rejected keys other than the decimal ones stay rejected
    if (resultado == separador) {
        QString resto = text();
        if (hasSelectedText())
            resto.remove(selectionStart(), selectedText().size());
        if (resto.contains(separador))
            return {};
    }
    return resultado;
}

void TvxDBEdit::keyPressEvent(QKeyEvent* event)
{
    const auto mover = [this](bool siguiente) { siguiente ? focusNextChild() : focusPreviousChild(); };
    if (teclas_foco::moverFoco(*this, *event, m_enterToTab, OnKeyDown, mover)
        || teclas_foco::teclaAnulada(*this, *event, OnKeyDown)) {
        event->accept();
        return;
    }
    if (m_link.GetDataSource() && teclaModifica(*event)) {
        bool editable = false;
        // Going into edit mode shows the record again: the text the user is typing on stays.
        m_entrandoEdicion = true;
        try {
            editable = !isReadOnly() && m_link.Edit();
        } catch (...) {
            ui::reportException(std::current_exception());
        }
        m_entrandoEdicion = false;
        if (!editable) {
            event->accept();
            return;
        }
    }
    if (campoFlotante() && !event->text().isEmpty() && event->text().at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = teclaDecimal(*event);
        if (!c.isNull()) {
            insert(QString(c));
            if (m_link.GetDataSource())
                m_link.Modified();
        }
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TvxDBEdit::focusInEvent(QFocusEvent* event)
{
    m_etiquetas.resaltar(true);
    m_colorFoco.entrar(*this, m_tag != 9999);
    QLineEdit::focusInEvent(event);
    if (!m_link.IsModified())
        mostrarCampo();
    // Typing into a grid's cell replaces what it holds.
    if (dentroDeRejilla())
        selectAll();
}

void TvxDBEdit::focusOutEvent(QFocusEvent* event)
{
    try {
        m_link.UpdateRecord();
    } catch (...) {
        // The text does not go into the field: the user corrects it where it is.
        ui::reportException(std::current_exception());
        selectAll();
        setFocus();
        return;
    }
    m_etiquetas.restaurar();
    m_colorFoco.salir(*this);
    QLineEdit::focusOutEvent(event);
    if (!m_link.IsModified())
        mostrarCampo();
}
