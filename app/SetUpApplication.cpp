#include "app/SetUpApplication.h"

#include <QApplication>

#include "platform/Platform.h"
#include "services/AppTitle.h"
#include "widgets/controls/TAppStyle.h"
#include "widgets/layout/THintController.h"

namespace roder {

void SetUpApplication(QApplication& app)
{
    platform::ReturnLargeBlocksToTheSystem();
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setStyle(new TAppStyle);
    InstallHintWindow(app);
}

} // namespace roder
