#pragma once
// What the player sees: the X screen (or the Windows desktop) grabbed where a window is shown,
// and the contrast of its pixels (relative luminance, as the accessibility guidelines define it).
#include <QImage>
#include <QRect>
#include <QRgb>

class QWidget;

namespace roder::test {

double Luminance(QRgb colour);
double Contrast(QRgb a, QRgb b); // 1 to 21

// The screen under a shown window, once the screen shows what the window draws (waits for it).
QImage GrabScreen(QWidget* window);

// The colour most pixels of an area have: a control's face behind its text.
QRgb CommonColour(const QImage& image, QRect area);

// The highest contrast of a pixel of the area against a colour: how well its text stands out.
double InkContrast(const QImage& image, QRect area, QRgb face);

// The rectangle of the pixels of `a` whose contrast against the same pixel of `b` reaches
// `threshold`; empty when there are none.
QRect ChangedRect(const QImage& a, const QImage& b, QRect area, double threshold);
int ChangedCount(const QImage& a, const QImage& b, QRect area, double threshold);

// The highest contrast of a pixel of `a` against the same pixel of `b` in the area.
double StrongestChange(const QImage& a, const QImage& b, QRect area);

// For an edge all around a rectangle: at each place along it, the highest contrast of `shown`
// against `behind` across the band `inside` pixels in from the rectangle's edge and `outside`
// pixels out from it. Gives the lowest of these over the whole edge: the faintest place.
double FaintestEdge(const QImage& shown, const QImage& behind, QRect rect, int inside, int outside = 0);

// For a frame all around a rectangle: at each place along it, how many pixels across the band
// (`outside` out to `inside` in) change by at least `threshold` between the two pictures.
// Gives the fewest over the whole edge: the thinnest place of the frame.
int ThinnestFrame(const QImage& a, const QImage& b, QRect rect, int inside, int outside, double threshold);

} // namespace roder::test
