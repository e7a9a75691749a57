#include "CampoFecha.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

void FormatoCampoFecha(QDateEdit& Campo)
{
    Campo.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Campo.setCalendarPopup(true);
    QFont negrita = Campo.font();
    negrita.setBold(true);
    // The widest day the format writes, plus the frame and the calendar button.
    const int texto = QFontMetrics(negrita).horizontalAdvance(QStringLiteral("00/00/0000"));
    QStyleOptionSpinBox opcion;
    opcion.initFrom(&Campo);
    opcion.frame = true;
    const QSize total = Campo.style()->sizeFromContents(
        QStyle::CT_SpinBox, &opcion, QSize(texto + 4, Campo.fontMetrics().height()), &Campo);
    const int boton = Campo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, &opcion, &Campo);
    Campo.setMinimumWidth(std::max(total.width(), texto + boton + 12));
}
