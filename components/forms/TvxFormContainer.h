#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// A panel that hosts windows (plain QWidgets made its children) one at a time, filling it, and
// remembers the order in which they were shown: FormsOrder runs from the least to the most
// recently shown, each window at most once, so that leaving a window can show again the one
// that was shown before it (LastForm).
//
// Ownership: a hosted window is a Qt child of the container and dies with it. DestroyForm
// releases a window only after the running event handler has returned (ui::releaseLater), so a
// window may leave itself from its own button handler and the rest of that handler still runs
// on the live window. A window destroyed by other means leaves the lists on its own.
class TvxFormContainer : public QWidget {
    Q_OBJECT
public:
    // How a shown window is placed: filling the container, or at its own size in the top-left.
    enum class FormAlign { Client, None };

    explicit TvxFormContainer(QWidget* parent = nullptr);
    ~TvxFormContainer() override;

    // Moves AForm to the end of the show order, hosts it when needed and shows it in place of
    // the window shown so far (which is hidden, or destroyed when DestroyCurrent is set), then
    // gives it the input focus unless the focus is already inside it.
    void ShowFormEx(QWidget* AForm, bool DestroyCurrent, FormAlign Align = FormAlign::Client);
    // The same without touching the focus.
    void ShowForm(QWidget* AForm, bool DestroyCurrent);
    // Takes F out of the show order and destroys it (deferred, see above). A window that was
    // never shown here is destroyed all the same.
    void DestroyForm(QWidget* F);
    // Destroys every hosted window and empties the show order.
    void DestroyAllForms();

    // The most recently shown window still in the show order; nullptr when there is none.
    QWidget* LastForm() const;
    // The window on display; nullptr when none is.
    QWidget* ActiveForm() const { return m_active; }
    // The show order, least recent first.
    QList<QWidget*> FormsOrder() const;
    // Every window hosted here (a child window, shown or not) and not yet destroyed.
    QList<QWidget*> Forms() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Tab and Shift+Tab go round the controls of the window on display and never leave it for
    // the host's own controls: keys typed on after them would change what lies there.
    bool focusNextPrevChild(bool next) override;

private:
    void host(QWidget* form);
    void moveToEnd(QWidget* form);
    void display(QWidget* form, bool destroyCurrent, FormAlign align);
    void placeActive();
    void forget(QObject* form);

    QList<QPointer<QWidget>> m_order;
    QList<QPointer<QWidget>> m_hosted;     // shown here at least once: watched for destruction
    QList<QPointer<QWidget>> m_released;   // destroyed by DestroyForm, release pending
    QPointer<QWidget> m_active;
    FormAlign m_align = FormAlign::Client;
};
