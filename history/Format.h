#pragma once
// Number-to-text helpers shared by the windows: decimal fields right-aligned with blanks, and
// fixed-point values that never print a negative zero. Plain C++.
#include <cmath>
#include <cstdio>
#include <string>

namespace tk {

// Pads on the left with blanks to at least width characters.
inline std::string PadLeft(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

inline std::string PadRight(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) text.append(static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

inline std::string RightAligned(long value, int width) { return PadLeft(std::to_string(value), width); }

// value rounded to decimals places; a value that rounds to zero prints without a minus sign.
inline std::string FixedPoint(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

// Widens a text by one blank at each end, repeatedly, until it has at least width characters.
inline std::string Widened(std::string text, int width) {
    while (static_cast<int>(text.size()) < width) text = " " + text + " ";
    return text;
}

} // namespace tk
