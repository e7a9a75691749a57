#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

enum class TvxBotonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TvxBotonStyle { bsNormal, bsEncarta, bsModern };

// A button drawn entirely by itself: caption and a glyph strip (cell 0 normal, cell 1
// disabled) placed by layout and alignment, three drawing styles, a colour while pressed, a
// flat mode that shows its edge only under the mouse, exclusive groups like a speed button, and
// a key sequence typed into an associated control when clicked. Like the control it stands for
// it never takes the keyboard focus, so clicking it leaves the focus where the user was.
class TvxBoton : public QWidget {
    Q_OBJECT
public:
    explicit TvxBoton(QWidget* parent = nullptr);

    // Where the caption and the glyph go, as painted (the text includes the blank that
    // separates it from the glyph). Reachable without painting for tests.
    struct Disposicion {
        QString texto;
        QPoint caption;   // top-left of the text
        QPoint glyph;     // top-left of the glyph cell
        QRect celda;      // the cell of the strip that is drawn (empty without a glyph)
    };
    Disposicion CalcularDisposicion() const;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& valor);
    Qt::Alignment Alignment() const { return m_alignment; }   // left, right or centre
    void SetAlignment(Qt::Alignment valor);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool valor) { m_allowAllUp = valor; }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool valor);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool valor);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& valor);
    // No value (clNone) keeps Color while down.
    std::optional<QColor> ColorWhenDown() const { return m_colorWhenDown; }
    void SetColorWhenDown(std::optional<QColor> valor);
    QColor LightColor() const { return m_lightColor; }
    void SetLightColor(const QColor& valor);
    QColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(const QColor& valor);
    bool Down() const { return m_down; }
    // Pressing one button of a group (same parent, same non-zero GroupIndex) releases the others.
    void SetDown(bool valor);
    bool Flat() const { return m_flat; }
    void SetFlat(bool valor);
    // Sets NumGlyphs to width / height; a null pixmap empties the glyph.
    const QPixmap& Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap& valor);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int valor);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int valor);
    TvxBotonLayout Layout() const { return m_layout; }
    void SetLayout(TvxBotonLayout valor);
    TvxBotonStyle Style() const { return m_style; }
    // On a screen of 256 colours or fewer the style stays bsNormal; bsModern centres.
    void SetStyle(TvxBotonStyle valor);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool valor);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& valor) { setToolTip(valor); }
    bool MouseOver() const { return m_mouseOver; }

    // Caption; enabled and visible; key sequence; associated control.
    void SetParametros(const QString& Titulo, bool Activo, const QString& BufferTeclas,
                       QWidget* ControlAsociado);
    // Sets the associated control; with none, Clear.
    void EstablecerControl(QWidget* Nuevo_Control);
    // Empty caption, disabled, no key sequence, no associated control.
    void Clear();
    QString BufferTeclas() const { return m_bufferTeclas; }
    QWidget* ControlAsociado() const { return m_controlAsociado; }

    // A click: with a key sequence and an associated control, focuses the control and types the
    // sequence into it (ui::sendKeys syntax), then raises OnClick. A sequence that cannot be
    // read throws std::invalid_argument before anything is typed.
    virtual void Click();
    virtual QString GetLabelText() const { return m_caption; }

    QSize sizeHint() const override;

signals:
    void OnClick();
    void OnDblClick();
    void OnMouseEnter();
    void OnMouseExit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void repintar();
    void ajustarTamano();
    QColor colorFondo() const;

    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_allowAllUp = false;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    QColor m_color;
    std::optional<QColor> m_colorWhenDown;
    QColor m_lightColor = Qt::white;
    QColor m_shadowColor = Qt::black;
    bool m_down = false;
    bool m_flat = false;
    QPixmap m_glyph;
    int m_numGlyphs = 0;
    int m_groupIndex = 0;
    TvxBotonLayout m_layout = TvxBotonLayout::blGlyphLeft;
    TvxBotonStyle m_style = TvxBotonStyle::bsNormal;
    bool m_transparent = false;
    bool m_mouseOver = false;
    QString m_bufferTeclas;
    QPointer<QWidget> m_controlAsociado;
    QSize m_tamanoAuto{100, 23};
};
