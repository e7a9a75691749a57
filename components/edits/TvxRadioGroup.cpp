/*
 * Shows a list of strings as exclusive radio buttons inside a self-painted rounded frame whose
 * caption sits over the frame's top line. SetItems rebuilds the buttons with ids equal to their
 * indexes, so ItemIndex and SetItemIndex work through the button group's ids, and only a user
 * click reaches OnClick.
 */
#include "TvxRadioGroup.h"

#include <QButtonGroup>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

TvxRadioGroup::TvxRadioGroup(QWidget* parent)
    : QWidget(parent), m_borderColor(palette().color(QPalette::Dark)), m_grupo(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    const int alto = fontMetrics().height();
    // The top margin is one font line plus 2 pixels, so the first button sits below the caption
    // drawn over the border.
    layout->setContentsMargins(8, alto + 2, 8, 6);
    layout->setSpacing(2);
    connect(m_grupo, &QButtonGroup::idClicked, this, [this] {
        if (OnClick)
            OnClick(*this);
    });
}

void TvxRadioGroup::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TvxRadioGroup::SetItems(const QStringList& items)
{
    for (QAbstractButton* b : m_grupo->buttons()) {
        m_grupo->removeButton(b);
        delete b;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        m_grupo->addButton(b, i);
        layout()->addWidget(b);
    }
}

int TvxRadioGroup::ItemIndex() const
{
    return m_grupo->checkedId();
}

void TvxRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* b = m_grupo->button(index)) {
        b->setChecked(true);
        return;
    }
    if (QAbstractButton* b = m_grupo->checkedButton()) {
        // An exclusive group keeps its checked button checked, so exclusivity is lifted to clear
        // it; any index without a button, such as -1, leaves none chosen.
        m_grupo->setExclusive(false);
        b->setChecked(false);
        m_grupo->setExclusive(true);
    }
}

QRadioButton* TvxRadioGroup::Boton(int index) const
{
    return qobject_cast<QRadioButton*>(m_grupo->button(index));
}

void TvxRadioGroup::SetBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void TvxRadioGroup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const int h = p.fontMetrics().height();
    p.setPen(m_borderColor);
    p.setBrush(palette().color(QPalette::Window));
    p.setRenderHint(QPainter::Antialiasing);
    // The frame starts half a font height down so the caption straddles its top line; the 0.5
    // offsets put the antialiased 1-pixel pen on whole pixels.
    p.drawRoundedRect(QRectF(0.5, h / 2 - 1 + 0.5, width() - 1, height() - (h / 2 - 1) - 1), 5, 5);
    if (m_caption.isEmpty())
        return;
    const int ancho = p.fontMetrics().horizontalAdvance(m_caption);
    QRect r(8, 0, ancho, h);
    if (layoutDirection() == Qt::RightToLeft)
        r.moveRight(width() - 8);
    p.fillRect(r, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);
}
