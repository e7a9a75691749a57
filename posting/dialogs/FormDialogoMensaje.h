#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

namespace Asentra {

// A question with four answers: TipoControl 1 "Si", 2 "Si a Todo", 3 "No", 4 "No a Todo", 0
// closed otherwise. With Temporizar it closes by itself after ten seconds; a question whose
// "Si" changes data (CambiaDatos) then answers "No", any other "Si". The window grows to show
// the whole long text, up to the screen; the text scrolls beyond.
class TFormDialogoMensaje : public QDialog {
    Q_OBJECT
public:
    explicit TFormDialogoMensaje(QWidget* parent = nullptr);

    bool Temporizar = false;
    bool CambiaDatos = true;
    int TipoControl = 0;
    QString MensajeCorto;
    QString MensajeLargo;

    QLabel* LabelMensajeCorto;
    QTextEdit* MemoMensajeLargo;
    QPushButton* BotonSi;
    QPushButton* BotonSiATodo;
    QPushButton* BotonNo;
    QPushButton* BotonNoATodo;
    QTimer* Temporizador;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TemporizadorTimer();
};

} // namespace Asentra
