#include "app/SetUpApplication.h"

#include <QApplication>
#include <QFont>

#include "services/AppTitle.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TAppStyle.h"
#include "widgets/layout/THintController.h"

namespace roder {

void SetUpApplication(QApplication& app)
{
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setStyle(new TAppStyle);
    // Any text asked for in Arial gets Arial's widths where Arial itself is missing.
    QFont::insertSubstitutions(QStringLiteral("Arial"), ArialFamilies().mid(1));
    InstallHintWindow(app);
}

} // namespace roder
