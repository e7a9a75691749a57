#pragma once

#include "report/ReportDocument.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QScrollArea;
class QStatusBar;
class QToolBar;

namespace report {

// The preview window of laid-out reports: one page at a time with zoom, moves to the first,
// previous, next and last page, a side panel of page thumbnails, printing, and a save command
// that derived windows implement (formats, e-mail). It shows a document and never lays one
// out, so browsing and printing cannot change what the report computed.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    enum class ZoomMode { Percent, PageWidth, WholePage };

    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    void setDocument(ReportDocument document);
    const ReportDocument& document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    int currentPage() const { return m_page; }   // 1-based; 0 without pages

    void showPage(int number);   // clamped to the pages there are
    void firstPage() { showPage(1); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(pageCount()); }

    // 100 is the paper's real size on the screen.
    double zoom() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoom(double percent);
    void zoomToPageWidth();
    void zoomToWholePage();

    QToolBar* toolBar() const { return m_toolBar; }
    QAction* firstAction() const { return m_first; }
    QAction* previousAction() const { return m_previous; }
    QAction* nextAction() const { return m_next; }
    QAction* lastAction() const { return m_last; }
    QAction* printAction() const { return m_print; }
    QAction* saveAction() const { return m_save; }
    // False disables printing (the print command stays disabled whatever the document).
    void setPrintAllowed(bool allowed);
    bool printAllowed() const { return m_printAllowed; }
    QLineEdit* searchField() const { return m_search; }
    // Shows the next page holding the text of the search field; false when none holds it.
    bool findNext();
    QWidget* thumbnailPanel() const { return m_sidePanel; }
    QListWidget* thumbnails() const { return m_thumbnails; }
    QStatusBar* statusBar() const { return m_statusBar; }
    // The status bar has three panels: 0 the page, 1 the zoom, 2 free for derived windows.
    void setStatusText(int panel, const QString& text);
    QString statusText(int panel) const;
    // The page as it is shown now.
    QImage shownPage() const;

public slots:
    // Asks for a printer and prints the pages chosen there; a failure is shown as a message.
    virtual void print();
    // Saves the report; the base does nothing (derived windows choose formats).
    virtual void save();

signals:
    void pageChanged(int number);
    // A new document is shown (derived windows start unattended exports here).
    void documentChanged();

protected:
    // Lets the user choose the printer; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer);
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolBar();
    void fillThumbnails();
    void render();
    void updateActions();
    double screenDpi() const;

    ReportDocument m_document;
    int m_page = 0;
    double m_zoom = 100;
    ZoomMode m_zoomMode = ZoomMode::Percent;
    bool m_printAllowed = true;

    QToolBar* m_toolBar = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_print = nullptr;
    QAction* m_save = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_sidePanel = nullptr;
    QListWidget* m_thumbnails = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageView = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QList<QLabel*> m_statusPanels;
};

} // namespace report
