#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

// A menu panel of the main window's left column: white text on blue that turns darker under
// the mouse. A click anywhere on it raises Click. A sub-panel spans the column's full width, so
// it is its own strip. It takes no focus, so a press on it ends the edit of a date field being
// typed as leaving the field would; a date refused there ends the click too.
class PanelMenu : public QFrame {
    Q_OBJECT
public:
    PanelMenu(const QString& Caption, const QString& Nombre, QWidget* parent);

    static QColor ColorNormal() { return QColor(41, 140, 214); }
    static QColor ColorEncima() { return QColor(0, 101, 176); }

    QString Caption() const;
    QColor Color() const;
    void SetColor(const QColor& color);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_label;
    bool m_pulsado = false;   // pressed, with no date refused by the press
};
