#pragma once
// Application-wide hints: an event filter on the application takes over every tooltip
// request and shows the hint (a control's tooltip, or its nearest parent's) in THintWindow.
// Moving onto another control while a hint is up shows that control's hint at once.
// Hints stay off until SetHintDisplay(true) (start-up switches them on).
// The controller also watches the pointer itself: whenever it comes to rest on a control,
// the hint shows, even in a window that is not the active one, where the toolkit sends no
// tooltip request (the player worked in another program and came back).
#include <QBasicTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QApplication;
class QWidget;

namespace roder {

class THintWindow;

class THintController : public QObject {
    Q_OBJECT
public:
    explicit THintController(QObject* parent = nullptr);
    ~THintController() override;

    void SetEnabled(bool enabled);
    bool Enabled() const { return m_enabled; }
    THintWindow* Window() const { return m_window; }

    // Shows the hint of the control (or its nearest parent with one); hides when none.
    void ShowHintFor(QWidget* widget, const QPoint& globalPointer);
    void Hide();

    // The control whose hint stands for this widget: itself or its nearest parent with a hint.
    static QWidget* HintOwner(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void PointerMoved(QWidget* widget, const QPoint& globalPointer);

    THintWindow* m_window;
    QPointer<QWidget> m_owner;
    bool m_enabled = false;
    QBasicTimer m_rest;        // runs while the pointer rests
    QPointer<QWidget> m_under; // the widget the pointer rests on
    QPoint m_restingAt;
};

// Installs the controller on the application (once) and returns it.
THintController* InstallHintWindow(QApplication& app);
// The installed controller, or null.
THintController* HintController();
// Switches hint display on or off for the whole application.
void SetHintDisplay(bool on);

} // namespace roder
