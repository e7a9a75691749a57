#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace Asentra {

// The library's notice: the message in a read-only text, "Aceptar" and "Cancelar". Escape
// closes it unaccepted. A message longer than the text makes the window grow to show it whole,
// up to the screen; the text scrolls beyond. "Aceptar" also records in the user's settings file
// that the notice was seen (the setting is informative: a file that cannot be written is
// ignored).
class TFormDialogoAviso : public QDialog {
    Q_OBJECT
public:
    explicit TFormDialogoAviso(QWidget* parent = nullptr);

    void setMensaje(const QString& mensaje);
    QString mensaje() const;

    QLabel* Imagen;
    QTextEdit* MemoMensaje;
    QCheckBox* chkCambioTipoRemesa;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BotonAceptarClick();
};

// CONFIG_D5SQL_<user>.INI in the user's documents folder (the program's folder without one).
QString FicheroConfiguracionUsuario();

} // namespace Asentra
