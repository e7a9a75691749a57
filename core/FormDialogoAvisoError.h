#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;

// How the error box looks folded and unfolded: the long text shows only with the details.
struct EstadoDetalles {
    int Altura;
    QString TextoBoton;
    bool MemoVisible;
};
EstadoDetalles EstadoDeDetalles(bool Detalles);

// The error box of Varios::AvisoError: the short text, and the long one behind "Detalles".
// It always opens folded; unfolded, it grows to show the whole long text, up to the screen, and
// the text scrolls beyond. "Aceptar" (default and cancel button), Enter and Escape accept it.
class TFormDialogoAvisoError : public QDialog {
    Q_OBJECT
public:
    explicit TFormDialogoAvisoError(QWidget* parent = nullptr);

    QString fMensajeCorto;
    QString fMensajeLargo;
    bool fDetalles = false;

    QLabel* LabelMensajeCorto;
    QTextEdit* MemoMensajeLargo;
    QPushButton* BotonDetalles;
    QPushButton* BotonAceptar;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AplicarDetalles();
    void BotonDetallesClick();
};
