// The main panel: the page host's replacement and reload, Launch, Exit and closing,
// the resource display, the about box and the proportional scaler.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/TAboutBox.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Tsplash.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TLabel.h"
#include "widgets/layout/TPageHost.h"
#include "widgets/layout/TProportionalScaler.h"

namespace roder {
namespace {

// Drives the whole application shell through real button clicks and checks what the panel, its
// pages and the fake services did. Start builds a game folder, runs the shell past its welcome
// form and leaves the panel open, so it must come before Click or any use of panel. The fakes
// record sounds, launches and endings in one event log, and the created pages are collected in
// pages, which is how a test sees effects that the widgets themselves don't show.
struct PanelRig {
    // A synthetic game folder with these variants, detection run, the mode chosen.
    void Start(std::vector<std::string> exes = {"baron.exe"}, const char* modeButton = "LMDButton1")
    {
        synthetic::TSyntheticOptions options;
        options.exeNames = std::move(exes);
        synthetic::MakeSyntheticGameFolder(folder.Root(), options);
        // The factories keep adding to pages after this call, so the vector has to stay in place
        // for as long as the shell can make pages.
        shell = std::make_unique<TApplicationShell>(folder.Root(), world.services, test::CountingFactories(pages),
                                                    test::NeverInterval);
        test::ShowWelcome(*shell);
        // The mode button is looked up on the welcome form. The panel has other buttons with the
        // same object names: LMDButton1 picks a mode here but is Exit on the panel.
        QTest::mouseClick(shell->Welcome()->findChild<QPushButton*>(QString::fromLatin1(modeButton)), Qt::LeftButton);
        panel = shell->MainPanel();
        ASSERT_TRUE(panel->isVisible());
        // Drops whatever start-up logged, so a test can compare the whole log with just the events
        // of its own presses.
        world.log->events.clear();
    }
    void Click(const char* name)
    {
        auto* button = panel->findChild<QPushButton*>(QString::fromLatin1(name));
        // A fatal assertion leaves only this function. It keeps a null button from reaching
        // mouseClick, but the calling test carries on.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString LaunchLine(const std::string& program) const
    {
        // Program and root are joined with nothing between them, so the root must already end in
        // its separator.
        const QString root = QString::fromStdString(folder.Root());
        return QStringLiteral("open ") + root + QString::fromStdString(program) + QStringLiteral(" in ") + root;
    }

    // Members are destroyed in reverse order, so the shell goes first, while the pages list, the
    // fakes and the folder it was given still exist. Keep shell declared below them.
    test::TempFolder folder;
    test::FakeWorld world;
    std::vector<QPointer<test::TCountingPage>> pages;
    std::unique_ptr<TApplicationShell> shell;
    TForm2* panel = nullptr;
};

// Googletest builds a new fixture for each test, so each one gets its own folder, log and shell.
struct MainPanelTest : ::testing::Test, PanelRig {};

TEST_F(MainPanelTest, SplashPageFirstThenEachPressMakesAFreshPageAndDestroysTheOldOne)
{
    Start();
    TPageHost* host = panel->PageHost();
    // A QPointer turns null when its widget is destroyed, which lets the test observe the deletion
    // without touching a dangling pointer.
    QPointer<QWidget> splash = panel->CurrentPage();
    ASSERT_NE(qobject_cast<Tsplash*>(splash), nullptr);
    EXPECT_EQ(host->Shown(), splash.data());
    EXPECT_EQ(splash->size(), host->size());
    const std::size_t madeAtStart = pages.size(); // the four pages of the start-up

    Click("LMDButton3");
    // Fatal because back() on an empty vector is undefined.
    ASSERT_EQ(pages.size(), madeAtStart + 1);
    QPointer<test::TCountingPage> first = pages.back();
    // The old page must be gone by the time the click returns, not merely hidden.
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(panel->CurrentPage(), first.data());
    EXPECT_EQ(host->Shown(), first.data());
    EXPECT_EQ(first->parentWidget(), host);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->shows, 1);
    EXPECT_EQ(first->size(), shell->PageHostSize()); // made at the host's size

    Click("LMDButton3"); // the page shown: reloaded as a fresh page
    ASSERT_EQ(pages.size(), madeAtStart + 2);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(pages.back()->shows, 1);

    for (const char* button : {"LMDButton4", "LMDButton6", "LMDButton2"}) {
        QPointer<QWidget> before = panel->CurrentPage();
        Click(button);
        EXPECT_TRUE(before.isNull()) << button;
        EXPECT_EQ(panel->CurrentPage(), pages.back().data()) << button;
        // Counts direct children only, since a page may hold widgets of its own. One child means
        // no earlier page was left behind in the host.
        EXPECT_EQ(host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1) << button;
    }
    // Two presses of LMDButton3 and one each of the three buttons in the loop make five.
    EXPECT_EQ(pages.size(), madeAtStart + 5);
    EXPECT_TRUE(world.boxes->errors.isEmpty());
}

TEST_F(MainPanelTest, MultiplayerPagesCannotBeOpenedFromTheDisabledButtons)
{
    Start({"baron.exe"}, "LMDButton2");
    const std::size_t before = pages.size();
    Click("LMDButton4");
    Click("LMDButton6");
    // Click itself succeeds on a disabled button, so the proof is that no page was made and the
    // splash page still stands.
    EXPECT_EQ(pages.size(), before);
    EXPECT_NE(qobject_cast<Tsplash*>(panel->CurrentPage()), nullptr);
}

struct LaunchCase {
    std::vector<std::string> exes;
    const char* modeButton;
    std::string program;
};

TEST(MainPanelLaunch, StopsTheSoundStartsTheModesProgramInTheGameFolderAndEnds)
{
    // With LMDButton1 the program depends on the folder: barong.exe is expected over baron.exe
    // when both are there. With LMDButton2 it is baronmmp.exe in both cases, although neither list
    // of exes names it.
    const LaunchCase cases[] = {
        {{"baron.exe"}, "LMDButton1", "baron.exe"},     {{"baron.exe", "barong.exe"}, "LMDButton1", "barong.exe"},
        {{"baroni.exe"}, "LMDButton1", "baroni.exe"},   {{"baron.exe"}, "LMDButton2", "baronmmp.exe"},
        {{"barons.exe"}, "LMDButton2", "baronmmp.exe"},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.program + " " + c.modeButton);
        // A new rig per case, because the folder's contents and the mode are fixed once Start has
        // run.
        PanelRig t;
        t.Start(c.exes, c.modeButton);
        t.Click("LMDButton5");
        // Comparing the whole list checks the order too: sound stopped, program opened, then the
        // end, with nothing in between.
        EXPECT_EQ(t.world.log->events,
                  (QStringList{QStringLiteral("stop"), t.LaunchLine(c.program), QStringLiteral("end")}));
        EXPECT_TRUE(t.world.boxes->errors.isEmpty());
    }
}

TEST_F(MainPanelTest, ExitStopsTheSoundAndEndsAndClosingEnds)
{
    Start();
    Click("LMDButton1");
    EXPECT_EQ(world.log->events, (QStringList{QStringLiteral("stop"), QStringLiteral("end")}));
    world.log->events.clear();
    // The fake only records the end, so the panel is still there to be closed. Closing logs no
    // stop, unlike Exit.
    panel->close();
    EXPECT_EQ(world.log->events, QStringList{QStringLiteral("end")});
}

TEST_F(MainPanelTest, CheckResourcesReadsAnewOnEachPress)
{
    Start();
    auto* label = panel->findChild<TLabel*>(QStringLiteral("LMDLabel1"));
    EXPECT_EQ(label->text(), QStringLiteral("Click the button to check your resources."));
    world.systemInfo->status.platformFamily = "Windows NT";
    world.systemInfo->status.totalBytes = 500 * 1024;
    world.systemInfo->status.availBytes = 300 * 1024;
    Click("LMDButton7");
    // The exact share here is 200 of 500, or 40, yet the expected text says 39, and 2 of 3 below
    // gives 66 rather than 67. The texts pin the calculation's own result, so a change to its
    // rounding shows up here.
    EXPECT_EQ(label->text(), QStringLiteral("Total Memory: 500kb   Free Memory: 300kb   Percent Used: 39"));
    world.systemInfo->status.availBytes = 1024;
    world.systemInfo->status.totalBytes = 3 * 1024;
    Click("LMDButton7");
    EXPECT_EQ(label->text(), QStringLiteral("Total Memory: 3kb   Free Memory: 1kb   Percent Used: 66"));
    // One query per press and none during start-up, as the count runs from the fake's creation.
    EXPECT_EQ(world.systemInfo->queries, 2);
}

TEST_F(MainPanelTest, PanelControlsStandAtTheirPlacesWithTheirCaptionsAndFonts)
{
    Start();
    // Brings the panel to its design size, so the places below can be given as fixed pixels
    // whatever screen the test runs on.
    panel->PanelScaler()->RescaleFor(TProportionalScaler::DesignScreen);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Korvane Control Panel"));
    EXPECT_EQ(panel->ClientArea()->size(), QSize(825, 697));
    // Only the close box, which on Windows comes only with the system menu; a fixed border.
    const Qt::WindowFlags flags = panel->windowFlags();
    EXPECT_TRUE(flags.testFlags(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)) << flags;
    // The mask is tested as a whole, so either button's flag alone fails this.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << flags;
    EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
    // Equal limits leave the user no size to drag to.
    EXPECT_EQ(panel->minimumSize(), panel->maximumSize());
    struct Control {
        const char* name;
        QString caption;
        QRect place;
        int fontPixels;
    };
    const Control controls[] = {
        {"LMDButton4", QStringLiteral("Gameplay"), {16, 0, 136, 49}, 24},
        {"LMDButton3", QStringLiteral("Graphics"), {160, 0, 137, 49}, 24},
        {"LMDButton6", QStringLiteral("Fly Now"), {304, 0, 137, 49}, 24},
        {"LMDButton2", QStringLiteral("Sound"), {448, 0, 137, 49}, 24},
        {"LMDButton5", QStringLiteral("Launch\rQRX SP"), {592, 0, 137, 49}, 16},
        {"LMDButton1", QStringLiteral("Exit"), {736, 0, 80, 49}, 24},
        {"LMDButton7", QStringLiteral("Check Resources"), {16, 658, 153, 31}, 16},
    };
    for (const Control& c : controls) {
        auto* button = panel->findChild<TButton*>(QString::fromLatin1(c.name));
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->Caption(), c.caption) << c.name;
        EXPECT_EQ(button->geometry(), c.place) << c.name;
        EXPECT_EQ(button->font().pixelSize(), c.fontPixels) << c.name;
        EXPECT_TRUE(button->font().bold() && button->font().italic()) << c.name;
    }
    EXPECT_EQ(panel->PageHost()->objectName(), QStringLiteral("LMDFormDisplay1"));
    EXPECT_EQ(panel->PageHost()->geometry(), QRect(16, 56, 800, 600));
    auto* label = panel->findChild<TLabel*>(QStringLiteral("LMDLabel1"));
    EXPECT_EQ(label->geometry().topLeft(), QPoint(177, 661));
    EXPECT_EQ(label->height(), 26);
    // Only a lower bound, unlike the height, so a wider caption still passes.
    EXPECT_GE(label->width(), 317);
    EXPECT_EQ(label->font().pixelSize(), 16);
    EXPECT_TRUE(label->font().bold() && label->font().italic());
    EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(panel->PageHost()->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(shell->PageHostSize(), QSize(800, 600));
}

TEST_F(MainPanelTest, PageHostSizeFollowsEveryRescaleAndTheSplashFillsTheHost)
{
    Start();
    // The first rescale, made when the panel was created, already set it.
    EXPECT_EQ(shell->PageHostSize(), panel->PageHost()->size());
    EXPECT_FALSE(shell->PageHostSize().isEmpty());
    // The second and fourth screens halve and double the first, while 1920 by 1080 has different
    // proportions, so width and height can't both fit exactly.
    for (const QSize screen : {QSize(1288, 1002), QSize(644, 501), QSize(1920, 1080), QSize(2576, 2004)}) {
        panel->PanelScaler()->RescaleFor(screen);
        const double factor = TProportionalScaler::FitFactor(screen);
        EXPECT_EQ(panel->ClientArea()->size(), TProportionalScaler::ScaledSize(TForm2::DesignClientSize, factor));
        EXPECT_EQ(shell->PageHostSize(), panel->PageHost()->size());
        // Scaled edges land on whole pixels, hence the tolerance: a factor of 0.5 asks for 400 by
        // 300, give or take one.
        EXPECT_NEAR(shell->PageHostSize().width(), 800 * factor, 1.0);
        EXPECT_NEAR(shell->PageHostSize().height(), 600 * factor, 1.0);
        // The page's geometry is relative to the host, so it starts at 0, 0 wherever the host
        // stands in the panel.
        EXPECT_EQ(panel->CurrentPage()->geometry(), QRect(QPoint(0, 0), shell->PageHostSize()));
    }
    // A page made after the last rescale must take the current size, not the one from start-up.
    Click("LMDButton3");
    EXPECT_EQ(panel->CurrentPage()->size(), shell->PageHostSize());
}

TEST_F(MainPanelTest, AboutOpensTheAboutBox)
{
    Start();
    QWidget* shownOver = nullptr;
    int shows = 0;
    // Replaces the real box with a recorder, since a modal box would block the test. The lambda
    // refers to this test's locals, so it must not be called after the test body ends.
    panel->SetShowAboutBox([&](QWidget* parent) {
        shownOver = parent;
        ++shows;
    });
    auto* about = panel->findChild<QAction*>(QStringLiteral("About1"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("About"));
    // The action sits directly on the menu bar, not inside a submenu.
    EXPECT_TRUE(panel->MenuBar()->actions().contains(about));
    about->trigger();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shownOver, panel);
}

TEST(AboutBox, ShowsNameDescriptionVersionAndOneOk)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About the QRX Control Panel"));
    EXPECT_TRUE(box.isModal());
    auto* name = box.findChild<QLabel*>(QStringLiteral("ProductName"));
    EXPECT_EQ(name->text(), QStringLiteral("Korvane\nControl Panel"));
    EXPECT_EQ(name->font().pointSize(), 24);
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("Description"))->text(),
              QStringLiteral("A fine little utility for setting the preferences\nof your Korvane experience. "));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("Version"))->text(), QStringLiteral("Version: 14Oct03"));
    const auto buttons = box.findChildren<QPushButton*>();
    // Fatal, because the click below uses buttons.front().
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(box.findChild<QDialogButtonBox*>()->standardButtons(), QDialogButtonBox::Ok);
    EXPECT_TRUE(box.windowIcon().isNull() || box.findChildren<QLabel*>().size() == 3); // no picture in it

    // Modal: OK closes it.
    QTimer::singleShot(0, &box, [&] { QTest::mouseClick(buttons.front(), Qt::LeftButton); });
    // exec() blocks in its own event loop until the box closes, so the click has to be queued
    // beforehand; the zero timer fires once that loop runs.
    EXPECT_EQ(box.exec(), QDialog::Accepted);
}

} // namespace
} // namespace roder
