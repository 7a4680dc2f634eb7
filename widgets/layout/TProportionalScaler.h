#pragma once
// The proportional scaler of the separate windows and the main panel: fits a window designed
// with a client area of W x H on a 1288 x 1002 screen to the current screen, keeping its
// proportions, and scales every control's bounds and font with it. On the design screen the
// window keeps its design size. A sizable window is laid out again when the user resizes it.
// afterResize is emitted after every rescale, the first one included.
#include <QObject>
#include <QSize>

#include "widgets/layout/TDesignLayout.h"

class QWidget;

namespace roder {

class TProportionalScaler : public QObject {
    Q_OBJECT
public:
    static constexpr QSize DesignScreen{1288, 1002};

    // The window's client area must be at its design size and its controls in place.
    TProportionalScaler(QWidget* window, QSize designClientSize);

    // Records the design layout and makes the first rescale (connect afterResize before).
    void Start();
    // Fits the window to the screen it is on (or the primary screen).
    void Rescale();
    // Fits the window to a screen of the given size.
    void RescaleFor(QSize screenSize);

    double Factor() const { return m_factor; }
    QSize DesignClientSize() const { return m_design; }

    // The rule: the largest factor at which the design screen fits the screen, keeping proportions.
    static double FitFactor(QSize screenSize, QSize designScreen = DesignScreen);
    // Client size for a factor (rounded to whole pixels).
    static QSize ScaledSize(QSize designClientSize, double factor);

signals:
    void afterResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();

    QWidget* m_window;
    QSize m_design;
    TDesignLayout m_layout;
    double m_factor = 1.0;
    QSize m_laidOutFor;
};

} // namespace roder
