// Every kind of control in each of its states, on the lightest and on the darkest part of the
// pages' pictures, as the screen shows it: the parts a player needs are there and stand out,
// and a greyed-out control looks unlike the same control enabled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "pixels/ScreenPixels.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TEdit.h"
#include "widgets/controls/TFloatSpinEdit.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TMemo.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/controls/TTrackBar.h"

namespace roder::test {
namespace {

// Contrast a player needs: text 4.5:1, the parts of a control and its focus frame 3:1.
constexpr double TextContrast = 4.5;
constexpr double PartContrast = 3.0;

// A new kind needs an entry in four places: its name in Name, its row of states in Cases, its
// construction in Make and its measurements in the second switch of the test.
enum class TKind { Button, CheckBox, SpinEdit, NumericSpinEdit, List, TrackBar, Label, Edit, Memo };
// Checked belongs to the tick box alone, and Pressed to the kinds the test knows how to press.
// Cases keeps to that and the test relies on it.
enum class TState { Normal, Checked, Disabled, Focused, Pressed };
enum class TGround { Light, Dark };

// The names become part of the test names, so they hold letters only and differ from each other.
// The empty string at the end is reached only by a value outside the enum.
const char* Name(TKind kind)
{
    switch (kind) {
    case TKind::Button:
        return "Button";
    case TKind::CheckBox:
        return "CheckBox";
    case TKind::SpinEdit:
        return "SpinEdit";
    case TKind::NumericSpinEdit:
        return "NumericSpinEdit";
    case TKind::List:
        return "List";
    case TKind::TrackBar:
        return "TrackBar";
    case TKind::Label:
        return "Label";
    case TKind::Edit:
        return "Edit";
    case TKind::Memo:
        return "Memo";
    }
    return "";
}

const char* Name(TState state)
{
    switch (state) {
    case TState::Normal:
        return "Normal";
    case TState::Checked:
        return "Checked";
    case TState::Disabled:
        return "Disabled";
    case TState::Focused:
        return "Focused";
    case TState::Pressed:
        return "Pressed";
    }
    return "";
}

struct TCase {
    TKind kind;
    TState state;
    TGround ground;
};

// gtest takes only letters, digits and underscores in a parameter name and wants each name once. A
// dark case of the ticked box becomes CheckBoxCheckedOnDark.
std::string CaseName(const ::testing::TestParamInfo<TCase>& info)
{
    return std::string(Name(info.param.kind)) + Name(info.param.state) +
           (info.param.ground == TGround::Light ? "OnLight" : "OnDark");
}

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of TCase.
void PrintTo(const TCase& c, std::ostream* out)
{
    *out << Name(c.kind) << ' ' << Name(c.state) << (c.ground == TGround::Light ? " on light" : " on dark");
}

// The states each kind has.
std::vector<TCase> Cases()
{
    using S = TState;
    // The rows hold 32 states, which the loops below double to 64 cases, one for each ground. A
    // state the test cannot bring about must stay out: Checked on another kind would use a null
    // cast, and Pressed on a kind without a press branch fails.
    const std::vector<std::pair<TKind, std::vector<TState>>> kinds = {
        {TKind::Button, {S::Normal, S::Disabled, S::Focused, S::Pressed}},
        {TKind::CheckBox, {S::Normal, S::Checked, S::Disabled, S::Focused, S::Pressed}},
        {TKind::SpinEdit, {S::Normal, S::Disabled, S::Focused, S::Pressed}},
        {TKind::NumericSpinEdit, {S::Normal, S::Disabled, S::Focused, S::Pressed}},
        {TKind::List, {S::Normal, S::Disabled, S::Focused}},
        {TKind::TrackBar, {S::Normal, S::Disabled, S::Focused, S::Pressed}},
        {TKind::Label, {S::Normal, S::Disabled}},
        {TKind::Edit, {S::Normal, S::Disabled, S::Focused}},
        {TKind::Memo, {S::Normal, S::Disabled, S::Focused}},
    };
    std::vector<TCase> cases;
    // The ground varies fastest, so neighbouring cases in this list differ in their ground and
    // TheStage swaps its windows between them.
    for (const auto& [kind, states] : kinds)
        for (TState state : states)
            for (TGround ground : {TGround::Light, TGround::Dark})
                cases.push_back({kind, state, ground});
    return cases;
}

// Builds a control with the font, size and content it is measured with, as a child of the stage's
// window. The window outlives the test, so TearDown deletes the control instead of leaving it to
// its parent.
QWidget* Make(TKind kind, QWidget* parent)
{
    switch (kind) {
    case TKind::Button: {
        auto* button = new TButton(QStringLiteral("Save Settings"), parent);
        button->setFont(ArialFont(19));
        button->SetShadow(TTextShadow::Raised);
        SetTextColor(button, kMaroon);
        button->resize(153, 49);
        return button;
    }
    case TKind::CheckBox: {
        auto* box = new TCheckBox(parent);
        box->SetGlyphSize(20);
        box->resize(23, 22);
        return box;
    }
    case TKind::SpinEdit: {
        auto* spin = new TSpinEdit(parent);
        spin->setFont(ArialFont(16));
        spin->SetRange(10, 2500);
        // Well inside 10 to 2500, because the Pressed case steps upwards from here and expects a
        // larger value.
        spin->SetValue(100);
        spin->resize(84, 26);
        return spin;
    }
    case TKind::NumericSpinEdit: {
        auto* spin = new TFloatSpinEdit(parent);
        spin->setFont(ArialFont(16));
        spin->SetRange(0, 90);
        spin->SetValue(45);
        spin->resize(84, 26);
        return spin;
    }
    case TKind::List: {
        auto* list = new TComboBox(parent);
        list->setFont(ArialFont(16));
        list->SetItems({QStringLiteral("Summer"), QStringLiteral("Fall"), QStringLiteral("Winter")});
        // An item has to be chosen, or the field would have no text to measure against its face.
        list->SetItemIndex(0);
        list->resize(137, 26);
        return list;
    }
    case TKind::TrackBar: {
        auto* bar = new TTrackBar(parent);
        bar->SetPosition(40);
        bar->resize(161, 25);
        return bar;
    }
    case TKind::Label: {
        auto* label = new TLabel(QStringLiteral("Shell Volume"), parent);
        label->setFont(ArialFont(19));
        label->SetShadow(TTextShadow::Raised);
        // The label shrinks or grows to its caption, as the test compares its whole area with the
        // picture behind it.
        label->adjustSize();
        return label;
    }
    case TKind::Edit: {
        auto* edit = new TEdit(parent);
        edit->setFont(ArialFont(16));
        edit->SetCentered(true);
        edit->setText(QStringLiteral("25.00"));
        edit->resize(73, 25);
        return edit;
    }
    case TKind::Memo: {
        auto* memo = new TMemo(parent);
        memo->setFont(ArialFont(16));
        memo->SetLines({QStringLiteral("Score for both sides"), QStringLiteral("MUST total 100.")});
        memo->resize(248, 82);
        return memo;
    }
    }
    return nullptr;
}

// The pages' pictures, each in a frameless window at the screen's corner; the stage of a
// ground is the one with the lightest (or darkest) place where a control fits.
class Stage {
public:
    // Shows each picture in turn at the same corner, grabs it and keeps the window whose best
    // place beats those before it. A window that loses is destroyed at the end of its turn, and
    // one that is overtaken when the next is moved into its place.
    explicit Stage(TGround ground)
    {
        // Both start values lie outside a luminance scale of 0 to 1, so the first picture measured
        // takes the lead and window is set.
        double best = ground == TGround::Light ? -1 : 2;
        for (TPicture picture :
             {TPicture::Graphics, TPicture::Gameplay, TPicture::Sound, TPicture::FlyNow, TPicture::MapIcons}) {
            auto shown = std::make_unique<QWidget>();
            shown->setWindowFlag(Qt::FramelessWindowHint);
            shown->setGeometry(0, 0, 800, 600);
            new TBackgroundPicture(picture, nullptr, shown.get());
            shown->show();
            const auto [place, lightness] = Spot(GrabScreen(shown.get()), ground);
            // Hidden before the next picture comes up, so that two windows never share the corner
            // while one is grabbed. The winner is hidden as well, until TheStage shows it.
            shown->hide();
            // The comparison is strict, so on a tie the earlier picture stays.
            if (ground == TGround::Light ? lightness > best : lightness < best) {
                best = lightness;
                spot = place;
                window = std::move(shown);
            }
        }
        std::cout << "pixels: " << (ground == TGround::Light ? "lightest" : "darkest") << " place at " << spot.x()
                  << "," << spot.y() << ", mean luminance " << best << std::endl;
    }

    // The place where the picture is lightest (or darkest) on average, with that average.
    static std::pair<QPoint, double> Spot(const QImage& picture, TGround ground)
    {
        // The area that is averaged, with room for a control and some of the picture around it.
        const QSize size(260, 90);
        QPoint best;
        double bestMean = ground == TGround::Light ? -1 : 2;
        // The area moves in steps of 10 pixels and keeps 40 pixels from the top and bottom and 20
        // from the sides. On an 800 x 600 grab top runs from 40 to 460 and left from 20 to 510,
        // which makes 43 x 50 places. A picture too small for one place returns the start value,
        // which the constructor's strict comparison turns down.
        for (int top = 40; top + size.height() < picture.height() - 40; top += 10)
            for (int left = 20; left + size.width() < picture.width() - 20; left += 10) {
                double sum = 0;
                int n = 0;
                // Every third pixel each way is enough for an average: 30 rows of 87 pixels, 2610
                // samples instead of 23400.
                for (int y = top; y < top + size.height(); y += 3)
                    for (int x = left; x < left + size.width(); x += 3) {
                        sum += Luminance(picture.pixel(x, y));
                        ++n;
                    }
                const double mean = sum / n;
                if (ground == TGround::Light ? mean > bestMean : mean < bestMean) {
                    bestMean = mean;
                    best = QPoint(left, top);
                }
            }
        // The control goes 10 pixels in from the area's corner, so the picture measured also lies
        // to its left and above it. An area found at (20, 40) gives the spot (30, 50).
        return {best + QPoint(10, 10), bestMean};
    }

    // Hidden when the constructor ends; TheStage alone shows and hides it afterwards.
    std::unique_ptr<QWidget> window;
    // In the window's coordinates, ready to be passed to move() on a child.
    QPoint spot;
};

// The stage of a ground, the only one shown.
Stage& TheStage(TGround ground)
{
    // Kept to the end: the application outlives the tests.
    static Stage* light = new Stage(TGround::Light);
    // The first call builds both stages, whichever ground it asks for, so the pictures are
    // searched once for each ground and not again for each case.
    static Stage* dark = new Stage(TGround::Dark);
    Stage& stage = ground == TGround::Light ? *light : *dark;
    (ground == TGround::Light ? dark : light)->window->hide();
    // When the stage is already up this is skipped. Otherwise the window must become active before
    // a control on it can get the keyboard focus that the Focused cases wait for.
    if (!stage.window->isVisible()) {
        stage.window->show();
        stage.window->activateWindow();
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and would not
        // compile in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(stage.window.get()));
    }
    return stage;
}

// The control is a member and not a local of the test, so it is removed even when an ASSERT leaves
// the test early. A control left behind would stand in the next case's picture.
class ControlPixels : public ::testing::TestWithParam<TCase> {
protected:
    void TearDown() override { delete control; }

    // Geometry is relative to the parent, which is the stage's window, and the grabs are of that
    // same window; the rectangle can therefore be used on the images as it is.
    QRect Place() const { return control->geometry(); }
    void Report(const char* what, double value)
    {
        std::cout << "pixels: " << Name(GetParam().kind) << ' ' << Name(GetParam().state) << ' '
                  << (GetParam().ground == TGround::Light ? "light" : "dark") << ": " << what << " = " << value
                  << std::endl;
        // Stored in gtest's result file under the text of what. A key used twice in one test keeps
        // the last value only, so each measurement of a case needs its own text.
        RecordProperty(what, std::to_string(value));
    }

    QWidget* control = nullptr;
};

// Text stands out from the face it is drawn on (the face: the area's most common colour).
double TextOnFace(const QImage& shown, QRect area)
{
    // This holds while the face covers more of the area than any other single colour, so callers
    // cut frames and arrows off the area first.
    return InkContrast(shown, area, CommonColour(shown, area));
}

// Three grabs carry the test: the picture without the control (behind), the enabled, unfocused
// control (normal) and the control in the case's state (shown). What the state changes is read
// from shown against normal, what the control draws from shown against behind, and text from shown
// alone. The first switch brings the state about, the checks after it judge the state, and the
// second switch judges the parts of the kind.
TEST_P(ControlPixels, ThePartsAPlayerNeedsAreDrawnAndStandOut)
{
    const TCase c = GetParam();
    Stage& stage = TheStage(c.ground);
    QWidget& window = *stage.window;
    control = Make(c.kind, &window);
    control->move(stage.spot);
    if (auto* box = qobject_cast<TCheckBox*>(control))
        box->setChecked(false);

    control->hide();
    const QImage behind = GrabScreen(&window);
    control->show();
    // Grabbed before the state is applied, so that a later difference comes from the state and not
    // from the control appearing.
    const QImage normal = GrabScreen(&window);
    const QRect place = Place();
    // Three pixels less on each side keep the frame out of the text measurements: an edit of 73 x
    // 25 leaves 67 x 19.
    const QRect inner = place.adjusted(3, 3, -3, -3);

    QImage shown = normal;
    // Filled by the Pressed branch only. The mouse button has to stay down until the screen is
    // grabbed, so letting go is put off to the end of the test. The lambdas copy their pointer and
    // point, as those locals are gone by then.
    std::function<void()> release;
    switch (c.state) {
    case TState::Normal:
        break;
    case TState::Checked:
        // The cast is not checked: Cases gives Checked to the tick box and to no other kind.
        qobject_cast<TCheckBox*>(control)->setChecked(true);
        shown = GrabScreen(&window);
        break;
    case TState::Disabled:
        control->setEnabled(false);
        ASSERT_FALSE(control->isEnabled());
        shown = GrabScreen(&window);
        break;
    case TState::Focused:
        // Focus is given as the Tab key would give it, so a control that shows its frame only for
        // keyboard focus draws it too.
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
        shown = GrabScreen(&window);
        break;
    case TState::Pressed:
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            const QPoint middle = button->rect().center();
            QTest::mousePress(button, Qt::LeftButton, {}, middle);
            release = [button, middle] { QTest::mouseRelease(button, Qt::LeftButton, {}, middle); };
            ASSERT_TRUE(button->isDown()) << "the press did not reach the button";
        } else if (auto* bar = qobject_cast<TTrackBar*>(control)) {
            // HandleRect is in the bar's own coordinates, which is what mousePress expects; for
            // the images it is moved by the bar's position further down.
            const QPoint handle = bar->HandleRect().center();
            QTest::mousePress(bar, Qt::LeftButton, {}, handle);
            release = [bar, handle] { QTest::mouseRelease(bar, Qt::LeftButton, {}, handle); };
            ASSERT_TRUE(bar->isSliderDown()) << "the press did not take the handle";
        } else if (auto* spin = qobject_cast<TSpinField*>(control)) {
            // The step is expected on the press itself, before any release, so the value is read
            // on both sides of the press.
            const double before = spin->NumericValue();
            const QPoint arrow = spin->ArrowRect(+1).center();
            QTest::mousePress(spin, Qt::LeftButton, {}, arrow);
            release = [spin, arrow] { QTest::mouseRelease(spin, Qt::LeftButton, {}, arrow); };
            ASSERT_GT(spin->NumericValue(), before) << "the press on the up arrow did not step";
        } else {
            FAIL() << "no way to press this kind";
        }
        shown = GrabScreen(&window);
        break;
    }

    if (c.state == TState::Focused) {
        // The frame's pixels change from the unfocused look by 3:1, two or more across, all around.
        const int thinnest = ThinnestFrame(shown, normal, place, 4, 6, PartContrast);
        Report("focus frame width at 3:1", thinnest);
        EXPECT_GE(thinnest, 2);
    }
    // One pixel that changes by 1.1:1 is enough here; how strongly a press must show is not
    // judged.
    if (c.state == TState::Pressed) {
        EXPECT_GT(ChangedCount(shown, normal, place, 1.1), 0) << "a pressed control looks the same as a released one";
    }
    if (c.state == TState::Disabled) {
        // Unlike the enabled look to the eye: a twentieth of its pixels or more change by 1.2:1.
        const int changed = ChangedCount(shown, normal, place, 1.2);
        // Measured on the control's whole area. A spin edit of 84 x 26 has 2184 pixels, so at
        // least 110 of them have to change to reach 0.05.
        const double share = static_cast<double>(changed) / (place.width() * place.height());
        Report("share of pixels unlike the enabled look", share);
        Report("strongest change from the enabled look", StrongestChange(shown, normal, place));
        EXPECT_GE(share, 0.05) << "a greyed-out control looks like the enabled one";
    }

    // A greyed-out caption or value is reported but not held to the text contrast, except in Edit
    // and Memo. Arrows, box borders, handles and grooves must reach PartContrast in every state.
    const bool enabled = c.state != TState::Disabled;
    switch (c.kind) {
    case TKind::Button: {
        const double text = TextOnFace(shown, place.adjusted(8, 8, -8, -8));
        Report("caption on face", text);
        if (enabled) {
            EXPECT_GE(text, TextContrast);
        }
        break;
    }
    case TKind::CheckBox: {
        // The box: what the unticked control draws over the picture.
        const QRect box = ChangedRect(normal, behind, place, 1.02);
        ASSERT_FALSE(box.isEmpty()) << "no box drawn";
        EXPECT_GE(box.width(), 12);
        EXPECT_GE(box.height(), 12);
        const double border = FaintestEdge(shown, behind, box, 3);
        Report("box border against the picture", border);
        EXPECT_GE(border, PartContrast);
        if (c.state == TState::Checked) {
            const QRect tick = ChangedRect(shown, normal, place, PartContrast);
            ASSERT_FALSE(tick.isEmpty()) << "no tick drawn";
            // As many strongly changed pixels as the box is wide: a box 20 across needs 20, so a
            // speck does not pass for a tick.
            EXPECT_GE(ChangedCount(shown, normal, place, PartContrast), box.width());
            EXPECT_TRUE(box.adjusted(2, 2, -2, -2).contains(tick)) << "the tick leaves its box";
        }
        break;
    }
    case TKind::SpinEdit:
    case TKind::NumericSpinEdit: {
        auto* spin = qobject_cast<TSpinField*>(control);
        for (int direction : {+1, -1}) {
            const QRect arrow = spin->ArrowRect(direction).translated(place.topLeft());
            // Only the middle of the arrow's button is searched for ink, so its edges do not count
            // as the glyph. A button of 16 x 12 loses 4 and 3 pixels on each side and leaves 8 x
            // 6. The face colour still comes from the whole button.
            const QRect glyph =
                arrow.adjusted(arrow.width() / 4, arrow.height() / 4, -arrow.width() / 4, -arrow.height() / 4);
            const double ink = InkContrast(shown, glyph, CommonColour(shown, arrow));
            Report(direction > 0 ? "up arrow on its face" : "down arrow on its face", ink);
            EXPECT_GE(ink, PartContrast);
        }
        // The arrows stand at the right, so their width comes off there; otherwise an arrow could
        // be taken for the value's ink.
        const QRect text = inner.adjusted(0, 0, -spin->ArrowRect(+1).width(), 0);
        const double value = TextOnFace(shown, text);
        Report("value on face", value);
        if (enabled) {
            EXPECT_GE(value, TextContrast);
        }
        break;
    }
    case TKind::List: {
        // The drop-down part is taken as a square at the right end, as wide as the list is high.
        // right() is the last column inside the rectangle, hence the + 1: a list 137 wide at x =
        // 100 ends at 236, and its 26 pixel square starts at 211.
        const QRect arrow(place.right() - place.height() + 1, place.top(), place.height(), place.height());
        const double ink = InkContrast(shown, arrow.adjusted(6, 6, -6, -6), CommonColour(shown, arrow));
        Report("drop-down arrow on its face", ink);
        EXPECT_GE(ink, PartContrast);
        const double text = TextOnFace(shown, inner.adjusted(0, 0, -place.height(), 0));
        Report("item on face", text);
        if (enabled) {
            EXPECT_GE(text, TextContrast);
        }
        break;
    }
    case TKind::TrackBar: {
        auto* bar = qobject_cast<TTrackBar*>(control);
        const QRect handle = bar->HandleRect().translated(place.topLeft());
        const double edge = FaintestEdge(shown, behind, handle, 3, 1);
        Report("handle against the picture", edge);
        EXPECT_GE(edge, PartContrast);
        // The groove, across its height, at each column beside the handle.
        const QRect groove = bar->GrooveRect().translated(place.topLeft());
        // 21:1, black on white, is the highest contrast there is, so the first column measured
        // replaces it.
        double faintest = 21;
        int columns = 0;
        for (int x = groove.left() + 2; x <= groove.right() - 2; ++x) {
            // The handle and one pixel on either side are left out, or its strong edge would stand
            // in for the groove.
            if (x >= handle.left() - 1 && x <= handle.right() + 1)
                continue;
            // 1 is the contrast of two equal colours. A column counts by its strongest pixel and
            // the groove by its weakest column, so a groove that fades out in one place fails even
            // if the rest is clear.
            double column = 1;
            for (int y = groove.top(); y <= groove.bottom(); ++y)
                column = std::max(column, Contrast(shown.pixel(x, y), behind.pixel(x, y)));
            faintest = std::min(faintest, column);
            ++columns;
        }
        Report("groove columns measured", columns);
        // Without a column faintest would still be 21 and the check below would pass with nothing
        // measured.
        ASSERT_GT(columns, 0) << "no groove beside the handle";
        Report("groove against the picture", faintest);
        EXPECT_GE(faintest, PartContrast);
        break;
    }
    case TKind::Label: {
        // A label is read against the picture itself and not against a face, so the grab without
        // the control is the reference.
        const double ink = StrongestChange(shown, behind, place);
        Report("caption against the picture", ink);
        if (enabled) {
            EXPECT_GE(ink, TextContrast);
        }
        break;
    }
    case TKind::Edit:
    case TKind::Memo: {
        const double text = TextOnFace(shown, inner);
        Report("text on face", text);
        // The mission window's locked values count: they must be read as well as the others.
        EXPECT_GE(text, TextContrast);
        if (!enabled) {
            // The two faces are compared as colours, each the most common one of its grab, so the
            // letters do not enter into it.
            const double faces = Contrast(CommonColour(shown, inner), CommonColour(normal, inner));
            Report("locked face against the editable one", faces);
            EXPECT_GE(faces, 1.05) << "a locked box looks like an editable one";
        }
        break;
    }
    }
    // Runs before TearDown deletes the control the lambda points to. In the other states the
    // function is empty and tests false.
    if (release)
        release();
}

// gtest calls Cases while it registers the tests, outside any test body, so the cases are plain
// values and the widgets are made in the test itself.
INSTANTIATE_TEST_SUITE_P(EveryKindAndState, ControlPixels, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
} // namespace roder::test
