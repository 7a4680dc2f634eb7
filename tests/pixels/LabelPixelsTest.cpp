// Every label and title of every page and window, read against the picture right behind its
// letters as the screen shows it, at the design size and on a 1024 x 768 screen; the graphics
// page also with Direct Draw chosen, which greys "Reduced Combat Detail" out.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "pages/PageTestSupport.h"
#include "pages/TForm4.h"
#include "pages/TForm8.h"
#include "pages/TfFlyNow.h"
#include "pages/TfMusic.h"
#include "pages/Tfgameplay.h"
#include "patchwindows/PatchWindowFixture.h"
#include "patchwindows/TForm5.h"
#include "patchwindows/TForm6.h"
#include "pixels/ScreenPixels.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/layout/TProportionalScaler.h"
#include "widgets/layout/TTopLevelWindow.h"

namespace roder::test {
namespace {

// Large text (the labels are bold, 19 pixels and up) needs 3:1 against what is behind it.
constexpr double LetterContrast = 3.0;
// Letters read as a whole: a speck of grain or a hedgerow under one pixel of one letter does
// not hide it. All but one pixel in twenty of the letters must reach the contrast.
constexpr double Share = 0.05;

const QSize DesignScreen{1288, 1002};

// A window or page as the player sees it, with what it needs kept alive beside it.
struct TShown {
    std::shared_ptr<void> fixture;
    std::unique_ptr<QWidget> window;
};

template <typename TPageClass> TShown Page(QSize screen)
{
    auto fixture = std::make_shared<PageFixture>();
    fixture->hostSize = TProportionalScaler::ScaledSize({800, 600}, TProportionalScaler::FitFactor(screen));
    auto page = std::make_unique<TPageClass>(fixture->context);
    page->setWindowFlag(Qt::FramelessWindowHint);
    page->move(0, 0);
    page->show();
    EXPECT_EQ(page->size(), fixture->hostSize);
    return {fixture, std::move(page)};
}

template <typename TWindowClass, typename TFixture> TShown Window(QSize screen)
{
    auto fixture = std::make_shared<TFixture>();
    auto window = std::make_unique<TWindowClass>(fixture->context);
    // Frameless at the screen's corner; no border's flags with it (Windows draws a fixed
    // dialog frame's window without a frame black).
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->Open();
    window->Scaler()->RescaleFor(screen);
    window->move(0, 0);
    EXPECT_EQ(window->size(), TProportionalScaler::ScaledSize({800, 600}, TProportionalScaler::FitFactor(screen)));
    return {fixture, std::move(window)};
}

struct TForm {
    const char* name;
    std::function<TShown(QSize)> show;
    std::function<void(QWidget&)> prepare; // the state to read it in
};

void ChooseDirectDraw(QWidget& page)
{
    Control<TComboBox>(page, "LMDComboBox2")->SetItemIndex(1);
    EXPECT_FALSE(Control<QLabel>(page, "LMDLabel17")->isEnabled()) << "Direct Draw leaves the label enabled";
}

const TForm Forms[] = {
    {"Graphics", Page<TForm4>, nullptr},
    {"GraphicsDirectDraw", Page<TForm4>, ChooseDirectDraw},
    {"Gameplay", Page<Tfgameplay>, nullptr},
    {"Sound", Page<TfMusic>, nullptr},
    {"FlyNow", Page<TfFlyNow>, nullptr},
    {"MapIcons", Window<TForm8, PageFixture>, nullptr},
    {"Mission", Window<TForm5, PatchWindowFixture>, nullptr},
    {"GunnerArc", Window<TForm6, PatchWindowFixture>, nullptr},
};

struct TCase {
    const TForm* form;
    QSize screen;
};

void PrintTo(const TCase& c, std::ostream* out)
{
    *out << c.form->name << " on " << c.screen.width() << "x" << c.screen.height();
}

std::vector<TCase> Cases()
{
    std::vector<TCase> cases;
    for (const TForm& form : Forms)
        for (QSize screen : {DesignScreen, QSize(1024, 768)})
            cases.push_back({&form, screen});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<TCase>& info)
{
    return std::string(info.param.form->name) + "On" + std::to_string(info.param.screen.width()) + "x" +
           std::to_string(info.param.screen.height());
}

// The places of a label's letters in the window: the pixels its text colour covers whole when
// the label is drawn alone (its shadow and the smoothed edges of its letters left out), but not
// those a control stacked above it covers (a text that runs into its control is another fault:
// the picture is not behind those letters).
std::vector<QPoint> Letters(QLabel* label, QWidget* window)
{
    const bool enabled = label->isEnabled();
    const QColor ink = label->palette().color(enabled ? QPalette::Active : QPalette::Disabled, label->foregroundRole());
    QImage alone(label->size(), QImage::Format_ARGB32);
    alone.fill(Qt::transparent);
    label->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
    QRegion above;
    const QObjectList& siblings = label->parentWidget()->children();
    for (auto it = siblings.begin() + siblings.indexOf(label) + 1; it != siblings.end(); ++it)
        if (auto* sibling = qobject_cast<QWidget*>(*it); sibling && sibling->isVisible())
            above += sibling->geometry();
    std::vector<QPoint> letters;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) {
            const QRgb p = alone.pixel(x, y);
            if (qAlpha(p) == 255 && Contrast(p, ink.rgb()) < 1.05 && !above.contains(label->mapToParent(QPoint(x, y))))
                letters.push_back(label->mapTo(window, QPoint(x, y)));
        }
    return letters;
}

class LabelPixels : public ::testing::TestWithParam<TCase> {};

TEST_P(LabelPixels, EveryLabelStandsOutFromThePictureBehindItsLetters)
{
    const TCase c = GetParam();
    TShown shown = c.form->show(c.screen);
    QWidget* window = shown.window.get();
    if (c.form->prepare)
        c.form->prepare(*window);

    std::vector<QLabel*> labels;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            labels.push_back(label);
    std::cout << "pixels: " << c.form->name << ": " << labels.size() << " labels measured" << std::endl;
    ASSERT_FALSE(labels.empty()) << "no label to measure";

    // The letters are found once the screen has settled: the focus frame, which may cover
    // some, comes when the window becomes active.
    const QImage withText = GrabScreen(window);
    std::vector<std::vector<QPoint>> letters;
    for (QLabel* label : labels)
        letters.push_back(Letters(label, window));
    // The same place without the letters (and their shadows): the picture behind them, or the
    // face of a label that fills its own background.
    std::vector<QString> texts;
    for (QLabel* label : labels) {
        texts.push_back(label->text());
        label->setText(QString());
    }
    const QImage behind = GrabScreen(window);
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(texts[i]);

    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string name = labels[i]->objectName().toStdString();
        ASSERT_FALSE(letters[i].empty()) << name << ": no letter to be seen in its text colour";
        std::vector<double> contrasts;
        for (QPoint p : letters[i])
            contrasts.push_back(Contrast(withText.pixel(p), behind.pixel(p)));
        std::sort(contrasts.begin(), contrasts.end());
        const double faint = contrasts[static_cast<std::size_t>(Share * static_cast<double>(contrasts.size()))];
        std::cout << "pixels: " << c.form->name << ' ' << c.screen.width() << 'x' << c.screen.height() << ' ' << name
                  << (labels[i]->isEnabled() ? "" : " (disabled)") << " \"" << texts[i].toStdString() << "\" in "
                  << QColor(withText.pixel(letters[i].front())).name().toStdString() << ": letters against the picture "
                  << faint << ":1 (faintest pixel " << contrasts.front() << ", " << contrasts.size() << " pixels)"
                  << std::endl;
        EXPECT_GE(faint, LetterContrast) << name << " \"" << texts[i].toStdString() << "\"";
        if (faint < LetterContrast) {
            const QString kept =
                QStringLiteral("labels-%1-%2").arg(QString::fromLatin1(c.form->name)).arg(c.screen.width());
            withText.save(kept + QStringLiteral("-shown.png"));
            behind.save(kept + QStringLiteral("-behind.png"));
            std::cout << "pixels: the grabs are kept as " << kept.toStdString() << "-*.png" << std::endl;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPageAndWindow, LabelPixels, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
} // namespace roder::test
