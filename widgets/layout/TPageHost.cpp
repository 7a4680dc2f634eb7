#include "widgets/layout/TPageHost.h"

namespace roder {

TPageHost::TPageHost(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void TPageHost::AddAndShow(QWidget* page)
{
    if (m_shown && m_shown != page)
        m_shown->hide();
    if (page->parentWidget() != this)
        page->setParent(this, Qt::Widget);
    Centre(page);
    page->raise();
    m_shown = page;
    page->show();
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
        page->hide();
        m_shown = nullptr;
    }
    delete page;
}

void TPageHost::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_shown)
        Centre(m_shown);
}

void TPageHost::Centre(QWidget* page) const
{
    page->move((width() - page->width()) / 2, (height() - page->height()) / 2);
}

} // namespace roder
