// The pages as the player sees them at the screen sizes the panel is scaled for: every label's
// text fits its label (nothing cut off), no label's text runs into a control and no label
// covers a control beneath it.
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "pages/TForm4.h"
#include "pages/TForm8.h"
#include "pages/TfFlyNow.h"
#include "pages/TfMusic.h"
#include "pages/Tfgameplay.h"
#include "patchwindows/TForm5.h"
#include "patchwindows/TForm6.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TEdit.h"
#include "widgets/controls/TFloatSpinEdit.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TMemo.h"
#include "widgets/layout/TProportionalScaler.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/controls/TTrackBar.h"

namespace roder::test {
namespace {

// The page host on screens of 800 x 600, 1024 x 768, the design screen and 1600 x 1200.
const QSize kHostSizes[] = {{479, 359}, {613, 460}, {800, 600}, {958, 719}};
const QSize kScreens[] = {{800, 600}, {1024, 768}, {1288, 1002}, {1600, 1200}};

// Where a label draws its text (shadow included), in its parent's coordinates.
QRect InkRect(const TLabel& label)
{
    const QFontMetrics metrics(label.font());
    int width = 0;
    const QStringList lines = label.text().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QRect ink = metrics.boundingRect(line);
        width = std::max(width, std::max(metrics.horizontalAdvance(line), ink.right() + 1) - std::min(0, ink.left()));
    }
    const int height = metrics.height() * static_cast<int>(lines.size());
    // The label draws inside a one-pixel margin; the shadow lies one pixel off the text.
    QRect ink(0, 0, width + 1, height + 1);
    if (label.alignment() & Qt::AlignHCenter)
        ink.moveLeft((label.width() - ink.width()) / 2);
    else if (label.alignment() & Qt::AlignRight)
        ink.moveRight(label.width() - 2);
    else
        ink.moveLeft(1);
    ink.moveTop((label.height() - ink.height()) / 2);
    return ink.translated(label.pos());
}

bool IsControl(const QWidget* w)
{
    return qobject_cast<const TCheckBox*>(w) || qobject_cast<const TSpinEdit*>(w) ||
           qobject_cast<const TComboBox*>(w) || qobject_cast<const TTrackBar*>(w) || qobject_cast<const TButton*>(w) ||
           qobject_cast<const TMemo*>(w) || qobject_cast<const TEdit*>(w) || qobject_cast<const TFloatSpinEdit*>(w);
}

// The mission window's design places put its totals heads a pixel above their edits (the
// line's descent, where "German" and "Allies" draw nothing), so windows may skip that check.
void ExpectLabelsFit(const QWidget& root, const std::string& where, bool checkTextAgainstControls = true)
{
    const auto controls = root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int labels = 0;
    for (const TLabel* label : root.findChildren<TLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->isHidden() || label->text().isEmpty())
            continue;
        ++labels;
        const QRect ink = InkRect(*label);
        const QString name = label->objectName() + " \"" + label->text() + "\"";
        EXPECT_TRUE(label->geometry().contains(ink))
            << where << ": " << name.toStdString() << " cut off: text " << ink.width() << "x" << ink.height() << " in "
            << label->width() << "x" << label->height();
        const qsizetype labelLayer = controls.indexOf(label);
        for (const QWidget* control : controls) {
            if (control->isHidden() || !IsControl(control))
                continue;
            EXPECT_FALSE(checkTextAgainstControls && ink.intersects(control->geometry()))
                << where << ": " << name.toStdString() << " runs into " << control->objectName().toStdString();
            // A label over a control takes the clicks meant for it.
            if (controls.indexOf(control) < labelLayer) {
                EXPECT_FALSE(label->geometry().intersects(control->geometry()))
                    << where << ": " << name.toStdString() << " covers " << control->objectName().toStdString();
            }
        }
    }
    EXPECT_GT(labels, 0) << where;
}

template <typename TPageClass> void ExpectPageLabelsFit(const char* page, TMode mode = TMode::SinglePlayer)
{
    for (QSize host : kHostSizes) {
        PageFixture fixture(mode);
        fixture.hostSize = host;
        auto shown = fixture.Show<TPageClass>();
        ASSERT_EQ(shown->size(), host);
        ExpectLabelsFit(*shown, std::string(page) + " at " + std::to_string(host.width()) + "x" +
                                    std::to_string(host.height()));
    }
}

TEST(PageLayout, GraphicsLabelsFitAtEveryScreenSize)
{
    ExpectPageLabelsFit<TForm4>("graphics");
    ExpectPageLabelsFit<TForm4>("graphics (multiplayer)", TMode::MultiPlayer);
}

TEST(PageLayout, GameplayLabelsFitAtEveryScreenSize)
{
    ExpectPageLabelsFit<Tfgameplay>("gameplay");
}

TEST(PageLayout, SoundLabelsFitAtEveryScreenSize)
{
    ExpectPageLabelsFit<TfMusic>("sound");
}

TEST(PageLayout, FlyNowLabelsFitAtEveryScreenSize)
{
    ExpectPageLabelsFit<TfFlyNow>("Fly Now");
}

template <typename TWindowClass> void ExpectWindowLabelsFit(const char* name, bool checkTextAgainstControls = true)
{
    PageFixture fixture;
    TWindowClass window(fixture.context);
    for (QSize screen : kScreens) {
        window.Scaler()->RescaleFor(screen);
        ExpectLabelsFit(
            window, std::string(name) + " on " + std::to_string(screen.width()) + "x" + std::to_string(screen.height()),
            checkTextAgainstControls);
    }
}

TEST(PageLayout, SeparateWindowLabelsFitAtEveryScreenSize)
{
    ExpectWindowLabelsFit<TForm8>("map icons");
    ExpectWindowLabelsFit<TForm5>("mission distribution", false);
    ExpectWindowLabelsFit<TForm6>("gunner arcs");
}

} // namespace
} // namespace roder::test
