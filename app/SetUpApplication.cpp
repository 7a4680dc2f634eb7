#include "app/SetUpApplication.h"

#include <QApplication>
#include <QPixmapCache>

#include "platform/Memory.h"
#include "services/AppTitle.h"
#include "widgets/layout/THintController.h"

namespace roder {

void SetUpApplication(QApplication& app)
{
    platform::ReturnLargeBlocksToTheSystem();
    QApplication::setApplicationName(ApplicationTitle());
    InstallHintWindow(app);
    // The style keeps every control frame it has drawn for reuse, by default up to 10 MB; a
    // frame is drawn anew in microseconds, so only a little is kept.
    QPixmapCache::setCacheLimit(128); // KB
}

} // namespace roder
