// The pages and windows as the screen shows them: the sound page's bars and boxes at the
// design size and as a 1024 x 768 screen shrinks them, the mission window's locked values,
// and the error box's caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iostream>

#include "pages/PageTestSupport.h"
#include "pages/TForm4.h"
#include "pages/TfMusic.h"
#include "patchwindows/PatchWindowFixture.h"
#include "patchwindows/TForm5.h"
#include "pixels/ScreenPixels.h"
#include "services/AppTitle.h"
#include "services/TMessageBoxes.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TEdit.h"
#include "widgets/controls/TTrackBar.h"
#include "widgets/layout/TProportionalScaler.h"

namespace roder::test {
namespace {

// Both limits are inclusive, as the checks use EXPECT_GE: text at exactly 4.5:1 passes, and so
// does a border, handle or groove at 3:1.
constexpr double TextContrast = 4.5;
constexpr double PartContrast = 3.0;

// Prints only. These tests measure many controls each, so the text has to name the control or the
// screen size to tell the lines apart.
void Report(const std::string& what, double value)
{
    std::cout << "pixels: " << what << " = " << value << std::endl;
}

// The page host's size on a screen of the given size.
QSize HostOn(QSize screen)
{
    return TProportionalScaler::ScaledSize({800, 600}, TProportionalScaler::FitFactor(screen));
}

class SoundPagePixels : public ::testing::TestWithParam<QSize> {};

// Each bar and box is hidden by itself while the rest of the page stays as it is, so the
// difference between two grabs belongs to that one control. The page is built at the host size of
// the screen under test, and the counts at the end make sure that the loops measured something.
TEST_P(SoundPagePixels, BarsAndBoxesShowWholeOnThePicture)
{
    PageFixture fixture;
    // Set before the page is built from the context; the page must then come up in exactly this
    // size. The fixture is declared first and so outlives the page that uses its context.
    fixture.hostSize = HostOn(GetParam());
    auto page = std::make_unique<TfMusic>(fixture.context);
    // Changing window flags hides a window that is already up, so this comes before show().
    page->setWindowFlag(Qt::FramelessWindowHint);
    page->move(0, 0);
    page->show();
    ASSERT_EQ(page->size(), fixture.hostSize);
    const std::string screen = std::to_string(GetParam().width()) + "x" + std::to_string(GetParam().height());

    int bars = 0;
    for (auto* bar : page->findChildren<TTrackBar*>()) {
        // findChildren also returns hidden bars, and for those both grabs would be alike.
        if (!bar->isVisible())
            continue;
        ++bars;
        bar->hide();
        const QImage behind = GrabScreen(page.get());
        bar->show();
        const QImage shown = GrabScreen(page.get());
        // HandleRect and GrooveRect are in the bar's own coordinates. Adding pos() gives the
        // page's coordinates only for a bar that is a direct child of the page.
        const QRect handle = bar->HandleRect().translated(bar->pos());
        const QRect groove = bar->GrooveRect().translated(bar->pos());
        const double knob = FaintestEdge(shown, behind, handle, 3, 1);
        // Only the groove to the left of the handle is measured, by its strongest pixel. The
        // intersection drops 2 pixels at the start and stops short of the handle: with the groove
        // from x = 100 and the handle from x = 160, columns 102 to 157 count.
        const double channel =
            StrongestChange(shown, behind,
                            groove.adjusted(2, 0, -2, 0) &
                                QRect(groove.left(), groove.top(), handle.left() - groove.left() - 2, groove.height()));
        Report(screen + " " + bar->objectName().toStdString() + " handle", knob);
        Report(screen + " " + bar->objectName().toStdString() + " groove", channel);
        EXPECT_GE(knob, PartContrast) << bar->objectName().toStdString();
        EXPECT_GE(channel, PartContrast) << bar->objectName().toStdString();
    }

    int boxes = 0;
    for (auto* box : page->findChildren<TCheckBox*>()) {
        if (!box->isVisible())
            continue;
        ++boxes;
        const std::string name = box->objectName().toStdString();
        const QRect place = box->geometry();
        box->hide();
        const QImage behind = GrabScreen(page.get());
        box->show();
        // Both states are set outright, so the result does not depend on what the page loaded. The
        // unticked grab gives the box, and what the tick adds to it is read from the second grab.
        box->setChecked(false);
        const QImage unticked = GrabScreen(page.get());
        box->setChecked(true);
        const QImage ticked = GrabScreen(page.get());
        const QRect drawn = ChangedRect(unticked, behind, place, 1.02);
        // Ends the whole test and not just this round, since border and tick cannot be placed
        // without a box.
        ASSERT_FALSE(drawn.isEmpty()) << name;
        const double border = FaintestEdge(unticked, behind, drawn, 3);
        Report(screen + " " + name + " box border", border);
        EXPECT_GE(border, PartContrast) << name;
        const QRect tick = ChangedRect(ticked, unticked, place, PartContrast);
        ASSERT_FALSE(tick.isEmpty()) << name;
        EXPECT_TRUE(drawn.adjusted(2, 2, -2, -2).contains(tick)) << name << ": the tick leaves its box";
    }
    // The page shows three volume bars and four switches; the other four are hidden.
    Report(screen + " track bars measured", bars);
    Report(screen + " check boxes measured", boxes);
    EXPECT_EQ(bars, 3);
    EXPECT_EQ(boxes, 4);
}

// Gives names such as Screen1024x768, made of the letters and digits gtest allows.
std::string ScreenName(const ::testing::TestParamInfo<QSize>& info)
{
    return "Screen" + std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, SoundPagePixels, ::testing::Values(QSize(1288, 1002), QSize(1024, 768)),
                         ScreenName);

class GraphicsPagePixels : public ::testing::TestWithParam<QSize> {};

// Direct Draw greys "Reduced Combat Detail" out: its box still shows whole on the pale
// picture, and looks unlike the enabled box.
TEST_P(GraphicsPagePixels, TheGreyedOutSwitchShowsOnThePictureAndLooksGreyedOut)
{
    PageFixture fixture;
    fixture.hostSize = HostOn(GetParam());
    auto page = std::make_unique<TForm4>(fixture.context);
    page->setWindowFlag(Qt::FramelessWindowHint);
    page->move(0, 0);
    page->show();
    auto* box = page->findChild<TCheckBox*>(QStringLiteral("LMDCheckBox6"));
    ASSERT_TRUE(box);
    // The test needs the enabled look first, as the greyed-out one is compared with it.
    ASSERT_TRUE(box->isEnabled()) << "the synthetic file's renderer is Glide";
    const QRect place = box->geometry();
    box->hide();
    const QImage behind = GrabScreen(page.get());
    box->show();
    const QImage enabled = GrabScreen(page.get());
    // The switch must be greyed out by the time this call returns, because the next line checks it
    // without waiting.
    page->findChild<TComboBox*>(QStringLiteral("LMDComboBox2"))->SetItemIndex(1);
    ASSERT_FALSE(box->isEnabled()) << "Direct Draw leaves the switch enabled";
    const QImage greyed = GrabScreen(page.get());

    // Taken from the greyed-out grab, so it is the disabled box itself that has to show on the
    // picture, not the place where the enabled one was.
    const QRect drawn = ChangedRect(greyed, behind, place, 1.02);
    ASSERT_FALSE(drawn.isEmpty()) << "no box drawn";
    const double border = FaintestEdge(greyed, behind, drawn, 3);
    // The share refers to the whole widget, not to the box drawn in it, so the unchanged picture
    // around the box counts in the divisor.
    const double share =
        static_cast<double>(ChangedCount(greyed, enabled, place, 1.2)) / (place.width() * place.height());
    const std::string screen = std::to_string(GetParam().width()) + "x" + std::to_string(GetParam().height());
    Report(screen + " greyed-out box border", border);
    Report(screen + " share of the box unlike the enabled one", share);
    EXPECT_GE(border, PartContrast);
    EXPECT_GE(share, 0.05) << "the greyed-out box looks like the enabled one";
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, GraphicsPagePixels, ::testing::Values(QSize(1288, 1002), QSize(1024, 768)),
                         ScreenName);

// One grab serves for everything: the face of an editable box is the reference, and each disabled
// box is then measured for its text on its own face and for that face against the reference.
TEST(MissionWindowPixels, LockedValuesReadAsWellAsTheOthersYetLookLocked)
{
    PatchWindowFixture fixture;
    TForm5 window(fixture.context);
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.move(0, 0);
    window.Open();
    const QImage shown = GrabScreen(&window);
    // The last editable box found sets the colour, which takes it that all editable boxes share
    // one face.
    QRgb editableFace = 0;
    for (auto* edit : window.findChildren<TEdit*>())
        if (edit->isEnabled() && !edit->isReadOnly())
            editableFace = CommonColour(shown, edit->geometry().adjusted(3, 3, -3, -3));
    int locked = 0;
    for (auto* edit : window.findChildren<TEdit*>()) {
        // Locked means disabled here. A box that is enabled but read-only is neither a reference
        // nor counted as locked.
        if (edit->isEnabled())
            continue;
        ++locked;
        const QRect inner = edit->geometry().adjusted(3, 3, -3, -3);
        const QRgb face = CommonColour(shown, inner);
        const double text = InkContrast(shown, inner, face);
        Report("mission window " + edit->objectName().toStdString() + " text", text);
        EXPECT_GE(text, TextContrast) << edit->objectName().toStdString();
        EXPECT_GE(Contrast(face, editableFace), 1.05) << "a locked box looks editable";
    }
    // Fails when a box is locked or unlocked in the window, and keeps the loop from passing with
    // nothing measured.
    EXPECT_EQ(locked, 8);
}

// Runs a check on the modal box once it is up, then closes the box whatever the check found:
// a failed check ends the test at once instead of leaving the box open until the time-out.
class TBoxCheck {
public:
    // Has to be made before the call that opens the box: that call blocks, and the timer fires
    // inside the box's own event loop. The timer holds a bare this, so the object must live until
    // the box is closed.
    explicit TBoxCheck(std::function<void(QWidget* box)> check) : m_check(std::move(check))
    {
        m_clock.start();
        QTimer::singleShot(0, [this] { Look(); });
    }
    // Says that the check ran to its end or to a failed ASSERT, not that it passed.
    bool Checked() const { return m_checked; }

private:
    void Look()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            // Looks again every 20 ms for up to 10 seconds, counted from construction.
            if (m_clock.elapsed() < 10000) {
                QTimer::singleShot(20, [this] { Look(); });
                return;
            }
            ADD_FAILURE() << "no box came up";
            // Closes any dialog that is open but not the active modal one, so that a call still
            // blocked on it can return and the test can end.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(window))
                    window->close();
            return;
        }
        // An ASSERT that fails in the check returns from the check alone, so the two lines below
        // still run and the box is closed.
        m_check(box);
        m_checked = true;
        box->close();
    }

    std::function<void(QWidget*)> m_check;
    QElapsedTimer m_clock;
    bool m_checked = false;
};

TEST(ErrorBoxPixels, IsWideEnoughForItsWholeCaption)
{
    int width = 0;
    const TBoxCheck check([&](QWidget* box) {
        // The frame's size is dependable only once the window is on the screen, so the width is
        // read after this wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        width = box->frameGeometry().width();
    });
    // Blocks until TBoxCheck closes the box, so width is filled in when the next line runs.
    TMessageBoxes().Error(nullptr, QStringLiteral("File not found"));
    // Without a box width would still be 0, and the comparison below would blame the caption.
    ASSERT_TRUE(check.Checked());
    const int needed = TMessageBoxes::CaptionWidth(ApplicationTitle());
    Report("error box width", width);
    Report("error box caption needs", needed);
    EXPECT_GE(width, needed);
}

} // namespace
} // namespace roder::test
