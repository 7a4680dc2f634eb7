/*
 * Draws two arrow buttons inside a line edit and turns presses on them, and the arrow and page
 * keys, into Step calls that the derived field carries out. The arrows are not child widgets:
 * painting, hovering and hit testing share the rectangles from ArrowRect, where +1 is the upper
 * arrow, -1 the lower and 0 neither. m_pressed holds the arrow that took the press, m_down tells
 * whether the pointer is still on it, and the repeat timer runs while m_down is true.
 */
#include "widgets/controls/TSpinField.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

#include <algorithm>

#include "widgets/controls/Arrow.h"
#include "widgets/controls/TAccessible.h"

namespace roder {

// Checks characters, not numbers, so that unfinished text such as "-" can be typed; Normalize
// settles the value later.
QValidator::State TCharacterValidator::validate(QString& input, int&) const
{
    for (QChar c : input)
        if (!m_allowed.contains(c))
            return Invalid;
    return Acceptable;
}

TSpinField::TSpinField(QWidget* parent) : QLineEdit(parent)
{
    InstallAccessibleControls();
    setAttribute(Qt::WA_Hover); // the arrow under the mouse looks raised, as a tool button does
    // Keeps the text from running under the arrows.
    setTextMargins(0, 0, ArrowWidth(), 0);
}

QRect TSpinField::ArrowRect(int direction) const
{
    // The empty rectangle lets callers pass "no arrow" to update and contains without a test of
    // their own.
    if (direction == 0)
        return {};
    // An odd pixel goes to the lower arrow: a height of 25 splits into 12 and 13.
    const int top = height() / 2;
    return direction > 0 ? QRect(width() - ArrowWidth(), 0, ArrowWidth(), top)
                         : QRect(width() - ArrowWidth(), top, ArrowWidth(), height() - top);
}

int TSpinField::ArrowWidth() const
{
    // Two thirds of the height within 10 to 18: a height of 21 gives 14, 12 gives 10 and 30 gives
    // 18.
    return std::clamp(height() * 2 / 3, 10, 18);
}

int TSpinField::ArrowAt(QPoint point) const
{
    if (ArrowRect(+1).contains(point))
        return +1;
    return ArrowRect(-1).contains(point) ? -1 : 0;
}

void TSpinField::TypeValue(double value)
{
    setText(TypedText(value));
    Normalize();
}

bool TSpinField::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        SetHovered(ArrowAt(static_cast<QHoverEvent*>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
        SetHovered(0);
        break;
    default:
        break;
    }
    // The base class gets the hover events too, and passes the other events on to the handlers
    // below.
    return QLineEdit::event(event);
}

void TSpinField::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    for (int direction : {+1, -1}) {
        const QRect rect = ArrowRect(direction);
        if (!event->rect().intersects(rect))
            continue;
        // What a tool button with an arrow and no focus of its own shows.
        QStyleOptionToolButton option;
        option.initFrom(this);
        option.styleObject = nullptr; // no hover animation shared with the field's own frame
        option.rect = rect;
        // initFrom copied the focus and hover of the whole field; hover is put back for the arrow
        // under the pointer alone.
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (m_hovered == direction)
            option.state |= QStyle::State_MouseOver;
        // A held arrow looks raised again while the pointer is dragged off it.
        const bool down = m_pressed == direction && m_down;
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        option.subControls = QStyle::SC_ToolButton;
        option.activeSubControls = down ? QStyle::SC_ToolButton : QStyle::SC_None;
        option.features = QStyleOptionToolButton::None;
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
        style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
        DrawArrow(painter, rect, direction, this);
    }
}

void TSpinField::mousePressEvent(QMouseEvent* event)
{
    const int direction = ArrowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || direction == 0) {
        QLineEdit::mousePressEvent(event); // other buttons on an arrow act on the text, as before
        return;
    }
    // As Windows' spin buttons: a step on the press, then one at each repeat while held.
    m_pressed = direction;
    // m_pressed must be set by now, as SetDown repaints the arrow it names.
    SetDown(true);
    event->accept();
    // The step comes last because a slot may take the focus away and so end the press; starting
    // the timer afterwards would bring the repeat back.
    Step(direction, false);
}

void TSpinField::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed == 0) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    // Sliding off the arrow stops the repeat, and sliding back starts it again with a full
    // interval before the next step.
    SetDown(ArrowRect(m_pressed).contains(event->position().toPoint()));
    event->accept();
}

void TSpinField::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed == 0 || event->button() != Qt::LeftButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    EndPress(); // the press made its step
    event->accept();
}

void TSpinField::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second press on an arrow is one more step, not a word selection.
    if (event->button() == Qt::LeftButton && ArrowAt(event->position().toPoint()) != 0)
        mousePressEvent(event);
    else
        QLineEdit::mouseDoubleClickEvent(event);
}

void TSpinField::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_repeat.timerId()) {
        QLineEdit::timerEvent(event);
        return;
    }
    // Restarted before the step, so that if the step ends the press, the timer stays stopped.
    m_repeat.start(RepeatInterval, this);
    if (m_down)
        Step(m_pressed, false);
}

void TSpinField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        Step(+1, false);
        return;
    case Qt::Key_Down:
        Step(-1, false);
        return;
    case Qt::Key_PageUp:
        Step(+1, true);
        return;
    case Qt::Key_PageDown:
        Step(-1, true);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void TSpinField::focusOutEvent(QFocusEvent* event)
{
    // A box coming up, or the window losing the focus, ends a held arrow.
    if (event->reason() != Qt::PopupFocusReason)
        EndPress();
    // Done before the base class handles the event, because that emits editingFinished, whose
    // slots then read the normalized text.
    Normalize();
    QLineEdit::focusOutEvent(event);
}

void TSpinField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // A disabled field gets no mouse release, so a held arrow has to be let go here.
        EndPress();
        SetHovered(0);
    }
    QLineEdit::changeEvent(event);
}

void TSpinField::hideEvent(QHideEvent* event)
{
    EndPress();
    SetHovered(0);
    QLineEdit::hideEvent(event);
}

void TSpinField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The arrows' width follows the height, so the margin is worked out again.
    setTextMargins(0, 0, ArrowWidth(), 0);
}

void TSpinField::SetHovered(int direction)
{
    if (direction == m_hovered)
        return;
    // Both the arrow left behind and the one entered need repainting.
    update(ArrowRect(m_hovered));
    update(ArrowRect(direction));
    m_hovered = direction;
    // The text's I-beam everywhere but over the arrows.
    setCursor(direction != 0 || isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TSpinField::SetDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    update(ArrowRect(m_pressed));
    if (down)
        m_repeat.start(RepeatInterval, this);
    else
        m_repeat.stop();
}

void TSpinField::EndPress()
{
    // Comes before m_pressed is cleared, since SetDown needs it to repaint the right arrow. With
    // no press under way, nothing happens.
    SetDown(false);
    m_pressed = 0;
}

} // namespace roder
