/*
 * While the application object lives, the message box and screen cursor handlers are installed and
 * windows are fitted to their screen. Exceptions that escape event delivery go to reportException.
 */
#include "ui/Application.h"

#include "seam/Dialogs.h"
#include "seam/WaitCursor.h"
#include "ui/FitToScreen.h"
#include "ui/MessageBoxHandler.h"
#include "ui/ReportException.h"
#include "ui/ScreenCursor.h"

namespace ui {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv),
      m_messages(std::make_unique<MessageBoxHandler>()),
      m_cursor(std::make_unique<ScreenCursor>())
{
    setMessageHandler(m_messages.get());
    setCursorHandler(m_cursor.get());
    fitWindowsWhenShown(*this);
}

Application::~Application()
{
    // The handler is cleared only if it is still this one, so a handler installed later stays in
    // place.
    if (messageHandler() == m_messages.get())
        setMessageHandler(nullptr);
    setCursorHandler(nullptr);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

} // namespace ui
