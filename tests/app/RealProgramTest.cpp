// The real program on a desktop of its own, worked by input sent through the X server: closing
// the start windows, hints after the pointer has been on the desktop, a held spin arrow.
#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <cstdint>

#include "app/PanelPlaces.h"
#include "app/TDesktop.h"

namespace roder::test {
namespace {

constexpr QSize IntroSize{800, 600};
constexpr int ShowTimeout = 30000; // ms, generous: the machine may be busy
constexpr int EndTimeout = 20000;

class TRealProgramTest : public ::testing::Test {
protected:
    // Starts the desktop and the program on it; leaves `program` empty when it cannot (the test
    // skipped when a tool is not installed, failed when a server of the desktop did not start).
    void Start(TDesktop::TOptions options)
    {
        desktop = std::make_unique<TDesktop>(options);
        if (!desktop->Problem().isEmpty()) {
            const std::string problem = desktop->Problem().toStdString();
            const bool missing = desktop->ToolMissing();
            desktop.reset();
            if (missing)
                GTEST_SKIP() << problem;
            FAIL() << problem;
        }
        program = std::make_unique<TRealProgram>(*desktop, QStringLiteral(RODER_PROGRAM));
        if (!program->Started()) {
            program.reset();
            FAIL() << "the program did not start";
        }
    }
    void TearDown() override
    {
        if (HasFailure() && program)
            std::cerr << "--- program output:\n" << program->Output().toStdString() << std::endl;
        program.reset();
        desktop.reset();
    }

    // The program's window of this size, once it is on screen (id 0 when it does not come).
    TDesktop::TWindow WaitForWindow(const std::function<bool(QSize)>& matches, int timeoutMs = ShowTimeout)
    {
        return test::WaitForWindow(*desktop, *program, Title, matches, timeoutMs);
    }
    TDesktop::TWindow WaitForWindow(QSize size)
    {
        return WaitForWindow([size](QSize shown) { return shown == size; });
    }
    TDesktop::TWindow WaitForPanel()
    {
        // Fitted to the screen: about the design's proportions (its menu bar keeps its height).
        return WaitForWindow([](QSize shown) {
            return shown != IntroSize && shown.width() > WelcomeSize.width() &&
                   std::abs(shown.width() / PanelDesign.width() - shown.height() / PanelDesign.height()) < 0.1;
        });
    }
    bool Shown(QSize size) const
    {
        for (const TDesktop::TWindow& window : desktop->Windows(Title))
            if (window.rect.size() == size)
                return true;
        return false;
    }

    bool MoveTo(QPoint point)
    {
        return desktop->Input({"mousemove", QString::number(point.x()), QString::number(point.y())});
    }
    bool Click(QPoint point) { return MoveTo(point) && desktop->Input({"click", "1"}); }

    // Single player chosen on the welcome window; the panel, or an empty rect.
    QRect ToThePanel()
    {
        const TDesktop::TWindow welcome = WaitForWindow(WelcomeSize);
        // Once the detection has run: it made the missing roder.ini.
        if (welcome.id == 0 ||
            !WaitUntil([&] { return QFile::exists(program->GameFolder() + "/roder.ini"); }, ShowTimeout))
            return {};
        Click(welcome.rect.topLeft() + QPoint(16 + 108, 300 + 25)); // "QRX Single Player"
        return WaitForPanel().rect;
    }
    // A page button of the panel's top row, by its design place; waits for the page's paint.
    bool OpenPage(const QRect& panel, QRectF button, const QRectF& pageArea)
    {
        const QImage before = desktop->Grab(OnPage(panel, pageArea));
        return Click(OnPanel(panel, button.center())) &&
               WaitUntil([&] { return desktop->Grab(OnPage(panel, pageArea)) != before; }, ShowTimeout);
    }

    // The hint window: a window of its own over the others, aqua.
    bool HintShown() const
    {
        for (const QRect& rect : desktop->OverrideRedirectWindows()) {
            const QImage image = desktop->Grab(rect);
            int aqua = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    aqua += image.pixel(x, y) == qRgb(0, 255, 255);
            if (aqua > 50)
                return true;
        }
        return false;
    }

    std::unique_ptr<TDesktop> desktop;
    std::unique_ptr<TRealProgram> program;
};

// ---- Closing the intro or the welcome window, which have no close box, ends the program.

enum class TClose {
    AltF4,        // the window manager's key, sent to the focused window
    DeleteWindow, // the message a window manager's close box sends
};

struct TCloseCase {
    const char* name;
    QSize window;
    TClose how;
    bool windowManager;
    bool soundServer;
};

void PrintTo(const TCloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class TStartWindowCloseTest : public TRealProgramTest, public ::testing::WithParamInterface<TCloseCase> {};

// The programs started while it lives get a library preloaded (after any preloaded already).
struct TPreload {
    explicit TPreload(const char* library) : before(qgetenv("LD_PRELOAD"))
    {
        qputenv("LD_PRELOAD", before.isEmpty() ? QByteArray(library) : before + ' ' + library);
    }
    ~TPreload()
    {
        if (before.isEmpty())
            qunsetenv("LD_PRELOAD");
        else
            qputenv("LD_PRELOAD", before);
    }
    QByteArray before;
};

TEST_P(TStartWindowCloseTest, EndsTheProgramAsExitDoes)
{
    const TCloseCase& c = GetParam();
    {
        // Qt would quit by itself once its last window has closed; the program must end by
        // its own request.
        const TPreload noQuitOnLastWindow(RODER_NO_QUIT_ON_LAST_WINDOW);
        Start(TDesktop::TOptions{c.windowManager, c.soundServer});
    }
    if (!program)
        return;
    const TDesktop::TWindow window = WaitForWindow(c.window);
    ASSERT_NE(window.id, 0u) << "the window did not come";
    if (c.window == WelcomeSize) { // its sound has started and the INI files are made
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(program->GameFolder() + "/roder.ini"); }, ShowTimeout));
    }
    if (c.how == TClose::AltF4) {
        ASSERT_TRUE(WaitUntil([&] { return desktop->ActiveWindow() == window.id; }, ShowTimeout))
            << "the window manager did not make the window active";
        ASSERT_TRUE(desktop->Input({"key", "alt+F4"}));
    } else {
        desktop->SendDeleteWindow(window.id);
    }
    EXPECT_TRUE(program->EndsCleanly(EndTimeout)) << "still running, on screen: " << desktop->Windows(Title).size();
    if (c.window == IntroSize) {
        EXPECT_FALSE(Shown(WelcomeSize));
    }
}

const TCloseCase CloseCases[] = {
    {"WelcomeAltF4UnderOpenbox", WelcomeSize, TClose::AltF4, true, true},
    {"WelcomeCloseBoxUnderOpenbox", WelcomeSize, TClose::DeleteWindow, true, true},
    {"WelcomeCloseRequestAlone", WelcomeSize, TClose::DeleteWindow, false, true},
    {"WelcomeCloseRequestWithoutSoundServer", WelcomeSize, TClose::DeleteWindow, false, false},
    {"IntroAltF4UnderOpenbox", IntroSize, TClose::AltF4, true, true},
    {"IntroCloseRequestAlone", IntroSize, TClose::DeleteWindow, false, true},
};

INSTANTIATE_TEST_SUITE_P(Table, TStartWindowCloseTest, ::testing::ValuesIn(CloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A hint shows again after the pointer has been out on the desktop.

class THintAfterDesktopTest : public TRealProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(THintAfterDesktopTest, RestingOnMusicMuteAgainShowsItsHint)
{
    Start(TDesktop::TOptions{GetParam(), true});
    if (!program)
        return;
    const QRect panel = ToThePanel();
    ASSERT_FALSE(panel.isEmpty()) << "no main panel";
    ASSERT_TRUE(OpenPage(panel, {448, 0, 137, 49}, {560, 370, 120, 50})); // "Sound"
    const QPoint musicMute = OnPage(panel, {600, 384, 23, 22}).center();

    ASSERT_TRUE(MoveTo(musicMute));
    ASSERT_TRUE(WaitUntil([&] { return HintShown(); }, ShowTimeout)) << "no hint the first time";
    ASSERT_TRUE(WaitUntil([&] { return !HintShown(); }, ShowTimeout)) << "the hint did not time out";

    const QPoint desktopCorner = panel.left() > 20 ? QPoint(5, 5) : QPoint(panel.right() + 10, panel.bottom() + 10);
    ASSERT_TRUE(MoveTo(desktopCorner));
    ASSERT_TRUE(WaitUntil([&] { return desktop->PointerOnDesktop(); }, ShowTimeout));
    ASSERT_TRUE(MoveTo(musicMute));
    EXPECT_TRUE(WaitUntil([&] { return HintShown(); }, 5000)) << "no hint after the pointer came back";
}

INSTANTIATE_TEST_SUITE_P(Table, THintAfterDesktopTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "UnderOpenbox" : "Alone"); });

// ---- A held spin arrow steps at once, then repeats; every step goes through its handler to the file.

// The red pixels of an image: the digits of a value above 100 (the text cursor, which blinks,
// is black).
QImage RedText(const QImage& image)
{
    QImage mask(image.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                mask.setPixel(x, y, 1);
        }
    return mask;
}

bool HasRedText(const QImage& image)
{
    const QImage mask = RedText(image);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.pixelIndex(x, y))
                return true;
    return false;
}

// Fusion's focus frame, in the highlight colour.
bool HasFocusFrame(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100)
                return true;
        }
    return false;
}

TEST_F(TRealProgramTest, HeldSpinArrowStepsOnThePressThenRepeatsAndTheStepsAreSaved)
{
    Start(TDesktop::TOptions{true, true});
    if (!program)
        return;
    const QString prefs = program->GameFolder() + "/data/rbprefs.dat";
    const std::int32_t before = PrefsInt(prefs, 4); // "Terrain Detail", 100: black up to 100, red above
    ASSERT_EQ(before, 100);
    const QRect panel = ToThePanel();
    ASSERT_FALSE(panel.isEmpty()) << "no main panel";
    const QRect field = OnPage(panel, {184, 308, 84, 26});
    ASSERT_TRUE(OpenPage(panel, {160, 0, 137, 49}, QRectF(184, 308, 84, 26))); // "Graphics"
    const QRect text(field.left() + 2, field.top() + 2, field.width() / 2, field.height() - 4);
    const QPoint upArrow(field.right() - 5, field.top() + field.height() / 4);
    const QImage unfocused = desktop->Grab(field);
    ASSERT_FALSE(HasFocusFrame(unfocused));
    ASSERT_FALSE(HasRedText(unfocused));

    ASSERT_TRUE(MoveTo(upArrow));
    ASSERT_TRUE(desktop->Input({"mousedown", "1"}));
    ASSERT_TRUE(WaitUntil([&] { return HasFocusFrame(desktop->Grab(field)); }, ShowTimeout)) << "no press seen";
    // The press gives the field the focus; its frame is drawn together with the press's step:
    // the value is above 100, its text red, as the change handler makes it.
    QImage shown = RedText(desktop->Grab(text));
    EXPECT_TRUE(HasRedText(desktop->Grab(text))) << "no step on the press, or its change handler did not run";

    // Held: two more steps come, each seen on the screen.
    int steps = 1;
    for (int repeat = 0; repeat < 2; ++repeat) {
        ASSERT_TRUE(WaitUntil([&] { return RedText(desktop->Grab(text)) != shown; }, ShowTimeout))
            << "no repeat while held";
        shown = RedText(desktop->Grab(text));
        ++steps;
    }
    ASSERT_TRUE(desktop->Input({"mouseup", "1"}));

    // "Save Settings", after the release: the file holds every step the handlers saw.
    ASSERT_TRUE(Click(OnPage(panel, {600, 520, 153, 49}).center()));
    ASSERT_TRUE(WaitUntil([&] { return PrefsInt(prefs, 4) != before; }, ShowTimeout));
    if (RedText(desktop->Grab(text)) != shown) // a repeat came before the release
        ++steps;
    EXPECT_EQ(PrefsInt(prefs, 4), before + steps);
}

} // namespace
} // namespace roder::test
