/*
 * Turns a stored exception into an error box, rethrowing it so that its type decides which text is
 * shown.
 */
#include "services/Dispatch.h"

namespace roder {

void ShowHandlerError(IMessageBoxes& boxes, QWidget* parent, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        boxes.Error(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        boxes.Error(parent, QStringLiteral("An unexpected error occurred"));
    }
}

} // namespace roder
