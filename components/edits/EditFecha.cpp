#include "EditFecha.h"

#include "CampoFecha.h"
#include "TecleoFecha.h"

#include "fmt/Dates.h"
#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

using tecleo_fecha::Lectura;
using tecleo_fecha::Linea;

bool MueveElCursor(const QKeyEvent& Evento)
{
    switch (Evento.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return Evento.matches(QKeySequence::SelectAll) || Evento.matches(QKeySequence::Copy);
    }
}

bool BorraTexto(const QKeyEvent& Evento)
{
    return Evento.key() == Qt::Key_Backspace || Evento.key() == Qt::Key_Delete ||
           Evento.matches(QKeySequence::Cut) || Evento.matches(QKeySequence::Undo) ||
           Evento.matches(QKeySequence::Redo);
}

// The position where the Seccion-th run of digits of Texto starts (0 day, 1 month, 2 year).
int InicioSeccion(const QString& Texto, int Seccion)
{
    for (int i = 0; i < Texto.size() && Seccion > 0; ++i)
        if (tecleo_fecha::EsSeparador(Texto[i]) && --Seccion == 0)
            return i + 1;
    return 0;
}

int SeccionEn(const QString& Texto, int Posicion)
{
    const auto antes = Texto.left(Posicion);
    return int(std::count_if(antes.begin(), antes.end(), tecleo_fecha::EsSeparador));
}

// The blank date: below any date the field takes, shown as the blank text.
const QDate kVacia(1899, 12, 30);

} // namespace

EditFecha::EditFecha(QWidget* parent) : QDateEdit(parent) { iniciar(); }

EditFecha::EditFecha(const QDate& fecha, QWidget* parent) : QDateEdit(fecha, parent) { iniciar(); }

void EditFecha::iniciar() { FormatoCampoFecha(*this); }

QString EditFecha::textoDeLaFecha() const
{
    return esVacia() ? specialValueText() : textFromDateTime(dateTime());
}

void EditFecha::AdmitirEnBlanco()
{
    setMinimumDate(kVacia);
    setSpecialValueText(QStringLiteral(" "));
}

QDate EditFecha::Fecha() const { return esVacia() ? QDate() : date(); }

void EditFecha::SetFecha(const QDate& fecha) { setDate(fecha.isValid() ? fecha : minimumDate()); }

bool EditFecha::esVacia() const { return !specialValueText().isEmpty() && date() == minimumDate(); }

bool EditFecha::hayTecleo() const { return lineEdit()->text() != textoDeLaFecha(); }

Linea EditFecha::linea() const
{
    const QLineEdit& e = *lineEdit();
    if (!specialValueText().isEmpty() && e.text() == specialValueText())
        return {};
    Linea l;
    l.texto = e.text();
    l.cursor = e.cursorPosition();
    if (e.hasSelectedText()) {
        l.inicio = e.selectionStart();
        l.fin = l.inicio + int(e.selectedText().size());
    }
    return l;
}

void EditFecha::mostrar(const Linea& l)
{
    {
        const QSignalBlocker bloqueo(lineEdit());
        lineEdit()->setText(l.texto);
        if (l.HaySeleccion())
            lineEdit()->setSelection(l.inicio, l.fin - l.inicio);
        else
            lineEdit()->setCursorPosition(l.cursor);
    }
    seguirSecciones();
}

void EditFecha::editarTexto(QEvent* evento)
{
    {
        const QSignalBlocker bloqueo(lineEdit());
        lineEdit()->event(evento);
    }
    seguirSecciones();
}

// The base follows the cursor from section to section (a click, an arrow) and reads the text
// it finds there, putting back its date when the text is none: while the bookkeeper's text is
// on the line, the line edit's signals stay away from it.
void EditFecha::seguirSecciones() { lineEdit()->blockSignals(hayTecleo()); }

bool EditFecha::Confirmar()
{
    if (!hayTecleo())
        return true;
    const QString texto = lineEdit()->text();
    const QDate anterior = date();
    const tecleo_fecha::TextoLeido leido = tecleo_fecha::Leer(texto);
    QString aviso;
    switch (leido.lectura) {
    case Lectura::Fecha:
        if (leido.fecha >= minimumDate() && leido.fecha <= maximumDate() && tecleo_fecha::AnioAdmitido(leido.fecha)) {
            setDate(leido.fecha);
            seguirSecciones();
            return true;
        }
        aviso = QStringLiteral("\"%1\" no es una fecha admitida.").arg(texto);
        break;
    case Lectura::Vacia:
        if (!specialValueText().isEmpty()) {
            setDate(minimumDate());
            seguirSecciones();
            return true;
        }
        aviso = QStringLiteral("La fecha no puede quedar en blanco.");
        break;
    case Lectura::DiaInexistente:
        aviso = QStringLiteral("\"%1\" no es una fecha válida: ese día no existe.").arg(texto);
        break;
    case Lectura::MalEscrita:
        aviso = QStringLiteral("\"%1\" no es una fecha válida: escríbala como dd/mm/aaaa.").arg(texto);
        break;
    }
    rechazar(aviso, anterior);
    return false;
}

void EditFecha::Descartar()
{
    if (!hayTecleo())
        return;
    setDate(date());
    {
        const QSignalBlocker bloqueo(lineEdit());
        lineEdit()->setText(textoDeLaFecha());
    }
    seguirSecciones();
}

void EditFecha::rechazar(const QString& aviso, const QDate& anterior)
{
    // The field shows its date again before the notice takes the focus away.
    setDate(anterior);
    seguirSecciones();
    const QString sigue = esVacia() ? QStringLiteral("La fecha sigue en blanco.")
                                    : QStringLiteral("La fecha sigue siendo %1.")
                                          .arg(fmt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), anterior));
    ui::mensaje(QCoreApplication::applicationName(), aviso + QStringLiteral("\r\n") + sigue, ui::Icono::Aviso);
}

QValidator::State EditFecha::validate(QString& texto, int& posicion) const
{
    // The base reads any other text against the date it holds and mends it (a whole new date
    // keeps the old day): only the date's own text goes to it. The bookkeeper's text stays as
    // typed until the edit ends.
    return texto == textoDeLaFecha() ? QDateEdit::validate(texto, posicion) : QValidator::Intermediate;
}

void EditFecha::fixup(QString&) const {}

void EditFecha::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (Confirmar())
            QDateEdit::keyPressEvent(evento);
        return;
    }
    if (evento->matches(QKeySequence::Paste)) {
        mostrar(tecleo_fecha::Pegar(linea(), QGuiApplication::clipboard()->text()));
        return;
    }
    if (BorraTexto(*evento)) {
        editarTexto(evento);
        return;
    }
    if (MueveElCursor(*evento)) {
        // Straight to the line: the base would select whole sections of a typed text.
        lineEdit()->event(evento);
        return;
    }
    const QString texto = evento->text();
    const bool mando = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (texto.size() == 1 && texto[0].isPrint() && !mando) {
        // A key with no place in a date (a letter, a third separator) changes nothing.
        if (const std::optional<Linea> l = tecleo_fecha::Teclear(linea(), texto[0]))
            mostrar(*l);
        return;
    }
    QDateEdit::keyPressEvent(evento);
}

void EditFecha::contextMenuEvent(QContextMenuEvent* evento)
{
    // The menu's paste, cut and delete edit the text as the keys do.
    {
        const QSignalBlocker bloqueo(lineEdit());
        QDateEdit::contextMenuEvent(evento);
    }
    seguirSecciones();
}

bool EditFecha::SalidaPasajera(const QFocusEvent& Evento)
{
    return Evento.reason() == Qt::PopupFocusReason || Evento.reason() == Qt::ActiveWindowFocusReason;
}

void EditFecha::focusOutEvent(QFocusEvent* evento)
{
    if (SalidaPasajera(*evento) && hayTecleo()) {
        // The base would write the date's text over the typed one.
        {
            const QSignalBlocker bloqueo(lineEdit());
            lineEdit()->event(evento);
        }
        QWidget::focusOutEvent(evento);
        return;
    }
    Confirmar();
    QDateEdit::focusOutEvent(evento);
}

void EditFecha::mousePressEvent(QMouseEvent* evento)
{
    // The arrows and the calendar start from the date the typed text names.
    if (Confirmar())
        QDateEdit::mousePressEvent(evento);
}

void EditFecha::stepBy(int pasos)
{
    const bool tecleo = hayTecleo();
    const int seccion = SeccionEn(lineEdit()->text(), lineEdit()->cursorPosition());
    if (!Confirmar())
        return;
    if (tecleo) {
        // The base lost the section while the text was typed: the cursor goes through the
        // date's text again, to the section it was in, for the base to follow.
        const int destino = InicioSeccion(lineEdit()->text(), seccion);
        lineEdit()->setCursorPosition(destino == 0 ? int(lineEdit()->text().size()) : 0);
        lineEdit()->setCursorPosition(destino);
    }
    QDateEdit::stepBy(pasos);
}

bool EditFecha::focusNextPrevChild(bool siguiente)
{
    // Tab ends the edit even where no other control takes the focus.
    Confirmar();
    return QWidget::focusNextPrevChild(siguiente);
}

void ExigirFechasTecleadas(const QWidget& Ventana)
{
    for (EditFecha* campo : Ventana.findChildren<EditFecha*>())
        if (campo->isEnabled() && !campo->Confirmar())
            throw ui::SilentAbort();
}
