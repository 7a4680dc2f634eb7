#include "widgets/controls/TEdit.h"

namespace roder {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

void TEdit::SetCentered(bool centered)
{
    setAlignment((centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

} // namespace roder
