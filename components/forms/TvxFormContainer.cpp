#include "TvxFormContainer.h"

#include "ui/EventLoop.h"

#include <QResizeEvent>

namespace {

// A control of `form` that Tab, going forward (`next`) or back from `from`, stops at: it takes
// the focus by Tab (through its focus proxy when it has one), is shown and enabled, and is no
// inner part of a compound control whose outer part stops instead (a date field's line). A
// control whose focus proxy is hidden (a page control's bar with its tabs hidden) cannot take
// the focus: Tab goes on to the controls within it.
bool tabStop(QWidget* w, QWidget* form, const QWidget* from, bool next)
{
    QWidget* proxy = w->focusProxy();
    while (proxy && proxy->focusProxy())
        proxy = proxy->focusProxy();
    const QWidget* target = proxy ? proxy : w;
    const bool inner = proxy && (next ? proxy->isAncestorOf(w) : w->isAncestorOf(proxy));
    return form->isAncestorOf(w) && !inner && target != from
           && (target->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(form)
           && target->isVisibleTo(form);
}

// The control a window would give the focus to: the one it had last, else the first control in
// its tab order that takes the focus.
QWidget* focusTarget(QWidget* form)
{
    if (QWidget* last = form->focusWidget(); last && form->isAncestorOf(last))
        return last;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (tabStop(w, form, nullptr, true))
            return w;
    }
    return form;
}

} // namespace

TvxFormContainer::TvxFormContainer(QWidget* parent) : QWidget(parent) {}

// The hosted windows go with the Qt children, after this object's members: they must not call
// back into it while they die.
TvxFormContainer::~TvxFormContainer()
{
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
}

void TvxFormContainer::ShowFormEx(QWidget* AForm, bool DestroyCurrent, FormAlign Align)
{
    if (!AForm)
        return;
    moveToEnd(AForm);
    display(AForm, DestroyCurrent, Align);
    QWidget* focus = window()->focusWidget();
    if (!focus || (focus != AForm && !AForm->isAncestorOf(focus)))
        focusTarget(AForm)->setFocus(Qt::OtherFocusReason);
}

bool TvxFormContainer::focusNextPrevChild(bool next)
{
    QWidget* focus = window()->focusWidget();
    if (!m_active || !focus || !m_active->isAncestorOf(focus))
        return QWidget::focusNextPrevChild(next);
    const auto step = [next](QWidget* w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget* w = step(focus); w && w != focus; w = step(w)) {
        if (tabStop(w, m_active, focus, next)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

void TvxFormContainer::ShowForm(QWidget* AForm, bool DestroyCurrent)
{
    if (!AForm)
        return;
    moveToEnd(AForm);
    display(AForm, DestroyCurrent, FormAlign::Client);
}

void TvxFormContainer::DestroyForm(QWidget* F)
{
    if (!F)
        return;
    m_order.removeAll(F);
    m_hosted.removeAll(F);
    if (!m_released.contains(F))
        m_released << F;
    if (m_active == F)
        m_active = nullptr;
    F->hide();
    ui::releaseLater(*F);
}

void TvxFormContainer::DestroyAllForms()
{
    const QList<QWidget*> forms = Forms();
    for (QWidget* form : forms)
        DestroyForm(form);
    m_order.clear();
}

QWidget* TvxFormContainer::LastForm() const
{
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

QList<QWidget*> TvxFormContainer::FormsOrder() const
{
    QList<QWidget*> result;
    for (const QPointer<QWidget>& form : m_order) {
        if (form)
            result << form;
    }
    return result;
}

QList<QWidget*> TvxFormContainer::Forms() const
{
    // Every child window, also one created here and never shown, except those on their way out.
    QList<QWidget*> result;
    for (QWidget* form : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!m_released.contains(form))
            result << form;
    }
    return result;
}

void TvxFormContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeActive();
}

void TvxFormContainer::host(QWidget* form)
{
    if (m_hosted.contains(form))
        return;
    if (form->parentWidget() != this || form->isWindow())
        form->setParent(this);   // a child widget now, no longer a window of its own
    m_hosted << form;
    connect(form, &QObject::destroyed, this, &TvxFormContainer::forget);
}

void TvxFormContainer::moveToEnd(QWidget* form)
{
    m_order.removeAll(form);
    m_order << form;
}

void TvxFormContainer::display(QWidget* form, bool destroyCurrent, FormAlign align)
{
    host(form);
    if (m_active && m_active != form) {
        if (destroyCurrent)
            DestroyForm(m_active);   // also leaves the show order: LastForm never returns it
        else
            m_active->hide();
    }
    m_active = form;
    m_align = align;
    placeActive();
    form->show();
    form->raise();
}

void TvxFormContainer::placeActive()
{
    if (!m_active)
        return;
    if (m_align == FormAlign::Client)
        m_active->setGeometry(rect());
    else
        m_active->move(0, 0);
}

void TvxFormContainer::forget(QObject* form)
{
    // Called from QObject's destructor: compare addresses only, the widget part is gone.
    auto same = [form](const QPointer<QWidget>& p) { return p.isNull() || p.data() == form; };
    m_order.removeIf(same);
    m_hosted.removeIf(same);
    m_released.removeIf(same);
}
