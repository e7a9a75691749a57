/*
 * Builds the quick-help dialog: a grey title label over a read-only text browser that takes the
 * rest of the height. Links do not navigate inside the browser; anchorClicked hands them to
 * QDesktopServices. Escape rejects the dialog from any control.
 */
#include "FormAyudaRapida.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

TFormAyudaRapida::TFormAyudaRapida(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAyudaRapida"));
    setWindowTitle(QStringLiteral("Pantalla de Ayuda"));
    resize(640, 460);
    PanelTitulo = new QLabel(QStringLiteral("Consulta Avanzada de Artículos"), this);
    PanelTitulo->setObjectName(QStringLiteral("PanelTitulo"));
    PanelTitulo->setStyleSheet(
        QStringLiteral("background: grey; color: white; font-size: 19px; padding: 4px;"));
    TextoAyuda = new QTextBrowser(this);
    TextoAyuda->setObjectName(QStringLiteral("TextoAyuda"));
    TextoAyuda->setReadOnly(true);
    // Without this the browser would replace its own text with the link's target; the connection
    // below opens it outside instead.
    TextoAyuda->setOpenLinks(false);
    TextoAyuda->setStyleSheet(QStringLiteral("background: #ffffe1;"));
    connect(TextoAyuda, &QTextBrowser::anchorClicked, this,
            [](const QUrl& enlace) { QDesktopServices::openUrl(enlace); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelTitulo);
    layout->addWidget(TextoAyuda, 1);
}

void TFormAyudaRapida::keyPressEvent(QKeyEvent* event)
{
    // Escape rejects; every other key goes to QDialog's own handling.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
