#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

// A menu panel of the main window's left column: white text on blue that turns darker under
// the mouse. A click anywhere on it raises Click. A sub-panel spans the column's full width, so
// it is its own strip.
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
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_label;
};
