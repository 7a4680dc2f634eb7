// The application's hint window: style values, timeout, and which control's hint shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>

#include "widgets/controls/Describe.h"
#include "widgets/layout/THintController.h"
#include "widgets/layout/THintWindow.h"

namespace roder {
namespace {

TEST(HintWindow, HidesAfterItsIntervalAndDefaultsTo3500)
{
    THintWindow window;
    EXPECT_EQ(window.HideInterval(), 3500);
    EXPECT_EQ(window.font().pixelSize(), 13);
    window.SetHideInterval(30);
    window.ShowHint(QStringLiteral("Turns off sound."), QPoint(10, 10));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Text(), QStringLiteral("Turns off sound."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
}

TEST(HintWindow, AquaBodyWithRoundedCornersAndABlackShadowFourPixelsDeep)
{
    THintWindow window;
    window.ShowHint(QStringLiteral("Turns off sound."), QPoint(10, 10));
    const QImage image = window.grab().toImage();
    const int w = image.width(), h = image.height();
    EXPECT_EQ(image.pixel(2, h / 2), QColor(0, 255, 255).rgb());     // body, left of the text
    EXPECT_EQ(image.pixel(w - 2, h / 2), QColor(Qt::black).rgb());   // shadow on the right
    EXPECT_EQ(image.pixel(w / 2, h - 2), QColor(Qt::black).rgb());   // and below
    EXPECT_EQ(image.pixel(w - 7, h / 2), QColor(0, 255, 255).rgb()); // 4 pixels deep, past the outline
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));              // rounded corner
    EXPECT_FALSE(window.mask().contains(QPoint(w - 1, 0)));          // the shadow is offset
    EXPECT_TRUE(window.mask().contains(QPoint(w - 2, h / 2)));
    EXPECT_EQ(window.font().family(), QStringLiteral("Arial"));
    EXPECT_FALSE(window.font().bold());
}

struct THintFixture : ::testing::Test {
    THintFixture() : controller(InstallHintWindow(*qApp))
    {
        controller->SetEnabled(true);
        first = new QWidget(&form);
        first->setGeometry(0, 0, 50, 20);
        second = new QWidget(&form);
        second->setGeometry(60, 0, 50, 20);
        inner = new QWidget(second);
        Describe(first, QStringLiteral("Sight Range"), QStringLiteral("first hint"));
        Describe(second, QStringLiteral("Zoom Aircraft"), QStringLiteral("second hint"));
        form.resize(200, 50);
        form.show();
    }
    ~THintFixture() override
    {
        controller->Hide();
        controller->SetEnabled(false);
    }
    bool SendToolTip(QWidget* widget)
    {
        QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
        return QApplication::sendEvent(widget, &event);
    }
    THintController* controller;
    QWidget form;
    QWidget* first;
    QWidget* second;
    QWidget* inner;
};

TEST_F(THintFixture, TooltipRequestsShowOurHintInstead)
{
    EXPECT_EQ(first->accessibleName(), QStringLiteral("Sight Range"));
    EXPECT_EQ(first->accessibleDescription(), QStringLiteral("first hint"));
    SendToolTip(first);
    EXPECT_TRUE(controller->Window()->isVisible());
    EXPECT_EQ(controller->Window()->Text(), QStringLiteral("first hint"));
    SendToolTip(inner); // a part of a control shows the control's hint
    EXPECT_EQ(controller->Window()->Text(), QStringLiteral("second hint"));
    SendToolTip(&form); // no hint there
    EXPECT_FALSE(controller->Window()->isVisible());
}

TEST_F(THintFixture, MovingOntoTheNextControlShowsItsHintAtOnce)
{
    SendToolTip(first);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(second, &enter);
    EXPECT_TRUE(controller->Window()->isVisible());
    EXPECT_EQ(controller->Window()->Text(), QStringLiteral("second hint"));
}

// The pointer brought in from outside the window in one move: the toolkit reports the entry
// and no move, and the hint still comes once the pointer has rested.
TEST_F(THintFixture, PointerComingInWithoutAMoveShowsTheHintOnceItRests)
{
    const QPointF inside(5, 5);
    QEnterEvent enter(inside, inside, first->mapToGlobal(inside));
    QApplication::sendEvent(first, &enter);
    EXPECT_FALSE(controller->Window()->isVisible()); // not before the rest
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->Window()->isVisible(); }, 5000));
    EXPECT_EQ(controller->Window()->Text(), QStringLiteral("first hint"));
}

TEST_F(THintFixture, NothingShowsWhileHintsAreOff)
{
    SetHintDisplay(false);
    SendToolTip(first);
    EXPECT_FALSE(controller->Window()->isVisible());
    SetHintDisplay(true);
    SendToolTip(first);
    EXPECT_TRUE(controller->Window()->isVisible());
}

} // namespace
} // namespace roder
