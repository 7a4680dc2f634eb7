#include "widgets/layout/TTopLevelWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "widgets/layout/TProportionalScaler.h"

namespace roder {

TTopLevelWindow::TTopLevelWindow(const TServices& services, TWindowBorder border, QWidget* parent)
    : QWidget(parent, BorderFlags(border)), THandlers(this, services.boxes.get()), m_services(services),
      m_border(border)
{
}

TTopLevelWindow::TTopLevelWindow(const TServices& services, QWidget* parent)
    : TTopLevelWindow(services, TWindowBorder::Fixed, parent)
{
}

void TTopLevelWindow::EnableProportionalScaling(QSize designClientSize)
{
    EnableProportionalScaling(designClientSize, IsFixed(m_border));
}

void TTopLevelWindow::EnableProportionalScaling(QSize designClientSize, bool fixedSize)
{
    resize(designClientSize);
    if (fixedSize)
        setFixedSize(designClientSize);
    m_scaler = new TProportionalScaler(this, designClientSize);
    m_scaler->Start();
}

void TTopLevelWindow::Open()
{
    if (isVisible()) {
        // A minimised window counts as visible: restored, it does not load again.
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
    } else {
        if (!m_shownBefore)
            CentreOnScreen();
        m_shownBefore = true;
        show();
    }
    activateWindow();
}

void TTopLevelWindow::CentreOnScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TTopLevelWindow::showEvent(QShowEvent* event)
{
    PublishBorderHints(this, m_border); // before the window is mapped
    QWidget::showEvent(event);
    if (!event->spontaneous())
        RunLoad([this] { FormShow(); });
}

void TTopLevelWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return; // minimised: it comes back as it was
    // Qt links a window to the application each time it becomes the active window, and a
    // window closed while active keeps that link: every opening of a separate window added
    // one more, for the whole run. A closed window is linked again when next active.
    if (QWindow* window = windowHandle())
        QObject::disconnect(window, SIGNAL(focusObjectChanged(QObject*)), qApp, SLOT(_q_updateFocusObject(QObject*)));
}

} // namespace roder
