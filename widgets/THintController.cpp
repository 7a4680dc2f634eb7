/*
 * Shows control hints in a window of its own in place of Qt's tooltips. InstallHintWindow creates
 * one controller and makes it the application's event filter, so it sees events before their
 * receivers do. A tooltip request goes through HintOwner, which finds the nearest widget with a
 * tooltip text, to the hint window. A click, key press, wheel turn or window deactivation hides
 * it.
 */
#include "widgets/THintController.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>

#include "widgets/THintWindow.h"

namespace roder {

namespace {

// Turns null when the application deletes the controller, its child, after which SetHintDisplay
// does nothing.
QPointer<THintController> g_controller;

} // namespace

THintController::THintController(QObject* parent) : QObject(parent), m_window(new THintWindow) {}

THintController::~THintController()
{
    delete m_window;
}

void THintController::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        Hide();
}

QWidget* THintController::HintOwner(QWidget* widget)
{
    // The top-level window is still examined, but the climb ends there, so a dialog does not show
    // a hint of its parent.
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w;
    }
    return nullptr;
}

void THintController::ShowHintFor(QWidget* widget, const QPoint& globalPointer)
{
    QWidget* owner = m_enabled ? HintOwner(widget) : nullptr;
    if (!owner) {
        Hide();
        return;
    }
    m_owner = owner;
    m_window->ShowHint(owner->toolTip(), globalPointer);
}

void THintController::Hide()
{
    m_owner = nullptr;
    m_window->hide();
}

bool THintController::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget == m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ToolTip:
        ShowHintFor(widget, static_cast<QHelpEvent*>(event)->globalPos());
        return true; // the toolkit's own tooltip never shows
    case QEvent::Enter:
        // While a hint is up, the next control's hint comes without the usual delay.
        if (m_window->isVisible() && HintOwner(widget) != m_owner)
            ShowHintFor(widget, QCursor::pos());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        if (m_window->isVisible())
            Hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

THintController* InstallHintWindow(QApplication& app)
{
    if (!g_controller) {
        g_controller = new THintController(&app);
        app.installEventFilter(g_controller);
    }
    return g_controller;
}

THintController* HintController()
{
    return g_controller;
}

void SetHintDisplay(bool on)
{
    if (g_controller)
        g_controller->SetEnabled(on);
}

} // namespace roder
