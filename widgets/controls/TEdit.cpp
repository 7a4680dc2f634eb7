/*
 * Gives a line edit the shared focus frame and text colours that stay readable while it is
 * disabled.
 */
#include "widgets/controls/TEdit.h"

#include <QPalette>

#include "widgets/controls/TFocusFrame.h"

namespace roder {

void SetLockedColours(QWidget* control)
{
    QPalette colours = control->palette();
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
    colours.setColor(QPalette::Disabled, QPalette::Base, QColor(224, 224, 224));
    control->setPalette(colours);
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    TFocusFrame::Follow(this);
    SetLockedColours(this);
}

void TEdit::SetCentered(bool centered)
{
    // The flags replace the whole alignment, so vertical centring has to be given again with
    // either horizontal one.
    setAlignment((centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

} // namespace roder
