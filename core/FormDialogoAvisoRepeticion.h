#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

// The answers of the repetition question, as the transfer loops read them: Traspasadas 1
// transfers the posted document again, 2 stops the run; Todas 1 stops asking.
enum class BotonRepeticion { Si, No, SiATodo, Cancelar };
struct RespuestaRepeticion {
    int Traspasadas = 0;
    int Todas = 0;
    bool operator==(const RespuestaRepeticion&) const = default;
};
RespuestaRepeticion RespuestaDe(BotonRepeticion Boton);

// The question asked before a document already posted is transferred again: "Sí", "No",
// "Sí a Todo", "Cancelar", each closing it accepted. Closed any other way (title-bar button,
// Escape) both answers stay 0, as "No". Enter presses "No": skipping is the harmless answer.
class TFormDialogoAvisoRepeticion : public QDialog {
    Q_OBJECT
public:
    explicit TFormDialogoAvisoRepeticion(QWidget* parent = nullptr);

    int Traspasadas = 0;
    int Todas = 0;

    QLabel* LabelMensaje;
    QLabel* Imagen;
    QPushButton* BotonSi;
    QPushButton* BotonNo;
    QPushButton* BotonSiATodo;
    QPushButton* BotonCancelar;

protected:
    // The question shows whole as the notice does (TFormDialogoAviso).
    void showEvent(QShowEvent* event) override;

private:
    QScrollArea* m_vista;
    QPushButton* nuevoBoton(const QString& texto, const QString& nombre, BotonRepeticion boton);
};
