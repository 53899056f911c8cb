/*
 * Turns the rows of the draws table into draws and back, refusing what fails a checksum, order or
 * range test. A whole read goes through readDraws, which decodes each row, gathers the digest on
 * the way and then checks the digest and the run of draw numbers. A change goes through
 * StoredBlocks: current() loads a block, set() alters it in memory, and write() stores the touched
 * blocks and renews the digest. Failures come back as false with a reason or an SQLite result
 * code.
 */
#include "store/Blocks.h"

#include <algorithm>

#include "store/Sqlite.h"

namespace tk::store {

namespace {

std::string drawText(const Draw& d) {
    std::string s;
    for (std::size_t i = 0; i < d.n.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(d.n[i]);
    }
    return s;
}

// The map hands out its draws in ascending order, which decodeBlock insists on. Draw 300 starts
// with the bytes 1 and 44, since 300 = 1 * 256 + 44. No draws give an empty blob, which write()
// takes as the sign to delete the row.
std::string encodeBlock(const std::map<int, Draw>& draws) {
    std::string blob;
    blob.reserve(draws.size() * kRecordBytes);
    for (const auto& [number, d] : draws) {
        blob += static_cast<char>(number >> 8);
        blob += static_cast<char>(number & 0xff);
        for (std::uint8_t v : d.n) blob += static_cast<char>(v);
    }
    return blob;
}

// The draws of one block's row, checked against its checksum and against the way this program
// writes a block; false with the reason otherwise.
bool decodeBlock(sqlite3_int64 block, const std::string& blob, sqlite3_int64 checksum, std::vector<StoredDraw>* out,
                 std::string* reason) {
    const auto range = [block] {
        return "the stored draws " + std::to_string(block * kBlockDraws + 1) + " to " + std::to_string(block * kBlockDraws + kBlockDraws);
    };
    // Tested before the bytes are interpreted. The checksum covers the block number too, so a blob
    // that ended up in another block's row fails here.
    if (checksum != blockChecksum(block, blob)) {
        *reason = "the file is damaged: " + range() + " do not match their checksum";
        return false;
    }
    int previous = 0;
    for (std::size_t i = 0; i < blob.size(); i += kRecordBytes) {
        // The casts matter where char is signed: a byte of 200 would otherwise become negative and
        // spoil the number.
        const int number = static_cast<std::uint8_t>(blob[i]) << 8 | static_cast<std::uint8_t>(blob[i + 1]);
        // A length that is no multiple of seven fails on the first pass, before any draw is taken.
        // Comparing with previous refuses both repeats and disorder, and blockOf ties the number
        // to its row: draw 300 belongs to block 299 / 256 = 1.
        if (blob.size() % kRecordBytes || number < 1 || number <= previous || blockOf(number) != block) {
            *reason = range() + " are not stored as this program stores them";
            return false;
        }
        StoredDraw row{number, Draw{}};
        for (std::size_t k = 0; k < row.draw.n.size(); ++k) {
            const auto v = static_cast<std::uint8_t>(blob[i + 2 + k]);
            if (v > 39) {
                *reason = "draw " + std::to_string(number) + " holds " + std::to_string(v) + ", which is no number from 1 to 39";
                return false;
            }
            row.draw.n[k] = v;
        }
        // Rows go out one by one, so a failure further on leaves the earlier ones in out; use them
        // only when the result is true.
        out->push_back(row);
        previous = number;
    }
    return true;
}

// Needs the rows in ascending order. Stored draws up to kBuiltinCount replace built-in ones and
// may have gaps; later ones must follow on without any. With 1000 built-in draws, say, rows 12,
// 1001, 1003 fail because 1002 is missing.
bool validateRows(const std::vector<StoredDraw>& rows, std::string* reason) {
    int expectedAppend = kBuiltinCount + 1;
    for (const StoredDraw& r : rows) {
        if (!r.draw.wellFormed()) {
            *reason = "draw " + std::to_string(r.number) + " is not five different numbers from 1 to 39 (" +
                      drawText(r.draw) + ")";
            return false;
        }
        if (r.number > kBuiltinCount) {
            if (r.number != expectedAppend) {
                *reason = "draw " + std::to_string(expectedAppend) + " is missing: the stored draws jump from draw " +
                          std::to_string(expectedAppend - 1) + " to draw " + std::to_string(r.number);
                return false;
            }
            ++expectedAppend;
        }
    }
    return true;
}

} // namespace

bool digestMatches(sqlite3* db, const BlockDigest& digest, std::string* reason) {
    Statement select(db, "SELECT blocks, checksum FROM digest");
    if (!select.ok()) {
        *reason = reasonOf(db, select.prepareResult());
        return false;
    }
    int rc = select.step();
    // The column tests run only when there is a row. A row whose values are not integers is
    // reported as a missing digest further down.
    const bool one = rc == SQLITE_ROW && select.isInteger(0) && select.isInteger(1);
    const sqlite3_int64 blocks = one ? select.integer(0) : -1, checksum = one ? select.integer(1) : 0;
    // The values were copied out above because this step leaves the row. A second row keeps rc at
    // SQLITE_ROW, and an error is caught by the same test.
    if (rc == SQLITE_ROW) rc = select.step();
    if (rc != SQLITE_DONE) {
        *reason = rc == SQLITE_ROW ? "the file is damaged: its digest of the stored draws is given twice" : reasonOf(db, rc);
        return false;
    }
    if (!one) {
        *reason = "the file is damaged: the digest of its stored draws is missing";
        return false;
    }
    // value() covers the count as well, but comparing it first lets the message tell lost blocks
    // from altered ones.
    if (blocks != digest.blocks()) {
        *reason = "the file is damaged: it holds " + std::to_string(digest.blocks()) + (digest.blocks() == 1 ? " block" : " blocks") +
                  " of stored draws where their digest counts " + std::to_string(blocks) +
                  (blocks > digest.blocks() ? ", so draws have been lost" : "");
        return false;
    }
    if (checksum != digest.value()) {
        *reason = "the file is damaged: its blocks of stored draws are not the ones it last wrote (they do not match their digest)";
        return false;
    }
    return true;
}

// Layout 1 has one row a draw; from layout 2 on a row is a block. Both queries sort, since the
// digest and validateRows depend on the order.
bool readDraws(sqlite3* db, int layout, std::vector<StoredDraw>* rows, std::string* reason) {
    Statement select(db, layout == 1 ? "SELECT number, n1, n2, n3, n4, n5 FROM draws ORDER BY number"
                                     : "SELECT block, draws, checksum FROM draws ORDER BY block");
    if (!select.ok()) {
        *reason = reasonOf(db, select.prepareResult());
        return false;
    }
    int rc;
    BlockDigest digest;
    while ((rc = select.step()) == SQLITE_ROW) {
        if (layout >= 2) {
            if (!select.isInteger(0) || Sqlite().column_type(select.get(), 1) != SQLITE_BLOB || !select.isInteger(2)) {
                *reason = "a row of its draws holds something other than a block of draws";
                return false;
            }
            const auto* data = static_cast<const char*>(Sqlite().column_blob(select.get(), 1));
            const std::string blob(data, static_cast<std::size_t>(Sqlite().column_bytes(select.get(), 1)));
            if (!decodeBlock(select.integer(0), blob, select.integer(2), rows, reason)) return false;
            // decodeBlock has just matched this checksum to the blob, so the stored value can go
            // into the digest without being computed again.
            digest.add(select.integer(0), select.integer(2));
            continue;
        }
        StoredDraw row;
        bool typed = true;
        for (int c = 0; c < 6; ++c) typed = typed && select.isInteger(c);
        // Read before the type test so that the message can say roughly where the bad row is.
        const sqlite3_int64 number = select.integer(0);
        if (!typed) {
            *reason = "a row near draw " + std::to_string(number) + " holds something other than numbers";
            return false;
        }
        if (number < 1 || number > kMaxDraws) {
            *reason = "it holds a draw numbered " + std::to_string(number) + ", outside 1 to " + std::to_string(kMaxDraws);
            return false;
        }
        row.number = static_cast<int>(number);
        for (int c = 1; c <= 5; ++c) {
            const sqlite3_int64 v = select.integer(c);
            if (v < 0 || v > 39) {
                *reason = "draw " + std::to_string(number) + " holds " + std::to_string(v) + ", which is no number from 1 to 39";
                return false;
            }
            row.draw.n[static_cast<std::size_t>(c - 1)] = static_cast<std::uint8_t>(v);
        }
        rows->push_back(row);
    }
    if (rc != SQLITE_DONE) {
        *reason = reasonOf(db, rc);
        return false;
    }
    // The digest comes first, so a block lost whole is reported as damage and not as a gap in the
    // draws. Layout 1 skips it.
    return (layout < 2 || digestMatches(db, digest, reason)) && validateRows(*rows, reason);
}

// Adds to the digest it is given, so pass a new one. It takes the checksums as stored and does not
// read the blobs; the block order must match that in readDraws.
bool currentDigest(sqlite3* db, BlockDigest* digest, int* rc) {
    Statement select(db, "SELECT block, checksum FROM draws ORDER BY block");
    if (!select.ok()) {
        *rc = select.prepareResult();
        return false;
    }
    while ((*rc = select.step()) == SQLITE_ROW) digest->add(select.integer(0), select.integer(1));
    if (*rc != SQLITE_DONE) return false;
    *rc = SQLITE_OK;
    return true;
}

// Blocks cover rising ranges, so the highest one holds the newest stored draw. It is looked up in
// the table, not among changes in memory, so call this before set().
bool StoredBlocks::newest(int* number, std::string* reason) {
    sqlite3_int64 block = -1;
    int rc;
    if (!singleInt(db_, "SELECT coalesce(max(block), -1) FROM draws", &block, &rc)) return failed(rc, reason);
    *number = kBuiltinCount;
    if (block < 0) return true;
    if (!load(static_cast<int>(block), reason)) return false;
    const auto& draws = blocks_[static_cast<int>(block)];
    // The highest block may hold only changed built-in draws: with 1000 built in and draw 12 alone
    // stored, the answer stays 1000.
    if (!draws.empty()) *number = std::max(*number, draws.rbegin()->first);
    return true;
}

// A stored record wins over the built-in draw. Earlier set() calls show here before write(), which
// undoChanges relies on when it looks for gaps. The number must be at least 1.
bool StoredBlocks::current(int number, std::optional<Draw>* draw, std::string* reason) {
    if (!load(blockOf(number), reason)) return false;
    const auto& draws = blocks_[blockOf(number)];
    if (auto it = draws.find(number); it != draws.end())
        *draw = it->second;
    else if (number <= kBuiltinCount)
        *draw = kBuiltinDraws[static_cast<std::size_t>(number - 1)];
    else
        *draw = std::nullopt;
    return true;
}

void StoredBlocks::set(int number, const std::optional<Draw>& after) {
    // The block must be loaded already. Otherwise this would create an empty one, load() would
    // take it as read, and write() would replace the row with this draw alone.
    auto& draws = blocks_[blockOf(number)];
    if (!after || (number <= kBuiltinCount && *after == kBuiltinDraws[static_cast<std::size_t>(number - 1)]))
        draws.erase(number);
    else
        draws[number] = *after;
    changed_.push_back(blockOf(number));
}

bool StoredBlocks::write(std::string* reason) {
    Statement upsert(db_, "INSERT INTO draws (block, draws, checksum) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (block) DO UPDATE SET draws = excluded.draws, checksum = excluded.checksum");
    Statement remove(db_, "DELETE FROM draws WHERE block = ?1");
    if (!upsert.ok() || !remove.ok()) return failed(upsert.ok() ? remove.prepareResult() : upsert.prepareResult(), reason);
    // set() notes a block once for each draw it changes, so repeats are dropped here and each
    // block is written once.
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    for (int block : changed_) {
        const std::string blob = encodeBlock(blocks_[block]);
        // A block with no records left loses its row, so the digest counts only blocks that hold
        // draws.
        Statement& st = blob.empty() ? remove : upsert;
        st.reset();
        st.bind(1, block);
        if (!blob.empty()) {
            // SQLITE_TRANSIENT makes SQLite take its own copy, as blob ends with this pass while
            // the statement keeps its binding.
            Sqlite().bind_blob(st.get(), 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            st.bind(3, blockChecksum(block, blob));
        }
        if (const int rc = st.step(); rc != SQLITE_DONE) return failed(rc, reason);
    }
    // The digest is taken again from the table as written, so that it describes the rows
    // the commit leaves whatever they are.
    BlockDigest digest;
    int rc;
    if (!currentDigest(db_, &digest, &rc)) return failed(rc, reason);
    // The first write creates the row with the log counters at zero. Later ones leave those
    // counters alone; logChange advances them afterwards and fails if the row is not there.
    Statement keep(db_, "INSERT INTO digest (id, blocks, checksum, changes, newest_change, logged_draws) VALUES (1, ?1, ?2, 0, 0, 0) "
                        "ON CONFLICT (id) DO UPDATE SET blocks = excluded.blocks, checksum = excluded.checksum");
    if (!keep.ok()) return failed(keep.prepareResult(), reason);
    keep.bind(1, digest.blocks());
    keep.bind(2, digest.value());
    if ((rc = keep.step()) != SQLITE_DONE) return failed(rc, reason);
    return true;
}

bool StoredBlocks::failed(int rc, std::string* reason) const {
    *reason = reasonOf(db_, rc, denied_);
    return false;
}

bool StoredBlocks::load(int block, std::string* reason) {
    // A block is read once. Reading it again would discard what set() changed in memory.
    if (blocks_.count(block)) return true;
    Statement select(db_, "SELECT draws, checksum FROM draws WHERE block = ?1");
    if (!select.ok()) return failed(select.prepareResult(), reason);
    select.bind(1, block);
    // Creates the entry before the read, so a block without a row is remembered as empty. The
    // entry stays after a failure too, so callers must stop on false.
    std::map<int, Draw>& draws = blocks_[block];
    const int rc = select.step();
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return failed(rc, reason);
    const auto* data = static_cast<const char*>(Sqlite().column_blob(select.get(), 0));
    // column_blob gives null for a blob of no bytes, hence the substitute.
    const std::string blob(data ? data : "", static_cast<std::size_t>(Sqlite().column_bytes(select.get(), 0)));
    std::vector<StoredDraw> rows;
    if (!decodeBlock(block, blob, select.integer(1), &rows, reason)) return false;
    for (const StoredDraw& r : rows) draws[r.number] = r.draw;
    return true;
}

} // namespace tk::store
