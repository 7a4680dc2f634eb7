/*
 * Sets a control's accessible name and stores its hint as both tooltip and accessible description,
 * keeping the two alike.
 */
#include "widgets/Describe.h"

#include <QWidget>

namespace roder {

void Describe(QWidget* control, const QString& accessibleName, const QString& hint)
{
    control->setAccessibleName(accessibleName);
    SetHint(control, hint);
}

void SetHint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
    control->setAccessibleDescription(hint);
}

} // namespace roder
