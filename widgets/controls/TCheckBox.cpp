#include "widgets/controls/TCheckBox.h"

namespace roder {

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {}

TCheckBox::TCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

void TCheckBox::SetGlyphSize(int pixels)
{
    setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(pixels));
}

bool TCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

} // namespace roder
