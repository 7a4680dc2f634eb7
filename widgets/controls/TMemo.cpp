/*
 * Sets up a wrapping, read-only text box and passes its text in and out as lines.
 */
#include "widgets/controls/TMemo.h"

#include "widgets/controls/TEdit.h"
#include "widgets/controls/TFocusFrame.h"

namespace roder {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    TFocusFrame::Follow(this);
    SetLockedColours(this);
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void TMemo::SetLines(const QStringList& lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TMemo::Lines() const
{
    // An empty box gives a list of one empty string, not an empty list.
    return toPlainText().split(QLatin1Char('\n'));
}

} // namespace roder
