#pragma once

#include <QPushButton>

namespace Asentra {

// The library's button: with EnterToTab (on by default) Enter moves the focus on, Up moves it
// back and Down clicks the button; any other key is handled as usual.
class TvxButton : public QPushButton {
    Q_OBJECT
public:
    explicit TvxButton(const QString& texto, QWidget* parent = nullptr);

    bool EnterToTab = true;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace Asentra
