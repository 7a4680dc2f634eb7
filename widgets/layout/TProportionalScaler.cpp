/*
 * Fits a window to its screen by one factor, then lays out its controls from the size the window
 * really has. Start records the design layout and runs the first rescale; later resizes reach
 * Layout through the event filter, which uses m_laidOutFor to pass over a size already laid out.
 */
#include "widgets/layout/TProportionalScaler.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace roder {

TProportionalScaler::TProportionalScaler(QWidget* window, QSize designClientSize)
    : QObject(window), m_window(window), m_design(designClientSize)
{
}

double TProportionalScaler::FitFactor(QSize screenSize, QSize designScreen)
{
    // An empty size would give a zero factor or a division by zero; 1.0 keeps the design size.
    if (screenSize.isEmpty() || designScreen.isEmpty())
        return 1.0;
    // A 2576 by 1503 screen gives 2.0 and 1.5 against the default design screen, so the factor is
    // 1.5.
    return std::min(double(screenSize.width()) / designScreen.width(),
                    double(screenSize.height()) / designScreen.height());
}

QSize TProportionalScaler::ScaledSize(QSize designClientSize, double factor)
{
    return QSize(static_cast<int>(std::lround(designClientSize.width() * factor)),
                 static_cast<int>(std::lround(designClientSize.height() * factor)));
}

void TProportionalScaler::Start()
{
    // Recording comes first, because Rescale moves the controls from their design places.
    m_layout.Record(m_window);
    m_window->installEventFilter(this);
    Rescale();
}

void TProportionalScaler::Rescale()
{
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    RescaleFor(screen ? screen->size() : DesignScreen);
}

void TProportionalScaler::RescaleFor(QSize screenSize)
{
    m_factor = FitFactor(screenSize);
    const QSize size = ScaledSize(m_design, m_factor);
    // Equal limits mark a fixed-size window: a plain resize would be held to the old size, so both
    // limits move with it.
    const bool fixed = m_window->minimumSize() == m_window->maximumSize();
    if (fixed)
        m_window->setFixedSize(size);
    else
        m_window->resize(size);
    // Called directly, since a hidden window or one already at this size gets no resize event now.
    Layout();
}

void TProportionalScaler::Layout()
{
    m_laidOutFor = m_window->size();
    if (m_design.isEmpty())
        return;
    const double fx = double(m_window->width()) / m_design.width();
    const double fy = double(m_window->height()) / m_design.height();
    m_layout.Apply(fx, fy, std::min(fx, fy), 1.0, std::numeric_limits<double>::max());
    emit afterResize();
}

bool TProportionalScaler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_window->size() != m_laidOutFor)
        Layout();
    return QObject::eventFilter(watched, event);
}

} // namespace roder
