#pragma once
// Every event handler runs through Dispatch, so no exception crosses Qt's event loop:
// the system's errors are shown in the application's default error box.
#include <QWidget>

#include <exception>
#include <utility>

#include "services/Services.h"

namespace roder {

void ShowHandlerError(IMessageBoxes& boxes, QWidget* parent, const std::exception_ptr& error);

template <typename F> void Dispatch(IMessageBoxes& boxes, QWidget* parent, F&& handler)
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ShowHandlerError(boxes, parent, std::current_exception());
    }
}

} // namespace roder
