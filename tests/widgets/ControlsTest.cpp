// Check box, drop-down list, track bar, label, button and paint box: what fires for the
// user and what fires for code.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/artwork/TGradientFill.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TPaintBox.h"
#include "widgets/controls/TTrackBar.h"
#include "widgets/controls/TextShadow.h"

namespace roder {
namespace {

// The largest difference in any colour channel between two pictures of one size (and a large
// number when the sizes differ).
int LargestDifference(const QImage& a, const QImage& b)
{
    // The loops below index both pictures by the size of the first, so unequal sizes must leave
    // here. A channel differs by at most 255, so 1000 fails any tolerance a test would set.
    if (a.size() != b.size())
        return 1000;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(CheckBox, EveryWayOfTogglingFiresToggledOnce)
{
    TCheckBox box;
    // Set before the spy exists, so this change is not among the counted ones.
    box.setChecked(true);
    QSignalSpy toggles(&box, &QCheckBox::toggled);
    QAccessibleInterface* bus = QAccessible::queryAccessibleInterface(&box);
    // Stops the test here if either is null, since the "bus" entry below dereferences both.
    ASSERT_TRUE(bus && bus->actionInterface());
    const struct {
        const char* way;
        std::function<void()> toggle;
    } ways[] = {
        {"code", [&] { box.setChecked(!box.isChecked()); }},
        {"mouse", [&] { QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center()); }},
        {"Space", [&] { QTest::keyClick(&box, Qt::Key_Space); }},
        {"bus", [&] { bus->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // The state carries over from one way to the next, so the expected value is relative: from
        // checked, code clears it, the mouse sets it, Space clears it and the bus sets it again.
        const bool before = box.isChecked();
        toggles.clear();
        way.toggle();
        EXPECT_EQ(box.isChecked(), !before);
        // An ASSERT, because the next line reads the first recorded signal, which does not exist
        // when nothing fired.
        ASSERT_EQ(toggles.count(), 1);
        EXPECT_EQ(toggles[0][0].toBool(), !before);
    }
}

// Three items make 0 to 2 the valid positions. The design text is none of them, so text shown
// without a selection cannot be mistaken for an item.
struct TComboFixture : ::testing::Test {
    TComboFixture()
    {
        list.SetItems({QStringLiteral("None"), QStringLiteral("Microsoft"), QStringLiteral("CH")});
        list.SetDesignText(QStringLiteral("1024 x 768"));
    }
    TComboBox list;
};

TEST_F(TComboFixture, PositionOutsideTheListSelectsNothing)
{
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.Text(), QStringLiteral("1024 x 768"));
    for (int index : {0, 2, 1}) {
        list.SetItemIndex(index);
        EXPECT_EQ(list.ItemIndex(), index);
    }
    // 3 is the first position past the end. Selecting 1 first gives each pass a real selection to
    // lose; without it, the later passes would start at -1 and prove nothing.
    for (int index : {3, -1, -7, 1000}) {
        list.SetItemIndex(1);
        list.SetItemIndex(index);
        EXPECT_EQ(list.ItemIndex(), -1) << index;
        EXPECT_EQ(list.Text(), QStringLiteral("1024 x 768")) << index;
    }
}

TEST_F(TComboFixture, EditableListShowsDesignTextWithoutSelection)
{
    list.SetTyping(true);
    list.SetItemIndex(2);
    EXPECT_EQ(list.Text(), QStringLiteral("CH"));
    list.SetItemIndex(5);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.Text(), QStringLiteral("1024 x 768"));
    // The design text is only shown: it must not have been added as a fourth item.
    EXPECT_EQ(list.count(), 3);
    list.lineEdit()->setText(QStringLiteral("typed")); // nothing selected, text typed
    // The index is already -1 here, so putting the design text back must not depend on the index
    // changing.
    list.SetItemIndex(-1);
    EXPECT_EQ(list.Text(), QStringLiteral("1024 x 768"));
}

// Qt emits activated for a choice by the user and currentIndexChanged for code and user alike.
// Setting 1 from code gives no pick and one change; the Down key then moves to 2 and brings the
// counts to one and two.
TEST_F(TComboFixture, UserPickSignalOnlyForTheUser)
{
    QSignalSpy picks(&list, &QComboBox::activated);
    QSignalSpy changes(&list, &QComboBox::currentIndexChanged);
    list.SetItemIndex(1);
    EXPECT_EQ(picks.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(picks.count(), 1);
    EXPECT_EQ(changes.count(), 2);
}

TEST(TrackBar, RangeTicksAndClamp)
{
    TTrackBar bar;
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 100);
    EXPECT_EQ(bar.tickInterval(), 5);
    // Three moves are expected: 0 to 100, 100 to 0 and 0 to 1. A request outside the range gives
    // one signal for the clamped value and none for the raw one.
    QSignalSpy moves(&bar, &QSlider::valueChanged);
    bar.SetPosition(150);
    EXPECT_EQ(bar.Position(), 100);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 0);
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(bar.Position(), 1);
    EXPECT_EQ(moves.count(), 3);
}

// Shadow copies share one layout of the text: the picture is the one QPainter draws when it
// lays out each copy itself.
TEST(TextShadow, SharedLayoutDrawsWhatPainterDraws)
{
    struct TCase {
        QString text;
        QRect rect;
        int flags;
        // Zero leaves the font at its default size.
        int pixelSize;
    };
    const QString longText = QStringLiteral("Click the button to check your resources.  ");
    // The cases mix one line with two, the same long text with and without wrapping, spaces at
    // both ends, several alignments and an ampersand that marks a mnemonic, since each can shift
    // where a shared layout puts the glyphs.
    const TCase cases[] = {
        {QStringLiteral("Gameplay"), {3, 2, 131, 45}, Qt::AlignCenter | Qt::TextShowMnemonic, 24},
        {QStringLiteral("Launch\nQRX SP"), {3, 2, 131, 45}, Qt::AlignCenter | Qt::TextShowMnemonic, 16},
        {longText, {1, 1, 90, 60}, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, 0},
        {longText, {1, 1, 90, 20}, Qt::AlignLeft | Qt::AlignVCenter, 0},
        {longText, {5, 4, 120, 30}, Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap, 13},
        {QStringLiteral(" TG Base "), {0, 0, 100, 30}, Qt::AlignHCenter | Qt::AlignTop, 0},
        {QStringLiteral("&Save"), {0, 0, 100, 30}, Qt::AlignCenter | Qt::TextShowMnemonic, 0},
    };
    for (const TCase& c : cases)
        for (TTextShadow shadow : {TTextShadow::None, TTextShadow::Raised, TTextShadow::Sunken}) {
            QImage shared(140, 70, QImage::Format_RGB32);
            // The two images share their pixels only until one is written to; the fill below gives
            // each its own.
            QImage plain = shared;
            QFont font;
            if (c.pixelSize)
                font.setPixelSize(c.pixelSize);
            // Both functions get the same background, font, rectangle and colours, so a difference
            // can come only from how they lay out the text. That is why the pictures must be
            // exactly equal.
            for (auto [image, draw] :
                 {std::pair{&shared, &DrawShadowedText}, std::pair{&plain, &DrawShadowedTextPlainly}}) {
                image->fill(QColor(120, 110, 80));
                // The painter ends with each pass of the loop, so both images are finished before
                // they are compared.
                QPainter painter(image);
                painter.setFont(font);
                draw(painter, c.rect, c.flags, c.text, QColor(250, 240, 200), shadow);
            }
            EXPECT_EQ(shared, plain) << c.text.toStdString() << " " << c.flags << " " << int(shadow);
        }
}

TEST(Label, DoubleClickSignal)
{
    TLabel label(QStringLiteral("TG Base"));
    label.SetShadow(TTextShadow::Raised);
    label.resize(100, 30);
    QSignalSpy doubles(&label, &TLabel::doubleClicked);
    // A single click comes first, to show that an ordinary press and release does not fire the
    // signal.
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(doubles.count(), 0);
    QTest::mouseDClick(&label, Qt::LeftButton);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_FALSE(label.grab().isNull()); // paints with its shadow
}

// A kept caption is drawn once and later labels copy the inked part: what shows is what
// drawing it directly shows, for the first label and the ones after, and for a label that
// draws its caption each time.
TEST(Label, KeptCaptionsShowWhatDrawingShows)
{
    for (TTextShadow shadow : {TTextShadow::Raised, TTextShadow::Sunken})
        for (const QString& text : {QStringLiteral("Gunner arc"), QStringLiteral("Two\nlines")}) {
            // Declared before the labels, so it is destroyed after them and the address handed to
            // them stays valid while they live. A new one per pass means the first label really
            // does start with nothing kept.
            TControlCaches captions;
            TLabel first(text), second(text), drawnEachTime(text);
            for (TLabel* label : {&first, &second, &drawnEachTime}) {
                label->SetShadow(shadow);
                label->resize(140, 50);
            }
            // The third label gets no cache and serves as the one that draws directly.
            first.KeepCaptionPicture(&captions);
            second.KeepCaptionPicture(&captions);
            QImage direct(first.size(), QImage::Format_ARGB32_Premultiplied);
            // A grabbed label includes its background, so the reference picture starts from the
            // same window colour.
            direct.fill(first.palette().color(QPalette::Window));
            QPainter painter(&direct);
            painter.setFont(first.font());
            // The text rectangle is the contents rectangle drawn in by one pixel on each side. The
            // label must place its text in the same one, or the pictures would differ by far more
            // than rounding.
            DrawShadowedText(painter, first.contentsRect().adjusted(1, 1, -1, -1), static_cast<int>(first.alignment()),
                             text, first.palette().color(QPalette::Active, first.foregroundRole()), shadow);
            painter.end();
            // Copied over the background, the edges of the glyphs may round a level or two apart.
            EXPECT_LE(LargestDifference(first.grab().toImage(), direct), 2) << text.toStdString();
            // Grabbed after the first label, so this one meets a caption that has been drawn
            // before.
            EXPECT_LE(LargestDifference(second.grab().toImage(), direct), 2) << text.toStdString();
            // Nothing is copied here, so no tolerance is given. The conversion is needed because
            // QImage equality also compares the format.
            EXPECT_EQ(drawnEachTime.grab().toImage().convertToFormat(direct.format()), direct) << text.toStdString();
        }
}

// Size hints are kept per text and font across labels: each label still gets its own.
TEST(Label, SizeHintFollowsTextAndFont)
{
    TLabel shortText(QStringLiteral("Gun"));
    TLabel longText(QStringLiteral("Gunner arc of fire"));
    TLabel sameText(QStringLiteral("Gun"));
    EXPECT_EQ(sameText.sizeHint(), shortText.sizeHint());
    EXPECT_GT(longText.sizeHint().width(), shortText.sizeHint().width());
    // This label still has the same text as the first, so only the font tells them apart: a hint
    // kept by text alone would return the old height.
    QFont larger = sameText.font();
    larger.setPixelSize(40);
    sameText.setFont(larger);
    EXPECT_GT(sameText.sizeHint().height(), shortText.sizeHint().height());
    // This label has already been asked for its hint, so the new text must not be answered with
    // the old one.
    shortText.setText(QStringLiteral("Gunner arc of fire"));
    EXPECT_EQ(shortText.sizeHint(), longText.sizeHint());
    shortText.setText(QStringLiteral("Gunner arc\nof fire"));
    EXPECT_GT(shortText.sizeHint().height(), longText.sizeHint().height());
}

TEST(PaintBox, InvisibleSpotTakesDoubleClicks)
{
    TPaintBox box;
    box.resize(41, 25);
    EXPECT_EQ(box.cursor().shape(), Qt::CrossCursor);
    QSignalSpy doubles(&box, &TPaintBox::doubleClicked);
    // With no position given, QTest aims at the middle of the 41 by 25 box.
    QTest::mouseDClick(&box, Qt::LeftButton);
    EXPECT_EQ(doubles.count(), 1);
}

TEST(Button, TwoLineCaption)
{
    TButton button;
    // A carriage return separates the caption's lines. Caption gives it back unchanged, the
    // button's text has a newline in its place, and the accessible name has a space so that it
    // reads as one line.
    button.SetCaption(QStringLiteral("Launch\rQRX SP"));
    EXPECT_EQ(button.Caption(), QStringLiteral("Launch\rQRX SP"));
    EXPECT_EQ(button.text(), QStringLiteral("Launch\nQRX SP"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Launch QRX SP"));
    button.resize(137, 49);
    EXPECT_FALSE(button.grab().isNull());
}

TEST(Backgrounds, GradientRunsFromTopLeftToBottomRightAndPicturesFillTheParent)
{
    QWidget window;
    window.resize(200, 100);
    auto* fill = new TGradientFill(QColor(139, 139, 139), QColor(205, 205, 205), &window);
    auto* control = new QWidget(&window);
    // The gradient was given no size here: it has to take the parent's by itself.
    EXPECT_EQ(fill->geometry(), window.rect());
    const QImage image = window.grab().toImage();
    // Each corner may be two levels off its end colour: 141 against 139 here, 203 against 205
    // below.
    EXPECT_LE(qRed(image.pixel(0, 0)), 141);
    EXPECT_GE(qRed(image.pixel(199, 99)), 203);
    EXPECT_LT(qRed(image.pixel(20, 10)), qRed(image.pixel(180, 90)));
    // Painted whole or in part, the gradient follows the size and matches one drawn afresh (a
    // part may round a level differently where its steps start); one kept drawn as well.
    auto* kept = new TGradientFill(QColor(139, 139, 139), QColor(205, 205, 205), &window, true);
    for (TGradientFill* gradient : {fill, kept})
        for (QSize size : {QSize(200, 100), QSize(260, 120), QSize(200, 100)}) {
            // Going back to 200 by 100 after 260 by 120 shows that a kept drawing is not used at
            // the wrong size, neither when growing nor when shrinking.
            window.resize(size);
            QImage fresh(size, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&fresh);
            TGradientFill::Fill(painter, fresh.rect(), gradient->From(), gradient->To());
            painter.end();
            EXPECT_EQ(gradient->grab().toImage().convertToFormat(fresh.format()), fresh) << size.width();
            // The gradient must span the whole widget even when a part is painted. One that
            // started afresh at 30, 20 would not match the same area cut from the full picture.
            EXPECT_LE(LargestDifference(gradient->grab(QRect(30, 20, 50, 40)).toImage(), fresh.copy(30, 20, 50, 40)), 1)
                << size.width();
        }

    // Deleting a child also takes it off the window's list, so the window will not delete it
    // again, and the picture made next is the only backdrop left.
    delete fill;
    delete kept;
    QPixmap red(4, 4);
    red.fill(Qt::red);
    auto* picture = new TBackgroundPicture(red, &window);
    // Resized after the picture was made, so the geometry check shows that it follows its parent.
    window.resize(300, 150);
    window.show();
    EXPECT_EQ(picture->geometry(), window.rect());
    // The last pixel of a 300 by 150 window, far beyond the 4 by 4 source. A solid colour looks
    // the same tiled or stretched, so this proves only that the picture reaches the corner.
    EXPECT_EQ(window.grab().toImage().pixel(299, 149), QColor(Qt::red).rgb());
    // Mouse events must pass through the backdrop to what lies behind it.
    EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Opaque backdrops spare Qt painting what they hide; a see-through one does not.
    EXPECT_TRUE(picture->testAttribute(Qt::WA_OpaquePaintEvent));
    QPixmap clear(4, 4);
    clear.fill(Qt::transparent);
    // The temporary is a child of the window only for this statement; its destructor takes it off
    // again.
    EXPECT_FALSE(TBackgroundPicture(clear, &window).testAttribute(Qt::WA_OpaquePaintEvent));
    // One see-through end is enough: alpha 100 of 255 at the start rules out opaque painting
    // although the other end is solid white.
    EXPECT_FALSE(TGradientFill(QColor(0, 0, 0, 100), Qt::white, &window).testAttribute(Qt::WA_OpaquePaintEvent));
    (void)control;
}

} // namespace
} // namespace roder
