// The pages and windows as the player sees them at the screen sizes the panel is scaled for:
// every control inside the page or window, every label's text drawn whole (the same pixels as
// with room to spare), no label's text running into a control and no label covering a control
// beneath it. The text's extent is read from the drawn pixels, not worked out from the font.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHash>
#include <QImage>

#include <tuple>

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
#include "widgets/controls/TSpinEdit.h"
#include "widgets/controls/TTrackBar.h"
#include "widgets/layout/TProportionalScaler.h"

namespace roder::test {
namespace {

// The page host on screens of 800 x 600, 1024 x 768, the design screen and 1600 x 1200.
const QSize kHostSizes[] = {{479, 359}, {613, 460}, {800, 600}, {958, 719}};
const QSize kScreens[] = {{800, 600}, {1024, 768}, {1288, 1002}, {1600, 1200}};

// The bounds of what differs from the colour most of the image shows (its background).
QRect InkBounds(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            std::tie(background, most) = std::pair(it.key(), it.value());
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Where a label's text and shadow are drawn inside its frame, read from the label's own
// pixels, in its parent's coordinates.
QRect DrawnInk(TLabel& label)
{
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    label.render(&image, {}, {}, QWidget::DrawChildren);
    const QRect inside = label.contentsRect();
    return InkBounds(image.copy(inside)).translated(label.pos() + inside.topLeft());
}

// The size of the label's text and shadow drawn the same way with room to spare all round
// (as wide as the label when it wraps, so that it wraps alike).
QSize FreeInkSize(const TLabel& label)
{
    TLabel free(label.text());
    free.setFont(label.font());
    free.setAlignment(label.alignment());
    free.setWordWrap(label.wordWrap());
    free.setFrameStyle(label.frameStyle());
    free.SetShadow(label.Shadow());
    free.setEnabled(label.isEnabled());
    free.setPalette(label.palette());
    free.setAutoFillBackground(label.autoFillBackground());
    // Even growth keeps centred text on whole pixels, as it lies in the label.
    const int room = 4 * QFontMetrics(label.font()).height();
    free.resize(label.width() + (label.wordWrap() ? 0 : 2 * room), label.height() + 2 * room);
    return DrawnInk(free).size();
}

bool IsControl(const QWidget* w)
{
    return qobject_cast<const TCheckBox*>(w) || qobject_cast<const TSpinEdit*>(w) ||
           qobject_cast<const TComboBox*>(w) || qobject_cast<const TTrackBar*>(w) || qobject_cast<const TButton*>(w) ||
           qobject_cast<const TMemo*>(w) || qobject_cast<const TEdit*>(w) || qobject_cast<const TFloatSpinEdit*>(w);
}

// Every control and label lies inside the window or page, nothing cut off at its edges.
void ExpectAllInside(const QWidget& root, const std::string& where)
{
    for (const QWidget* w : root.findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(&root))
            continue;
        const QRect place(w->mapTo(&root, QPoint(0, 0)), w->size());
        EXPECT_TRUE(root.rect().contains(place))
            << where << ": " << w->objectName().toStdString() << " (" << w->metaObject()->className() << ") at "
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height() << " outside "
            << root.width() << "x" << root.height();
    }
}

void ExpectLabelsFit(QWidget& root, const std::string& where)
{
    ExpectAllInside(root, where);
    const auto controls = root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int labels = 0;
    for (TLabel* label : root.findChildren<TLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->isHidden() || label->text().trimmed().isEmpty())
            continue;
        ++labels;
        const QRect ink = DrawnInk(*label);
        const QSize free = FreeInkSize(*label);
        const QString name = label->objectName() + " \"" + label->text() + "\"";
        // Text cut off at any side draws less than it does with room to spare.
        EXPECT_EQ(ink.size(), free) << where << ": " << name.toStdString() << " cut off: drawn " << ink.width() << "x"
                                    << ink.height() << " of " << free.width() << "x" << free.height() << " in "
                                    << label->width() << "x" << label->height() << " at " << (ink.x() - label->x())
                                    << "," << (ink.y() - label->y());
        const qsizetype labelLayer = controls.indexOf(label);
        for (const QWidget* control : controls) {
            if (control->isHidden() || !IsControl(control))
                continue;
            EXPECT_FALSE(ink.intersects(control->geometry()))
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

template <typename TWindowClass> void ExpectWindowLabelsFit(const char* name)
{
    PageFixture fixture;
    TWindowClass window(fixture.context);
    for (QSize screen : kScreens) {
        window.Scaler()->RescaleFor(screen);
        ExpectLabelsFit(window, std::string(name) + " on " + std::to_string(screen.width()) + "x" +
                                    std::to_string(screen.height()));
    }
}

TEST(PageLayout, SeparateWindowLabelsFitAtEveryScreenSize)
{
    ExpectWindowLabelsFit<TForm8>("map icons");
    ExpectWindowLabelsFit<TForm5>("mission distribution");
    ExpectWindowLabelsFit<TForm6>("gunner arcs");
}

} // namespace
} // namespace roder::test
