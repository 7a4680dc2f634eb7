// The real windows: the eleven made at start in their order, and the main panel
// opening the real settings pages on a synthetic game folder in both modes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>

#include "AppTestSupport.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackgroundPicture.h"

namespace roder {
namespace {

struct RealShell {
    RealShell()
    {
        synthetic::MakeSyntheticGameFolder(folder.Root());
        shell = std::make_unique<TApplicationShell>(folder.Root(), world.services, TWindowFactories::Default(),
                                                    test::NeverInterval);
    }
    void ChooseMode(const char* button)
    {
        test::ShowWelcome(*shell);
        QTest::mouseClick(shell->Welcome()->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    test::TempFolder folder;
    test::FakeWorld world;
    std::unique_ptr<TApplicationShell> shell;
};

std::array<int, PictureCount> PictureDrawsNow(TApplicationShell& shell)
{
    std::array<int, PictureCount> draws{};
    for (int i = 0; i < PictureCount; ++i)
        draws[i] = shell.Caches().pictures.Draws(static_cast<TPicture>(i));
    return draws;
}

// Painted now, and the picture it painted.
QImage PaintedPicture(QWidget* window)
{
    window->grab();
    auto* picture = window->findChild<TBackgroundPicture*>();
    return picture ? picture->Picture() : QImage();
}

// Pictures are drawn once each: the intro's when first shown, for the intro and the splash
// page; the others ahead, once the windows are made, and a page's is shared however many
// fresh pages of its kind come.
TEST(Windows, APictureIsDrawnOnceThenSharedByEveryWindowShowingIt)
{
    // The shell's caches start cold: every drawing counted is this run's.
    RealShell rig;
    const std::array<int, PictureCount> before{};
    auto& pictures = rig.shell->Caches().pictures;
    rig.shell->Start();
    EXPECT_FALSE(PaintedPicture(rig.shell->Intro()).isNull());
    const int introDraws = pictures.Draws(TPicture::Intro);
    rig.ChooseMode("LMDButton1");
    TForm2* panel = rig.shell->MainPanel();
    EXPECT_FALSE(PaintedPicture(panel->CurrentPage()).isNull()); // the splash page
    EXPECT_EQ(pictures.Draws(TPicture::Intro), introDraws);

    auto* graphics = panel->findChild<QPushButton*>(QStringLiteral("LMDButton3"));
    QTest::mouseClick(graphics, Qt::LeftButton);
    QPointer<QWidget> first = panel->CurrentPage();
    const QImage firstPicture = PaintedPicture(first);
    QTest::mouseClick(graphics, Qt::LeftButton);
    EXPECT_TRUE(first.isNull()); // a fresh page
    EXPECT_EQ(PaintedPicture(panel->CurrentPage()).cacheKey(), firstPicture.cacheKey());

    // The other pages' pictures and the map icon window's are drawn ahead, each once.
    const TPicture ahead[] = {TPicture::Intro, TPicture::Graphics, TPicture::Gameplay,
                              TPicture::Sound, TPicture::FlyNow,   TPicture::MapIcons};
    // The counts below tell whether they came; the wait only gives them the time.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            const auto drawn = PictureDrawsNow(*rig.shell);
            return std::all_of(std::begin(ahead), std::end(ahead), [&](TPicture picture) {
                return drawn[static_cast<int>(picture)] - before[static_cast<int>(picture)] >= 1;
            });
        },
        5000));
    // The drawing and painting ahead go one step per turn of the event loop, each step queuing
    // the next: once as many turns as the longest of them has steps have passed after the last
    // picture, a second drawing, were there one, has been made.
    int turns = 0;
    std::function<void()> turn = [&] {
        if (++turns < 8)
            QTimer::singleShot(0, turn);
    };
    QTimer::singleShot(0, turn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return turns == 8; }, 5000));
    const auto now = PictureDrawsNow(*rig.shell);
    for (TPicture picture : ahead)
        EXPECT_EQ(now[static_cast<int>(picture)] - before[static_cast<int>(picture)], 1) << static_cast<int>(picture);
}

TEST(Windows, ElevenWindowsAreMadeHiddenInTheirOrderWithTheirNames)
{
    RealShell rig;
    const std::pair<const char*, const char*> expected[] = {
        {"roder::TForm3", "Form3"},   {"roder::TForm1", "Form1"},         {"roder::TForm4", "Form4"},
        {"roder::Tsplash", "splash"}, {"roder::TForm2", "Form2"},         {"roder::TfFlyNow", "fFlyNow"},
        {"roder::TfMusic", "fMusic"}, {"roder::Tfgameplay", "fgameplay"}, {"roder::TForm5", "Form5"},
        {"roder::TForm6", "Form6"},   {"roder::TForm8", "Form8"},
    };
    const auto& made = rig.shell->Made();
    ASSERT_EQ(made.size(), std::size(expected));
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].first, QString::fromLatin1(expected[i].first)) << i;
        EXPECT_EQ(made[i].second, QString::fromLatin1(expected[i].second)) << i;
    }
    // The four pages made at start are let go; the seven others are kept, hidden.
    const std::vector<QWidget*> windows = rig.shell->Windows();
    const char* kept[] = {"Form3", "Form1", "splash", "Form2", "Form5", "Form6", "Form8"};
    ASSERT_EQ(windows.size(), std::size(kept));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        ASSERT_NE(windows[i], nullptr) << i;
        EXPECT_EQ(windows[i]->objectName(), QString::fromLatin1(kept[i])) << i;
        EXPECT_FALSE(windows[i]->isVisible()) << kept[i];
    }
    for (const char* page : {"Form4", "fFlyNow", "fMusic", "fgameplay"})
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_NE(top->objectName(), QString::fromLatin1(page)) << "kept: " << page;
    const TPageContext& context = rig.shell->PageContext();
    EXPECT_EQ(context.missionWindow, windows[4]);
    EXPECT_EQ(context.gunnerArcWindow, windows[5]);
    EXPECT_EQ(context.mapIconWindow, windows[6]);
    EXPECT_EQ(context.pageHostSize, &rig.shell->PageHostSize());
    for (int i : {0, 1, 3})
        EXPECT_EQ(windows[i]->windowTitle(), QStringLiteral("Korvane Control Panel")) << i;

    rig.shell->Start();
    for (std::size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(windows[i]->isVisible(), i == 0) << kept[i];
    EXPECT_TRUE(rig.world.boxes->errors.isEmpty()) << rig.world.boxes->errors.join('\n').toStdString();
}

struct PageCase {
    const char* button;
    const char* className;
};

TEST(Windows, EachPageButtonOpensItsPageLoadedFromTheGameFiles)
{
    const PageCase cases[] = {
        {"LMDButton4", "roder::Tfgameplay"},
        {"LMDButton3", "roder::TForm4"},
        {"LMDButton6", "roder::TfFlyNow"},
        {"LMDButton2", "roder::TfMusic"},
    };
    RealShell rig;
    rig.ChooseMode("LMDButton1");
    TForm2* panel = rig.shell->MainPanel();
    for (const PageCase& c : cases) {
        QTest::mouseClick(panel->findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
        ASSERT_NE(panel->CurrentPage(), nullptr) << c.button;
        EXPECT_STREQ(panel->CurrentPage()->metaObject()->className(), c.className);
        EXPECT_TRUE(panel->CurrentPage()->isVisible()) << c.button;
        EXPECT_EQ(panel->CurrentPage()->size(), rig.shell->PageHostSize()) << c.button;
    }
    EXPECT_TRUE(rig.world.boxes->errors.isEmpty()) << rig.world.boxes->errors.join('\n').toStdString();
}

TEST(Windows, GroundDensityHintOnlyInMultiplayer)
{
    for (const auto& [button, hinted] : {std::pair{"LMDButton1", false}, std::pair{"LMDButton2", true}}) {
        RealShell rig;
        rig.ChooseMode(button);
        TForm2* panel = rig.shell->MainPanel();
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("LMDButton3")), Qt::LeftButton);
        auto* density = panel->CurrentPage()->findChild<QWidget*>(QStringLiteral("LMDSpinEdit7"));
        ASSERT_NE(density, nullptr);
        EXPECT_EQ(!density->toolTip().isEmpty(), hinted) << button;
        EXPECT_TRUE(rig.world.boxes->errors.isEmpty()) << rig.world.boxes->errors.join('\n').toStdString();
    }
}

} // namespace
} // namespace roder
