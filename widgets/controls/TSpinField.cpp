#include "widgets/controls/TSpinField.h"

#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

#include "widgets/controls/TAccessible.h"

namespace roder {

QValidator::State TCharacterValidator::validate(QString& input, int&) const
{
    for (QChar c : input)
        if (!m_allowed.contains(c))
            return Invalid;
    return Acceptable;
}

namespace {

QToolButton* MakeSpinButton(QWidget* parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(TSpinField::RepeatInterval);
    button->setAutoRepeatInterval(TSpinField::RepeatInterval);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setAccessibleName(arrow == Qt::UpArrow ? QStringLiteral("Up") : QStringLiteral("Down"));
    return button;
}

} // namespace

TSpinField::TSpinField(QWidget* parent)
    : QLineEdit(parent), m_up(MakeSpinButton(this, Qt::UpArrow)), m_down(MakeSpinButton(this, Qt::DownArrow))
{
    InstallAccessibleControls();
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1, false); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1, false); });
    PlaceButtons();
}

void TSpinField::TypeValue(double value)
{
    setText(TypedText(value));
    Normalize();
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
    Normalize();
    QLineEdit::focusOutEvent(event);
}

void TSpinField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceButtons();
}

void TSpinField::PlaceButtons()
{
    const int buttonWidth = std::clamp(height() * 2 / 3, 10, 18);
    const int top = height() / 2;
    m_up->setGeometry(width() - buttonWidth, 0, buttonWidth, top);
    m_down->setGeometry(width() - buttonWidth, top, buttonWidth, height() - top);
    setTextMargins(0, 0, buttonWidth, 0);
}

} // namespace roder
