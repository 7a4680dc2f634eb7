// Pages opened again draw with what earlier ones left in Qt's drawing cache. The style keys
// each control frame it keeps by the identity of the colours drawn with; a page whose
// controls each held colours of their own added frames that no later page could use, every
// time it opened, and the program grew with every page opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QStyleOption>
#include <QTest>

#include "AppTestSupport.h"
#include "app/SetUpApplication.h"
#include "app/TForm2.h"

namespace roder {
namespace {

// Stands under the application's style and notes the colours of every drawing handed down.
class TColourRecorder : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        Note(o);
        QProxyStyle::drawPrimitive(e, o, p, w);
    }
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        Note(o);
        QProxyStyle::drawControl(e, o, p, w);
    }
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p,
                            const QWidget* w) const override
    {
        Note(o);
        QProxyStyle::drawComplexControl(c, o, p, w);
    }
    mutable QSet<qint64> keys;

private:
    void Note(const QStyleOption* o) const
    {
        if (o)
            keys.insert(o->palette.cacheKey());
    }
};

TEST(ReopenDrawing, PagesOpenedAgainDrawWithColoursAlreadyUsed)
{
    SetUpApplication(*qApp);
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr) << "the program's style draws through another";
    auto* recorder = new TColourRecorder(style->baseStyle()->name());
    style->setBaseStyle(recorder);

    test::TempFolder folder;
    synthetic::MakeSyntheticGameFolder(folder.Root());
    test::FakeWorld world;
    TApplicationShell shell(folder.Root(), world.services, TWindowFactories::Default(), test::NeverInterval);
    test::ShowWelcome(shell);
    QTest::mouseClick(shell.Welcome()->findChild<QPushButton*>(QStringLiteral("LMDButton1")), Qt::LeftButton);
    TForm2* panel = shell.MainPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const char* const buttons[] = {"LMDButton4", "LMDButton3", "LMDButton6", "LMDButton2"};
    auto openEach = [&] {
        for (const char* name : buttons) {
            QTest::mouseClick(panel->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
            EXPECT_FALSE(panel->grab().isNull());
        }
    };
    openEach();
    openEach();
    const qsizetype used = recorder->keys.size();
    for (int i = 0; i < 3; ++i)
        openEach();
    EXPECT_EQ(recorder->keys.size(), used) << "sets of colours new to the style on pages opened again";
}

} // namespace
} // namespace roder
