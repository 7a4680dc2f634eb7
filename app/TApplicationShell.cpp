#include "app/TApplicationShell.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/TPaintAhead.h"
#include "app/Tsplash.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/TAppStyle.h"
#include "widgets/layout/TPageHost.h"

namespace roder {

namespace {

// Runs `then` from the event loop once the watched window has been painted, or after a
// while when no paint comes (a platform that does not paint hidden or offscreen windows).
class TAfterFirstPaint : public QObject {
public:
    // fallbackMs 0: only a paint runs it.
    TAfterFirstPaint(QWidget* window, int fallbackMs, std::function<void()> then)
        : QObject(window), m_then(std::move(then))
    {
        // A child that covers the whole window may get the paint instead of the window.
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>())
            child->installEventFilter(this);
        if (fallbackMs > 0)
            QTimer::singleShot(fallbackMs, this, [this] { Run(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { Run(); }); // after the paint has reached the screen
        return false;
    }

private:
    void Run()
    {
        if (m_then)
            std::exchange(m_then, nullptr)();
        deleteLater();
    }
    std::function<void()> m_then;
};

} // namespace

template <typename TWindow> TWindow* TApplicationShell::Keep(TWindow* window)
{
    m_made.emplace_back(QString::fromLatin1(window->metaObject()->className()), window->objectName());
    m_windows.emplace_back(window);
    return window;
}

void TApplicationShell::MakeAndLetGo(QWidget* page)
{
    // Made in its place in the order, as start-up has always made it, and let go at once:
    // nothing ever shows it (every page button makes a fresh page), so keeping it would only
    // hold its controls' memory for the whole run.
    m_made.emplace_back(QString::fromLatin1(page->metaObject()->className()), page->objectName());
    delete page;
}

TApplicationShell::TApplicationShell(std::string gameFolder, TServices services, TWindowFactories factories,
                                     int introInterval, TStart start)
    : m_services(std::move(services)), m_factories(std::move(factories)), m_gameFolder(std::move(gameFolder))
{
    m_context.install = &m_install;
    m_context.services = &m_services;
    m_context.pageHostSize = &m_pageHostSize;
    m_context.caches = &m_caches;
    if (auto* style = dynamic_cast<TAppStyle*>(QApplication::style()))
        style->UseCaches(&m_caches.controls);

    if (start == TStart::IntroFirst) {
        // Drawn on another thread while the intro's window is made and mapped: its first
        // paint finds the picture ready, or waits for the rest of it.
        const QSize pixels = (QSizeF(TForm3::DesignClientSize) * qApp->devicePixelRatio()).toSize();
        m_caches.pictures.DrawAhead({{TPicture::Intro, pixels}});
    }
    m_intro = Keep(new TForm3(m_services, introInterval, &m_caches.pictures));
    if (start == TStart::IntroFirst) {
        m_intro->Open();
        new TAfterFirstPaint(m_intro, 200, [this] { MakeTheOtherWindows(); });
    } else {
        MakeTheOtherWindows();
    }
}

void TApplicationShell::MakeTheOtherWindows()
{
    m_services.wavePlayer->Prepare(); // the welcome window starts the menu sound
    m_welcome = Keep(new TForm1(m_install, m_services, m_gameFolder));
    MakeAndLetGo(m_factories.graphics(m_context));
    auto* splash = Keep(new Tsplash(&m_caches.pictures));

    // Every press of a page button makes a fresh page with the context as it stands then.
    TForm2::TPages pages;
    pages.gameplay = [this] { return m_factories.gameplay(m_context); };
    pages.graphics = [this] { return m_factories.graphics(m_context); };
    pages.flyNow = [this] { return m_factories.flyNow(m_context); };
    pages.sound = [this] { return m_factories.sound(m_context); };
    m_panel = Keep(new TForm2(m_install, m_services, m_pageHostSize, splash, std::move(pages)));

    MakeAndLetGo(m_factories.flyNow(m_context));
    MakeAndLetGo(m_factories.sound(m_context));
    MakeAndLetGo(m_factories.gameplay(m_context));
    m_context.missionWindow = Keep(m_factories.mission(m_context));
    m_context.gunnerArcWindow = Keep(m_factories.gunnerArc(m_context));
    m_context.mapIconWindow = Keep(m_factories.mapIcons(m_context));

    m_intro->SetWelcome(m_welcome);
    m_welcome->SetMainPanel(m_panel);
    DrawPicturesAheadOfUse();
    new TAfterFirstPaint(m_welcome, 0, [this] {
        new TPaintAhead(m_panel->PageHost(), m_context,
                        {m_factories.gameplay, m_factories.graphics, m_factories.flyNow, m_factories.sound});
    });
}

// Once the windows are made (behind the intro), the pictures of every page and window the
// panel can open are drawn on another thread: no page or window then draws its picture
// when it opens, and the UI thread is not held up by them.
void TApplicationShell::DrawPicturesAheadOfUse()
{
    const qreal ratio = m_panel->devicePixelRatioF();
    const QSize host = m_pageHostSize.isEmpty() ? QSize(800, 600) : m_pageHostSize;
    auto device = [ratio](QSize size) { return (QSizeF(size) * ratio).toSize(); };
    std::vector<std::pair<TPicture, QSize>> pictures{{TPicture::Gameplay, device(host)},
                                                     {TPicture::Graphics, device(host)},
                                                     {TPicture::FlyNow, device(host)},
                                                     {TPicture::Sound, device(host)}};
    if (auto* map = m_context.mapIconWindow ? m_context.mapIconWindow->findChild<TBackgroundPicture*>() : nullptr)
        pictures.emplace_back(TPicture::MapIcons, device(map->size()));
    m_caches.pictures.DrawAhead(std::move(pictures));
}

TApplicationShell::~TApplicationShell()
{
    // Last made, first gone; the splash page goes with the panel's page host.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        delete it->data();
    if (auto* style = dynamic_cast<TAppStyle*>(QApplication::style()))
        style->UseCaches(nullptr);
}

void TApplicationShell::Start()
{
    if (!m_intro->isVisible())
        m_intro->Open();
}

std::vector<QWidget*> TApplicationShell::Windows() const
{
    std::vector<QWidget*> windows;
    for (const auto& window : m_windows)
        windows.push_back(window.data());
    return windows;
}

} // namespace roder
