#pragma once
// Text from outside the program (a file's name, a field of a file) made safe to show on a
// terminal or in a message: printable characters as they are, every other byte as \xNN. Plain C++.
#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

// Keeps printable ASCII and well-formed UTF-8 of printable characters, so that a name in any
// language reads as it is; writes as \xNN each byte of a control character (C0, DEL and the C1
// range, where a terminal's control sequence introducer lives), of the characters that reorder
// the text around them, and of anything that is not UTF-8. What it returns is left as it is by
// a second pass, so a name escaped once, when it was stored, is not escaped again when shown.
inline std::string Printable(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](std::size_t from, std::size_t count) {
        for (std::size_t k = from; k < from + count; ++k) {
            const auto c = static_cast<unsigned char>(text[k]);
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        std::uint32_t code = length == 4 ? c & 7u : length == 3 ? c & 15u : c & 31u;
        bool wellFormed = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            wellFormed = (next & 0xc0) == 0x80;
            code = code << 6 | (next & 0x3fu);
        }
        wellFormed = wellFormed && code >= (length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u) && code <= 0x10ffff &&
                     !(code >= 0xd800 && code < 0xe000);
        const bool shown = wellFormed && code >= 0xa0 && !(code >= 0x200b && code <= 0x200f) && !(code >= 0x2028 && code <= 0x202e) &&
                           !(code >= 0x2066 && code <= 0x2069) && code != 0xfeff;
        if (shown)
            out.append(text.substr(i, length));
        else
            escape(i, wellFormed ? length : 1);
        i += wellFormed ? length : 1;
    }
    return out;
}

} // namespace tk
