/*
 * Sets a line edit's minimum width from a sample of its widest text, measured in bold, plus
 * margins and the style's frame. The amount and whole-number variants pass fixed samples.
 */
#include "AnchoCampo.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

void AnchoCampoTexto(QLineEdit& Campo, const QString& MasAncho)
{
    QFont negrita = Campo.font();
    negrita.setBold(true);
    // The text, the edit's own side margins (2 pixels each) and its frame.
    const QMargins margenes = Campo.textMargins();
    // The 4 stands for the edit's two 2-pixel side margins; a text 100 pixels wide with no text
    // margins gives 104.
    const int texto = QFontMetrics(negrita).horizontalAdvance(MasAncho) + 4 + margenes.left() + margenes.right();
    QStyleOptionFrame opcion;
    opcion.initFrom(&Campo);
    opcion.lineWidth = Campo.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, &Campo);
    const QSize total = Campo.style()->sizeFromContents(
        QStyle::CT_LineEdit, &opcion, QSize(texto, Campo.fontMetrics().height()), &Campo);
    // Takes the larger of the style's size and the plain sum with the frame on both sides, so a
    // style that reports less still fits the text.
    Campo.setMinimumWidth(std::max(total.width(), texto + 2 * opcion.lineWidth));
}

void AnchoCampoImporte(QLineEdit& Campo) { AnchoCampoTexto(Campo, QStringLiteral("-99.999.999,99")); }

void AnchoCampoEntero(QLineEdit& Campo) { AnchoCampoTexto(Campo, QStringLiteral("-2147483648")); }
