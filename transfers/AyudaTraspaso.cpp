/*
 * Builds and shows the quick-help windows. Html turns an AyudaRapida's lines into one
 * pre-formatted block, and MostrarAyudaRapida fills TFormAyudaRapida with it and runs the window
 * modally. BotonAyuda makes the "?" buttons whose clicks run a guarded callback; the AyudaRapida
 * overload captures a copy of the help, so the button does not depend on the caller's value.
 */
#include "AyudaTraspaso.h"

#include "FormAyudaRapida.h"
#include "TvxBoton.h"

#include "ui/Guarded.h"
#include "ui/Modal.h"

#include <QLabel>
#include <QTextBrowser>

namespace {

QString Html(const AyudaRapida& Ayuda)
{
    // Pre-formatted lines in a fixed-width font: the examples are columns of accounts and amounts.
    QString html = QStringLiteral("<div style=\"white-space: pre; font-family: monospace;\">");
    for (qsizetype i = 0; i < Ayuda.Lineas.size(); ++i) {
        const QString& linea = Ayuda.Lineas[i];
        // "<br>" goes between lines rather than after each one, so the block has no trailing empty
        // line.
        if (i > 0)
            html += QStringLiteral("<br>");
        // Matching is by whole-line text, so every line equal to a highlighted one is highlighted,
        // repeats and blank lines included.
        if (Ayuda.Destacadas.contains(linea))
            html += QStringLiteral("<span style=\"color: blue; font-weight: bold; text-decoration: underline;\">")
                    + linea.toHtmlEscaped() + QStringLiteral("</span>");
        else
            html += linea.toHtmlEscaped();
    }
    return html + QStringLiteral("</div>");
}

} // namespace

void MostrarAyudaRapida(QWidget* Padre, const AyudaRapida& Ayuda)
{
    // The window lives on the stack only for the modal run.
    TFormAyudaRapida ventana(Padre);
    ventana.setWindowTitle(Ayuda.Caption);
    ventana.PanelTitulo->setText(Ayuda.Titulo);
    ventana.TextoAyuda->setHtml(Html(Ayuda));
    ventana.resize(Ayuda.Ancho, Ayuda.Alto);
    ui::ejecutarModal(ventana);
}

TvxBoton* BotonAyuda(QWidget* Padre, const QString& Nombre, const QString& Hint,
                     std::function<void()> Mostrar)
{
    auto* b = new TvxBoton(Padre);
    b->setObjectName(Nombre);
    b->setFixedSize(22, 22);
    b->SetFlat(true);
    b->SetCaption(QStringLiteral("?"));
    b->SetHint(Hint);
    QObject::connect(b, &TvxBoton::OnClick, b, ui::guarded(std::move(Mostrar)));
    return b;
}

TvxBoton* BotonAyuda(QWidget* Padre, const QString& Nombre, const QString& Hint,
                     const AyudaRapida& Ayuda)
{
    return BotonAyuda(Padre, Nombre, Hint, [Padre, Ayuda] { MostrarAyudaRapida(Padre, Ayuda); });
}
