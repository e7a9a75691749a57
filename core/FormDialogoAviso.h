#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

// The modal notice of Varios::Aviso: a white panel with the message and one "Aceptar" button.
// "Aceptar", Enter and Escape all close it accepted; only the title-bar button rejects it. A
// message longer than the panel makes the window grow to show it whole, up to the screen; the
// message scrolls beyond.
class TFormDialogoAviso : public QDialog {
    Q_OBJECT
public:
    explicit TFormDialogoAviso(QWidget* parent = nullptr);

    void setMensaje(const QString& mensaje);

    QLabel* LabelMensaje;
    QLabel* Imagen;
    QPushButton* BotonAceptar;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QScrollArea* m_vista;
};
