#include "TextoTecleado.h"

#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Latin-1 without its control characters (C0, DEL and C1): the C1 block has no cp1252 byte,
// so the export files could not carry it either, and none of them can be seen.
bool cabe(char32_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF);
}

bool digito(char32_t c) { return c >= U'0' && c <= U'9'; }

// A character as the notice names it: itself in quotes, or its code when it cannot be seen.
QString nombre(char32_t c)
{
    if (QChar::isPrint(c))
        return QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"');
    return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
}

// "a", "a" y "b", "a", "b" y "c".
QString enumerar(const std::vector<char32_t>& caracteres)
{
    QString r;
    for (std::size_t i = 0; i < caracteres.size(); ++i) {
        if (i > 0)
            r += i + 1 == caracteres.size() ? QStringLiteral(" y ") : QStringLiteral(", ");
        r += nombre(caracteres[i]);
    }
    return r;
}

// The characters of `texto` that `admitido` refuses, each once, in order of appearance.
template <class Admitido>
std::vector<char32_t> rechazados(const QString& texto, Admitido admitido)
{
    std::vector<char32_t> r;
    for (const char32_t c : texto.toUcs4())
        if (!admitido(c) && std::find(r.begin(), r.end(), c) == r.end())
            r.push_back(c);
    return r;
}

// The QLineEdit that a date, number or list field is made of.
bool parteDeOtroCampo(const QLineEdit& edit, const QWidget& ventana)
{
    for (const QWidget* w = edit.parentWidget(); w && w != &ventana; w = w->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w))
            return true;
    return false;
}

} // namespace

std::optional<QString> RechazoTexto(const QString& texto, ClaseTexto clase, int digitos)
{
    const QString citado = QLatin1Char('"') + texto + QLatin1Char('"');
    if (clase == ClaseTexto::Libre) {
        const std::vector<char32_t> malos = rechazados(texto, cabe);
        if (malos.empty())
            return std::nullopt;
        return citado
               + (malos.size() == 1 ? QStringLiteral(" no se admite: el carácter %1 no se puede guardar")
                                    : QStringLiteral(" no se admite: los caracteres %1 no se pueden guardar"))
                     .arg(enumerar(malos))
               + QStringLiteral(" en la base de datos ni en los ficheros de traspaso.");
    }
    const std::vector<char32_t> malos = rechazados(texto, digito);
    if (!malos.empty())
        return citado + QStringLiteral(" no es una cuenta contable: solo puede llevar dígitos, y lleva %1.")
                            .arg(enumerar(malos));
    if (digitos > 0 && texto.size() > digitos)
        return citado + QStringLiteral(" no es una cuenta contable: tiene %1 dígitos y las cuentas de la "
                                       "empresa tienen %2.")
                            .arg(texto.size())
                            .arg(digitos);
    return std::nullopt;
}

TextoTecleado::TextoTecleado(QLineEdit& edit) : QObject(&edit), m_edit(edit)
{
    m_anterior = edit.text();
    edit.installEventFilter(this);
    connect(&edit, &QLineEdit::textEdited, this, [this] { m_pendiente = true; });
}

TextoTecleado& TextoTecleado::De(QLineEdit& edit)
{
    if (auto* guarda = edit.findChild<TextoTecleado*>(QString(), Qt::FindDirectChildrenOnly))
        return *guarda;
    return *new TextoTecleado(edit);
}

void TextoTecleado::SetClase(ClaseTexto clase, std::function<int()> digitos)
{
    m_clase = clase;
    m_digitos = std::move(digitos);
}

void TextoTecleado::SetLargo(const QString& campo, std::function<int()> largo)
{
    m_campo = campo;
    m_largo = std::move(largo);
}

std::optional<QString> TextoTecleado::rechazo(const QString& texto) const
{
    if (std::optional<QString> r = RechazoTexto(texto, m_clase, m_digitos ? m_digitos() : 0))
        return r;
    const int largo = m_largo ? m_largo() : 0;
    if (largo <= 0 || texto.size() <= largo)
        return std::nullopt;
    return QStringLiteral("\"%1\" no se admite: «%2» admite como mucho %3 caracteres y tiene %4.")
        .arg(texto, m_campo)
        .arg(largo)
        .arg(texto.size());
}

bool TextoTecleado::Terminar()
{
    m_pendiente = false;
    const QString texto = m_edit.text();
    const std::optional<QString> rechazo = this->rechazo(texto);
    if (!rechazo) {
        m_anterior = texto;
        return true;
    }
    // Put back before the notice: nothing reads the refused text while the notice is open.
    if (!m_restaurar || !m_restaurar())
        m_edit.setText(m_anterior);
    m_anterior = m_edit.text();
    const bool cuenta = m_clase == ClaseTexto::CuentaContable;
    const QString sigue =
        m_anterior.isEmpty()
            ? (cuenta ? QStringLiteral("La cuenta sigue vacía.") : QStringLiteral("El texto sigue vacío."))
            : (cuenta ? QStringLiteral("La cuenta sigue siendo \"%1\".") : QStringLiteral("El texto sigue siendo \"%1\"."))
                  .arg(m_anterior);
    ui::mensaje(QCoreApplication::applicationName(), *rechazo + QStringLiteral("\r\n") + sigue, ui::Icono::Aviso);
    return false;
}

bool TextoTecleado::eventFilter(QObject* objeto, QEvent* evento)
{
    // While the edit is destroyed (a focused edit is told it loses the focus) it is no longer
    // a QLineEdit: nothing of it may be read then.
    if (objeto != &m_edit || !qobject_cast<QLineEdit*>(objeto))
        return false;
    switch (evento->type()) {
    case QEvent::FocusOut:
        // A popup of the edit itself (its context menu) does not end the typing.
        if (m_pendiente && static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
            Terminar();
        break;
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (m_pendiente && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter))
            Terminar();
        else if (!m_pendiente)
            m_anterior = m_edit.text();
        break;
    }
    case QEvent::FocusIn:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        // What the edit holds before the typing begins, whoever put it there.
        if (!m_pendiente)
            m_anterior = m_edit.text();
        break;
    default:
        break;
    }
    return false;
}

void VigilarTextosTecleados(QWidget& ventana, const QStringList& cuentas, const std::function<int()>& digitos)
{
    for (QLineEdit* edit : ventana.findChildren<QLineEdit*>()) {
        if (parteDeOtroCampo(*edit, ventana))
            continue;
        TextoTecleado& guarda = TextoTecleado::De(*edit);
        if (cuentas.contains(edit->objectName()))
            guarda.SetClase(ClaseTexto::CuentaContable, digitos);
    }
}

void ExigirTextosTecleados(const QWidget& ventana)
{
    for (TextoTecleado* guarda : ventana.findChildren<TextoTecleado*>())
        if (guarda->Pendiente() && !guarda->Terminar())
            throw ui::SilentAbort();
}
