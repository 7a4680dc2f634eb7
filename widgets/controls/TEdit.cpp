#include "widgets/controls/TEdit.h"

#include "widgets/controls/TFocusFrame.h"

namespace roder {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    TFocusFrame::Follow(this);
}

void TEdit::SetCentered(bool centered)
{
    setAlignment((centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

} // namespace roder
