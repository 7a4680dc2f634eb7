/*
 * Opens a top-level window, centred the first time and left in its place after that. Open raises a
 * visible window or shows a hidden one; showEvent then runs FormShow through Handle.
 */
#include "widgets/TTopLevelWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

#include "widgets/TProportionalScaler.h"

namespace roder {

TTopLevelWindow::TTopLevelWindow(const TServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services)
{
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
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and must not run FormShow again.
    if (!event->spontaneous())
        Handle([this] { FormShow(); });
}

} // namespace roder
