#pragma once
// The shadow effect of label and button captions: a light and a dark copy of the
// text one pixel off, drawn under the text.
#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace roder {

enum class TTextShadow { None, Raised, Sunken };

void DrawShadowedText(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color,
                      TTextShadow shadow);

// The same picture with each copy laid out by QPainter on its own: slower, kept for texts the
// shared layout does not cover.
void DrawShadowedTextPlainly(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color,
                             TTextShadow shadow);

} // namespace roder
