#include "CampoFecha.h"

#include "AnchoCampo.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace {

const QString kFechaMasAncha = QStringLiteral("00/00/0000");

// The widest date the format writes, in the field's font made bold.
int AnchoFecha(const QWidget& Campo)
{
    QFont negrita = Campo.font();
    negrita.setBold(true);
    return QFontMetrics(negrita).horizontalAdvance(kFechaMasAncha);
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

void AnchoCampoFecha(QLineEdit& Campo) { AnchoCampoTexto(Campo, kFechaMasAncha); }
