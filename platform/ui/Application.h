#pragma once

#include <QApplication>

#include <memory>

namespace ui {

class MessageBoxHandler;
class ScreenCursor;

// The program's application object. While it lives, mensaje/pregunta show Qt message boxes and
// WaitCursor shows the screen's wait cursor (a test script installed later takes precedence),
// and every window opens within its screen (fitWindowsWhenShown).
// No exception ends the program from the event loop: notify swallows SilentAbort and reports
// any other exception through mensaje ("Error").
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<MessageBoxHandler> m_messages;
    std::unique_ptr<ScreenCursor> m_cursor;
};

} // namespace ui
