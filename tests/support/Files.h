#pragma once
// Small helpers the history, CSV, store and tool tests share: a draw written as five numbers, and
// a file's bytes, for "left byte for byte" checks.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "history/Draw.h"

namespace tk::testing {

inline Draw d(int a, int b, int c, int e, int f) {
    return Draw{{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
                 static_cast<std::uint8_t>(e), static_cast<std::uint8_t>(f)}};
}

// The whole file; empty when it cannot be read.
inline std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tk::testing
