/*
 * Draws a push button in two steps: the style paints it without text, then the caption is laid
 * over it with its shadow. While the button is pressed or under the mouse, the face is first drawn
 * off screen and sampled, so that the caption's colour can be checked against it. The caption is
 * kept as set, while the button's text and accessible name are derived from it.
 */
#include "widgets/controls/TButton.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

#include "widgets/controls/TFocusFrame.h"

namespace roder {

namespace {

QString DisplayLines(QString caption)
{
    // Pairs go first: were single carriage returns replaced before them, "\r\n" would turn into
    // two line breaks.
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    caption.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return caption;
}

double Luminance(const QColor& colour)
{
    // Undoes the sRGB curve, as the weights below apply to linear light; the result runs from 0
    // for black to 1 for white.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Ordering the two makes the ratio the same either way round, from 1 for equal luminance to 21
    // for black on white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour the style gives the middle of the button's face.
QColor FaceColour(const QWidget* button, QStyleOptionButton option)
{
    option.styleObject = nullptr; // no animation started for this picture
    QImage face(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    // Translucent parts of the bevel blend with white here, not with what lies behind the button.
    face.fill(Qt::white);
    QPainter painter(&face);
    button->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, button);
    painter.end();
    return face.pixelColor(face.rect().center());
}

// The caption's own colour, unless the face is one it cannot be read on (Windows themes
// colour a pressed button's face): then black or white, whichever reads better.
QColor ReadableOn(const QColor& face, const QColor& wanted)
{
    constexpr double TextContrast = 4.5;
    if (Contrast(wanted, face) >= TextContrast)
        return wanted;
    // Navy (0, 0, 128) on mid grey (128, 128, 128) reaches only about 4.1, so it is replaced:
    // black gives about 5.3 and white 3.9, and black is taken.
    return Contrast(Qt::black, face) >= Contrast(Qt::white, face) ? QColor(Qt::black) : QColor(Qt::white);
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
    // The keypad's Enter carries KeypadModifier, which is masked out; with Shift, Ctrl or Alt held
    // the key goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A held key clicks once; its repeats are still accepted, so they don't travel on to the
        // parent.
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
    // Without this the style would draw the caption too, under the one drawn below.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (isDown())
        textRect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.setFont(font());
    // The Active group is used even when the window is inactive, so the caption doesn't change
    // colour as the window loses focus.
    QColor color = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    if (isEnabled() && (isDown() || underMouse()))
        color = ReadableOn(FaceColour(this, option), color);
    DrawShadowedText(painter, textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text(), color,
                     isEnabled() ? m_shadow : TTextShadow::None);
}

} // namespace roder
