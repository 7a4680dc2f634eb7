#include "app/TApplicationShell.h"

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Tsplash.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/layout/TPageHost.h"

#include <QEvent>
#include <QImage>
#include <QTimer>
#include <QWidget>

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
    new TAfterFirstPaint(m_panel, 0, [this] {
        std::vector<TPicture> pictures{TPicture::Sound, TPicture::Graphics};
        if (m_install.SinglePlayer == 1)
            pictures.insert(pictures.end(), {TPicture::FlyNow, TPicture::Gameplay}); // the last first
        DrawPagePicturesAhead(std::move(pictures));

        std::vector<TWindowFactories::TPageMaker> pages{m_factories.sound, m_factories.graphics};
        if (m_install.SinglePlayer == 1)
            pages.insert(pages.end(), {m_factories.flyNow, m_factories.gameplay}); // the last first
        PaintPagesAhead(std::move(pages));
    });
}

// Then a page of each kind the panel can open is made and painted off screen, one per turn,
// and thrown away: what the first page of a kind would pay on top of the next (its captions
// drawn, the glyphs of its fonts, its controls' first polish) is paid before the player
// presses. The page is never shown, so nothing is read from the game files.
void TApplicationShell::PaintPagesAhead(std::vector<TWindowFactories::TPageMaker> pages)
{
    if (pages.empty())
        return;
    QTimer::singleShot(0, m_panel, [this, pages = std::move(pages)]() mutable {
        if (pages.back()) {
            std::unique_ptr<QWidget> page(pages.back()(m_context));
            page->setParent(m_panel->PageHost(), Qt::Widget); // hidden, with the host's fonts and colours
            const qreal ratio = m_panel->devicePixelRatioF();
            QImage canvas((QSizeF(page->size()) * ratio).toSize(), QImage::Format_RGB32);
            canvas.setDevicePixelRatio(ratio);
            page->render(&canvas);
        }
        pages.pop_back();
        PaintPagesAhead(std::move(pages));
    });
}

// Once the panel is up, the pictures of the pages it can open are drawn in the turns of the
// event loop that follow, one per turn so that input is served between them: opening a page
// then draws nothing.
void TApplicationShell::DrawPagePicturesAhead(std::vector<TPicture> pictures)
{
    if (pictures.empty())
        return;
    QTimer::singleShot(0, m_panel, [this, pictures = std::move(pictures)]() mutable {
        const QSize host = m_pageHostSize.isEmpty() ? QSize(800, 600) : m_pageHostSize;
        SharedPicture(pictures.back(), (QSizeF(host) * m_panel->devicePixelRatioF()).toSize());
        pictures.pop_back();
        DrawPagePicturesAhead(std::move(pictures));
    });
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
