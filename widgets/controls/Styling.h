#pragma once
// Fonts and text colours of the styled controls.
#include <QColor>
#include <QFont>
#include <QStringList>

class QWidget;

namespace roder {

// The text colours the pages and windows share.
inline const QColor kMaroon{128, 0, 0};
inline const QColor kNavy{0, 0, 128};

// Arial, then the faces with its metrics.
QStringList ArialFamilies();
// Arial (a face with its metrics where Arial is missing), sized in pixels.
QFont ArialFont(int pixelSize, bool bold = true, bool italic = true);

// The colour of a control's text, whatever kind of control it is.
void SetTextColor(QWidget* control, const QColor& color);
QColor TextColor(const QWidget* control);

} // namespace roder
