// The integer and numeric spin edits: range, typing, steps, focus loss and change signals.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "widgets/controls/TFloatSpinEdit.h"
#include "widgets/controls/TSpinEdit.h"

namespace roder {
namespace {

// Puts the spin edits through what code and a user can do to them: values set by code, typed text,
// arrow and page keys, mouse presses on the drawn arrows and loss of focus, checking the number,
// the shown text and the change signals. The integer tests share one start, range 1 to 512, steps
// 1 and 10 and value 100, and their expected numbers count from there. The mouse tests add a shown
// window and a second field that can take the focus away. The float tests build their own field
// with other ranges.
struct TSpinFixture : ::testing::Test {
    TSpinFixture()
    {
        // The range comes before the value because SetValue clamps to the range in force; 100 lies
        // inside it and is kept.
        spin.SetRange(1, 512);
        spin.SetSteps(1, 10);
        spin.SetValue(100);
    }
    TSpinEdit spin;
};

TEST_F(TSpinFixture, ValueSetByCodeIsClamped)
{
    const struct {
        int set;
        int shown;
    } cases[] = {{0, 1}, {-5, 1}, {1000, 512}, {512, 512}, {77, 77}};
    for (const auto& c : cases) {
        spin.SetValue(c.set);
        EXPECT_EQ(spin.Value(), c.shown) << c.set;
        EXPECT_EQ(spin.text(), QString::number(c.shown)) << c.set;
    }
}

TEST_F(TSpinFixture, TextThatIsNoIntegerReadsAsMinimum)
{
    // The last text is all digits but too long for a 64-bit integer, so it reads as the minimum,
    // not as a large number clamped to 512.
    for (const char* text : {"", "-", "+", "12-3", "99999999999999999999"}) {
        spin.setText(QString::fromLatin1(text));
        EXPECT_EQ(spin.Value(), 1) << text;
    }
    spin.setText(QStringLiteral("+7"));
    EXPECT_EQ(spin.Value(), 7);
}

TEST_F(TSpinFixture, OnlyDigitsAndSignsCanBeTyped)
{
    spin.clear();
    QTest::keyClicks(&spin, "4a2b.,x");
    EXPECT_EQ(spin.text(), QStringLiteral("42"));
    spin.clear();
    QTest::keyClicks(&spin, "-3");
    EXPECT_EQ(spin.text(), QStringLiteral("-3"));
}

TEST_F(TSpinFixture, TypedValueIsClampedWhenFocusLeaves)
{
    QWidget window;
    spin.setParent(&window);
    QLineEdit other(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin.setFocus();
    spin.clear();
    QTest::keyClicks(&spin, "9999");
    EXPECT_EQ(spin.text(), QStringLiteral("9999")); // kept while typing
    // Reading clamps at once while the text keeps the 9999; only the loss of focus writes 512 into
    // the field.
    EXPECT_EQ(spin.Value(), 512);
    other.setFocus();
    EXPECT_EQ(spin.text(), QStringLiteral("512"));
    spin.setFocus();
    spin.clear();
    // The x is refused and the minus left alone is no integer, so losing the focus turns the text
    // into the minimum.
    QTest::keyClicks(&spin, "x-");
    other.setFocus();
    EXPECT_EQ(spin.text(), QStringLiteral("1"));
    // The local window deletes the children it still has when it goes, and spin is a member of the
    // fixture, so it must be taken out first.
    spin.setParent(nullptr);
}

TEST_F(TSpinFixture, KeysStepWithinRange)
{
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 101);
    QTest::keyClick(&spin, Qt::Key_PageDown);
    EXPECT_EQ(spin.Value(), 91);
    spin.SetValue(508);
    // 508 + 10 would be 518; a step past the end stops at the end instead of being dropped.
    QTest::keyClick(&spin, Qt::Key_PageUp);
    EXPECT_EQ(spin.Value(), 512);
    QTest::keyClick(&spin, Qt::Key_Down);
    EXPECT_EQ(spin.Value(), 511);
}

// The arrows are drawn in the field; the mouse works them where they are drawn.
struct TArrowFixture : TSpinFixture {
    TArrowFixture()
    {
        spin.setParent(&window);
        spin.setGeometry(10, 10, 84, 26);
        other.setGeometry(10, 50, 84, 26);
        window.show();
        // The ASSERT macros need a function that returns void, so a constructor has to make do
        // with EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The window is destroyed before the base fixture's spin and would delete it as its child, so
    // the two are parted here.
    ~TArrowFixture() override { spin.setParent(nullptr); }

    // The direction is +1 for the upper arrow and -1 for the lower; the point is in the field's
    // own coordinates, as QTest's mouse calls expect.
    QPoint Arrow(int direction) const { return spin.ArrowRect(direction).center(); }
    void Click(int direction) { QTest::mouseClick(&spin, Qt::LeftButton, {}, Arrow(direction)); }
    // Waits until a held arrow has brought the value to `value`; the time that took.
    qint64 WaitForValue(int value)
    {
        QElapsedTimer clock;
        clock.start();
        // The wait runs the event loop, without which no repeat could fire; after 5 seconds it
        // gives up and the message shows the value reached.
        EXPECT_TRUE(QTest::qWaitFor([&] { return spin.Value() == value; }, 5000)) << spin.Value();
        return clock.elapsed();
    }

    QWidget window;
    QLineEdit other{&window};
};

TEST_F(TArrowFixture, ArrowsAreTheRightEndOfTheFieldAndTheTextKeepsClearOfThem)
{
    const QRect up = spin.ArrowRect(+1);
    const QRect down = spin.ArrowRect(-1);
    // The field is 84 by 26, so each arrow starts at x 67 and takes half the height, 13.
    EXPECT_EQ(up, QRect(84 - 17, 0, 17, 13));
    EXPECT_EQ(down, QRect(84 - 17, 13, 17, 13));
    EXPECT_EQ(spin.textMargins().right(), 17);
    EXPECT_TRUE(spin.findChildren<QWidget*>().isEmpty()); // no arrow buttons of their own
}

TEST_F(TArrowFixture, ClicksOnTheArrowsStepAndStopAtTheRangeEnds)
{
    QSignalSpy changes(&spin, &TSpinEdit::valueChanged);
    spin.SetValue(2);
    Click(-1);
    EXPECT_EQ(spin.Value(), 1);
    Click(-1); // at the minimum: no change, no signal
    EXPECT_EQ(spin.Value(), 1);
    Click(+1);
    EXPECT_EQ(spin.Value(), 2);
    EXPECT_EQ(changes.count(), 3); // 2 by code, 1, 2
    spin.SetValue(512);
    // Drops the signals so far, the one for 512 included, so that the count below belongs to the
    // blocked step alone.
    changes.clear();
    Click(+1);
    EXPECT_EQ(spin.text(), QStringLiteral("512"));
    EXPECT_EQ(changes.count(), 0);
    // A click on the text itself is no step.
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(5, 13));
    QTest::mouseDClick(&spin, Qt::LeftButton, {}, QPoint(5, 13));
    EXPECT_EQ(spin.Value(), 512);
}

TEST_F(TArrowFixture, HeldArrowRepeatsEveryIntervalUntilReleasedOrLeft)
{
    QTest::mousePress(&spin, Qt::LeftButton, {}, Arrow(+1));
    EXPECT_EQ(spin.Value(), 101); // the press is the first step, as on Windows
    // The press already made 101, so reaching 103 takes two repeats.
    const qint64 twoRepeats = WaitForValue(103);
    // Timers may fire a little early, never a whole interval.
    EXPECT_GE(twoRepeats, 2 * TSpinField::RepeatInterval - TSpinField::RepeatInterval / 5);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, Arrow(+1));
    EXPECT_EQ(spin.Value(), 103); // the release adds none

    // Moved off the arrow while held: it stops, and a release off it is no step either.
    QTest::mousePress(&spin, Qt::LeftButton, {}, Arrow(-1));
    EXPECT_EQ(spin.Value(), 102);
    QTest::mouseMove(&spin, QPoint(5, 13));
    // Three intervals give a repeat that was still running time to show as a changed value.
    QTest::qWait(3 * TSpinField::RepeatInterval);
    EXPECT_EQ(spin.Value(), 102);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, QPoint(5, 13));
    EXPECT_EQ(spin.Value(), 102);
}

TEST_F(TArrowFixture, DisabledFieldIgnoresItsArrowsAndDisablingEndsARepeat)
{
    spin.setEnabled(false);
    Click(+1);
    Click(-1);
    EXPECT_EQ(spin.Value(), 100);
    spin.setEnabled(true);
    QTest::mousePress(&spin, Qt::LeftButton, {}, Arrow(+1));
    WaitForValue(102);
    spin.setEnabled(false);
    QTest::qWait(3 * TSpinField::RepeatInterval);
    EXPECT_EQ(spin.Value(), 102);
    // A disabled widget gets no mouse events, so the field is enabled again to receive the
    // release, which must not step either.
    spin.setEnabled(true);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, Arrow(+1));
    EXPECT_EQ(spin.Value(), 102);
}

TEST_F(TArrowFixture, HeldArrowEndsWhenTheFieldLosesTheFocus)
{
    QTest::mousePress(&spin, Qt::LeftButton, {}, Arrow(-1));
    ASSERT_TRUE(spin.hasFocus()); // a click on an arrow focuses the field, as on the text
    // The press gives 99 and one repeat 98, which proves the repeat is running before the focus
    // moves.
    WaitForValue(98);
    other.setFocus();
    QTest::qWait(3 * TSpinField::RepeatInterval);
    EXPECT_EQ(spin.Value(), 98);
}

TEST_F(TSpinFixture, ChangeSignalFiresForEveryChangeButNotForTheSameValue)
{
    QSignalSpy changes(&spin, &TSpinEdit::valueChanged);
    spin.SetValue(100); // unchanged
    EXPECT_EQ(changes.count(), 0);
    spin.SetValue(150);
    QTest::keyClick(&spin, Qt::Key_Up);
    spin.SetValue(9000); // clamped to 512
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes[0][0].toInt(), 150);
    EXPECT_EQ(changes[1][0].toInt(), 151);
    EXPECT_EQ(changes[2][0].toInt(), 512);
}

TEST_F(TSpinFixture, NewRangeClampsTheValue)
{
    spin.SetValue(400);
    spin.SetRange(10, 250);
    EXPECT_EQ(spin.Value(), 250);
}

TEST(FloatSpinEdit, ShowsWholeNumbersAndClamps)
{
    TFloatSpinEdit spin;
    spin.SetRange(-180, 360);
    // Values are rounded to whole numbers, halves away from zero, and Value() returns the rounded
    // number: 74.6 reads as 75. -0.3 shows as 0 without a minus sign.
    const struct {
        double set;
        const char* shown;
        double value;
    } cases[] = {{74.6, "75", 75}, {-20.4, "-20", -20}, {400, "360", 360}, {-200, "-180", -180},
                 {-0.3, "0", 0},   {2.5, "3", 3},       {-2.5, "-3", -3}};
    for (const auto& c : cases) {
        spin.SetValue(c.set);
        EXPECT_EQ(spin.text(), QString::fromLatin1(c.shown)) << c.set;
        EXPECT_EQ(spin.Value(), c.value) << c.set;
    }
}

TEST(FloatSpinEdit, TextSetByCodeShowsAsWrittenAndReadsItsNumber)
{
    TFloatSpinEdit spin;
    spin.SetRange(500, 2500);
    spin.SetValue(500);
    spin.SetText(QStringLiteral("1250.0"));
    EXPECT_EQ(spin.text(), QStringLiteral("1250.0"));
    EXPECT_EQ(spin.Value(), 1250);
    spin.SetText(QStringLiteral("3000.0"));
    EXPECT_EQ(spin.Value(), 2500); // clamped when read
    // Unlike the integer field, text that is no number does not read as the minimum, here 500.
    spin.SetText(QStringLiteral("abc"));
    EXPECT_EQ(spin.Value(), 2500); // the last number held
}

TEST(FloatSpinEdit, StepsAndFocusLoss)
{
    QWidget window;
    auto* spin = new TFloatSpinEdit(&window);
    auto* other = new QLineEdit(&window);
    spin->SetRange(500, 2500);
    spin->SetSteps(5, 25);
    spin->SetValue(500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 505);
    QTest::keyClick(spin, Qt::Key_PageUp);
    EXPECT_EQ(spin->Value(), 530);
    QTest::keyClick(spin, Qt::Key_PageDown);
    // The first page step gives 505; the second would give 480 and stops at the minimum.
    QTest::keyClick(spin, Qt::Key_PageDown);
    EXPECT_EQ(spin->Value(), 500);
    QTest::mouseClick(spin, Qt::LeftButton, {}, spin->ArrowRect(+1).center());
    EXPECT_EQ(spin->Value(), 505);
    spin->SetText(QStringLiteral("4000"));
    other->setFocus();
    EXPECT_EQ(spin->text(), QStringLiteral("2500"));
}

TEST(FloatSpinEdit, ChangeSignal)
{
    TFloatSpinEdit spin;
    spin.SetRange(-180, 360);
    QSignalSpy changes(&spin, &TFloatSpinEdit::valueChanged);
    spin.SetValue(0.2); // still shows 0
    EXPECT_EQ(changes.count(), 0);
    spin.SetValue(10);
    // The text changes from 10 to 10.0, but the signal goes by the number, so the count stays at
    // one.
    spin.SetText(QStringLiteral("10.0")); // same number
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
} // namespace roder
