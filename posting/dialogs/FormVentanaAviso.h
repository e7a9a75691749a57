#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class TvxDBEdit;

namespace Asentra {

class TvxButton;

// Asks for an account code of the company's number of digits. The caller reads the edit's
// text after the window closed with "Aceptar".
class TFormVentanaAviso : public QDialog {
    Q_OBJECT
public:
    explicit TFormVentanaAviso(QWidget* parent = nullptr);

    // Shows the window modally for code `cuenta`; the code typed, or nothing when cancelled.
    static std::optional<QString> PedirCuenta(const QString& cuenta, int digitosEmp);

    QLabel* LabelTitulo;
    QLabel* LabelTexto;
    QLabel* Label1;
    TvxDBEdit* vxDBEdittTexto;
    TvxButton* vxButton1;
    TvxButton* vxButton2;
    int digitosEmp = 0;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace Asentra
