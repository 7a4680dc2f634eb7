#include "app/TForm3.h"

#include <QTimer>

#include "services/AppTitle.h"
#include "widgets/artwork/TBackgroundPicture.h"

namespace roder {

TForm3::TForm3(const TServices& services, int interval, TPictureCache* pictures, QWidget* parent)
    : TTopLevelWindow(services, TWindowBorder::FixedNoButtons, parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(ApplicationTitle());
    setFixedSize(DesignClientSize);
    auto* picture = new TBackgroundPicture(TPicture::Intro, pictures, this);
    picture->setObjectName(QStringLiteral("Image1"));

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(interval);
    m_timer1->setTimerType(Qt::PreciseTimer); // a coarse timer may come up to 5% late
    Connect(m_timer1, &QTimer::timeout, &TForm3::Timer1Timer);
    m_timer1->start();
}

void TForm3::SetWelcome(TTopLevelWindow* welcome)
{
    m_welcome = welcome;
}

void TForm3::Timer1Timer()
{
    m_timer1->stop(); // first, so a modal box shown by the welcome window cannot let it fire again
    hide();
    destroy(); // never shown again: its native window and screen buffer go now
    if (m_welcome)
        m_welcome->Open();
}

void TForm3::FormClose()
{
    m_timer1->stop(); // the welcome window does not follow
    Services().appExit->RequestEnd();
}

void TForm3::closeEvent(QCloseEvent* event)
{
    TTopLevelWindow::closeEvent(event);
    Handle([this] { FormClose(); });
}

} // namespace roder
