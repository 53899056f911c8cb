#include "platform/Scale.h"

#include <algorithm>

namespace tk::platform {

std::optional<int> ChooseScale(const DesktopFacts& desktop) {
    if (desktop.user == UserScale::QtSettings) return std::nullopt;
    if (desktop.user == UserScale::Factor) return 1;
    // Qt's own rounding of the DPI's scale: half-way rounds up.
    const int asked = std::max(1, (desktop.dpi * 2 + 96) / (2 * 96));
    if (desktop.availableWidth <= 0 || desktop.availableHeight <= 0) return asked;
    const int frameWidth = kFrameWidth * asked, frameHeight = kFrameHeight * asked;
    int scale = asked;
    while (scale > 1 && (scale * kScaledWidth + frameWidth > desktop.availableWidth ||
                         scale * kScaledHeight + frameHeight > desktop.availableHeight))
        --scale;
    return scale;
}

} // namespace tk::platform
