/*
 * Turns a key string into keystrokes and sends each as a press and a release to the focused
 * widget. "+", "^" and "%" hold Shift, Ctrl or Alt for the next key or a parenthesised group, "~"
 * is Enter, "{NAME}" or "{NAME n}" names a key, and any other character types itself. The whole
 * string is parsed before any event is sent, so a malformed string throws invalid_argument and
 * sends nothing.
 */
#include "ui/SendKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <stdexcept>
#include <vector>

namespace ui {

namespace {

// key is a Qt::Key code; text is what the key types, empty when Ctrl or Alt is held.
struct Keystroke {
    int key = 0;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

// Case-insensitive; F1 to F16 map onto consecutive codes, so "f5" gives Key_F1 + 4. Returns 0 for
// an unknown name.
int namedKey(const QString& name)
{
    static const std::vector<std::pair<const char*, int>> names = {
        {"TAB", Qt::Key_Tab},        {"ENTER", Qt::Key_Return},    {"ESC", Qt::Key_Escape},
        {"ESCAPE", Qt::Key_Escape},  {"BS", Qt::Key_Backspace},    {"BKSP", Qt::Key_Backspace},
        {"BACKSPACE", Qt::Key_Backspace}, {"DEL", Qt::Key_Delete}, {"DELETE", Qt::Key_Delete},
        {"INS", Qt::Key_Insert},     {"INSERT", Qt::Key_Insert},   {"HOME", Qt::Key_Home},
        {"END", Qt::Key_End},        {"UP", Qt::Key_Up},           {"DOWN", Qt::Key_Down},
        {"LEFT", Qt::Key_Left},      {"RIGHT", Qt::Key_Right},     {"PGUP", Qt::Key_PageUp},
        {"PGDN", Qt::Key_PageDown}};
    const QString upper = name.toUpper();
    for (const auto& [n, key] : names)
        if (upper == QLatin1String(n))
            return key;
    if (upper.size() >= 2 && upper[0] == QLatin1Char('F')) {
        bool ok = false;
        const int f = upper.mid(1).toInt(&ok);
        if (ok && f >= 1 && f <= 16)
            return Qt::Key_F1 + f - 1;
    }
    return 0;
}

// Printable ASCII uses its upper-case code as key, so 'a' gives Key_A with text "a"; other
// characters get Key_unknown and keep only their text.
Keystroke character(QChar c, Qt::KeyboardModifiers modifiers)
{
    const QChar upper = c.toUpper();
    const int key = upper.unicode() < 0x80 && upper.isPrint() ? upper.unicode() : 0;
    return {key != 0 ? key : Qt::Key_unknown, QString(c), modifiers};
}

std::vector<Keystroke> parse(const QString& keys)
{
    std::vector<Keystroke> out;
    // pending holds for the next keystroke only; group holds until the closing parenthesis.
    Qt::KeyboardModifiers pending;
    Qt::KeyboardModifiers group;
    bool inGroup = false;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        const auto add = [&](Keystroke k) {
            // Shift+Tab becomes Backtab; Ctrl or Alt drop the text, so the widget sees a shortcut.
            // Clearing pending makes "+ab" shift only the a.
            k.modifiers |= pending | group;
            if (k.key == Qt::Key_Tab && (k.modifiers & Qt::ShiftModifier))
                k.key = Qt::Key_Backtab;
            if (k.modifiers & (Qt::ControlModifier | Qt::AltModifier))
                k.text.clear();
            out.push_back(k);
            pending = {};
        };
        if (c == QLatin1Char('+')) {
            pending |= Qt::ShiftModifier;
        } else if (c == QLatin1Char('^')) {
            pending |= Qt::ControlModifier;
        } else if (c == QLatin1Char('%')) {
            pending |= Qt::AltModifier;
        } else if (c == QLatin1Char('(') && !inGroup) {
            inGroup = true;
            group = pending;
            pending = {};
        } else if (c == QLatin1Char(')') && inGroup) {
            inGroup = false;
            group = {};
        } else if (c == QLatin1Char('~')) {
            add({Qt::Key_Return, QStringLiteral("\r"), {}});
        } else if (c == QLatin1Char('{')) {
            // "{}}" names the closing brace itself, so the name ends at the first "}" after
            // its first character.
            const qsizetype end = keys.indexOf(QLatin1Char('}'), i + 2);
            if (end < 0)
                throw std::invalid_argument("sendKeys: unclosed brace in " + keys.toStdString());
            QString name = keys.mid(i + 1, end - i - 1);
            i = end;
            int repeat = 1;
            // A trailing count repeats the key: "{TAB 3}" gives three tabs and "{LEFT 0}" none.
            const qsizetype blank = name.lastIndexOf(QLatin1Char(' '));
            if (blank > 0) {
                bool ok = false;
                repeat = name.mid(blank + 1).toInt(&ok);
                if (!ok || repeat < 0)
                    throw std::invalid_argument("sendKeys: bad count in " + keys.toStdString());
                name = name.left(blank);
            }
            Keystroke k;
            // "{+}" types a plus instead of holding Shift.
            if (name.size() == 1 && QStringLiteral("+^%~(){}[]").contains(name[0])) {
                k = character(name[0], {});
            } else {
                const int key = namedKey(name);
                if (key == 0)
                    throw std::invalid_argument("sendKeys: unknown key {" + name.toStdString() + "}");
                k.key = key;
                if (key == Qt::Key_Return)
                    k.text = QStringLiteral("\r");
                else if (key == Qt::Key_Tab)
                    k.text = QStringLiteral("\t");
            }
            // add clears pending after each keystroke, so every repeat gets the modifiers held
            // before the brace: "^{LEFT 2}" sends Ctrl+Left twice.
            const Qt::KeyboardModifiers held = pending;
            for (int n = 0; n < repeat; ++n) {
                pending = held;
                add(k);
            }
            pending = {};
        } else {
            add(character(c, {}));
        }
    }
    if (inGroup)
        throw std::invalid_argument("sendKeys: unclosed group in " + keys.toStdString());
    return out;
}

} // namespace

void sendKeys(const QString& keys)
{
    for (const Keystroke& k : parse(keys)) {
        // Once no widget has focus, the remaining keystrokes are dropped.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(target, &press);
        // The press may have moved the focus: a real key's release reaches the new focus.
        QWidget* releaseTarget = QApplication::focusWidget();
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        QApplication::sendEvent(releaseTarget ? releaseTarget : target, &release);
    }
}

} // namespace ui
