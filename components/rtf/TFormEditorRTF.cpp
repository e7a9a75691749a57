/*
 * Runs the rich-text editor dialog. SetRTF loads RTF through LectorRtf and RTF() writes it back
 * through EscritorRtf, while the toolbars apply formats to the selection and to the typing format.
 * Zoom multiplies every stored point size and the widget's base font by the ratio of the new
 * percentage to the old one, so SetRTF, RTF(), the size boxes and the default-font commands all
 * convert between real and zoomed sizes with escala(). On first show the window rereads the user
 * configuration and, for new text, formats the whole text with the stored default. Accepting goes
 * through m_alGuardarYSalir when it is set, and cancelling asks before dropping changes.
 */
#include "TFormEditorRTF.h"

#include "EscritorRtf.h"
#include "LectorRtf.h"
#include "TvxBoton.h"

#include "ui/Guarded.h"
#include "ui/Modal.h"
#include "seam/Dialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Sizes offered in real points. The boxes are editable, so other values can be typed.
const QStringList tamanos = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                             "20", "22", "24", "26", "28", "36", "48", "72"};

QComboBox* comboTamanos(const QString& nombre, QWidget* padre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(true);
    c->addItems(tamanos);
    return c;
}

// A flat tool button. `conmuta` makes it a toggle whose checked state the format handlers read.
QToolButton* boton(const QString& nombre, const QString& texto, QWidget* padre, bool conmuta = false)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setCheckable(conmuta);
    b->setAutoRaise(true);
    return b;
}

// Multiplies every size the text carries (characters and paragraphs) by `factor`.
void escalarTamanos(QTextDocument& documento, double factor)
{
    // Only sizes stored explicitly are changed. Text with no size of its own follows the widget's
    // base font, which SetZoom scales separately.
    QTextCursor cursor(&documento);
    // A single edit block, so the whole rescale forms one step.
    cursor.beginEditBlock();
    for (QTextBlock bloque = documento.begin(); bloque.isValid(); bloque = bloque.next()) {
        // The block's char format is what an empty paragraph shows and what typing at its start
        // takes, so it is scaled too: 10 pt times 1.5 gives 15 pt.
        if (bloque.charFormat().fontPointSize() > 0) {
            QTextCharFormat f;
            f.setFontPointSize(bloque.charFormat().fontPointSize() * factor);
            cursor.setPosition(bloque.position());
            cursor.mergeBlockCharFormat(f);
        }
        for (auto it = bloque.begin(); !it.atEnd(); ++it) {
            const QTextFragment trozo = it.fragment();
            const double puntos = trozo.charFormat().fontPointSize();
            if (!trozo.isValid() || puntos <= 0)
                continue;
            QTextCharFormat f;
            f.setFontPointSize(puntos * factor);
            // Selects exactly the fragment's range and merges only the size, keeping its other
            // properties.
            cursor.setPosition(trozo.position());
            cursor.setPosition(trozo.position() + trozo.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(f);
        }
    }
    cursor.endEditBlock();
}

} // namespace

// `carpeta` is kept because alMostrarPrimeraVez builds the configuration again from it.
TFormEditorRTF::TFormEditorRTF(QWidget* parent, const QString& carpeta)
    : QDialog(parent)
    , m_carpeta(carpeta)
    , m_configuracion(carpeta)
{
    setObjectName(QStringLiteral("wwRichEditForm"));
    setWindowTitle(QStringLiteral("Editor de Texto"));
    crearControles();
}

TFormEditorRTF::~TFormEditorRTF() = default;

// The controls are made in the order the keyboard visits them.
void TFormEditorRTF::crearControles()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 4);
    m_menu = new QMenuBar(this);
    raiz->setMenuBar(m_menu);

    m_texto = new QTextEdit(this);
    m_texto->setObjectName(QStringLiteral("RichEdit1"));
    // The widget's point size before any zoom. It is the 100 % base that SetZoom multiplies and
    // RTF() restores.
    m_tamanoBase = m_texto->font().pointSizeF();

    // Toolbar2: editing commands and the default font.
    m_toolbar2 = new QWidget(this);
    m_toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    auto* barra = new QHBoxLayout(m_toolbar2);
    barra->setContentsMargins(4, 2, 4, 2);
    crearOrdenesEdicion(*barra);
    crearLetraPorDefecto(*barra);
    barra->addStretch();
    raiz->addWidget(m_toolbar2);

    // FormatBar2: the format of the selection.
    m_formatBar2 = new QWidget(this);
    m_formatBar2->setObjectName(QStringLiteral("FormatBar2"));
    auto* formato = new QHBoxLayout(m_formatBar2);
    formato->setContentsMargins(4, 2, 4, 2);
    crearLetraSeleccion(*formato);
    crearParrafoYColor(*formato);
    formato->addStretch();
    raiz->addWidget(m_formatBar2);
    // Connected after both bars exist, because formatoCambiado updates their buttons and boxes.
    connect(m_texto, &QTextEdit::currentCharFormatChanged, this, &TFormEditorRTF::formatoCambiado);

    raiz->addWidget(m_texto, 1);
    raiz->addLayout(crearPie());
    // Built after the bars, because the View actions connect to them.
    crearMenus();

    resize(760, 480);
}

// New, print, find, cut, copy, paste, undo and redo.
void TFormEditorRTF::crearOrdenesEdicion(QHBoxLayout& barra)
{
    const auto orden = [&](const QString& nombre, const QString& texto, auto accion) {
        QToolButton* b = boton(nombre, texto, m_toolbar2);
        connect(b, &QToolButton::clicked, this, ui::guarded(accion));
        barra.addWidget(b);
        return b;
    };
    // Clears the whole text, formats included.
    orden(QStringLiteral("NewButton"), QStringLiteral("Nuevo"), [this] { m_texto->clear(); });
    orden(QStringLiteral("PrintButton"), QStringLiteral("Imprimir"), [this] {
        QPrinter impresora;
        QPrintDialog dialogo(&impresora, this);
        if (ui::ejecutarModal(dialogo) == QDialog::Accepted)
            m_texto->print(&impresora);
    });
    // Searches forward from the cursor. When nothing is found it moves to the start and searches
    // once more, so the search wraps around the text once.
    orden(QStringLiteral("FindButton"), QStringLiteral("Buscar"), [this] {
        QInputDialog dialogo(this);
        dialogo.setObjectName(QStringLiteral("FindDialog"));
        dialogo.setWindowTitle(QStringLiteral("Buscar"));
        dialogo.setLabelText(QStringLiteral("Texto a buscar:"));
        if (ui::ejecutarModal(dialogo) == QDialog::Accepted && !dialogo.textValue().isEmpty() &&
            !m_texto->find(dialogo.textValue())) {
            QTextCursor inicio = m_texto->textCursor();
            inicio.movePosition(QTextCursor::Start);
            m_texto->setTextCursor(inicio);
            m_texto->find(dialogo.textValue());
        }
    });
    orden(QStringLiteral("CutButton"), QStringLiteral("Cortar"), [this] { m_texto->cut(); });
    orden(QStringLiteral("CopyButton"), QStringLiteral("Copiar"), [this] { m_texto->copy(); });
    orden(QStringLiteral("PasteButton"), QStringLiteral("Pegar"), [this] { m_texto->paste(); });
    orden(QStringLiteral("UndoButton"), QStringLiteral("Deshacer"), [this] { m_texto->undo(); });
    orden(QStringLiteral("RedoButton"), QStringLiteral("Rehacer"), [this] { m_texto->redo(); });
}

// Help, and the default font: saved from the selection, chosen, and applied to the selection.
void TFormEditorRTF::crearLetraPorDefecto(QHBoxLayout& barra)
{
    const auto vxBoton = [&](const QString& nombre, const QString& texto, const QString& pista,
                             auto accion) {
        auto* b = new TvxBoton(m_toolbar2);
        b->setObjectName(nombre);
        b->SetCaption(texto);
        b->SetHint(pista);
        b->SetFlat(true);
        b->SetTransparent(true);
        b->SetAlignment(Qt::AlignHCenter);
        b->SetAutoSize(true);
        b->setMinimumSize(b->sizeHint().width() + 12, 23);
        connect(b, &TvxBoton::OnClick, this, ui::guarded(accion));
        barra.addWidget(b);
        return b;
    };
    vxBoton(QStringLiteral("vxBotonAydaFormaCobro"), QStringLiteral(" ? "), QString(),
            [this] { Ayuda(); });
    vxBoton(QStringLiteral("vxBotonGuardarConfRTF"), QStringLiteral("Guardar Letra por Defecto"),
            QStringLiteral("Guardar Tipo de Letra y Color del texto seleccionado, como valores por "
                           "defecto."),
            [this] { GuardarLetraPorDefecto(); });
    m_fontNameComboDefecto = new QFontComboBox(m_toolbar2);
    m_fontNameComboDefecto->setObjectName(QStringLiteral("FontNameComboDefecto"));
    m_fontNameComboDefecto->setMaxVisibleItems(20);
    m_fontNameComboDefecto->setMaximumWidth(170);
    barra.addWidget(m_fontNameComboDefecto);
    m_fontSizeComboDefecto = comboTamanos(QStringLiteral("FontSizeComboDefecto"), m_toolbar2);
    barra.addWidget(m_fontSizeComboDefecto);
    vxBoton(QStringLiteral("vxBoton1"), QStringLiteral("Aplicar"),
            QStringLiteral("Cambia el Tipo de Letra por defecto al texto seleccionado."),
            [this] { Aplicar(); });
}

// The font, size, bold, underline and italic of the selection.
void TFormEditorRTF::crearLetraSeleccion(QHBoxLayout& formato)
{
    m_fontNameCombo = new QFontComboBox(m_formatBar2);
    m_fontNameCombo->setObjectName(QStringLiteral("FontNameCombo"));
    m_fontNameCombo->setMaximumWidth(170);
    formato.addWidget(m_fontNameCombo);
    m_fontSizeCombo = comboTamanos(QStringLiteral("FontSizeCombo"), m_formatBar2);
    formato.addWidget(m_fontSizeCombo);
    m_negrita = boton(QStringLiteral("BoldButton"), QStringLiteral("B"), m_formatBar2, true);
    m_subrayado = boton(QStringLiteral("UnderlineButton"), QStringLiteral("U"), m_formatBar2, true);
    m_cursiva = boton(QStringLiteral("ItalicButton"), QStringLiteral(" I"), m_formatBar2, true);
    for (QToolButton* b : {m_negrita, m_subrayado, m_cursiva})
        formato.addWidget(b);
    // The button's new checked state sets the attribute either way, so unchecking bold writes
    // normal weight.
    connect(m_negrita, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        aplicarFormato(f);
    });
    connect(m_subrayado, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        aplicarFormato(f);
    });
    connect(m_cursiva, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        aplicarFormato(f);
    });
    connect(m_fontNameCombo, &QFontComboBox::textActivated, this, [this](const QString& familia) {
        QTextCharFormat f;
        f.setFontFamilies({familia});
        aplicarFormato(f);
    });
    // The typed size is a real size. It is stored multiplied by escala() so it shows at the
    // current zoom, and RTF() divides it back. Text that is not a positive number changes nothing.
    connect(m_fontSizeCombo, &QComboBox::textActivated, this, [this](const QString& tamano) {
        bool ok = false;
        const double puntos = tamano.toDouble(&ok);
        if (ok && puntos > 0) {
            QTextCharFormat f;
            f.setFontPointSize(puntos * escala());
            aplicarFormato(f);
        }
    });
}

// Alignment, bullets, colour and highlight.
void TFormEditorRTF::crearParrafoYColor(QHBoxLayout& formato)
{
    const std::pair<const char*, Qt::Alignment> alineaciones[] = {
        {"LeftAlign", Qt::AlignLeft}, {"CenterAlign", Qt::AlignHCenter},
        {"RightAlign", Qt::AlignRight}, {"JustifyAlign", Qt::AlignJustify}};
    const char* textosAlineacion[] = {"Izquierda", "Centro", "Derecha", "Justificar"};
    for (int i = 0; i < 4; ++i) {
        const Qt::Alignment a = alineaciones[i].second;
        QToolButton* b = boton(QLatin1String(alineaciones[i].first),
                               QString::fromUtf8(textosAlineacion[i]), m_formatBar2);
        // `a` is captured by value, so each button keeps its own alignment.
        connect(b, &QToolButton::clicked, this, [this, a] { m_texto->setAlignment(a); });
        formato.addWidget(b);
    }
    QToolButton* vinetas = boton(QStringLiteral("BulletsButton"), QStringLiteral("Viñetas"), m_formatBar2);
    connect(vinetas, &QToolButton::clicked, this, [this] {
        QTextCursor c = m_texto->textCursor();
        // Works as a toggle: inside a list only the current paragraph leaves it; elsewhere a disc
        // list is created. EscritorRtf writes lists as plain text, so bullets are lost in RTF().
        if (QTextList* lista = c.currentList())
            lista->remove(c.block());
        else
            c.createList(QTextListFormat::ListDisc);
    });
    formato.addWidget(vinetas);
    QToolButton* color = boton(QStringLiteral("ColorButton"), QStringLiteral("Color"), m_formatBar2);
    connect(color, &QToolButton::clicked, this, [this] {
        // The dialog starts at the colour of the text at the cursor; cancelling it changes
        // nothing.
        QColorDialog dialogo(m_texto->textColor(), this);
        if (ui::ejecutarModal(dialogo) == QDialog::Accepted) {
            QTextCharFormat f;
            f.setForeground(dialogo.selectedColor());
            aplicarFormato(f);
        }
    });
    formato.addWidget(color);
    QToolButton* resaltar = boton(QStringLiteral("HighlightButton"), QStringLiteral("Resaltar"), m_formatBar2);
    connect(resaltar, &QToolButton::clicked, this, [this] {
        QTextCharFormat f;
        // The highlight is always yellow.
        f.setBackground(QColor(Qt::yellow));
        aplicarFormato(f);
    });
    formato.addWidget(resaltar);
}

// OK, Cancel and the zoom.
QHBoxLayout* TFormEditorRTF::crearPie()
{
    auto* abajo = new QHBoxLayout;
    abajo->setContentsMargins(6, 0, 6, 0);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("RxSlider1"));
    // Zoom runs from 150 to 300 percent. valueChanged drives SetZoom, and SetZoom moves the slider
    // itself when it is called directly.
    m_slider->setRange(150, 300);
    m_slider->setValue(150);
    m_slider->setMaximumWidth(200);
    connect(m_slider, &QSlider::valueChanged, this, &TFormEditorRTF::SetZoom);
    abajo->addWidget(m_slider);
    abajo->addStretch();
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("btnAceptar"));
    // With auto-default off and no default button set, Enter presses neither button.
    aceptar->setAutoDefault(false);
    connect(aceptar, &QPushButton::clicked, this, ui::guarded([this] { GuardarYSalir(); }));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    cancelar->setAutoDefault(false);
    // The overriding reject runs, so Cancel asks about changes just as Esc does.
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    abajo->addWidget(aceptar);
    abajo->addWidget(cancelar);
    return abajo;
}

void TFormEditorRTF::crearMenus()
{
    QMenu* archivo = m_menu->addMenu(QStringLiteral("&Archivo"));
    QAction* guardarYSalir = archivo->addAction(QStringLiteral("&Guardar y Salir"));
    guardarYSalir->setObjectName(QStringLiteral("GuardarySalir1"));
    connect(guardarYSalir, &QAction::triggered, this, ui::guarded([this] { GuardarYSalir(); }));
    QMenu* ver = m_menu->addMenu(QStringLiteral("&Ver"));
    const auto barraVisible = [&](const QString& texto, const QString& nombre, QWidget* panel) {
        QAction* a = ver->addAction(texto);
        a->setObjectName(nombre);
        a->setCheckable(true);
        a->setChecked(true);
        // Each item starts checked to match its visible bar and shows or hides the bar directly.
        connect(a, &QAction::toggled, panel, &QWidget::setVisible);
    };
    barraVisible(QStringLiteral("Barra de &Heramientas"), QStringLiteral("ViewToolbarItem"), m_toolbar2);
    barraVisible(QStringLiteral("Barra de &Formato"), QStringLiteral("ViewFormatBarItem"), m_formatBar2);

}

void TFormEditorRTF::SetRTF(const QString& rtf)
{
    QTextDocument& documento = *m_texto->document();
    // The reader gives real sizes; they are brought to the current zoom so that loaded text
    // matches typed text.
    LectorRtf::Leer(rtf, documento);
    if (m_zoom != 100)
        escalarTamanos(documento, escala());
    // Loading is not an edit: it cannot be undone and does not count as a change for reject.
    documento.clearUndoRedoStacks();
    documento.setModified(false);
}

QString TFormEditorRTF::RTF() const
{
    // Written at its real sizes, whatever the zoom.
    std::unique_ptr<QTextDocument> copia(m_texto->document()->clone());
    // The copy is rescaled, so the visible text keeps its zoom. With escala() at 1.5, a 15-point
    // run is written as \fs20, which is 10 pt.
    escalarTamanos(*copia, 1.0 / escala());
    // The base font goes back to the unzoomed size, which EscritorRtf writes for runs that have no
    // size of their own.
    QFont base = copia->defaultFont();
    base.setPointSizeF(m_tamanoBase);
    copia->setDefaultFont(base);
    return EscritorRtf::Escribir(*copia);
}

void TFormEditorRTF::reject()
{
    // Only modified text asks. Cancelar keeps the dialog open, Si saves through GuardarYSalir
    // (which may still keep it open), and No closes without saving.
    if (m_texto->document()->isModified()) {
        const ui::Boton respuesta = ui::pregunta(
            windowTitle(), QStringLiteral("El texto ha cambiado. ¿Desea guardar los cambios?"),
            {ui::Boton::Si, ui::Boton::No, ui::Boton::Cancelar}, ui::Boton::Si);
        if (respuesta == ui::Boton::Cancelar)
            return;
        if (respuesta == ui::Boton::Si) {
            GuardarYSalir();
            return;
        }
    }
    QDialog::reject();
}

void TFormEditorRTF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_cargando makes this setup run only on the first show, after the base class has shown the
    // window.
    if (m_cargando) {
        m_cargando = false;
        alMostrarPrimeraVez();
    }
}

void TFormEditorRTF::alMostrarPrimeraVez()
{
    // The management program writes the user and the new-text mark just before it opens the
    // editor: they are read when the window shows.
    m_configuracion = ConfiguracionRTF(m_carpeta);
    // Read once here; Aplicar later takes the stored colour and toggles from m_letra.
    m_letra = m_configuracion.Leer();
    if (m_configuracion.EsArticuloNuevo()) {
        // The whole text, and what is typed after it, takes the stored default.
        QTextCharFormat f;
        f.setFontFamilies({m_letra.Font});
        // A Size that is not a positive whole number, such as "10.5", gives 9 points; the result
        // is scaled to the zoom like any typed size.
        f.setFontPointSize((m_letra.Size.toInt() > 0 ? m_letra.Size.toInt() : 9) * escala());
        // A colour text that cannot be read falls back to black.
        f.setForeground(ConfiguracionRTF::StringToColor(m_letra.Color).value_or(QColor(Qt::black)));
        f.setFontWeight(m_letra.Neg1 == 1 ? QFont::Bold : QFont::Normal);
        f.setFontItalic(m_letra.Ita1 == 1);
        f.setFontUnderline(m_letra.Und1 == 1);
        QTextCursor todo(m_texto->document());
        todo.select(QTextCursor::Document);
        todo.setCharFormat(f);
        // Also sets the typing format, so an empty new text is typed in the default.
        m_texto->setCurrentCharFormat(f);
    }
    // Edit texts, not font choices: a stored font this machine lacks still shows by its name.
    m_fontNameCombo->setEditText(m_letra.Font);
    m_fontNameComboDefecto->setEditText(m_letra.Font);
    m_fontSizeCombo->setEditText(m_letra.Size);
    m_fontSizeComboDefecto->setEditText(m_letra.Size);
    QTextCursor fin = m_texto->textCursor();
    fin.movePosition(QTextCursor::End);
    m_texto->setTextCursor(fin);
    // setValue emits nothing when the slider already reads 150, so SetZoom is called directly as
    // well. When the zoom is already 150, that call only sets the base font size.
    m_slider->setValue(150);
    SetZoom(150);
    // What the window did on its own is not a change of the user's.
    m_texto->document()->clearUndoRedoStacks();
    m_texto->document()->setModified(false);
}

void TFormEditorRTF::aplicarFormato(const QTextCharFormat& formato)
{
    // The cursor merge changes the selected text; merging into the edit's current format also sets
    // the format of the text typed next.
    QTextCursor c = m_texto->textCursor();
    c.mergeCharFormat(formato);
    m_texto->mergeCurrentCharFormat(formato);
}

void TFormEditorRTF::formatoCambiado(const QTextCharFormat& formato)
{
    // setChecked does not emit clicked, so following the cursor applies no format.
    m_negrita->setChecked(formato.fontWeight() >= QFont::Bold);
    m_cursiva->setChecked(formato.fontItalic());
    m_subrayado->setChecked(formato.fontUnderline());
    // A format without families leaves the box showing the previous name.
    if (!formato.fontFamilies().toStringList().isEmpty())
        m_fontNameCombo->setEditText(formato.fontFamilies().toStringList().first());
    // The box shows the real size: with escala() at 1.5, a 15-point run shows as 10.
    if (formato.fontPointSize() > 0)
        m_fontSizeCombo->setEditText(QString::number(qRound(formato.fontPointSize() / escala())));
}

void TFormEditorRTF::Aplicar()
{
    QTextCharFormat f;
    // Takes the family from the default box. The size is set only when that box holds a positive
    // whole number; with escala() at 1.5, "12" becomes 18 points.
    f.setFontFamilies({m_fontNameComboDefecto->currentText()});
    const int tamano = m_fontSizeComboDefecto->currentText().toInt();
    if (tamano > 0)
        f.setFontPointSize(tamano * escala());
    if (const auto color = ConfiguracionRTF::StringToColor(m_letra.Color))
        f.setForeground(*color);
    // The stored toggles only turn attributes on, and only where the button is unchecked; Aplicar
    // never turns bold, italic or underline off.
    if (m_letra.Neg1 == 1 && !m_negrita->isChecked())
        f.setFontWeight(QFont::Bold);
    if (m_letra.Ita1 == 1 && !m_cursiva->isChecked())
        f.setFontItalic(true);
    if (m_letra.Und1 == 1 && !m_subrayado->isChecked())
        f.setFontUnderline(true);
    aplicarFormato(f);
    // Focus returns to the text so typing continues there.
    m_texto->setFocus();
}

void TFormEditorRTF::GuardarLetraPorDefecto()
{
    // The selection's font and size are copied into the default boxes first, so what is saved is
    // what those boxes then show.
    m_fontNameComboDefecto->setEditText(m_fontNameCombo->currentText());
    m_fontSizeComboDefecto->setEditText(m_fontSizeCombo->currentText());
    ConfiguracionRTF::LetraPorDefecto l;
    l.Font = m_fontNameComboDefecto->currentText();
    l.Size = m_fontSizeComboDefecto->currentText();
    // Uses the colour at the cursor. Text without its own colour has an empty brush, whose colour
    // is black, so it saves as "clBlack".
    l.Color = ConfiguracionRTF::ColorToString(m_texto->textCursor().charFormat().foreground().color());
    l.Neg1 = m_negrita->isChecked() ? 1 : 0;
    l.Ita1 = m_cursiva->isChecked() ? 1 : 0;
    l.Und1 = m_subrayado->isChecked() ? 1 : 0;
    // m_letra is updated before the write, so Aplicar uses the new default even if Guardar throws.
    m_letra = l;
    m_configuracion.Guardar(l);
}

void TFormEditorRTF::Ayuda()
{
    ui::mensaje(QString(),
                QStringLiteral("\r\n  Guardar Letra por Defecto \r\n\r\n  Te Guarda el Estilo RTF que usted "
                               "quiera para poder Aplicar de manera rápida seleccionando el Texto. "
                               "\r\n\r\n  El Estilo RTF (Tipo Letra, Tamaño, Color) se guarda en "
                               "EscritorioD5SQLUSUARIO.ini"));
}

void TFormEditorRTF::GuardarYSalir()
{
    // Without a callback the dialog simply accepts. A callback that returns false keeps the dialog
    // open with the text unchanged.
    if (!m_alGuardarYSalir || m_alGuardarYSalir())
        accept();
}

void TFormEditorRTF::SetZoom(int porcentaje)
{
    // The text widget has no zoom of its own: the sizes the text carries and its base font (the
    // size of the text that has none) grow with the percentage. Zooming is not an edit: the
    // text stays as modified as it was, and the undo steps (in the old sizes) are dropped.
    if (porcentaje <= 0)
        return;
    QTextDocument& documento = *m_texto->document();
    if (porcentaje != m_zoom) {
        // Ratio of the new zoom to the old one: going from 150 to 300 turns a 12-point run into 24
        // points, and going back to 150 returns it to 12.
        const double factor = static_cast<double>(porcentaje) / m_zoom;
        const bool modificado = documento.isModified();
        // The format typed text takes, as it was: the edit takes the scaled one of the text
        // under the cursor by itself, but not one chosen where no text is yet.
        QTextCharFormat actual = m_texto->currentCharFormat();
        // The size boxes follow the text's formats while they change: in the new zoom.
        m_zoom = porcentaje;
        escalarTamanos(documento, factor);
        if (actual.fontPointSize() > 0) {
            actual.setFontPointSize(actual.fontPointSize() * factor);
            m_texto->setCurrentCharFormat(actual);
        }
        documento.clearUndoRedoStacks();
        documento.setModified(modificado);
    }
    QFont f = m_texto->font();
    // Always computed from m_tamanoBase, never from the current size, so rounding does not build
    // up: a 9-point base at 150 % is 13.5 points.
    f.setPointSizeF(m_tamanoBase * porcentaje / 100.0);
    m_texto->setFont(f);
    // Moving the slider emits valueChanged and re-enters SetZoom with the same value, which then
    // only resets the base font.
    if (m_slider->value() != porcentaje)
        m_slider->setValue(porcentaje);
}
