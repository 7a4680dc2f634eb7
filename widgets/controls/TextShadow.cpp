/*
 * Paints text with an optional shadow: two translucent copies shifted one pixel diagonally, then
 * the text in its own colour on top. DrawShadowedText first tries LayOut, which breaks the text
 * into lines once, and then paints that one layout for each copy. When LayOut declines,
 * DrawShadowedTextPlainly hands each copy to QPainter::drawText instead. Both ways take their
 * order, colours and offsets from ForEachCopy, so a change there reaches both.
 */
#include "widgets/controls/TextShadow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace roder {
namespace {

constexpr int kLaidOutFlags =
    Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextWordWrap | Qt::TextShowMnemonic;

// The text laid out once as QPainter::drawText(rect, flags, text) lays it out, so the shadow
// copies and the text share one layout. Texts it does not cover (mnemonics, tabs, right to
// left, other flags) return false and are drawn by QPainter itself.
bool LayOut(const QPainter& painter, const QRect& rect, int flags, const QString& text, QTextLayout& layout,
            QPointF& origin, QRectF& bounds)
{
    // AlignJustify lies inside the horizontal mask, so it passes the first test and has to be
    // refused by name.
    if ((flags & ~kLaidOutFlags) || (flags & Qt::AlignJustify) || painter.layoutDirection() == Qt::RightToLeft ||
        text.isRightToLeft())
        return false;
    // As a text with an ampersand is refused here, TextShowMnemonic has nothing to act on and can
    // be let through above.
    for (QChar c : text)
        if (c == QLatin1Char('&') || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            return false;
    QString laidOut = text;
    // QTextLayout breaks lines at the Unicode line separator, not at a newline character.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const bool wrap = flags & Qt::TextWordWrap;
    layout.setText(laidOut);
    layout.setFont(painter.font());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    if (!wrap)
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    const qreal lineWidth = wrap ? qMax<qreal>(0, rect.width()) : 0x01000000;
    const qreal leading = QFontMetricsF(painter.font()).leading();
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
        // The line that reaches the bottom edge is kept and ends the layout, so height covers only
        // the lines laid out.
        if (height >= rect.height())
            break;
    }
    layout.endLayout();

    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        y = (rect.height() - height) / 2;
    qreal x = 0;
    if (flags & Qt::AlignRight)
        x = rect.width() - width;
    else if (flags & Qt::AlignHCenter)
        x = (rect.width() - width) / 2;
    // The origin leaves x out because DrawLaidOut aligns each line by its own width; bounds takes
    // the x of the widest line.
    origin = QPointF(rect.x(), rect.y() + y);
    bounds = QRectF(rect.x() + x, rect.y() + y, width, height);
    return true;
}

void DrawLaidOut(QPainter& painter, const QRect& rect, int flags, const QTextLayout& layout, QPointF origin)
{
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        qreal x = 0;
        if (flags & Qt::AlignRight)
            x = rect.width() - advance;
        else if (flags & Qt::AlignHCenter)
            x = (rect.width() - advance) / 2;
        line.draw(&painter, origin + QPointF(x, 0));
    }
}

// The copies in the order they are drawn: a light and a dark one a pixel off, then the text.
template <typename Draw> void ForEachCopy(const QColor& color, TTextShadow shadow, Draw draw)
{
    if (shadow != TTextShadow::None) {
        const QColor light(255, 255, 255, 200);
        const QColor dark(40, 40, 40, 200);
        const bool raised = shadow == TTextShadow::Raised;
        draw(raised ? light : dark, QPoint(-1, -1));
        draw(raised ? dark : light, QPoint(1, 1));
    }
    draw(color, QPoint(0, 0));
}

} // namespace

void DrawShadowedText(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color,
                      TTextShadow shadow)
{
    QTextLayout layout;
    QPointF origin;
    QRectF bounds;
    if (!LayOut(painter, rect, flags, text, layout, origin, bounds)) {
        DrawShadowedTextPlainly(painter, rect, flags, text, color, shadow);
        return;
    }
    auto draw = [&](const QColor& pen, QPoint offset) {
        const QRect at = rect.translated(offset);
        // Clipping costs a save and a restore, so it is done only when the text overflows: a text
        // 24 high centred in 20 rows starts at -2 and needs it.
        const bool clip = !QRectF(at).contains(bounds.translated(offset));
        if (clip) {
            painter.save();
            painter.setClipRect(at, Qt::IntersectClip);
        }
        painter.setPen(pen);
        DrawLaidOut(painter, at, flags, layout, origin + offset);
        if (clip)
            painter.restore();
    };
    ForEachCopy(color, shadow, draw);
}

void DrawShadowedTextPlainly(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color,
                             TTextShadow shadow)
{
    ForEachCopy(color, shadow, [&](const QColor& pen, QPoint offset) {
        painter.setPen(pen);
        painter.drawText(rect.translated(offset), flags, text);
    });
}

} // namespace roder
