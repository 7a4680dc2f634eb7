/*
 * Turns a bevel into a panel frame two pixels wide; a value other than Raised gives Sunken.
 */
#include "widgets/controls/TFrame.h"

namespace roder {

TFrame::TFrame(TBevel bevel, QWidget* parent) : QFrame(parent)
{
    SetBevel(bevel);
}

void TFrame::SetBevel(TBevel bevel)
{
    setFrameStyle(QFrame::Panel | (bevel == TBevel::Raised ? QFrame::Raised : QFrame::Sunken));
    setLineWidth(2);
}

} // namespace roder
