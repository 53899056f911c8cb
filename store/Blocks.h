#pragma once
// The stored draws as the file keeps them: blocks of 256 draw numbers, one row a block with its
// checksum, and the digest over all blocks that tells a block lost whole or an older one put
// back. Reading checks every block against its checksum and the table against its digest;
// writing (StoredBlocks) changes whole blocks and takes the digest again from what it wrote.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "history/BuiltinDraws.h"
#include "store/Checksum.h"
#include "store/DrawStore.h"

namespace tk::store {

inline constexpr int kBuiltinCount = static_cast<int>(kBuiltinDraws.size());

// Draws 256b + 1 to 256b + 256 form block b; its row holds seven bytes a stored draw, in draw
// order: the draw number (two bytes, high first) and its five numbers.
inline constexpr int kBlockDraws = 256;
inline constexpr std::size_t kRecordBytes = 7;

inline int blockOf(int number) { return (number - 1) / kBlockDraws; }

inline sqlite3_int64 blockChecksum(sqlite3_int64 block, const std::string& blob) {
    return Checksum('B').add(block).add(blob).value();
}

// The digest of the draws table: how many blocks it holds, and each one's number and checksum
// in block order. A row lost, added or put back from an older state changes it.
class BlockDigest {
public:
    void add(sqlite3_int64 block, sqlite3_int64 checksum) {
        ++blocks_;
        sum_.add(block).add(checksum);
    }
    sqlite3_int64 blocks() const { return blocks_; }
    sqlite3_int64 value() const { return Checksum(sum_).add(blocks_).value(); }

private:
    sqlite3_int64 blocks_ = 0;
    Checksum sum_{'D'};
};

// Compares digest, taken from the draws table as it is, with the one the store keeps.
bool digestMatches(sqlite3* db, const BlockDigest& digest, std::string* reason);
// The digest of the draws table as it is now.
bool currentDigest(sqlite3* db, BlockDigest* digest, int* rc);

// Reads the draws table of an open store of the given layout, checking types and ranges and, from
// layout 2 on, each block's checksum and the digest.
bool readDraws(sqlite3* db, int layout, std::vector<StoredDraw>* rows, std::string* reason);

// The stored draws inside a write transaction: read a block at a time as a change needs them,
// changed in memory, and written back block by block.
class StoredBlocks {
public:
    StoredBlocks(sqlite3* db, const std::string& denied) : db_(db), denied_(denied) {}

    // The newest draw of the history: the newest stored one, or the last built-in one.
    bool newest(int* number, std::string* reason);
    // The draw as the history has it: stored, built in, or none past the end.
    bool current(int number, std::optional<Draw>* draw, std::string* reason);
    // After current(): the draw's new numbers. The store holds differences, so a draw changed
    // back to its built-in numbers, or taken away again, keeps no record.
    void set(int number, const std::optional<Draw>& after);
    bool write(std::string* reason);

private:
    bool failed(int rc, std::string* reason) const;
    bool load(int block, std::string* reason);

    sqlite3* db_;
    const std::string& denied_;
    std::map<int, std::map<int, Draw>> blocks_;
    std::vector<int> changed_;
};

} // namespace tk::store
