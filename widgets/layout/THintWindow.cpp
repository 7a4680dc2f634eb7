/*
 * Shows a frameless hint bubble that sizes itself to its text, stays clear of the screen edges and
 * hides on a timer. ShowHint stores and measures the text, places the window, then cuts its mask.
 * paintEvent draws from the stored text and the same Shape, so mask and picture agree. Shape
 * follows the current window size, so the geometry must be set before it is asked for.
 */
#include "widgets/layout/THintWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

#include <algorithm>

#include "widgets/controls/Styling.h"

namespace roder {

namespace {

constexpr int Padding = 5;
constexpr qreal Corner = 7;
const QColor Aqua(0, 255, 255);

} // namespace

THintWindow::THintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(ArialFont(13, false, false));
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(DefaultHideInterval);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void THintWindow::SetHideInterval(int milliseconds)
{
    m_hideTimer.setInterval(milliseconds);
}

void THintWindow::ShowHint(const QString& text, const QPoint& globalPointer)
{
    m_text = text;
    // The text wraps at 400 pixels. One measuring 100 by 16 gives a window of 116 by 32: 10 for
    // padding, 4 for shadow, 2 for slack.
    const QRect textRect = fontMetrics().boundingRect(QRect(0, 0, 400, 10000), Qt::TextWordWrap, text);
    // Two pixels of slack: the body is inset by half a pixel on each side for its outline.
    const QSize size(textRect.width() + 2 * Padding + ShadowDepth + 2,
                     textRect.height() + 2 * Padding + ShadowDepth + 2);
    QPoint place = globalPointer + QPoint(2, 20);
    if (QScreen* screen = QGuiApplication::screenAt(globalPointer)) {
        const QRect area = screen->availableGeometry();
        // The left limit is applied last, so a hint wider than the screen keeps its beginning
        // visible.
        place.setX(std::max(area.left(), std::min(place.x(), area.right() - size.width())));
        // With the pointer at y 1000, a height of 32 and the area ending at 1039, 1020 + 32 is too
        // low, so the hint moves above the pointer, to 964.
        if (place.y() + size.height() > area.bottom())
            place.setY(globalPointer.y() - size.height() - 4);
    }
    setGeometry(QRect(place, size));
    // The shape comes from a mask, so it needs no compositing window manager.
    const QPainterPath shape = Shape();
    setMask(QRegion(shape.toFillPolygon().toPolygon()) +
            QRegion(shape.translated(ShadowDepth, ShadowDepth).toFillPolygon().toPolygon()));
    show();
    update();
    // Starting a running timer restarts it, so a new hint gets the full interval.
    m_hideTimer.start();
}

QPainterPath THintWindow::Shape() const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width() - ShadowDepth, height() - ShadowDepth), Corner, Corner);
    return shape;
}

void THintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black); // the shadow, where the mask lets it show
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = Shape();
    painter.fillPath(shape, Aqua);
    painter.setPen(QColor(0, 110, 120));
    painter.drawPath(shape);
    painter.setPen(palette().color(QPalette::ToolTipText));
    const QRectF body = shape.boundingRect();
    painter.drawText(body.adjusted(Padding, Padding, -Padding, -Padding), Qt::TextWordWrap | Qt::AlignLeft, m_text);
}

} // namespace roder
