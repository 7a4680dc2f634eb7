/*
 * Keeps a control's tooltip and accessible description the same text by setting both in SetHint;
 * an empty hint clears both.
 */
#include "widgets/controls/Describe.h"

#include <QWidget>

namespace roder {

void Describe(QWidget* control, const QString& accessibleName, const QString& hint)
{
    control->setAccessibleName(accessibleName);
    SetHint(control, hint);
}

QString AccessibleText(const QString& caption)
{
    return caption.simplified();
}

void SetHint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
    control->setAccessibleDescription(hint);
}

} // namespace roder
