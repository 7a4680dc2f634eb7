#include "widgets/controls/TButton.h"

#include "widgets/controls/TFocusFrame.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace roder {

namespace {

QString DisplayLines(QString caption)
{
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    caption.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return caption;
}

} // namespace

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    TFocusFrame::Follow(this);
}

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(parent)
{
    TFocusFrame::Follow(this);
    SetCaption(caption);
}

void TButton::SetCaption(const QString& caption)
{
    m_caption = caption;
    setText(DisplayLines(caption));
    setAccessibleName(DisplayLines(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void TButton::SetShadow(TTextShadow shadow)
{
    m_shadow = shadow;
    update();
}

QSize TButton::sizeHint() const
{
    return QPushButton::sizeHint() + QSize(4, 2);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (isDown())
        textRect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.setFont(font());
    const QColor color = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    DrawShadowedText(painter, textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text(), color,
                     isEnabled() ? m_shadow : TTextShadow::None);
}

} // namespace roder
