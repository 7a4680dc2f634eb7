#pragma once
// Fonts and text colours of the styled controls.
#include <QColor>
#include <QFont>

class QWidget;

namespace roder {

// Arial (a sans-serif stand-in where Arial is missing), sized in pixels.
QFont ArialFont(int pixelSize, bool bold = true, bool italic = true);

// The colour of a control's text, whatever kind of control it is.
void SetTextColor(QWidget* control, const QColor& color);
QColor TextColor(const QWidget* control);

} // namespace roder
