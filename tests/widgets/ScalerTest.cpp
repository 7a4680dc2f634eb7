// The scalers: the fitting rule of the proportional scaler and the page layout resizer.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/TFrame.h"
#include "widgets/layout/TPageScaler.h"
#include "widgets/layout/TProportionalScaler.h"

namespace roder {
namespace {

// The factor is the smaller of width / 1288 and height / 1002, so the scaled window fits the
// screen both ways. For 1024x768 the ratios are about 0.795 and 0.766, and the height wins.
TEST(ProportionalScaler, FitFactorKeepsProportions)
{
    const struct {
        QSize screen;
        double factor;
    } cases[] = {
        {{1288, 1002}, 1.0},           // the design screen: design size
        {{2576, 2004}, 2.0},           //
        {{644, 501}, 0.5},             //
        {{1920, 1002}, 1.0},           // wider only: height decides
        {{1288, 2000}, 1.0},           // taller only: width decides
        {{1024, 768}, 768.0 / 1002.0}, // the smaller ratio wins
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TProportionalScaler::FitFactor(c.screen), c.factor) << c.screen.width();
    EXPECT_EQ(TProportionalScaler::ScaledSize(QSize(825, 697), 1.0), QSize(825, 697));
    // Both sides end in a half here, 412.5 and 348.5, and both round up.
    EXPECT_EQ(TProportionalScaler::ScaledSize(QSize(825, 697), 0.5), QSize(413, 349));
}

TEST(ProportionalScaler, ScalesWindowAndControlsAndReportsEveryRescale)
{
    QWidget window;
    window.setFixedSize(825, 697);
    auto* button = new QWidget(&window);
    button->setGeometry(16, 0, 136, 49);
    QFont font = button->font();
    font.setPixelSize(24);
    button->setFont(font);
    auto* frame = new TFrame(TBevel::Lowered, &window);
    frame->setGeometry(100, 100, 200, 200);
    auto* inside = new QWidget(frame);
    inside->setGeometry(10, 10, 50, 50);
    auto* picture = new TBackgroundPicture(QPixmap(8, 8), &window);

    TProportionalScaler scaler(&window, QSize(825, 697));
    QSignalSpy resizes(&scaler, &TProportionalScaler::afterResize);
    scaler.Start();
    EXPECT_GE(resizes.count(), 1);

    // The design screen gives factor 1, so whatever size Start chose, the window and button must
    // return to the bounds they had when the scaler was built.
    scaler.RescaleFor(QSize(1288, 1002));
    EXPECT_EQ(window.size(), QSize(825, 697));
    EXPECT_EQ(button->geometry(), QRect(16, 0, 136, 49));

    const int before = resizes.count();
    // Factor 0.5. The button's height of 49 becomes 24.5 and rounds to 25, and the widget inside
    // the frame is scaled in its parent's coordinates, from 10 to 5.
    scaler.RescaleFor(QSize(644, 501));
    EXPECT_GT(resizes.count(), before);
    EXPECT_EQ(window.size(), QSize(413, 349));
    // A fixed size is an equal minimum and maximum, so a rescale has to move both limits along
    // with the size.
    EXPECT_EQ(window.minimumSize(), window.maximumSize()); // still fixed
    EXPECT_EQ(button->geometry(), QRect(8, 0, 68, 25));
    EXPECT_EQ(button->font().pixelSize(), 12);
    EXPECT_EQ(inside->geometry(), QRect(5, 5, 25, 25));
    EXPECT_EQ(picture->geometry(), window.rect()); // the backdrop follows its parent
}

TEST(PageScaler, ScalesBoundsByRatiosAndKeepsFontsBetween8And48)
{
    QWidget page;
    page.resize(800, 600);
    auto* label = new QWidget(&page);
    label->setGeometry(80, 60, 160, 30);
    QFont font = label->font();
    font.setPixelSize(19);
    label->setFont(font);
    TPageScaler scaler(&page);
    // Record takes the 800x600 layout as the base for the ratios. The cases below reuse one label,
    // so Apply must work from this record: scaling the current bounds would compound from case to
    // case.
    scaler.Record();

    const struct {
        QSize size;
        QRect bounds;
        int font;
    } cases[] = {
        {{800, 600}, {80, 60, 160, 30}, 19},
        {{1600, 600}, {160, 60, 320, 30}, 19}, // fonts follow the smaller ratio
        {{1600, 1200}, {160, 120, 320, 60}, 38},
        {{4000, 3000}, {400, 300, 800, 150}, 64}, // at most 48 points: 64 pixels at 96 dpi
        {{200, 150}, {20, 15, 40, 8}, 11},        // at least 8 points: 10.67 pixels
    };
    // At 4000x3000 the ratio is 5 and the font would be 95 pixels, so the upper limit of 64
    // applies. At 200x150 it would be 4.75, and the lower limit rounds to 11.
    for (const auto& c : cases) {
        page.resize(c.size);
        scaler.Apply();
        EXPECT_EQ(label->geometry(), c.bounds) << c.size.width();
        EXPECT_EQ(label->font().pixelSize(), c.font) << c.size.width();
    }
}

// The limits apply after scaling: 10 * 0.5 = 5 is raised to 8, 30 * 2 = 60 is cut to 48, and 12 *
// 1.5 = 18 lies between them and stays.
TEST(PageScaler, PointSizedFontsAreClampedToo)
{
    EXPECT_DOUBLE_EQ(TDesignLayout::ScaledFontSize(10, 0.5, 8, 48), 8);
    EXPECT_DOUBLE_EQ(TDesignLayout::ScaledFontSize(30, 2, 8, 48), 48);
    EXPECT_DOUBLE_EQ(TDesignLayout::ScaledFontSize(12, 1.5, 8, 48), 18);
}

} // namespace
} // namespace roder
