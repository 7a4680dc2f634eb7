/*
 * Sizes and lowers itself once at construction, then filters the parent's events to follow its
 * later resizes and added children.
 */
#include "widgets/artwork/TBackdrop.h"

#include <QEvent>

namespace roder {

// The parent must not be null, as it is dereferenced here.
TBackdrop::TBackdrop(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
    lower();
    parent->installEventFilter(this);
}

bool TBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            lower();
    }
    // The base filter returns false, so the parent still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace roder
