#include "widgets/layout/THintController.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTimerEvent>

#include "widgets/layout/THintWindow.h"

namespace roder {

namespace {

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
    if (!enabled) {
        m_rest.stop();
        Hide();
    }
}

QWidget* THintController::HintOwner(QWidget* widget)
{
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
    if (m_window->isVisible() && owner == m_owner)
        return; // already up: the toolkit's request and the rest of the pointer both ask
    m_owner = owner;
    m_window->ShowHint(owner->toolTip(), globalPointer);
}

void THintController::PointerMoved(QWidget* widget, const QPoint& globalPointer)
{
    if (!m_enabled)
        return;
    // A move the control did not take passes on to its parents: the control under the
    // pointer is the one resting.
    QWidget* window = widget->window();
    QWidget* under = window->childAt(window->mapFromGlobal(globalPointer));
    m_under = under ? under : window;
    m_restingAt = globalPointer;
    m_rest.start(m_under->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, m_under), this);
}

void THintController::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_rest.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_rest.stop();
    if (m_under && m_under->isVisible())
        ShowHintFor(m_under, m_restingAt);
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
        // Taken only when a hint came: the toolkit then wakes the next tooltip at once, as it
        // should after a hint, not after a rest on a spot without one.
        event->setAccepted(m_window->isVisible());
        return true; // the toolkit's own tooltip never shows
    case QEvent::Enter: {
        const auto* enter = dynamic_cast<const QEnterEvent*>(event); // a bare Enter has no position
        const QPoint pointer = enter ? enter->globalPosition().toPoint() : QCursor::pos();
        // While a hint is up, the next control's hint comes without the usual delay.
        if (m_window->isVisible() && HintOwner(widget) != m_owner)
            ShowHintFor(widget, pointer);
        // The pointer coming in from outside the window may move no further: the toolkit then
        // has no move to report, and the rest starts here.
        else if (QGuiApplication::mouseButtons() == Qt::NoButton)
            PointerMoved(widget, pointer);
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() == Qt::NoButton)
            PointerMoved(widget, move->globalPosition().toPoint());
        break;
    }
    case QEvent::Leave:
        if (widget == m_under)
            m_rest.stop();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        m_rest.stop();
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
