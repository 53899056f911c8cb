#pragma once
// Number-to-text helpers shared by the windows: decimal fields right-aligned with blanks, and
// fixed-point values that keep the sign of their value. Plain C++.
#include <charconv>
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

// value rounded to decimals places, with its sign: a small negative value prints as -0.00,
// and only a zero (of either sign) as 0.00. A caller whose figure is zero within the rounding
// of its own arithmetic passes 0.
// The text is printf's "%.*f", made by the C++ library's exact conversion, which gives the same
// correctly rounded digits in a fraction of the time (a regression paint formats twenty).
inline std::string FixedPoint(double value, int decimals) {
    if (value == 0.0) value = 0.0; // a negative zero prints without its sign
    char buffer[64];
    if (decimals >= 0) {
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        if (error == std::errc()) return std::string(buffer, end);
    }
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value); // too long for the buffer: cut as before
    return buffer;
}

// Widens a text by one blank at each end, repeatedly, until it has at least width characters.
inline std::string Widened(std::string text, int width) {
    while (static_cast<int>(text.size()) < width) text = " " + text + " ";
    return text;
}

} // namespace tk
