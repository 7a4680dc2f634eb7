// The page host, the page base and the separate-window base: what is shown, what is
// destroyed, and when the show handler runs.
#include <gtest/gtest.h>

#include <QPointer>
#include <QShowEvent>
#include <QTest>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include "platform/InOutError.h"
#include "support/gui/FakeBoxes.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/layout/TPage.h"
#include "widgets/layout/TPageHost.h"
#include "widgets/layout/TTopLevelWindow.h"

namespace roder {
namespace {

class TCountingPage : public TPage {
public:
    using TPage::TPage;
    int shows = 0;
    bool fail = false;

protected:
    void FormShow() override
    {
        ++shows;
        if (fail)
            throw TInOutError(ioerr::FileNotFound);
    }
};

class TCountingWindow : public TTopLevelWindow {
public:
    using TTopLevelWindow::TTopLevelWindow;
    int loads = 0;

protected:
    void FormShow() override { ++loads; }
};

struct TPageHostFixture : ::testing::Test {
    TPageHostFixture()
    {
        host.resize(800, 600);
        host.show();
    }
    std::shared_ptr<test::FakeBoxes> boxes = std::make_shared<test::FakeBoxes>();
    TServices services = test::ServicesWith(boxes);
    TPageHost host;
};

TEST_F(TPageHostFixture, ReplacingAPageShowsTheNewOneAndDestroysTheOld)
{
    QPointer<TCountingPage> first = new TCountingPage(services);
    host.AddAndShow(first);
    EXPECT_EQ(first->shows, 1);
    EXPECT_EQ(host.Shown(), first);
    EXPECT_EQ(first->parentWidget(), &host);
    EXPECT_FALSE(first->isWindow());

    QPointer<TCountingPage> second = new TCountingPage(services);
    second->resize(600, 400);
    host.AddAndShow(second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->shows, 1);
    EXPECT_EQ(second->pos(), QPoint(100, 100)); // centred at its own size
    host.Remove(first);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(host.Shown(), second);

    host.Remove(second); // the shown page: hidden, then destroyed
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(host.Shown(), nullptr);
}

TEST_F(TPageHostFixture, FailedLoadIsReportedAndThePageShownAllTheSame)
{
    auto* page = new TCountingPage(services);
    page->fail = true;
    host.AddAndShow(page);
    EXPECT_TRUE(page->isVisible());
    ASSERT_EQ(boxes->errors.size(), 1);
    EXPECT_EQ(boxes->errors[0].toStdString(), InOutErrorText(ioerr::FileNotFound));
}

TEST(PageHost, PageAddedToAHiddenHostLoadsWhenTheHostIsShown)
{
    auto boxes = std::make_shared<test::FakeBoxes>();
    TPageHost host;
    auto* splash = new TCountingPage(test::ServicesWith(boxes));
    host.AddAndShow(splash);
    EXPECT_EQ(splash->shows, 0);
    host.show();
    EXPECT_EQ(splash->shows, 1);
    EXPECT_TRUE(splash->isVisible());
}

// What the window system sends when a window comes back from minimised. Handed to the
// widget directly: sendEvent would clear the spontaneous mark.
void SendSpontaneousShow(QWidget* widget)
{
    QShowEvent show;
    QSpontaneKeyEvent::setSpontaneous(&show);
    static_cast<QObject*>(widget)->event(&show);
}

TEST_F(TPageHostFixture, UnminimisingDoesNotReload)
{
    auto* page = new TCountingPage(services);
    host.AddAndShow(page);
    host.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.windowHandle()->visibility() == QWindow::Minimized; }, 5000));
    host.setWindowState(Qt::WindowNoState);
    SendSpontaneousShow(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.windowHandle()->visibility() == QWindow::Windowed; }, 5000));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->shows, 1);
    page->hide(); // shown again by code: loads
    page->show();
    EXPECT_EQ(page->shows, 2);
}

TEST(Page, PrepareLayoutTakesTheHostSizeAndScalesControls)
{
    auto boxes = std::make_shared<test::FakeBoxes>();
    TCountingPage page(test::ServicesWith(boxes));
    auto* control = new QWidget(&page);
    control->setGeometry(400, 300, 80, 20);
    page.PrepareLayout(QSize(400, 300));
    EXPECT_EQ(page.size(), QSize(400, 300));
    EXPECT_EQ(control->geometry(), QRect(200, 150, 40, 10));
}

TEST(TopLevelWindow, LoadsOnlyWhenGoingFromHiddenToVisible)
{
    auto boxes = std::make_shared<test::FakeBoxes>();
    TCountingWindow window(test::ServicesWith(boxes));
    window.resize(200, 100);
    window.Open();
    EXPECT_EQ(window.loads, 1);
    window.Open(); // already visible: only brought to the front
    EXPECT_EQ(window.loads, 1);
    SendSpontaneousShow(&window); // back from minimised
    EXPECT_EQ(window.loads, 1);
    window.setWindowState(Qt::WindowMinimized);
    window.Open(); // minimised counts as visible: restored, not loaded
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(window.loads, 1);
    window.close();
    EXPECT_FALSE(window.isVisible());
    window.Open();
    EXPECT_EQ(window.loads, 2);
}

TEST(TopLevelWindow, AClosedWindowComesBackWholeWithoutDrawingItsPictureAgain)
{
    auto boxes = std::make_shared<test::FakeBoxes>();
    TCountingWindow window(test::ServicesWith(boxes));
    window.resize(200, 100);
    TPictureCache pictures;
    auto* picture = new TBackgroundPicture(TPicture::MapIcons, &pictures, &window);
    const int drawsBefore = pictures.Draws(TPicture::MapIcons);
    window.Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picture->Picture().isNull(); }));
    EXPECT_EQ(pictures.Draws(TPicture::MapIcons), drawsBefore + 1);
    window.move(window.pos() + QPoint(30, 20)); // moved by the user
    const QRect placed = window.geometry();
    window.close();
    EXPECT_FALSE(window.isVisible());
    window.Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.geometry(), placed);
    EXPECT_EQ(window.loads, 2);
    EXPECT_FALSE(window.grab().isNull());
    // The shared copy stays: drawing it again made every open of the map window slow.
    EXPECT_FALSE(picture->Picture().isNull());
    EXPECT_EQ(pictures.Draws(TPicture::MapIcons), drawsBefore + 1);
}

// How many links the toolkit holds from the window's focus changes to the application.
int FocusLinks(const QWindow* window)
{
    struct TPeek : QObject {
        static auto Receivers() { return &TPeek::receivers; } // QObject's, reachable from here
    };
    return (window->*TPeek::Receivers())(SIGNAL(focusObjectChanged(QObject*)));
}

// Qt links a window each time it becomes active, and a window closed while active kept its
// link: every opening of a separate window left one more behind, for the whole run.
TEST(TopLevelWindow, OpeningAWindowAgainAndAgainLeavesNothingBehind)
{
    auto boxes = std::make_shared<test::FakeBoxes>();
    TCountingWindow window(test::ServicesWith(boxes));
    window.resize(200, 100);
    for (int i = 0; i < 5; ++i) {
        window.Open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() != window.windowHandle(); }));
    }
    EXPECT_LE(FocusLinks(window.windowHandle()), 1);
}

} // namespace
} // namespace roder
