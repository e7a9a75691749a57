#include "CampoFecha.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace {

// The widest date the format writes, in the field's font made bold.
int AnchoFecha(const QWidget& Campo)
{
    QFont negrita = Campo.font();
    negrita.setBold(true);
    return QFontMetrics(negrita).horizontalAdvance(QStringLiteral("00/00/0000"));
}

} // namespace

void FormatoCampoFecha(QDateEdit& Campo)
{
    Campo.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Campo.setCalendarPopup(true);
    // The widest day the format writes, plus the frame and the calendar button.
    const int texto = AnchoFecha(Campo);
    QStyleOptionSpinBox opcion;
    opcion.initFrom(&Campo);
    opcion.frame = true;
    const QSize total = Campo.style()->sizeFromContents(
        QStyle::CT_SpinBox, &opcion, QSize(texto + 4, Campo.fontMetrics().height()), &Campo);
    const int boton = Campo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, &opcion, &Campo);
    Campo.setMinimumWidth(std::max(total.width(), texto + boton + 12));
}

void AnchoCampoFecha(QLineEdit& Campo)
{
    // The text, the edit's own side margins (2 pixels each) and its frame.
    const QMargins margenes = Campo.textMargins();
    const int texto = AnchoFecha(Campo) + 4 + margenes.left() + margenes.right();
    QStyleOptionFrame opcion;
    opcion.initFrom(&Campo);
    opcion.lineWidth = Campo.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, &Campo);
    const QSize total = Campo.style()->sizeFromContents(
        QStyle::CT_LineEdit, &opcion, QSize(texto, Campo.fontMetrics().height()), &Campo);
    Campo.setMinimumWidth(std::max(total.width(), texto + 2 * opcion.lineWidth));
}
