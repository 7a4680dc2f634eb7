#pragma once
// The size every settings page, the intro and the separate windows are drawn at: the page
// host's size on the design screen. Scalers fit it to the screen.
#include <QSize>

namespace roder {

inline constexpr QSize kDesignSize{800, 600};

} // namespace roder
