#include "pixels/ScreenPixels.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace roder::test {

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QImage Rgb32(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Calls visit(point) for each pixel across the band at each place along the edge of `rect`;
// place() is called before each place's pixels. The corners are crossed by the bands of the
// sides they join (a band along a corner would lie on the edge's outermost line only).
void WalkEdge(QRect rect, int inside, int outside, const std::function<void()>& place,
              const std::function<void(QPoint)>& visit)
{
    for (int x = rect.left() + inside; x <= rect.right() - inside; ++x) {
        place();
        for (int d = -outside; d < inside; ++d)
            visit({x, rect.top() + d});
        place();
        for (int d = -outside; d < inside; ++d)
            visit({x, rect.bottom() - d});
    }
    for (int y = rect.top() + inside; y <= rect.bottom() - inside; ++y) {
        place();
        for (int d = -outside; d < inside; ++d)
            visit({rect.left() + d, y});
        place();
        for (int d = -outside; d < inside; ++d)
            visit({rect.right() - d, y});
    }
}

// What the window draws, into an opaque picture as its buffer on the screen is: text is
// smoothed differently on a transparent one.
QImage Drawn(QWidget* window)
{
    QImage drawn(window->size(), QImage::Format_RGB32);
    drawn.fill(Qt::black);
    window->render(&drawn);
    return drawn;
}

// Whether the screen shows the drawing, colour by colour (the unused byte of a pixel may
// differ). On Windows the screen's buffer smooths the edges of letters its own way (the
// system draws them there), so those may differ a little, on up to one pixel in a hundred
// (a page full of labels has that many edges of letters). Everywhere a few shades of difference
// are left: a gradient redrawn in the pieces a control leaves, or blended into the screen's own
// buffer format, may come out a shade or two off the whole window's drawing.
bool Agree(const QImage& shown, const QImage& drawn)
{
    if (shown.size() != drawn.size())
        return false;
    const bool windows = QGuiApplication::platformName() == QLatin1String("windows");
    const int edges = shown.width() * shown.height() / 100;
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            const int delta =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            if (delta > (windows ? 96 : 1))
                return false;
            if (delta > 8 && ++differing > edges)
                return false;
        }
    return true;
}

// The part of the area inside the picture; a measure of an area with nothing of the picture in it
// fails rather than give its best value.
QRect Within(const QImage& image, QRect area, const char* measure)
{
    area &= image.rect();
    if (area.isEmpty())
        ADD_FAILURE() << measure << ": the area holds no pixel of the picture";
    return area;
}

} // namespace

double Luminance(QRgb colour)
{
    return 0.2126 * Linear(qRed(colour)) + 0.7152 * Linear(qGreen(colour)) + 0.0722 * Linear(qBlue(colour));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage GrabScreen(QWidget* window)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QScreen* screen = window->screen();
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    QElapsedTimer clock;
    clock.start();
    QImage shown;
    QImage before;
    // The window draws into its own buffer first; the screen shows it a moment later. A style
    // may also fade from one look to the next: the drawing must have settled too.
    while (clock.elapsed() < 20000) {
        QCoreApplication::processEvents();
        const QImage drawn = Drawn(window);
        shown = Rgb32(screen->grabWindow(0, origin.x(), origin.y(), window->width(), window->height()).toImage());
        if (drawn == before && Agree(shown, drawn))
            return shown;
        before = drawn;
        QTest::qWait(50);
    }
    const QImage drawn = Drawn(window);
    QRect differing;
    int count = 0;
    double most = 1;
    for (int y = 0; y < std::min(shown.height(), drawn.height()); ++y)
        for (int x = 0; x < std::min(shown.width(), drawn.width()); ++x)
            if ((shown.pixel(x, y) ^ drawn.pixel(x, y)) & 0xffffffu) {
                differing |= QRect(x, y, 1, 1);
                ++count;
                most = std::max(most, Contrast(shown.pixel(x, y), drawn.pixel(x, y)));
            }
    ADD_FAILURE() << "the screen never showed what the window draws: " << drawn.width() << "x" << drawn.height()
                  << " drawn, " << shown.width() << "x" << shown.height() << " shown, differing within "
                  << differing.x() << "," << differing.y() << " " << differing.width() << "x" << differing.height()
                  << ", " << count << " pixels, by up to " << most << ":1, the drawing "
                  << (Drawn(window) == before ? "settled" : "still changing") << " (both kept as pixels-*.png)";
    drawn.save(QStringLiteral("pixels-drawn.png"));
    shown.save(QStringLiteral("pixels-shown.png"));
    return shown;
}

QRgb CommonColour(const QImage& image, QRect area)
{
    QHash<QRgb, int> counts;
    area = Within(image, area, "CommonColour");
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

double InkContrast(const QImage& image, QRect area, QRgb face)
{
    double best = 1;
    area = Within(image, area, "InkContrast");
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Contrast(image.pixel(x, y), face));
    return best;
}

QRect ChangedRect(const QImage& a, const QImage& b, QRect area, double threshold)
{
    QRect changed;
    area = Within(a, area, "ChangedRect");
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Contrast(a.pixel(x, y), b.pixel(x, y)) >= threshold)
                changed |= QRect(x, y, 1, 1);
    return changed;
}

int ChangedCount(const QImage& a, const QImage& b, QRect area, double threshold)
{
    int count = 0;
    area = Within(a, area, "ChangedCount");
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Contrast(a.pixel(x, y), b.pixel(x, y)) >= threshold)
                ++count;
    return count;
}

double StrongestChange(const QImage& a, const QImage& b, QRect area)
{
    double best = 1;
    area = Within(a, area, "StrongestChange");
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Contrast(a.pixel(x, y), b.pixel(x, y)));
    return best;
}

double FaintestEdge(const QImage& shown, const QImage& behind, QRect rect, int inside, int outside)
{
    double faintest = 21;
    double here = 0;
    bool started = false;
    const auto close = [&] {
        if (started)
            faintest = std::min(faintest, here);
    };
    WalkEdge(
        rect, inside, outside,
        [&] {
            close();
            here = 1;
            started = true;
        },
        [&](QPoint p) {
            if (shown.rect().contains(p))
                here = std::max(here, Contrast(shown.pixel(p), behind.pixel(p)));
        });
    close();
    if (!started) {
        ADD_FAILURE() << "FaintestEdge: the rectangle is too small for an edge " << inside << " pixels deep";
        return 1;
    }
    return faintest;
}

int ThinnestFrame(const QImage& a, const QImage& b, QRect rect, int inside, int outside, double threshold)
{
    int thinnest = inside + outside;
    int here = 0;
    bool started = false;
    const auto close = [&] {
        if (started)
            thinnest = std::min(thinnest, here);
    };
    WalkEdge(
        rect, inside, outside,
        [&] {
            close();
            here = 0;
            started = true;
        },
        [&](QPoint p) {
            if (a.rect().contains(p) && Contrast(a.pixel(p), b.pixel(p)) >= threshold)
                ++here;
        });
    close();
    if (!started) {
        ADD_FAILURE() << "ThinnestFrame: the rectangle is too small for a frame " << inside << " pixels deep";
        return 0;
    }
    return thinnest;
}

} // namespace roder::test
