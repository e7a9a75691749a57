#pragma once

#include <QDialog>

class QLabel;
class QTextBrowser;

// The quick-help window of the information buttons: the caller sets the caption, the title
// panel's text and the text, and shows it modally. Escape closes it from any control; a link in
// the text opens in the system's handler.
class TFormAyudaRapida : public QDialog {
    Q_OBJECT
public:
    explicit TFormAyudaRapida(QWidget* parent = nullptr);

    QLabel* PanelTitulo;
    QTextBrowser* TextoAyuda;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
