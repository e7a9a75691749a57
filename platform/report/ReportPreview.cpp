/*
 * A preview dialog over a ReportDocument. setDocument stores the pages, builds a thumbnail for
 * each and shows the first. Navigation, thumbnails and search all go through showPage, which
 * clamps the number, syncs the thumbnail selection and renders the page as an image at screen
 * resolution scaled by the zoom. The zoom is a fixed percentage or is recomputed from the viewport
 * on each render and resize; m_page of 0 means no page is shown, and updateActions derives button
 * states and the page status from it.
 */
#include "report/ReportPreview.h"

#include "report/ReportError.h"
#include "report/ReportPainter.h"
#include "seam/Dialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace report {

namespace {

constexpr double kMmPerInch = 25.4;
// At 14 dpi an A4 page is about 116 by 164 pixels, which fits the 160-pixel side panel.
constexpr double kThumbnailDpi = 14;
constexpr int kThumbnailPanelWidth = 160;
constexpr double kMinZoom = 10;
constexpr double kMaxZoom = 500;

} // namespace

ReportPreview::ReportPreview(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vista previa"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    buildToolBar();
    layout->addWidget(m_toolBar);

    auto* body = new QHBoxLayout;
    m_sidePanel = new QWidget(this);
    m_sidePanel->setFixedWidth(kThumbnailPanelWidth);
    auto* sideLayout = new QVBoxLayout(m_sidePanel);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_thumbnails = new QListWidget(m_sidePanel);
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setResizeMode(QListView::Adjust);
    sideLayout->addWidget(m_thumbnails);
    // A row below 0, as when the list is emptied, shows nothing.
    connect(m_thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showPage(row + 1);
    });
    body->addWidget(m_sidePanel);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageView = new QLabel;
    m_scroll->setWidget(m_pageView);
    body->addWidget(m_scroll, 1);
    layout->addLayout(body, 1);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    // Panel 0 shows the page, 1 the zoom and 2 the search result; only the last stretches.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(m_statusBar);
        m_statusPanels.append(panel);
        m_statusBar->addWidget(panel, i == 2 ? 1 : 0);
    }
    layout->addWidget(m_statusBar);
    resize(900, 700);
    // With no document every navigation and print action starts disabled.
    updateActions();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolBar()
{
    m_first = m_toolBar->addAction(QStringLiteral("Primera página"), this,
                                   &ReportPreview::firstPage);
    m_first->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    m_previous = m_toolBar->addAction(QStringLiteral("Página anterior"), this,
                                      &ReportPreview::previousPage);
    m_previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_next = m_toolBar->addAction(QStringLiteral("Página siguiente"), this,
                                  &ReportPreview::nextPage);
    m_next->setShortcut(QKeySequence(Qt::Key_PageDown));
    m_last = m_toolBar->addAction(QStringLiteral("Última página"), this,
                                  &ReportPreview::lastPage);
    m_last->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    m_toolBar->addSeparator();
    // Each step multiplies or divides the zoom by 1.25, within the clamp in setZoom.
    m_toolBar->addAction(QStringLiteral("Ampliar"), this, [this] { setZoom(m_zoom * 1.25); })
        ->setShortcut(QKeySequence::ZoomIn);
    m_toolBar->addAction(QStringLiteral("Reducir"), this, [this] { setZoom(m_zoom / 1.25); })
        ->setShortcut(QKeySequence::ZoomOut);
    m_toolBar->addAction(QStringLiteral("Ancho de página"), this, &ReportPreview::zoomToPageWidth);
    m_toolBar->addAction(QStringLiteral("Página completa"), this,
                         &ReportPreview::zoomToWholePage);
    m_toolBar->addSeparator();
    m_search = new QLineEdit(m_toolBar);
    m_search->setPlaceholderText(QStringLiteral("Buscar"));
    m_search->setMaximumWidth(160);
    m_toolBar->addWidget(m_search);
    // Return in the search box searches from the page after the current one, like the toolbar
    // action.
    connect(m_search, &QLineEdit::returnPressed, this, &ReportPreview::findNext);
    m_toolBar->addAction(QStringLiteral("Buscar siguiente"), this, &ReportPreview::findNext)
        ->setShortcut(QKeySequence::FindNext);
    m_toolBar->addSeparator();
    m_print = m_toolBar->addAction(QStringLiteral("Imprimir"), this, &ReportPreview::print);
    m_print->setShortcut(QKeySequence::Print);
    m_save = m_toolBar->addAction(QStringLiteral("Guardar"), this, &ReportPreview::save);
    m_save->setShortcut(QKeySequence::Save);
    m_toolBar->addSeparator();
    m_toolBar->addAction(QStringLiteral("Cerrar"), this, &QDialog::reject);
}

void ReportPreview::setDocument(ReportDocument document)
{
    m_document = std::move(document);
    // Reset so showPage(1) is not skipped as the page already shown.
    m_page = 0;
    fillThumbnails();
    showPage(1);
    // For an empty document showPage returns at once, so the view is cleared and the actions
    // updated here.
    if (pageCount() == 0) {
        render();
        updateActions();
    }
    emit documentChanged();
}

void ReportPreview::fillThumbnails()
{
    // Blocked so clearing and filling the list does not trigger showPage through
    // currentRowChanged.
    const QSignalBlocker blocker(m_thumbnails);
    m_thumbnails->clear();
    QSize largest;
    for (const ReportPage& page : m_document.pages) {
        const QImage image = ReportPainter::pageImage(page, kThumbnailDpi);
        largest = largest.expandedTo(image.size());
        m_thumbnails->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(image)),
                                                  QString::number(page.number)));
    }
    // Every thumbnail cell takes the size of the largest page, so mixed orientations line up.
    m_thumbnails->setIconSize(largest);
}

void ReportPreview::showPage(int number)
{
    if (pageCount() == 0)
        return;
    number = std::clamp(number, 1, pageCount());
    if (number == m_page)
        return;
    m_page = number;
    {
        // Blocked so selecting the thumbnail does not call showPage again.
        const QSignalBlocker blocker(m_thumbnails);
        m_thumbnails->setCurrentRow(number - 1);
    }
    render();
    updateActions();
    emit pageChanged(number);
}

void ReportPreview::setZoom(double percent)
{
    m_zoomMode = ZoomMode::Percent;
    m_zoom = std::clamp(percent, kMinZoom, kMaxZoom);
    render();
}

void ReportPreview::zoomToPageWidth()
{
    m_zoomMode = ZoomMode::PageWidth;
    render();
}

void ReportPreview::zoomToWholePage()
{
    m_zoomMode = ZoomMode::WholePage;
    render();
}

double ReportPreview::screenDpi() const { return logicalDpiX(); }

void ReportPreview::render()
{
    if (m_page == 0) {
        m_pageView->clear();
        m_pageView->adjustSize();
        return;
    }
    // The fit modes recompute the zoom from the viewport less an 8-pixel allowance. Example: a
    // viewport 808 pixels wide and a 210 mm page at 96 dpi, about 794 pixels, give roughly 101%.
    const ReportPage& page = m_document.pages[static_cast<std::size_t>(m_page - 1)];
    const QSizeF paperPx = page.paperSize * (screenDpi() / kMmPerInch);
    const QSize room = m_scroll->viewport()->size() - QSize(8, 8);
    if (m_zoomMode == ZoomMode::PageWidth)
        m_zoom = std::clamp(100.0 * room.width() / paperPx.width(), kMinZoom, kMaxZoom);
    else if (m_zoomMode == ZoomMode::WholePage)
        m_zoom = std::clamp(100.0 * std::min(room.width() / paperPx.width(),
                                             room.height() / paperPx.height()),
                            kMinZoom, kMaxZoom);
    // The page is painted again at the zoomed resolution rather than scaled from a bitmap.
    const QImage image = ReportPainter::pageImage(page, screenDpi() * m_zoom / 100.0);
    m_pageView->setPixmap(QPixmap::fromImage(image));
    m_pageView->adjustSize();
    setStatusText(1, QStringLiteral("%1%").arg(qRound(m_zoom)));
}

void ReportPreview::updateActions()
{
    const bool any = pageCount() > 0;
    m_first->setEnabled(m_page > 1);
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < pageCount());
    m_last->setEnabled(m_page < pageCount());
    // Printing needs at least one page and permission from setPrintAllowed.
    m_print->setEnabled(any && m_printAllowed);
    setStatusText(0, any ? QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount())
                         : QString());
}

bool ReportPreview::findNext()
{
    // The search starts after the current page and goes round to the first; 0 means no page
    // matched.
    const int found = m_document.findText(m_search->text(), m_page);
    if (found == 0) {
        setStatusText(2, QStringLiteral("Texto no encontrado"));
        return false;
    }
    setStatusText(2, QString());
    showPage(found);
    return true;
}

void ReportPreview::setPrintAllowed(bool allowed)
{
    m_printAllowed = allowed;
    updateActions();
}

void ReportPreview::setStatusText(int panel, const QString& text)
{
    m_statusPanels.at(panel)->setText(text);
}

QString ReportPreview::statusText(int panel) const { return m_statusPanels.at(panel)->text(); }

QImage ReportPreview::shownPage() const { return m_pageView->pixmap().toImage(); }

void ReportPreview::print()
{
    if (pageCount() == 0 || !m_printAllowed)
        return;
    // ReportPainter::print reads the range chosen in the dialog, whose bounds are set in
    // choosePrinter.
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(printer))
        return;
    try {
        ReportPainter::print(m_document, printer);
    } catch (const ReportError&) {
        ui::mensaje(windowTitle(), QStringLiteral("No se ha podido imprimir el informe."),
                    ui::Icono::Error);
    }
}

void ReportPreview::save() {}

bool ReportPreview::choosePrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    return dialog.exec() == QDialog::Accepted;
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The fit zooms depend on the viewport size, so they are recomputed on every resize; a fixed
    // percentage is left as it is.
    if (m_zoomMode != ZoomMode::Percent)
        render();
}

} // namespace report
