/*
 * Rounds the desktop's DPI to a whole scale, then steps it down until the framed window fits.
 */
#include "platform/Scale.h"

#include <algorithm>

namespace tk::platform {

// Half rounds up in integers: 144 gives 384 / 192 = 2, 143 gives 382 / 192 = 1.
int DpiScale(int dpi) { return std::max(1, (dpi * 2 + 96) / (2 * 96)); }

std::optional<int> ChooseScale(const DesktopFacts& desktop) {
    if (desktop.user == UserScale::QtSettings) return std::nullopt;
    if (desktop.user == UserScale::Factor) return 1;
    const int asked = DpiScale(desktop.dpi);
    if (desktop.availableWidth <= 0 || desktop.availableHeight <= 0) return asked;
    // At 192 dpi the frame stays 32 x 80, so scale 2 needs 1312 x 1008.
    const int frameWidth = kFrameWidth * asked, frameHeight = kFrameHeight * asked;
    int scale = asked;
    while (scale > 1 && (scale * kScaledWidth + frameWidth > desktop.availableWidth ||
                         scale * kScaledHeight + frameHeight > desktop.availableHeight))
        --scale;
    return scale;
}

} // namespace tk::platform
