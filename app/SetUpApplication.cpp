/*
 * Sets the application-wide name, style and hint window on an existing QApplication, which takes
 * ownership of the style.
 */
#include "app/SetUpApplication.h"

#include <QApplication>

#include "services/AppTitle.h"
#include "widgets/controls/TAppStyle.h"
#include "widgets/layout/THintController.h"

namespace roder {

void SetUpApplication(QApplication& app)
{
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setStyle(new TAppStyle);
    InstallHintWindow(app);
}

} // namespace roder
