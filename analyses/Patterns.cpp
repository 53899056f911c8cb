/*
 * Turns click rows into numbers and the year table into marks, keeping both on one grid of 8-pixel
 * rows.
 */
#include "analyses/Patterns.h"

namespace tk {

int PatternNumberAtY(int y) {
    if (y < kPatternClickTop || y > kPatternClickBottom) return 0;
    // Rows 34..41 give 1 and rows 338..345 give 39, so the result stays within 1..39.
    return (y - kPatternClickTop) / 8 + 1;
}

std::string IndicatedNumberText(int number) {
    const std::string digits = std::to_string(number);
    return digits.size() == 1 ? " " + digits + " " : digits + " ";
}

PatternsPicture ComputePatterns(const DrawHistory& history, int indicatedNumber) {
    PatternsPicture picture;
    picture.indicatedText = IndicatedNumberText(indicatedNumber);
    for (int r = 1; r <= kRingSlots; ++r)
        for (std::uint8_t v : history.year(r).n) {
            // Skipping empty entries also keeps an indicatedNumber of 0 from marking anything as
            // indicated.
            if (v == 0) continue;
            PatternMark& m = picture.marks[static_cast<std::size_t>(picture.count++)];
            m.x = static_cast<std::int16_t>(PatternColumnX(r));
            m.top = static_cast<std::int16_t>(PatternMarkTop(v));
            m.bottom = static_cast<std::int16_t>(PatternMarkBottom(v));
            m.indicated = v == indicatedNumber;
        }
    return picture;
}

} // namespace tk
