// The integer and numeric spin edits: range, typing, steps, focus loss and change signals.
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "widgets/controls/TFloatSpinEdit.h"
#include "widgets/controls/TSpinEdit.h"

namespace roder {
namespace {

struct TSpinFixture : ::testing::Test {
    TSpinFixture()
    {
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
    EXPECT_EQ(spin.Value(), 512);
    other.setFocus();
    EXPECT_EQ(spin.text(), QStringLiteral("512"));
    spin.setFocus();
    spin.clear();
    QTest::keyClicks(&spin, "x-");
    other.setFocus();
    EXPECT_EQ(spin.text(), QStringLiteral("1"));
    spin.setParent(nullptr);
}

TEST_F(TSpinFixture, KeysAndButtonsStepWithinRange)
{
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 101);
    QTest::keyClick(&spin, Qt::Key_PageDown);
    EXPECT_EQ(spin.Value(), 91);
    spin.SetValue(508);
    QTest::keyClick(&spin, Qt::Key_PageUp);
    EXPECT_EQ(spin.Value(), 512);
    spin.SetValue(2);
    spin.DownButton()->click();
    spin.DownButton()->click();
    EXPECT_EQ(spin.Value(), 1);
    spin.UpButton()->click();
    EXPECT_EQ(spin.Value(), 2);
    EXPECT_TRUE(spin.UpButton()->autoRepeat());
    EXPECT_EQ(spin.UpButton()->autoRepeatInterval(), 250);
    EXPECT_EQ(spin.DownButton()->autoRepeatInterval(), 250);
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
    QTest::keyClick(spin, Qt::Key_PageDown);
    EXPECT_EQ(spin->Value(), 500);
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
    spin.SetText(QStringLiteral("10.0")); // same number
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
} // namespace roder
