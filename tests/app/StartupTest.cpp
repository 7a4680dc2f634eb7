// Start-up on a synthetic game folder: the installation detection run by showing the
// welcome window, the two play modes, and the intro timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "AppTestSupport.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/TForm3.h"
#include "gamefiles/TPanelIniFile.h"
#include "gamefiles/TSimIniFile.h"
#include "platform/Files.h"
#include "services/TAppExit.h"
#include "services/TMessageBoxes.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/layout/THintController.h"

namespace roder {
namespace {

using test::FakeWorld;

// The tests compare this text whole with what the boxes received, so a changed word or full stop
// in the program's warning fails several of them.
const QString MissingExeWarning =
    QStringLiteral("RODER must be installed in the same folder as the baron.exe in order to work.");

// Each test gets a fixture of its own. Members are destroyed in reverse order, so the shell goes
// first, while the folder, the services and the page list it was built with still exist; keep it
// declared last. The page list holds QPointers, which turn null when a page is deleted.
struct StartupTest : ::testing::Test {
    // Makes the folder, then the shell on it.
    void Make(const synthetic::TSyntheticOptions& options)
    {
        synthetic::MakeSyntheticGameFolder(folder.Root(), options);
        MakeShell();
    }
    // With the default interval the intro's timer plays no part; a test that wants it to fire
    // passes a short one, such as 20 ms. A second call builds the new shell before the assignment
    // destroys the old one.
    void MakeShell(int introInterval = test::NeverInterval)
    {
        // A test that swaps a service puts it into world.services before this call, since the
        // shell is handed the services here.
        shell = std::make_unique<TApplicationShell>(folder.Root(), world.services, test::CountingFactories(pages),
                                                    introInterval);
    }
    // Shows the welcome window, which runs the detection.
    void Detect() { test::ShowWelcome(*shell); }
    const TInstallContext& Install() const { return shell->Install(); }

    test::TempFolder folder;
    FakeWorld world;
    std::vector<QPointer<test::TCountingPage>> pages;
    std::unique_ptr<TApplicationShell> shell;
};

// An empty list makes a folder without any variant, which is how the tests bring up the warning;
// the other options keep their defaults.
synthetic::TSyntheticOptions WithExes(std::vector<std::string> names)
{
    synthetic::TSyntheticOptions options;
    options.exeNames = std::move(names);
    return options;
}

// An empty expected name stands for no variant found, and so for the warning and the end request
// as well.
struct VariantCase {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string expected;
};

TEST_F(StartupTest, LastExistingVariantInTableOrderWinsAndFoldersDoNotCount)
{
    // The fourth case fixes the order: barong.exe wins although it is written first and barons.exe
    // comes later in the alphabet, so neither order of creation nor of name decides. In the fifth
    // a folder called baronf.exe does not displace the file baroni.exe, and in the sixth a folder
    // alone counts as nothing found.
    const VariantCase cases[] = {
        {{"baroni.exe"}, {}, "baroni.exe"},
        {{"baron.exe", "baronf.exe"}, {}, "baronf.exe"},
        {{"baron.exe", "barong.exe"}, {}, "barong.exe"},
        {{"barong.exe", "barons.exe", "baroni.exe"}, {}, "barong.exe"},
        {{"baroni.exe"}, {"baronf.exe"}, "baroni.exe"},
        {{}, {"baron.exe"}, ""},
        {{}, {}, ""},
    };
    // Each case has its own folder, services and shell, which hide the fixture's members of the
    // same name, so warnings and events of one case cannot show up in the next.
    for (const VariantCase& c : cases) {
        test::TempFolder game;
        synthetic::MakeSyntheticGameFolder(game.Root(), WithExes(c.files));
        // Writing a file inside makes a folder that bears the name of a program.
        for (const std::string& name : c.folders)
            game.Write(name + "/inside", "x");
        FakeWorld world;
        std::vector<QPointer<test::TCountingPage>> made;
        TApplicationShell shell(game.Root(), world.services, test::CountingFactories(made), test::NeverInterval);
        test::ShowWelcome(shell);

        // An empty trace would tell nothing on a failure, so the cases without a variant get words
        // instead.
        SCOPED_TRACE(c.expected.empty() ? "no variant" : c.expected);
        EXPECT_EQ(shell.Install().GameFolder, game.Root());
        EXPECT_EQ(shell.Install().GameExeName, c.expected);
        // The warning and the end request must come together or not at all: with baroni.exe
        // present there is neither, with an empty folder there are both.
        const bool missing = c.expected.empty();
        EXPECT_EQ(world.boxes->warnings, missing ? QStringList{MissingExeWarning} : QStringList{});
        EXPECT_EQ(world.log->events.contains(QStringLiteral("end")), missing);
        EXPECT_TRUE(world.boxes->errors.isEmpty()) << world.boxes->errors.join('\n').toStdString();
    }
}

TEST_F(StartupTest, DetectionFillsThePathsStartsTheLoopingSoundAndSwitchesHintsOn)
{
    InstallHintWindow(*qApp);
    // Hints are switched off first; otherwise the check after the detection could pass on a state
    // left from before.
    SetHintDisplay(false);
    Make({});
    Detect();

    EXPECT_TRUE(shell->Welcome()->isVisible());
    EXPECT_TRUE(HintController()->Enabled());
    // File names are joined straight onto Root(), which therefore has to end with its separator.
    EXPECT_EQ(Install().ObjDatPath, folder.Root() + "data/objdat.dat");
    EXPECT_EQ(Install().SimIniPath, folder.Root() + "rb2sim.ini");
    EXPECT_TRUE(Install().PrefsPath.empty()); // set by the mode choice
    // The log is compared whole: the load must come before the play, and a second play or an end
    // request would fail here too. The sound's path reaches the player with its backslash
    // unchanged.
    EXPECT_EQ(world.log->events, (QStringList{QStringLiteral("load ") + QString::fromStdString(folder.Root()) +
                                                  QStringLiteral("shellsnd\\menu2.wav"),
                                              QStringLiteral("play")}));
    EXPECT_TRUE(world.boxes->warnings.isEmpty());
}

// The warning comes before the INI files are made; the end request after the box.
struct WarningWatcher : test::FakeBoxes {
    // The order of steps can be seen only from within the call, so the state of the folder and the
    // log is noted here and checked by the test once the detection is over.
    void Warning(QWidget* parent, const QString& text) override
    {
        // The base call keeps the text in the list of warnings, which the test reads as well.
        FakeBoxes::Warning(parent, text);
        // Either file is enough to set the flag, so the check that it is false covers both.
        iniExistedAtWarning = platform::FileExists(folder + "roder.ini") || platform::FileExists(folder + "rb2sim.ini");
        endBeforeWarning = log->events.contains(QStringLiteral("end"));
        // A box without a parent counts as not shown over a visible window.
        shownOverVisibleWindow = parent && parent->isVisible();
    }
    // The folder and the log have to be set before the detection runs; Warning() uses the log
    // without checking it for null.
    std::string folder;
    std::shared_ptr<test::EventLog> log;
    // The three flags start at the value that fails the test, so a warning that never came cannot
    // pass for one in the right order.
    bool iniExistedAtWarning = true;
    bool endBeforeWarning = true;
    bool shownOverVisibleWindow = false;
};

TEST_F(StartupTest, NoVariantWarnsThenRequestsTheEndAndStillCreatesTheIniFiles)
{
    synthetic::TSyntheticOptions options = WithExes({});
    // Both INI files are left out, so that finding them afterwards proves that the detection made
    // them.
    options.simIni = false;
    options.panelIni = false;
    auto watcher = std::make_shared<WarningWatcher>();
    watcher->folder = folder.Root();
    watcher->log = world.log;
    // From here the warnings arrive in the watcher and not in world.boxes, so the checks below
    // read the watcher.
    world.services.boxes = watcher;
    Make(options);
    Detect();

    EXPECT_EQ(watcher->warnings, QStringList{MissingExeWarning});
    EXPECT_FALSE(watcher->iniExistedAtWarning);
    EXPECT_FALSE(watcher->endBeforeWarning);
    EXPECT_TRUE(watcher->shownOverVisibleWindow);
    // One request exactly, and it does not cut the detection short: the INI files and the path
    // below come from the steps that still run.
    EXPECT_EQ(world.log->events.count(QStringLiteral("end")), 1);
    EXPECT_TRUE(folder.Exists("roder.ini"));
    EXPECT_TRUE(folder.Exists("rb2sim.ini"));
    EXPECT_EQ(Install().SimIniPath, folder.Root() + "rb2sim.ini");
    EXPECT_FALSE(shell->MainPanel()->isVisible());
}

TEST_F(StartupTest, MissingIniFilesAreCreatedWithDefaultsAndExistingOnesLeftByteForByte)
{
    struct Case {
        bool panelIni;
        bool simIni;
    };
    // Both texts are ones that a read and rewrite would hardly keep: a comment line and a single
    // key in one, a mix of CRLF and no final line end in the other. Comparing the bytes shows that
    // an existing file is not completed with the missing defaults either.
    const std::string oddPanel = "; mine\n[settings]\naczoom=150\n";
    const std::string oddSim = "[baron]\r\ntailgunnerbase=3";
    // All four combinations, traced as 00, 10, 01 and 11 with the panel's file first, show that
    // each file is dealt with regardless of the other.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.panelIni) + std::to_string(c.simIni));
        test::TempFolder game;
        synthetic::TSyntheticOptions options;
        // The synthetic folder supplies neither file, so what is there before the detection is
        // just what the case writes below.
        options.panelIni = options.simIni = false;
        synthetic::MakeSyntheticGameFolder(game.Root(), options);
        if (c.panelIni)
            game.Write("roder.ini", oddPanel);
        if (c.simIni)
            game.Write("rb2sim.ini", oddSim);
        FakeWorld world;
        std::vector<QPointer<test::TCountingPage>> made;
        TApplicationShell shell(game.Root(), world.services, test::CountingFactories(made), test::NeverInterval);
        test::ShowWelcome(shell);

        if (c.panelIni) {
            EXPECT_EQ(game.Read("roder.ini"), oddPanel);
        } else {
            const TPanelIniFile panel(game.Root());
            // The fallback of -1 is none of the expected values, so a key missing from the new
            // file fails instead of passing as its default.
            EXPECT_EQ(panel.ReadInt("aczoom", -1), 100);
            EXPECT_EQ(panel.ReadInt("fxzoom", -1), 100);
            EXPECT_EQ(panel.ReadInt("objzoom", -1), 100);
            EXPECT_EQ(panel.ReadInt("mindist", -1), 2000);
        }
        if (c.simIni) {
            EXPECT_EQ(game.Read("rb2sim.ini"), oddSim);
        } else {
            const TSimIniFile sim(game.Root());
            EXPECT_EQ(sim.ReadInt("groundgunnernoise", -1), 800);
            EXPECT_EQ(sim.ReadInt("prefsGEasy", -1), 2000);
        }
        EXPECT_TRUE(world.boxes->errors.isEmpty());
    }
}

TEST_F(StartupTest, AMenuSoundThatCannotBeLoadedIsReportedAndDetectionGoesOn)
{
    synthetic::TSyntheticOptions options = WithExes({});
    options.menuSound = false;
    options.simIni = false;
    // The player must be replaced before Make() builds the shell.
    world.services.wavePlayer = TServices::Real().wavePlayer; // the real text
    Make(options);
    Detect();

    const std::string soundPath = folder.Root() + "shellsnd\\menu2.wav";
    // The text is noted as handed to the box, without the full stop that the real box shows at its
    // end.
    EXPECT_EQ(world.boxes->errors, QStringList{QString::fromStdString("Cannot open file " + soundPath)});
    // Two faults in one run: the failed sound is reported, and the search for the program, the
    // paths and both INI files still follow.
    EXPECT_EQ(world.boxes->warnings, QStringList{MissingExeWarning});
    EXPECT_EQ(Install().ObjDatPath, folder.Root() + "data/objdat.dat");
    EXPECT_EQ(Install().SimIniPath, folder.Root() + "rb2sim.ini");
    EXPECT_TRUE(folder.Exists("roder.ini"));
    EXPECT_TRUE(folder.Exists("rb2sim.ini"));
}

// Closes each modal message box as it comes up, noting caption, icon, text and buttons.
struct BoxCloser {
    BoxCloser()
    {
        // A modal box keeps its caller waiting in an event loop of its own, and the timer goes on
        // firing in that loop. Code placed after Detect() would come too late to press the button.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Most ticks find no modal window, or one of another kind; the cast then gives null
            // and the tick does nothing.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // One line for each box, for example "Warning|warning|text|1", where the last part is
            // the number of buttons.
            seen << QStringLiteral("%1|%2|%3|%4")
                        .arg(box->windowTitle())
                        .arg(box->icon() == QMessageBox::Critical  ? "error"
                             : box->icon() == QMessageBox::Warning ? "warning"
                                                                   : "other")
                        .arg(box->text())
                        .arg(box->buttons().size());
            // The box must have an OK button, as button() returns null without one. The click ends
            // the box, and the code that opened it goes on.
            box->button(QMessageBox::Ok)->click();
        });
        // The timer repeats, so a second box opened after the first is closed by a later tick.
        timer.start(10);
    }
    QTimer timer;
    QStringList seen;
};

TEST_F(StartupTest, TheRealBoxesShowTheSoundErrorAndTheWarning)
{
    synthetic::TSyntheticOptions options = WithExes({});
    options.menuSound = false;
    world.services.wavePlayer = TServices::Real().wavePlayer;
    // With the real boxes in place nothing reaches the lists in world.boxes; the closer has to be
    // alive before Detect(), or the first box would stay up.
    world.services.boxes = std::make_shared<TMessageBoxes>();
    Make(options);
    BoxCloser closer;
    Detect();

    const QString sound = QString::fromStdString(folder.Root()) + QStringLiteral("shellsnd\\menu2.wav");
    // The sound's error comes first and the warning second, each with a single button. The error
    // carries the program's title as its caption, the warning a caption of its own.
    EXPECT_EQ(
        closer.seen,
        (QStringList{QStringLiteral("Korvane Control Panel|error|Cannot open file ") + sound + QStringLiteral(".|1"),
                     QStringLiteral("Warning|warning|") + MissingExeWarning + QStringLiteral("|1")}));
}

TEST_F(StartupTest, AnIniFileThatCannotBeCreatedEndsTheDetectionThere)
{
    synthetic::TSyntheticOptions options;
    options.panelIni = false;
    options.simIni = false;
    synthetic::MakeSyntheticGameFolder(folder.Root(), options);
    // The file inside turns roder.ini into a folder, which cannot be opened for writing whatever
    // the rights of the user running the tests.
    folder.Write("roder.ini/blocker", "x"); // a folder where roder.ini should go
    // The folder is already filled and blocked, so only the shell is made; Make() would have left
    // no moment to put the blocker in.
    MakeShell();
    Detect();

    // Asserted, because front() on an empty list is undefined.
    ASSERT_EQ(world.boxes->errors.size(), 1);
    EXPECT_EQ(world.boxes->errors.front(), QString::fromStdString("Unable to write to " + folder.Root() + "roder.ini"));
    // The paths show where the detection stopped: the one for objdat.dat was set before roder.ini
    // was tried, while rb2sim.ini, which comes later, has neither a path nor a file. The welcome
    // window stays up.
    EXPECT_EQ(Install().ObjDatPath, folder.Root() + "data/objdat.dat");
    EXPECT_TRUE(Install().SimIniPath.empty());
    EXPECT_FALSE(folder.Exists("rb2sim.ini"));
    EXPECT_TRUE(shell->Welcome()->isVisible());
}

// One row for each mode button: what the click must leave in the install context and on the main
// panel.
struct ModeCase {
    const char* button;
    std::uint8_t singlePlayer;
    const char* prefs;
    QString caption;
    QColor colour;
    // Whether LMDButton4 and LMDButton6 can be used in this mode; LMDButton3 and LMDButton2 are
    // enabled in both.
    bool gameplayAndFlyNow;
};

TEST_F(StartupTest, TheModeButtonsCompleteTheContextAndSetUpTheMainPanel)
{
    const ModeCase cases[] = {
        {"LMDButton1", 1, "data/rbprefs.dat", QStringLiteral("Launch\rQRX SP"), QColor(128, 0, 0), true},
        {"LMDButton2", 0, "data/multi/mpprefs.dat", QStringLiteral("Launch\rQRX MMP"), QColor(0, 0, 128), false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.button);
        test::TempFolder game;
        synthetic::MakeSyntheticGameFolder(game.Root());
        FakeWorld world;
        std::vector<QPointer<test::TCountingPage>> made;
        TApplicationShell shell(game.Root(), world.services, test::CountingFactories(made), test::NeverInterval);
        test::ShowWelcome(shell);
        auto* button = shell.Welcome()->findChild<QPushButton*>(QString::fromLatin1(c.button));
        // Asserted before the click, which needs a widget to go to.
        ASSERT_NE(button, nullptr);
        // The click is handled before mouseClick() returns, so the checks follow without waiting.
        QTest::mouseClick(button, Qt::LeftButton);

        EXPECT_FALSE(shell.Welcome()->isVisible());
        EXPECT_TRUE(shell.MainPanel()->isVisible());
        EXPECT_EQ(shell.Install().SinglePlayer, c.singlePlayer);
        EXPECT_EQ(shell.Install().PrefsPath, game.Root() + c.prefs);
        TForm2* panel = shell.MainPanel();
        auto* launch = panel->findChild<TButton*>(QStringLiteral("LMDButton5"));
        EXPECT_EQ(launch->Caption(), c.caption);
        // Caption() keeps the carriage return while the text drawn has a line feed in its place.
        // The replacement works on a copy, since replace() changes the string it is called on.
        EXPECT_EQ(launch->text(), QString(c.caption).replace('\r', '\n'));
        EXPECT_EQ(TextColor(launch), c.colour);
        EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("LMDButton4"))->isEnabled(), c.gameplayAndFlyNow);
        EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("LMDButton6"))->isEnabled(), c.gameplayAndFlyNow);
        EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("LMDButton3"))->isEnabled());
        EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("LMDButton2"))->isEnabled());
    }
}

TEST_F(StartupTest, TheWelcomeWindowShowsItsTextAndButtons)
{
    Make({});
    TForm1* welcome = shell->Welcome();
    // The tests of the real program recognise this window on the screen by the same size.
    EXPECT_EQ(welcome->size(), QSize(482, 367));
    EXPECT_EQ(welcome->windowTitle(), QStringLiteral("Korvane Control Panel"));
    for (QWidget* window : {static_cast<QWidget*>(welcome), static_cast<QWidget*>(shell->Intro())}) {
        // The mask yields zero only when all four hints are absent, so one button coming back on
        // either window is enough to fail.
        EXPECT_FALSE(window->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                              Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
        EXPECT_TRUE(window->windowFlags() & Qt::WindowTitleHint);
        // Equal minimum and maximum sizes keep the user from resizing the window.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
    }
    const QStringList lines = welcome->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText().split('\n');
    EXPECT_EQ(lines.front(), QStringLiteral("Welcome to the Korvane Control Panel!"));
    EXPECT_EQ(lines.back(), QStringLiteral("Version: 14Oct03"));
    auto* single = welcome->findChild<TButton*>(QStringLiteral("LMDButton1"));
    auto* multi = welcome->findChild<TButton*>(QStringLiteral("LMDButton2"));
    EXPECT_EQ(single->Caption(), QStringLiteral("QRX Single Player"));
    EXPECT_EQ(multi->Caption(), QStringLiteral("QRX Multi Player"));
    EXPECT_EQ(TextColor(single), QColor(128, 0, 0));
    EXPECT_EQ(TextColor(multi), QColor(0, 0, 128));
    EXPECT_TRUE(single->font().bold() && single->font().italic());
    EXPECT_LT(single->x(), multi->x());
}

TEST_F(StartupTest, TheIntroTimerShowsTheWelcomeWindowOnce)
{
    synthetic::MakeSyntheticGameFolder(folder.Root());
    MakeShell(20);
    TForm3* intro = shell->Intro();
    EXPECT_EQ(intro->Timer1()->interval(), 20);
    // The timer runs from the making of the shell, before Start() shows anything.
    EXPECT_TRUE(intro->Timer1()->isActive());
    shell->Start();
    EXPECT_TRUE(intro->isVisible());
    EXPECT_EQ(intro->size(), QSize(800, 600));
    // A timer fires only from an event loop, and the test itself runs none until the wait below,
    // so a slow machine does not spend the 20 ms between these checks.
    EXPECT_FALSE(shell->Welcome()->isVisible());

    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->Welcome()->isVisible(); }, 5000));
    EXPECT_FALSE(intro->isVisible());
    EXPECT_EQ(intro->windowHandle(), nullptr); // never shown again: its native window is gone
    EXPECT_FALSE(intro->Timer1()->isActive());
    // The user picks a mode; the intro and the welcome window stay away.
    QTest::mouseClick(shell->Welcome()->findChild<QPushButton*>(QStringLiteral("LMDButton1")), Qt::LeftButton);
    // The detection the welcome window's show queued runs in a later turn.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shell->MainPanel()->isVisible() && world.log->events.contains(QStringLiteral("play")); }, 5000));
    EXPECT_FALSE(intro->isVisible());
    EXPECT_FALSE(shell->Welcome()->isVisible());
    // A count, not a mere presence: the mode click hides the welcome window, and nothing in that
    // may start the detection again.
    EXPECT_EQ(world.log->events.count(QStringLiteral("play")), 1); // detection ran once
}

// Neither start window has a close box, but window managers close them all the same (Alt+F4):
// the program ends as Exit ends it, the sound stopped first, and a closed intro is not
// followed by the welcome window.
TEST_F(StartupTest, ClosingTheIntroOrTheWelcomeWindowEndsTheProgramAsExitDoes)
{
    synthetic::MakeSyntheticGameFolder(folder.Root());
    MakeShell(20);
    shell->Start();
    // close() returns true only when the window accepted it, so a window that refused to close
    // would stop the test here.
    ASSERT_TRUE(shell->Intro()->close());
    // There is no "stop" before the end, as no sound has been started: that happens in the
    // detection, which the welcome window brings.
    EXPECT_EQ(world.log->events, QStringList{QStringLiteral("end")});
    EXPECT_FALSE(shell->Intro()->Timer1()->isActive()); // the welcome window does not follow

    world.log->events.clear();
    // The end service of the fake world only notes the request, so the same shell can go on to its
    // welcome window after the intro was closed.
    Detect();
    ASSERT_TRUE(world.log->events.contains(QStringLiteral("play")));
    // The load and play events are dropped, so that the last check sees nothing but what the close
    // caused.
    world.log->events.clear();
    ASSERT_TRUE(shell->Welcome()->close());
    EXPECT_FALSE(shell->Welcome()->isVisible());
    EXPECT_EQ(world.log->events, (QStringList{QStringLiteral("stop"), QStringLiteral("end")}));
}

// The same closes with the program's own end service, in the event loop, with Qt's quit after
// the last window closes switched off: only the program's end request can end the loop.
struct TLoggedEnd : IAppExit {
    explicit TLoggedEnd(std::shared_ptr<test::EventLog> log) : log(std::move(log)) {}
    // Noted first, then passed on, so the log holds the request whatever the real service does
    // next.
    void RequestEnd() override
    {
        log->events << QStringLiteral("end");
        real.RequestEnd();
    }
    std::shared_ptr<test::EventLog> log;
    TAppExit real;
};

TEST_F(StartupTest, ClosingAStartWindowEndsTheEventLoopByTheProgramsOwnRequest)
{
    synthetic::MakeSyntheticGameFolder(folder.Root());
    // The real end service is needed here, because the fake one would leave the event loop
    // running.
    world.services.appExit = std::make_shared<TLoggedEnd>(world.log);
    // The setting belongs to the whole application. Restoring it in the destructor also covers an
    // assertion that leaves the test early, so later tests find it as it was.
    struct TNoQuitOnLastWindow {
        TNoQuitOnLastWindow() { QGuiApplication::setQuitOnLastWindowClosed(false); }
        ~TNoQuitOnLastWindow() { QGuiApplication::setQuitOnLastWindowClosed(was); }
        // Initialised before the constructor's body runs, and so before the setting is changed; it
        // holds the earlier value.
        bool was = QGuiApplication::quitOnLastWindowClosed();
    } const noQuitOnLastWindow;
    // The loop's result: 0 when the program ended it, 1 when it was still running after 5 s.
    auto runUntilEnd = [](const std::function<void()>& close) {
        // Both timers are tied to this object and die with it when the lambda returns. Without it
        // the 5 s timer of the first run could fire in the second loop and end that with 1.
        QObject guard;
        // The close waits for the loop's first turn, because a request to quit made before exec()
        // has no loop to end.
        QTimer::singleShot(0, &guard, close);
        QTimer::singleShot(5000, &guard, [] { QCoreApplication::exit(1); });
        return QCoreApplication::exec();
    };

    MakeShell(); // the intro's timer never fires: on a slow machine it could show the welcome window first
    shell->Start();
    EXPECT_EQ(runUntilEnd([&] { shell->Intro()->close(); }), 0) << "closing the intro did not end the program";
    EXPECT_EQ(world.log->events, QStringList{QStringLiteral("end")});

    // This replaces the shell whose intro was closed, now with a timer that does fire, to reach
    // the welcome window in the program's own way.
    MakeShell(20);
    shell->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->Welcome()->isVisible() && !shell->Intro()->isVisible(); }, 5000));
    QCoreApplication::processEvents(); // the detection
    ASSERT_TRUE(world.log->events.contains(QStringLiteral("play")));
    // This also removes the "end" left by the first half, which would otherwise stand before the
    // "stop" expected below.
    world.log->events.clear();
    EXPECT_EQ(runUntilEnd([&] { shell->Welcome()->close(); }), 0)
        << "closing the welcome window did not end the program";
    EXPECT_EQ(world.log->events, (QStringList{QStringLiteral("stop"), QStringLiteral("end")}));
}

// The program's own start: the intro on screen first, the ten other windows made after its
// first paint, in their order and hidden; the welcome window still follows the timer.
TEST_F(StartupTest, TheProgramShowsTheIntroFirstAndMakesTheOtherWindowsAfterItsFirstPaint)
{
    synthetic::MakeSyntheticGameFolder(folder.Root());
    // The intro's own three seconds, so that a slow machine makes the other windows well
    // before the timer would hide the intro.
    shell = std::make_unique<TApplicationShell>(folder.Root(), world.services, test::CountingFactories(pages), 3000,
                                                TApplicationShell::TStart::IntroFirst);
    // In this mode the constructor itself shows the intro; Start() has not been called yet.
    EXPECT_TRUE(shell->Intro()->isVisible());
    EXPECT_FALSE(shell->Complete());
    EXPECT_EQ(shell->Windows().size(), 1u);

    // The wait of 2 s is shorter than the intro's 3 s, so the windows are checked while the intro
    // should still be up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->Complete(); }, 2000));
    // Eleven are the intro and the ten others. Four of them are the start pages, which leaves
    // seven in the list below.
    EXPECT_EQ(shell->Made().size(), 11u);
    const std::vector<QWidget*> windows = shell->Windows(); // the four start pages are let go
    // Asserted, because the lines below index into the list.
    ASSERT_EQ(windows.size(), 7u);
    EXPECT_EQ(windows[0], shell->Intro());
    EXPECT_EQ(windows[1], shell->Welcome());
    EXPECT_EQ(windows[3], shell->MainPanel());
    // Starts at 1, since window 0 is the intro and is meant to be visible.
    for (std::size_t i = 1; i < windows.size(); ++i)
        EXPECT_FALSE(windows[i]->isVisible()) << i;
    shell->Start(); // the intro is up already: nothing more

    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->Welcome()->isVisible(); }, 10000));
    EXPECT_FALSE(shell->Intro()->isVisible());
    // The detection is queued when the welcome window is shown, so its sound may start a little
    // after the window is seen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return world.log->events.count(QStringLiteral("play")) == 1; }, 2000));
}

TEST(IntroWindow, DefaultIntervalIsThreeSeconds)
{
    // The intro is made alone, without a shell, so these are the values it has when no interval is
    // passed.
    FakeWorld world;
    TForm3 intro(world.services);
    EXPECT_EQ(intro.Timer1()->interval(), 3000);
    // Qt's default coarse timer may be off by 5 percent, which is 150 ms in 3000.
    EXPECT_EQ(intro.Timer1()->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(intro.Timer1()->objectName(), QStringLiteral("Timer1"));
    EXPECT_EQ(intro.windowTitle(), QStringLiteral("Korvane Control Panel"));
}

} // namespace
} // namespace roder
