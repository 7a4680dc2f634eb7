#include "app/TApplicationShell.h"

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Tsplash.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackdrop.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/layout/TPageHost.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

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

// While the player reads the welcome window, a page of each kind the panel can open is made
// and painted off screen, and thrown away: what the first page of a kind would pay on top of
// the next (its captions drawn, the glyphs of its fonts, its controls' first polish) is paid
// before the player presses. The work goes in pieces of a few milliseconds, one per turn of
// the event loop, so that a click waits for no more than one piece, and it stands aside for a
// while after each press of a key or button, so that what the press asked for is served
// first. The pages are never shown, so nothing is read from the game files; their pictures
// are drawn elsewhere.
class TPaintAhead : public QObject {
public:
    TPaintAhead(QWidget* host, const TPageContext& context, std::vector<TWindowFactories::TPageMaker> pages)
        : QObject(host), m_host(host), m_context(context), m_pages(std::move(pages))
    {
        std::reverse(m_pages.begin(), m_pages.end());
        qApp->installEventFilter(this);
        Next(); // stands aside at first too: the player may be quick on the welcome window
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
            m_lastInput = Clock::now();
        return false;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto Piece = std::chrono::milliseconds(2);
    static constexpr auto StandAside = std::chrono::milliseconds(300);

    void Next()
    {
        const auto wait = std::max(Clock::duration::zero(), m_lastInput + StandAside - Clock::now());
        QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(wait), this, [this] {
            if (Clock::now() < m_lastInput + StandAside)
                return Next();
            Step();
            if (m_page || !m_pages.empty())
                Next();
            else
                deleteLater();
        });
    }
    void Step()
    {
        if (!m_page) {
            const TWindowFactories::TPageMaker make = m_pages.back();
            m_pages.pop_back();
            if (!make)
                return;
            m_page.reset(make(m_context));
            m_page->setParent(m_host, Qt::Widget); // hidden, with the host's fonts and colours
            for (QWidget* child : m_page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!qobject_cast<TBackdrop*>(child))
                    m_controls.emplace_back(child);
            const qreal ratio = m_host->devicePixelRatioF();
            m_canvas = QImage((QSizeF(m_page->size()) * ratio).toSize(), QImage::Format_RGB32);
            m_canvas.setDevicePixelRatio(ratio);
            return;
        }
        const auto end = Clock::now() + Piece;
        while (!m_controls.empty() && Clock::now() < end) {
            if (QWidget* control = m_controls.back())
                control->render(&m_canvas, control->pos());
            m_controls.pop_back();
        }
        if (m_controls.empty())
            m_page.reset();
    }

    QWidget* m_host;
    const TPageContext& m_context;
    std::vector<TWindowFactories::TPageMaker> m_pages; // the next last
    std::unique_ptr<QWidget> m_page;
    std::vector<QPointer<QWidget>> m_controls; // of m_page, not painted yet, the next last
    QImage m_canvas;
    Clock::time_point m_lastInput = Clock::now();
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

    if (start == TStart::IntroFirst) {
        // Drawn on another thread while the intro's window is made and mapped: its first
        // paint finds the picture ready, or waits for the rest of it.
        const QSize pixels = (QSizeF(TForm3::DesignClientSize) * qApp->devicePixelRatio()).toSize();
        DrawPicturesAhead({{TPicture::Intro, pixels}});
    }
    m_intro = Keep(new TForm3(m_services, introInterval));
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
    auto* splash = Keep(new Tsplash);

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
    DrawPicturesAhead(std::move(pictures));
}

TApplicationShell::~TApplicationShell()
{
    // Last made, first gone; the splash page goes with the panel's page host.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        delete it->data();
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
