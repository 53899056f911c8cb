/*
 * Names the drawing colours as compile-time constants, each made from red, green and blue in that
 * order; being inline, they can be included in many source files without duplicate definitions.
 */
#pragma once
// The fifteen colours the program draws with. Half intensity is 127, not 128.
#include "platform/Surface.h"

namespace tk {

using platform::Rgb;
using platform::rgb;

inline constexpr Rgb LightGrey = rgb(192, 192, 192);
inline constexpr Rgb Red = rgb(255, 0, 0);
inline constexpr Rgb Blue = rgb(0, 0, 255);
inline constexpr Rgb DarkBlue = rgb(0, 0, 127);
inline constexpr Rgb Yellow = rgb(255, 255, 0);
inline constexpr Rgb Magenta = rgb(255, 0, 255);
inline constexpr Rgb Purple = rgb(127, 0, 127);
inline constexpr Rgb DarkGreen = rgb(0, 127, 0);
inline constexpr Rgb DarkRed = rgb(127, 0, 0);
inline constexpr Rgb Grey = rgb(127, 127, 127);
inline constexpr Rgb Green = rgb(0, 255, 0);
// Half green separates this from Yellow, as half red separates Violet from Magenta.
inline constexpr Rgb Orange = rgb(255, 127, 0);
inline constexpr Rgb Cyan = rgb(0, 255, 255);
inline constexpr Rgb Violet = rgb(127, 0, 255);
inline constexpr Rgb Black = rgb(0, 0, 0);

} // namespace tk
