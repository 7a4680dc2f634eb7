/*
 * Makes the settings pages hidden, one after another, and renders their controls into an image
 * that is not read here, so their first drawing is done early. Next() waits for a pause in the
 * player's input, runs one Step() and schedules itself again until no page is left; then the
 * object deletes itself.
 */
#include "app/TPaintAhead.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>

#include "widgets/artwork/TBackdrop.h"

namespace roder {

TPaintAhead::TPaintAhead(QWidget* host, const TPageContext& context, std::vector<TWindowFactories::TPageMaker> pages)
    : QObject(host), m_host(host), m_context(context), m_pages(std::move(pages))
{
    // Step() takes from the back, so reversing keeps the order given.
    std::reverse(m_pages.begin(), m_pages.end());
    qApp->installEventFilter(this);
    Next(); // stands aside at first too: the player may be quick on the welcome window
}

bool TPaintAhead::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
        m_lastInput = Clock::now();
    // Only watches: the event goes on to its receiver.
    return false;
}

void TPaintAhead::Next()
{
    const auto wait = std::max(Clock::duration::zero(), m_lastInput + StandAside - Clock::now());
    // Rounded up, so 12.3 ms waits 13 and the timer is not set short.
    QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(wait), this, [this] {
        if (Clock::now() < m_lastInput + StandAside)
            return Next();
        Step();
        if (m_page || !m_pages.empty())
            Next();
        else
            deleteLater();
    });
}

void TPaintAhead::Step()
{
    if (!m_page) {
        const TWindowFactories::TPageMaker make = m_pages.back();
        m_pages.pop_back();
        if (!make)
            return;
        m_page.reset(make(m_context));
        m_page->setParent(m_host, Qt::Widget); // hidden, with the host's fonts and colours
        for (QWidget* child : m_page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<TBackdrop*>(child))
                m_controls.emplace_back(child);
        const qreal ratio = m_host->devicePixelRatioF();
        m_canvas = QImage((QSizeF(m_page->size()) * ratio).toSize(), QImage::Format_RGB32);
        m_canvas.setDevicePixelRatio(ratio);
        return;
    }
    // The clock is read between controls, so a slow one can overrun the piece.
    const auto end = Clock::now() + Piece;
    while (!m_controls.empty() && Clock::now() < end) {
        if (QWidget* control = m_controls.back())
            control->render(&m_canvas, control->pos());
        m_controls.pop_back();
    }
    if (m_controls.empty())
        m_page.reset();
}

} // namespace roder
