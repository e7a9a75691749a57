#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QRadioButton;

// A radio group drawn with a rounded border in BorderColor and its caption over the border's
// top line. The buttons are the platform's.
class TvxRadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit TvxRadioGroup(QWidget* parent = nullptr);

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    QStringList Items() const { return m_items; }
    void SetItems(const QStringList& items);
    int ItemIndex() const;          // -1 when none is chosen
    void SetItemIndex(int index);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor& color);
    QRadioButton* Boton(int index) const;

    std::function<void(TvxRadioGroup&)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QStringList m_items;
    QColor m_borderColor;
    QButtonGroup* m_grupo;
};
