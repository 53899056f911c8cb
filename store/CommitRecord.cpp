/*
 * Writes and checks a small text record beside the store that holds the change counter of the last
 * commit. agreesWithRecord parses it, then compares its counter with the one passed in for the
 * store and with the one on page 1 of a journal, and refuses whichever is behind. recordCommit
 * takes the counter from the store's header and replaces the record. The two meet through the text
 * of that file, so the format written and the format parsed must change together.
 */
#include "store/CommitRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/FileFormat.h"
#include "store/Sqlite.h"

namespace tk::store {

namespace {

constexpr const char* kRecordHeading = "tarnwick-analyzer last commit";

// The whole of a small file; false when it cannot be read or is larger than a record can be.
bool readSmallFile(const std::string& path, std::size_t limit, std::string* bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    // The errno of open is left for agreesWithRecord, which takes ENOENT to mean that there is no
    // record.
    if (fd < 0) return false;
    bytes->clear();
    char buffer[256];
    // Reading stops once more than limit bytes are held, so a record of 256 bytes passes and one
    // of 257 fails, and a huge file is not read whole.
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes->size() <= limit) bytes->append(buffer, static_cast<std::size_t>(n));
    const bool ok = n == 0 && bytes->size() <= limit;
    ::close(fd);
    return ok;
}

struct Record {
    std::uint32_t counter = 0;
    // Serves just the wording of the refusals; the comparison rests on counter alone, so a 0 here
    // does no harm.
    long long newest = 0;
};

bool parseRecord(const std::string& text, Record* record) {
    unsigned long counter = 0;
    long long newest = 0;
    char heading[64] = {};
    int used = 0;
    // %n is not counted among the three conversions; it stores how many characters were consumed.
    // Comparing that with the size refuses a text that goes on with anything but white space after
    // the last number, or that holds a zero byte.
    if (std::sscanf(text.c_str(), "%63[^\n]\ncounter %lu\nnewest change %lld\n%n", heading, &counter, &newest, &used) != 3 ||
        heading != std::string(kRecordHeading) || static_cast<std::size_t>(used) != text.size() || counter > 0xffffffffUL || newest < 0)
        return false;
    record->counter = static_cast<std::uint32_t>(counter);
    record->newest = newest;
    return true;
}

// The change counter on the first page of the database as the journal at path holds it (the
// page as it was before the journal's transaction); false when the journal holds no first page.
// A journal is a run of segments, each a header padded to a sector, then records of a page
// number, the page and a checksum.
bool journalFirstPageCounter(const std::string& path, std::uint32_t* counter) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    const bool sized = ::fstat(fd, &st) == 0;
    const auto be32 = [](const unsigned char* b) {
        return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 | static_cast<std::uint32_t>(b[2]) << 8 | b[3];
    };
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    bool found = false;
    off_t at = 0;
    while (sized && !found && at + 28 <= st.st_size) {
        unsigned char h[28];
        if (::pread(fd, h, sizeof h, at) != static_cast<ssize_t>(sizeof h) || std::memcmp(h, kMagic, 8) != 0) break;
        const std::uint32_t sector = be32(h + 20), pageSize = be32(h + 24);
        std::uint32_t records = be32(h + 8);
        if (sector < 32 || sector > 65536 || pageSize < 512 || pageSize > 65536) break;
        const off_t recordSize = static_cast<off_t>(pageSize) + 8;
        // This count means that the header does not give the number of records, so it is worked
        // out from the file size: with a sector of 512 and pages of 4096, 8720 bytes from at
        // onwards hold (8720 - 512) / 4104 = 2 records.
        if (records == 0xffffffffu) records = static_cast<std::uint32_t>((st.st_size - at - sector) / recordSize);
        off_t r = at + sector;
        for (std::uint32_t i = 0; i < records && r + recordSize <= st.st_size; ++i, r += recordSize) {
            unsigned char number[4], field[4];
            if (::pread(fd, number, 4, r) != 4) break;
            if (be32(number) != 1) continue;
            // The page follows its 4-byte number and keeps the change counter at byte 24, hence 4
            // + 24.
            found = ::pread(fd, field, 4, r + 4 + 24) == 4;
            *counter = be32(field);
            break;
        }
        if (records == 0) break;
        // The next header starts on a sector boundary: with a sector of 512, records ending at
        // 1000 put it at (1000 + 511) / 512 * 512 = 1024.
        at = (r + sector - 1) / sector * sector;
    }
    ::close(fd);
    return found;
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

} // namespace

std::string CommitRecordPath(const std::string& storePath) { return storePath + ".committed"; }

bool agreesWithRecord(const std::string& storePath, std::uint32_t counter, std::string* reason) {
    const std::string recordPath = CommitRecordPath(storePath);
    std::string text;
    if (!readSmallFile(recordPath, 256, &text)) {
        if (errno == ENOENT) return true;
        *reason = "its record of the last commit, " + recordPath + ", cannot be read";
        return false;
    }
    Record record;
    if (!parseRecord(text, &record)) {
        *reason = "its record of the last commit, " + recordPath + ", is damaged";
        return false;
    }
    const std::string putBack = " (if that was done on purpose, remove " + fileName(recordPath) + " beside it)";
    // Counters are compared as SQLite's own are: a difference, modulo 2^32, of less than half.
    const auto behind = [&](std::uint32_t c) { return c != record.counter && static_cast<std::int32_t>(c - record.counter) < 0; };
    // With 5 on record, 4 gives -1 and is behind. With 0xffffffff on record, 1 gives 2 and is
    // ahead, so a counter that has wrapped round is not taken for an old copy.
    if (behind(counter)) {
        *reason = "the file is older than the last change this program committed to it (change " + std::to_string(record.newest) +
                  "), so an older copy of it has been put back" + putBack;
        return false;
    }
    std::uint32_t journalCounter = 0;
    if (journalFirstPageCounter(storePath + "-journal", &journalCounter) && behind(journalCounter)) {
        *reason = "the journal beside it, " + fileName(storePath) + "-journal, is older than the last change this program committed (change " +
                  std::to_string(record.newest) + "): rolling it back would undo committed changes, so it does not belong to the file" + putBack;
        return false;
    }
    return true;
}

void recordCommit(const std::string& storePath) {
    Header header;
    std::string reason;
    sqlite3_int64 newest = 0;
    {
        Database db;
        int rc = db.open(storePath, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        if (rc != SQLITE_OK || !singleInt(db.get(), "SELECT newest_change FROM digest", &newest, &rc)) newest = 0;
    }
    if (!readHeader(storePath, &header, &reason)) return;
    char text[128];
    // The longest text, with a ten-digit counter and a nineteen-digit change, is 83 characters,
    // within this buffer and the 256 bytes agreesWithRecord reads.
    std::snprintf(text, sizeof text, "%s\ncounter %lu\nnewest change %lld\n", kRecordHeading, static_cast<unsigned long>(header.changeCounter),
                  static_cast<long long>(newest));
    const std::string path = CommitRecordPath(storePath), fresh = path + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    const std::size_t length = std::strlen(text);
    // A short write counts as a failure, so a truncated text never takes the record's name.
    const bool written = ::write(fd, text, length) == static_cast<ssize_t>(length) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(fresh.c_str(), path.c_str()) != 0) ::unlink(fresh.c_str());
}

} // namespace tk::store
