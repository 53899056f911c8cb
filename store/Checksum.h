#pragma once
// The checksum every stored block, change and logged draw carries, and the digest is made of.
// Its values are part of the file format: a change here makes every existing store damaged.
#include <cstdint>
#include <string>

#include <sqlite3.h>

namespace tk::store {

// A 64-bit checksum taken eight bytes at a time: each step h = (h ^ word) * K, with K odd, is a
// one-to-one function of the word and of h alike, so any change within one word of the input,
// and a changed byte above all, always changes the result; other damage goes unnoticed with a
// chance of one in 2^64. It is quick enough to check every block at each start.
class Checksum {
public:
    explicit Checksum(char table) { mix(static_cast<std::uint8_t>(table)); }
    Checksum& add(sqlite3_int64 value) {
        mix(static_cast<std::uint64_t>(value));
        return *this;
    }
    Checksum& add(const std::string& bytes) {
        mix(bytes.size());
        // Little-endian words whatever the machine, so that a store moves between machines.
        for (std::size_t i = 0; i < bytes.size(); i += 8) {
            std::uint64_t word = 0;
            for (std::size_t k = 0; k < 8 && i + k < bytes.size(); ++k)
                word |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[i + k])) << (8 * k);
            mix(word);
        }
        return *this;
    }
    sqlite3_int64 value() const { return static_cast<sqlite3_int64>(h_ ^ (h_ >> 29)); }

private:
    void mix(std::uint64_t word) { h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull; }
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

} // namespace tk::store
