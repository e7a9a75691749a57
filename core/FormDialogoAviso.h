#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The modal notice of Varios::Aviso: a white panel with the message and one "Aceptar" button.
// "Aceptar", Enter and Escape all close it accepted; only the title-bar button rejects it.
class TFormDialogoAviso : public QDialog {
    Q_OBJECT
public:
    explicit TFormDialogoAviso(QWidget* parent = nullptr);

    void setMensaje(const QString& mensaje);

    QLabel* LabelMensaje;
    QLabel* Imagen;
    QPushButton* BotonAceptar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
