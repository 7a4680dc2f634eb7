#pragma once
// The application title: caption of the intro, welcome and main windows and of the error box.
#include <QString>

namespace roder {

inline QString ApplicationTitle()
{
    return QStringLiteral("Korvane Control Panel");
}

} // namespace roder
