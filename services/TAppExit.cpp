#include "services/TAppExit.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

namespace roder {

TAppExit::TAppExit() : TAppExit([] { QCoreApplication::quit(); }) {}

TAppExit::TAppExit(TQuit quit) : m_quit(std::move(quit)) {}

void TAppExit::RequestEnd()
{
    if (m_pending)
        return;
    m_pending = true;
    m_loopLevel = QThread::currentThread()->loopLevel();
    QTimer::singleShot(0, &m_timers, [this] { EndWhenNoBoxIsOpen(); });
}

void TAppExit::EndWhenNoBoxIsOpen()
{
    // A box's own event loop runs this too; quitting there would close the box unread and
    // make every later box return at once. So wait for the loop the request came from.
    const bool inBox = QThread::currentThread()->loopLevel() > m_loopLevel || QApplication::activeModalWidget() ||
                       QApplication::activePopupWidget();
    if (inBox) {
        QTimer::singleShot(RetryInterval, &m_timers, [this] { EndWhenNoBoxIsOpen(); });
        return;
    }
    m_pending = false;
    m_quit();
}

} // namespace roder
