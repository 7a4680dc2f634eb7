#include "widgets/TCheckBox.h"

namespace roder {

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent)
{
    Init();
}

TCheckBox::TCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    Init();
}

void TCheckBox::SetGlyphSize(int pixels)
{
    setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(pixels));
}

bool TCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void TCheckBox::Init()
{
    // clicked is emitted for user activation only (and click(), which simulates it).
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) { emit userToggled(checked); });
}

} // namespace roder
