#include "widgets/layout/TPageHost.h"

#include <QEvent>

namespace roder {

TPageHost::TPageHost(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void TPageHost::AddAndShow(QWidget* page)
{
    if (m_shown && m_shown != page) {
        m_shown->removeEventFilter(this);
        m_shown->hide();
    }
    if (page->parentWidget() != this)
        page->setParent(this, Qt::Widget);
    Centre(page);
    page->raise();
    m_shown = page;
    page->installEventFilter(this);
    page->show();
    UpdateOpacity();
    FocusPage(page);
}

void TPageHost::FocusPage(QWidget* page)
{
    // A page that takes no focus itself hands it to its first control in tab order.
    QWidget* target = page;
    if (page->focusPolicy() == Qt::NoFocus) {
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
            if (page->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(page) && (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
        }
    }
    target->setFocus(Qt::OtherFocusReason);
}

void TPageHost::Remove(QWidget* page)
{
    if (!page)
        return;
    if (page == m_shown) {
        page->removeEventFilter(this);
        page->hide();
        m_shown = nullptr;
        UpdateOpacity();
    }
    delete page;
}

void TPageHost::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_shown)
        Centre(m_shown);
    UpdateOpacity();
}

bool TPageHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_shown && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                               event->type() == QEvent::Show || event->type() == QEvent::Hide))
        UpdateOpacity();
    return QFrame::eventFilter(watched, event);
}

void TPageHost::UpdateOpacity()
{
    // A page whose opaque backdrop covers the whole host hides the frame and everything behind
    // the host: marked opaque, the host spares Qt painting the window's backdrop there on every
    // page change. The backdrop is a direct child that fills the page.
    bool covered = false;
    if (m_shown && m_shown->isVisibleTo(this) && m_shown->geometry().contains(rect())) {
        for (QObject* child : m_shown->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && !w->isWindow() && !w->isHidden() && w->testAttribute(Qt::WA_OpaquePaintEvent) &&
                w->geometry().contains(m_shown->rect())) {
                covered = true;
                break;
            }
        }
    }
    if (testAttribute(Qt::WA_OpaquePaintEvent) != covered)
        setAttribute(Qt::WA_OpaquePaintEvent, covered);
}

void TPageHost::Centre(QWidget* page) const
{
    page->move((width() - page->width()) / 2, (height() - page->height()) / 2);
}

} // namespace roder
