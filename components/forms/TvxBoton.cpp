/*
 * Paints a button entirely by hand and handles its own mouse input. Setters store a property and
 * call repintar, plus ajustarTamano when the text's size can change. paintEvent draws background,
 * edge, caption and glyph cell, taking positions from CalcularDisposicion so tests see the same
 * layout. Press and release drive SetDown, which keeps at most one button per group down among
 * direct siblings. A release inside the button ends in Click, which may focus the associated
 * control and type m_bufferTeclas into it before emitting OnClick.
 */
#include "TvxBoton.h"

#include "ui/SendKeys.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// The old screens of 256 colours or fewer cannot show the gradients of the modern style.
bool pantallaDePocosColores()
{
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    // Without a primary screen the display does not count as one of few colours; a depth of 8 bits
    // or less means 256 colours or fewer.
    return pantalla && pantalla->depth() <= 8;
}

// Fills the rectangle in 32 horizontal bands going from one colour to the other.
void degradado(QPainter& p, const QColor& inicio, const QColor& fin, int izquierda, int arriba,
               int derecha, int abajo)
{
    // Steps over 31 intervals so band 0 gets inicio and band 31 reaches fin; red going from 255 to
    // 0 moves by about -8.23 per band.
    const double pasoR = (fin.red() - inicio.red()) / 31.0;
    const double pasoG = (fin.green() - inicio.green()) / 31.0;
    const double pasoB = (fin.blue() - inicio.blue()) / 31.0;
    // The band height is rounded up so bands overlap rather than leave gaps: arriba 0, abajo 62
    // gives bands starting every 2 pixels, 3 pixels tall, and std::min stops the last at abajo.
    const int pasoBanda = (abajo - arriba) / 31 + 1;
    double r = inicio.red();
    double g = inicio.green();
    double b = inicio.blue();
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i <= 31; ++i) {
        const int superior = arriba + i * (abajo - arriba) / 31;
        const int inferior = std::min(superior + pasoBanda, abajo);
        p.setBrush(QColor(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)));
        // QPoint corners are inclusive, hence the -1 so the fill stops just before derecha and
        // inferior.
        p.drawRect(QRect(QPoint(izquierda, superior), QPoint(derecha - 1, inferior - 1)));
        r += pasoR;
        g += pasoG;
        b += pasoB;
    }
    p.restore();
}

} // namespace

TvxBoton::TvxBoton(QWidget* parent)
    : QWidget(parent)
    , m_color(palette().color(QPalette::Button))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    resize(100, 23);
}

void TvxBoton::repintar()
{
    // A transparent button shows what its parent paints beneath it; Qt paints both on update.
    update();
}

void TvxBoton::SetCaption(const QString& valor)
{
    m_caption = valor;
    ajustarTamano();
    repintar();
}

void TvxBoton::SetAlignment(Qt::Alignment valor)
{
    // Only the horizontal bits are kept; layout and sizing test AlignRight and AlignHCenter alone.
    m_alignment = valor & Qt::AlignHorizontal_Mask;
    ajustarTamano();
    repintar();
}

void TvxBoton::SetAutoSize(bool valor)
{
    m_autoSize = valor;
    ajustarTamano();
}

void TvxBoton::SetWordWrap(bool valor)
{
    m_wordWrap = valor;
    ajustarTamano();
    update();
}

void TvxBoton::SetColor(const QColor& valor)
{
    m_color = valor;
    repintar();
}

void TvxBoton::SetColorWhenDown(std::optional<QColor> valor)
{
    m_colorWhenDown = valor;
    repintar();
}

void TvxBoton::SetLightColor(const QColor& valor)
{
    m_lightColor = valor;
    repintar();
}

void TvxBoton::SetShadowColor(const QColor& valor)
{
    m_shadowColor = valor;
    repintar();
}

void TvxBoton::SetDown(bool valor)
{
    if (valor == m_down)
        return;
    // Group 0 means no group; otherwise the other direct siblings with the same index that are
    // down are released, whatever the new value.
    if (m_groupIndex != 0 && parentWidget()) {
        for (TvxBoton* otro : parentWidget()->findChildren<TvxBoton*>(Qt::FindDirectChildrenOnly))
            if (otro != this && otro->m_groupIndex == m_groupIndex && otro->m_down) {
                // Writes the field directly rather than calling SetDown, so the sibling does not
                // scan the group again.
                otro->m_down = false;
                otro->repintar();
            }
    }
    m_down = valor;
    repintar();
}

void TvxBoton::SetFlat(bool valor)
{
    m_flat = valor;
    repintar();
}

void TvxBoton::SetGlyph(const QPixmap& valor)
{
    m_glyph = valor;
    // The strip holds square cells: a 64x16 pixmap gives 4 glyphs, and a zero height gives 0, so
    // no glyph is drawn.
    m_numGlyphs = valor.height() > 0 ? valor.width() / valor.height() : 0;
    repintar();
}

void TvxBoton::SetNumGlyphs(int valor)
{
    m_numGlyphs = valor;
    repintar();
}

void TvxBoton::SetGroupIndex(int valor)
{
    m_groupIndex = valor;
    repintar();
}

void TvxBoton::SetLayout(TvxBotonLayout valor)
{
    m_layout = valor;
    repintar();
}

void TvxBoton::SetStyle(TvxBotonStyle valor)
{
    m_style = pantallaDePocosColores() ? TvxBotonStyle::bsNormal : valor;
    if (m_style == TvxBotonStyle::bsModern)
        m_alignment = Qt::AlignHCenter;
    repintar();
}

void TvxBoton::SetTransparent(bool valor)
{
    m_transparent = valor;
    repintar();
}

void TvxBoton::SetParametros(const QString& Titulo, bool Activo, const QString& BufferTeclas,
                             QWidget* ControlAsociado)
{
    SetCaption(Titulo);
    // Activo false both disables and hides the button.
    setEnabled(Activo);
    setVisible(Activo);
    m_bufferTeclas = BufferTeclas;
    m_controlAsociado = ControlAsociado;
}

void TvxBoton::EstablecerControl(QWidget* Nuevo_Control)
{
    if (Nuevo_Control)
        m_controlAsociado = Nuevo_Control;
    else
        Clear();
}

void TvxBoton::Clear()
{
    SetCaption(QString());
    setEnabled(false);
    m_bufferTeclas.clear();
    m_controlAsociado = nullptr;
}

void TvxBoton::Click()
{
    // Focusing first makes the typed keys land in that control; a destroyed control leaves the
    // QPointer null and nothing is typed, yet OnClick is still emitted.
    if (!m_bufferTeclas.isEmpty() && m_controlAsociado) {
        m_controlAsociado->setFocus(Qt::OtherFocusReason);
        ui::sendKeys(m_bufferTeclas);
    }
    emit OnClick();
}

QColor TvxBoton::colorFondo() const
{
    return m_down && m_colorWhenDown ? *m_colorWhenDown : m_color;
}

TvxBoton::Disposicion TvxBoton::CalcularDisposicion() const
{
    Disposicion d;
    const int W = width();
    const int H = height();
    // A pressed button shifts its content one pixel right and down, except in bsEncarta, which
    // shows the press with a bold font instead.
    const int o = m_down && m_style != TvxBotonStyle::bsEncarta ? 1 : 0;

    if (m_glyph.isNull())
        d.texto = m_caption;
    else
        d.texto = m_layout == TvxBotonLayout::blGlyphLeft ? QLatin1Char(' ') + m_caption
                                                          : m_caption + QLatin1Char(' ');
    // With a glyph and no caption the text would be just the separating blank; clearing it makes
    // its width 0.
    if (d.texto == QLatin1String(" "))
        d.texto.clear();

    QFont letra = font();
    if (m_style == TvxBotonStyle::bsEncarta && m_down)
        letra.setBold(true);
    const QFontMetrics fm(letra);
    const int cw = fm.horizontalAdvance(d.texto);
    const int ch = fm.height();
    const int gh = m_glyph.height();
    const int gw = m_numGlyphs > 0 ? m_glyph.width() / m_numGlyphs : 0;
    // Cell 0 is drawn when enabled, cell 1 when disabled: with gw 16 a disabled button takes
    // QRect(16, 0, 16, gh).
    d.celda = gw > 0 ? QRect(isEnabled() ? 0 : gw, 0, gw, gh) : QRect();

    int capY = 0;
    int glY = 0;
    switch (m_layout) {
    case TvxBotonLayout::blGlyphLeft:
    case TvxBotonLayout::blGlyphRight:
        // Centred vertically: H 23 and ch 16 give capY 3, or 4 when pressed.
        capY = (H - ch) / 2 + o;
        glY = (H - gh) / 2 + o;
        break;
    case TvxBotonLayout::blGlyphTop:
        // Glyph and caption are stacked and the pair is centred: H 40, ch 14, gh 16 give glY 5 and
        // capY 21.
        capY = (H - ch - gh) / 2 + gh + o;
        glY = (H - ch - gh) / 2 + o;
        break;
    case TvxBotonLayout::blGlyphBottom:
        capY = (H - ch - gh) / 2 + o;
        glY = (H - ch - gh) / 2 + ch + o;
        break;
    }

    const bool derecha = m_alignment & Qt::AlignRight;
    const bool centro = m_alignment & Qt::AlignHCenter;
    int capX = 0;
    int glX = 0;
    switch (m_layout) {
    case TvxBotonLayout::blGlyphLeft:
        // With W 100, cw 40 and gw 16, centred gives glX 22 and capX 38; left-aligned puts the
        // glyph at 4 and the text at 20, the text's own blank separating them.
        capX = centro ? (W - cw - gw) / 2 + gw : derecha ? W - 4 - cw : gw + 4;
        glX = centro ? (W - cw - gw) / 2 : derecha ? W - 4 - cw - gw : 4;
        break;
    case TvxBotonLayout::blGlyphRight:
        capX = centro ? (W - cw - gw) / 2 : derecha ? W - 4 - cw - gw : 4;
        glX = centro ? (W - cw - gw) / 2 + cw : derecha ? W - 4 - gw : cw + 4;
        break;
    case TvxBotonLayout::blGlyphTop:
    case TvxBotonLayout::blGlyphBottom:
        capX = centro ? (W - cw) / 2 : derecha ? W - 4 - cw : 4;
        glX = centro ? (W - gw) / 2 : derecha ? W - 4 - gw : 4;
        break;
    }
    d.caption = QPoint(capX + o, capY);
    d.glyph = QPoint(glX + o, glY);
    return d;
}

void TvxBoton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int W = width();
    const int H = height();
    const int o = m_down && m_style != TvxBotonStyle::bsEncarta ? 1 : 0;
    const QColor fondo = colorFondo();

    if (!m_transparent) {
        if (m_style == TvxBotonStyle::bsModern) {
            // The top quarter fades from the light colour to the background and the rest fades
            // back, inside a 2-pixel margin left for the frame.
            degradado(p, m_lightColor, fondo, 2, 2, W - 2, H / 4 + o);
            degradado(p, fondo, m_lightColor, 2, H / 4 + o, W - 2, H - 1);
        } else {
            p.fillRect(rect(), fondo);
        }
    }

    p.setBrush(Qt::NoBrush);
    if (m_style == TvxBotonStyle::bsModern) {
        // When not down, the inner rectangle is drawn in the background colour, so only the
        // rounded outline shows.
        p.setPen(m_down ? m_shadowColor : fondo);
        p.drawRect(QRect(QPoint(1, 1), QPoint(W - 3, H - 3)));
        p.setPen(m_shadowColor);
        p.drawRoundedRect(QRect(0, 0, W - 1, H - 1), 3, 3);
    } else if (isEnabled() && (!m_flat || m_mouseOver || m_down)) {
        p.setPen(m_down ? m_shadowColor : m_lightColor);
        p.drawLine(0, H - 1, 0, 0);
        p.drawLine(0, 0, W - 1, 0);
        p.setPen(m_down ? m_lightColor : m_shadowColor);
        p.drawLine(W - 1, 0, W - 1, H - 1);
        p.drawLine(W - 1, H - 1, 0, H - 1);
    }

    const Disposicion d = CalcularDisposicion();
    QFont letra = font();
    if (m_style == TvxBotonStyle::bsEncarta && m_down)
        letra.setBold(true);
    p.setFont(letra);
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(0x80, 0x80, 0x80));
    p.save();
    // Clips to the inside of the 1-pixel edge so a long caption cannot paint over it.
    p.setClipRect(QRect(QPoint(1, 1), QPoint(W - 2, H - 2)));
    const QFontMetrics fm(letra);
    // Adding the ascent turns the layout's top-left point into the baseline drawText expects.
    p.drawText(d.caption.x(), d.caption.y() + fm.ascent(), d.texto);
    p.restore();

    if (!d.celda.isEmpty()) {
        // The cell's bottom-left pixel is its transparent colour.
        QPixmap celda = m_glyph.copy(d.celda);
        const QImage imagen = celda.toImage();
        const QColor transparente = imagen.pixelColor(0, imagen.height() - 1);
        // Every pixel of that colour is masked out and left undrawn.
        celda.setMask(celda.createMaskFromColor(transparente, Qt::MaskInColor));
        p.drawPixmap(d.glyph, celda);
    }
}

void TvxBoton::ajustarTamano()
{
    if (!m_autoSize)
        return;
    QString texto = m_caption;
    // An empty caption or a lone mnemonic marker would measure as nothing; the added blank keeps
    // at least a line's height.
    if (texto.isEmpty() || texto == QLatin1String("&"))
        texto += QLatin1Char(' ');
    int flags = Qt::TextExpandTabs | Qt::TextShowMnemonic;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    // Without wrapping the limit is practically unbounded, so the text stays on one line; with
    // wrapping the current width (at least 1) is kept and only the height follows the text.
    const QRect limite(0, 0, m_wordWrap ? std::max(width(), 1) : 100000, 100000);
    const QSize medida = QFontMetrics(font()).boundingRect(limite, flags, texto).size();
    m_tamanoAuto = medida;
    QRect r = geometry();
    // Right-aligned buttons keep their right edge: right edge 199 and a measured width of 60 move
    // the left edge to 140.
    if (m_alignment & Qt::AlignRight)
        r.setLeft(r.right() + 1 - medida.width());
    r.setSize(medida);
    setGeometry(r);
    updateGeometry();
}

QSize TvxBoton::sizeHint() const
{
    // Returns the last autosize measurement, 100x23 until one has been made.
    return m_tamanoAuto;
}

void TvxBoton::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Ungrouped buttons stay down while held; a grouped button goes down on press, and pressing it
    // again while down releases it only with AllowAllUp.
    if (m_groupIndex == 0)
        SetDown(true);
    else if (!m_down)
        SetDown(true);
    else if (m_allowAllUp)
        SetDown(false);
}

void TvxBoton::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Only ungrouped buttons pop up on release; grouped ones keep their state.
    if (m_groupIndex == 0)
        SetDown(false);
    // A click needs the left button released inside the button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void TvxBoton::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit OnDblClick();
}

void TvxBoton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_mouseOver = true;
    // Repaints so a flat button shows or hides its edge.
    update();
    emit OnMouseEnter();
}

void TvxBoton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_mouseOver = false;
    update();
    emit OnMouseExit();
}
