/*
 * Queues the application's quit, so the caller finishes first; without an application nothing
 * happens.
 */
#include "widgets/TAppExit.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace roder {

void TAppExit::RequestEnd()
{
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace roder
