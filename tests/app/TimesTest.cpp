// The program's times as a player meets them, taken by this process's clock from outside the
// program: a held spin arrow's steps seen on the screen, and the hint window's coming and going.
// The numbers are the ones the player is promised (a repeat every 250 ms, a hint gone 3500 ms
// after it came, the next control's hint without delay) and the toolkit's rest before a hint
// (700 ms). The toolkit's timers may fire up to 5% early or late, so each check allows that,
// the sampling's few milliseconds, and some lateness of a busy machine.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

#include "app/PanelPlaces.h"
#include "app/TDesktop.h"

namespace roder::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double SpinRepeatMs = 250; // a held spin arrow steps again every 250 ms
constexpr double HintRestMs = 700;   // the toolkit's rest of the pointer before a tooltip wakes up
constexpr double HintShownMs = 3500; // a hint disappears 3500 ms after it is shown
constexpr double TimerSlack = 0.05;  // coarse timers fire within 5% of their interval
constexpr double SamplingMs = 20;    // a change is seen this much after it happened, at most
constexpr double BusyMs = 150;       // a loaded machine's lateness allowed on a single time
constexpr double AtOnceMs = 300;     // "without delay": well under any rest
constexpr double HintPaintMs = 100;  // the hint's time starts before it is drawn, which a busy machine delays

// The design screen, on which the main panel has its design size.
constexpr QSize Screen{1288, 1002};
constexpr int ShowTimeout = 30000; // ms, generous: the machine may be busy

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Whether a time measured lies within a nominal one: never earlier than the timer's slack and
// `early` allow, never later than the slack, the sampling and `late` allow.
::testing::AssertionResult Around(double measuredMs, double nominalMs, double lateMs = BusyMs,
                                  double earlyMs = SamplingMs)
{
    const double earliest = nominalMs * (1 - TimerSlack) - earlyMs;
    const double latest = nominalMs * (1 + TimerSlack) + SamplingMs + lateMs;
    if (measuredMs >= earliest && measuredMs <= latest)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << measuredMs << " ms, not " << nominalMs << " ms (" << earliest << " to "
                                         << latest << " allowed)";
}

class TTimesTest : public ::testing::Test {
protected:
    // The desktop with a window manager, the program on it, single player chosen: `panel`,
    // empty when it did not come (skipped when a tool is not installed, failed otherwise).
    void StartToThePanel()
    {
        desktop = std::make_unique<TDesktop>(TDesktop::TOptions{true, true, Screen});
        if (!desktop->Problem().isEmpty()) {
            if (desktop->ToolMissing())
                GTEST_SKIP() << desktop->Problem().toStdString();
            FAIL() << desktop->Problem().toStdString();
        }
        program = std::make_unique<TRealProgram>(*desktop, QStringLiteral(RODER_PROGRAM));
        ASSERT_TRUE(program->Started()) << "the program did not start";
        const TDesktop::TWindow welcome = Window([](QSize size) { return size == WelcomeSize; });
        ASSERT_NE(welcome.id, 0u) << "no welcome window";
        // Once the detection has run: it made the missing roder.ini.
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(program->GameFolder() + "/roder.ini"); }, ShowTimeout));
        ASSERT_TRUE(Click(welcome.rect.topLeft() + QPoint(16 + 108, 300 + 25))); // "QRX Single Player"
        panel = Window([](QSize size) { return size.width() >= PanelDesign.width(); }).rect;
        ASSERT_FALSE(panel.isEmpty()) << "no main panel";
    }
    void TearDown() override
    {
        if (HasFailure() && program)
            std::cerr << "--- program output:\n" << program->Output().toStdString() << std::endl;
        program.reset();
        desktop.reset();
    }

    TDesktop::TWindow Window(const std::function<bool(QSize)>& matches)
    {
        return test::WaitForWindow(*desktop, *program, Title, matches, ShowTimeout);
    }

    // A point of the panel's design, or a rectangle of a page's, on the screen. The menu bar
    // above the design's area keeps the height of its font.
    QPoint OnPanel(QPointF design) const { return test::OnPanel(panel, design); }
    QRect OnPage(const QRectF& design) const
    {
        return QRect(OnPanel(design.topLeft() + PageHostDesign), OnPanel(design.bottomRight() + PageHostDesign));
    }
    bool MoveTo(QPoint point) const
    {
        return desktop->Input({"mousemove", QString::number(point.x()), QString::number(point.y())});
    }
    bool Click(QPoint point) const { return MoveTo(point) && desktop->Input({"click", "1"}); }

    // A page's button of the panel's top row, by its design place; once the page has painted
    // over a part of it.
    bool OpenPage(const QRectF& button, const QRectF& pageArea)
    {
        const QRect area = OnPage(pageArea);
        const QImage before = desktop->Grab(area);
        return Click(OnPanel(button.center())) && WaitUntil([&] { return desktop->Grab(area) != before; }, ShowTimeout);
    }

    std::unique_ptr<TDesktop> desktop;
    std::unique_ptr<TRealProgram> program;
    QRect panel;
};

// Samples `state` every few milliseconds until `done` holds for the changes seen or `timeoutMs`
// has passed; each change with the time it was first seen, the first sample included. A state
// taken before the input that starts the changes is given as `first`: sampled after it, the
// input's own change may already be on the screen.
template <typename TState> struct TChange {
    Clock::time_point at;
    TState state;
};
template <typename TState>
std::vector<TChange<TState>> Changes(
    const std::function<TState()>& state, const std::function<bool(const std::vector<TChange<TState>>&)>& done,
    int timeoutMs,
    const std::function<bool(const TState&, const TState&)>& differ = [](const TState& a,
                                                                         const TState& b) { return a != b; },
    std::optional<TChange<TState>> first = {})
{
    std::vector<TChange<TState>> changes{first ? *first : TChange<TState>{Clock::now(), state()}};
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done(changes) && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        TState now = state();
        const Clock::time_point at = Clock::now();
        if (differ(changes.back().state, now))
            changes.push_back({at, std::move(now)});
    }
    return changes;
}

// ---- A held spin arrow: a step on the press, then one every 250 ms.

// The dark pixels of a field's text: its digits and, while it has the focus, the blinking
// text cursor.
QImage Ink(const QImage& image)
{
    QImage mask(image.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 110)
                mask.setPixel(x, y, 1);
    return mask;
}

// Whether the text changed, not only the cursor: the pixels that differ span more than the
// cursor's two columns.
bool TextDiffers(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return true;
    int left = a.width(), right = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixelIndex(x, y) != b.pixelIndex(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left >= 2;
}

TEST_F(TTimesTest, HeldSpinArrowStepsOnThePressThenEvery250Ms)
{
    StartToThePanel();
    if (panel.isEmpty())
        return;
    const QString prefs = program->GameFolder() + "/data/rbprefs.dat";
    const std::int32_t before = PrefsInt(prefs, 148); // "Enemy AI%", 1 to 512
    ASSERT_EQ(before, 100);
    const QRectF enemyAi(125, 454, 76, 26);
    ASSERT_TRUE(OpenPage({16, 0, 136, 49}, enemyAi)); // "Gameplay"
    const QRect field = OnPage(enemyAi);
    const QRect text(field.left() + 3, field.top() + 3, field.width() / 2, field.height() - 6);
    const QPoint upArrow(field.right() - 5, field.top() + field.height() / 4);
    ASSERT_TRUE(MoveTo(upArrow));
    ASSERT_TRUE(WaitUntil([&] { return Ink(desktop->Grab(text)) != QImage(); }, ShowTimeout));

    constexpr int Repeats = 8;
    const QImage shownBefore = Ink(desktop->Grab(text));
    const Clock::time_point pressed = Clock::now(); // the press comes after this
    ASSERT_TRUE(desktop->Input({"mousedown", "1"}));
    std::vector<TChange<QImage>> steps = Changes<QImage>(
        [&] { return Ink(desktop->Grab(text)); }, [&](const auto& changes) { return changes.size() > Repeats + 1; },
        ShowTimeout, TextDiffers, TChange<QImage>{pressed, shownBefore});
    ASSERT_TRUE(desktop->Input({"mouseup", "1"}));
    steps.erase(steps.begin());
    ASSERT_EQ(steps.size(), Repeats + 1u) << "not a step on the press and " << Repeats << " repeats";

    // The first step is the press's own, long before a repeat could come.
    EXPECT_LT(Ms(steps.front().at - pressed), SpinRepeatMs * (1 - TimerSlack) - SamplingMs) << "no step on the press";
    // Then one every 250 ms; the middle interval, as one late paint makes one interval long and
    // the next short.
    std::vector<double> intervals;
    for (std::size_t i = 1; i < steps.size(); ++i)
        intervals.push_back(Ms(steps[i].at - steps[i - 1].at));
    std::vector<double> sorted = intervals;
    std::nth_element(sorted.begin(), sorted.begin() + Repeats / 2, sorted.end());
    std::string all;
    for (double interval : intervals)
        all += std::to_string(int(interval)) + " ";
    std::cout << "held arrow: first step " << int(Ms(steps.front().at - pressed)) << " ms after the press, then " << all
              << "ms apart" << std::endl;
    EXPECT_TRUE(Around(sorted[Repeats / 2], SpinRepeatMs, 40)) << "intervals: " << all;

    // Each step seen is one the change handler took: "Save Settings" writes them all.
    ASSERT_TRUE(Click(OnPage({600, 520, 153, 49}).center()));
    ASSERT_TRUE(WaitUntil([&] { return PrefsInt(prefs, 148) != before; }, ShowTimeout));
    const int released = TextDiffers(Ink(desktop->Grab(text)), steps.back().state) ? 1 : 0; // one more came
    EXPECT_EQ(PrefsInt(prefs, 148), before + Repeats + 1 + released);
}

// ---- The hint: after the pointer's rest, for 3500 ms; the next control's at once.

// The hint window on the screen, an aqua window of its own over the others; empty when none.
QRect HintOn(const TDesktop& desktop)
{
    for (const QRect& rect : desktop.OverrideRedirectWindows()) {
        const QImage image = desktop.Grab(rect);
        int aqua = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                aqua += image.pixel(x, y) == qRgb(0, 255, 255);
        if (aqua > 50)
            return rect;
    }
    return {};
}

TEST_F(TTimesTest, HintComesAfterTheRestStays3500MsAndTheNextComesAtOnce)
{
    StartToThePanel();
    if (panel.isEmpty())
        return;
    const QRectF collisions(112, 235, 23, 22), enemyAi(125, 454, 76, 26);
    ASSERT_TRUE(OpenPage({16, 0, 136, 49}, enemyAi));          // "Gameplay"
    const QPoint nowhere = OnPage({400, 300, 1, 1}).topLeft(); // the page's background, with no hint
    const auto hint = [&] { return HintOn(*desktop); };
    const auto until = [](std::size_t count) {
        return [count](const std::vector<TChange<QRect>>& changes) { return changes.size() >= count; };
    };

    ASSERT_TRUE(MoveTo(nowhere));
    std::this_thread::sleep_for(std::chrono::milliseconds(int(HintRestMs * 2)));
    ASSERT_TRUE(hint().isEmpty()) << "a hint where there is none";

    // Rest on "Collisions": its hint comes after the rest, and goes 3500 ms after it came.
    ASSERT_TRUE(MoveTo(OnPage(collisions).center()));
    const Clock::time_point arrived = Clock::now(); // the pointer is there before this
    std::vector<TChange<QRect>> shown = Changes<QRect>(hint, until(3), ShowTimeout);
    ASSERT_EQ(shown.size(), 3u) << "the hint did not come and go";
    ASSERT_TRUE(shown[0].state.isEmpty());
    ASSERT_FALSE(shown[1].state.isEmpty());
    ASSERT_TRUE(shown[2].state.isEmpty()) << "the hint moved instead of going";
    std::cout << "hint: came " << int(Ms(shown[1].at - arrived)) << " ms after the pointer, stayed "
              << int(Ms(shown[2].at - shown[1].at)) << " ms" << std::endl;
    EXPECT_TRUE(Around(Ms(shown[1].at - arrived), HintRestMs)) << "the rest before the hint";
    EXPECT_TRUE(Around(Ms(shown[2].at - shown[1].at), HintShownMs, BusyMs, HintPaintMs)) << "the time the hint stayed";

    // Away and back; while its hint is up, on to "Enemy AI%": its hint comes at once, and stays
    // 3500 ms from its own coming.
    ASSERT_TRUE(MoveTo(nowhere));
    // A rest on the background longer than the toolkit keeps its quick wake-up after a tooltip.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ASSERT_TRUE(MoveTo(OnPage(collisions).center()));
    shown = Changes<QRect>(hint, until(2), ShowTimeout);
    ASSERT_EQ(shown.size(), 2u) << "no hint the second time";
    std::this_thread::sleep_for(std::chrono::milliseconds(int(HintShownMs / 3)));
    const QRect first = hint();
    ASSERT_FALSE(first.isEmpty()) << "the hint went early";
    const Clock::time_point moved = Clock::now();
    ASSERT_TRUE(MoveTo(OnPage(enemyAi).center()));
    const Clock::time_point arrivedNext = Clock::now();
    // Done once the next hint has come and gone. It may be up by the first look; the first hint
    // may be seen gone for a moment before it comes.
    const auto isNext = [&](const TChange<QRect>& c) { return !c.state.isEmpty() && c.state != first; };
    shown = Changes<QRect>(
        hint,
        [&](const auto& changes) {
            return changes.back().state.isEmpty() && std::any_of(changes.begin(), changes.end(), isNext);
        },
        ShowTimeout);
    const auto next = std::find_if(shown.begin(), shown.end(), isNext);
    ASSERT_NE(next, shown.end()) << "the next control's hint did not come";
    std::cout << "next hint: came " << int(Ms(next->at - arrivedNext)) << " ms after the pointer, stayed "
              << int(Ms(shown.back().at - next->at)) << " ms" << std::endl;
    EXPECT_LT(Ms(next->at - arrivedNext), AtOnceMs)
        << "the next hint waited (the move itself took " << Ms(arrivedNext - moved) << " ms)";
    EXPECT_TRUE(Around(Ms(shown.back().at - next->at), HintShownMs, BusyMs, HintPaintMs))
        << "the time the next hint stayed";
}

} // namespace
} // namespace roder::test
