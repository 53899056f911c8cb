#include "store/ChangeLog.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "history/Printable.h"
#include "store/Blocks.h"
#include "store/Checksum.h"
#include "store/Sqlite.h"

namespace tk::store {

namespace {

std::string nowText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

} // namespace

sqlite3_int64 packDraw(const std::optional<Draw>& d) {
    if (!d) return -1;
    sqlite3_int64 packed = 0;
    for (std::size_t i = 0; i < d->n.size(); ++i) packed |= static_cast<sqlite3_int64>(d->n[i]) << (6 * i);
    return packed;
}

std::optional<Draw> unpackDraw(sqlite3_int64 packed) {
    if (packed < 0) return std::nullopt;
    Draw d;
    for (std::size_t i = 0; i < d.n.size(); ++i) d.n[i] = static_cast<std::uint8_t>((packed >> (6 * i)) & 63);
    return d;
}

sqlite3_int64 changeChecksum(sqlite3_int64 id, const std::string& made, const std::string& source) {
    return Checksum('C').add(id).add(made).add(source).value();
}

sqlite3_int64 changedDrawChecksum(sqlite3_int64 change, sqlite3_int64 number, sqlite3_int64 before, sqlite3_int64 after) {
    return Checksum('R').add(change).add(number).add(before).add(after).value();
}

// Each entry and logged draw has a checksum of its own, but an entry deleted whole, or the newest
// entries cut off, leaves only sound rows behind. Counting the entries and finding the newest
// reads the changes table alone, cheap enough for every start; the logged draws are counted where
// the log is read anyway.
bool logDigestMatches(sqlite3* db, bool countDraws, std::string* reason) {
    Statement kept(db, "SELECT changes, newest_change, logged_draws FROM digest");
    Statement found(db, countDraws ? "SELECT count(*), coalesce(max(id), 0), (SELECT count(*) FROM changed_draws) FROM changes"
                                   : "SELECT count(*), coalesce(max(id), 0), 0 FROM changes");
    if (!kept.ok() || !found.ok()) {
        *reason = reasonOf(db, kept.ok() ? found.prepareResult() : kept.prepareResult());
        return false;
    }
    int rc = kept.step();
    if (rc != SQLITE_ROW) {
        *reason = rc == SQLITE_DONE ? "the file is damaged: the digest of its stored draws is missing" : reasonOf(db, rc);
        return false;
    }
    if ((rc = found.step()) != SQLITE_ROW) {
        *reason = reasonOf(db, rc);
        return false;
    }
    const auto plural = [](sqlite3_int64 n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
    const sqlite3_int64 changes = found.integer(0), newest = found.integer(1), draws = found.integer(2);
    const sqlite3_int64 keptChanges = kept.integer(0), keptNewest = kept.integer(1), keptDraws = kept.integer(2);
    if (changes != keptChanges) {
        *reason = "the file is damaged: its change log holds " + plural(changes, "change", "changes") + " where its digest counts " +
                  std::to_string(keptChanges) + (keptChanges > changes ? ", so changes have been lost from it" : "");
        return false;
    }
    if (newest != keptNewest) {
        *reason = "the file is damaged: the newest change of its change log is change " + std::to_string(newest) +
                  " where its digest names change " + std::to_string(keptNewest);
        return false;
    }
    if (countDraws && draws != keptDraws) {
        *reason = "the file is damaged: its change log holds " + plural(draws, "logged draw", "logged draws") +
                  " where its digest counts " + std::to_string(keptDraws) +
                  (keptDraws > draws ? ", so logged draws have been lost from it" : "");
        return false;
    }
    return true;
}

namespace {

// Reads every entry of the change log with its draws, newest first, checking every checksum and
// that each entry's draws come in draw order, each once, as they are written.
bool readEntries(sqlite3* db, std::vector<StoreChange>* changes, sqlite3_int64* drawsRead, std::string* reason) {
    const auto damaged = [&](const std::string& what) {
        *reason = "the file is damaged: " + what;
        return false;
    };
    Statement entries(db, "SELECT id, made, source, checksum FROM changes ORDER BY id DESC");
    Statement draws(db, "SELECT number, before, after, checksum FROM changed_draws WHERE change = ?1 ORDER BY number");
    if (!entries.ok() || !draws.ok()) {
        *reason = reasonOf(db, entries.ok() ? draws.prepareResult() : entries.prepareResult());
        return false;
    }
    int rc;
    *drawsRead = 0;
    while ((rc = entries.step()) == SQLITE_ROW) {
        StoreChange change;
        const sqlite3_int64 id = entries.integer(0);
        change.made = entries.text(1);
        change.source = entries.text(2);
        if (!entries.isInteger(3) || entries.integer(3) != changeChecksum(id, change.made, change.source))
            return damaged("change " + std::to_string(id) + " of the change log does not match its checksum");
        change.id = static_cast<int>(id);
        draws.reset();
        draws.bind(1, id);
        sqlite3_int64 previous = 0;
        while ((rc = draws.step()) == SQLITE_ROW) {
            LoggedDraw d;
            const sqlite3_int64 number = draws.integer(0);
            const sqlite3_int64 before = draws.isNull(1) ? -1 : draws.integer(1), after = draws.isNull(2) ? -1 : draws.integer(2);
            if (!draws.isInteger(3) || draws.integer(3) != changedDrawChecksum(id, number, before, after))
                return damaged("draw " + std::to_string(number) + " of change " + std::to_string(id) +
                               " in the change log does not match its checksum");
            // A damaged page can give a row twice, or out of its place, each row sound in itself.
            if (number <= previous)
                return damaged("change " + std::to_string(id) + " of the change log lists draw " + std::to_string(number) +
                               (number == previous ? " twice" : " out of its order") + ", so part of the change cannot be read");
            previous = number;
            d.number = static_cast<int>(number);
            d.before = unpackDraw(before);
            d.after = unpackDraw(after);
            if (number < 1 || number > kMaxDraws || (d.before && !d.before->wellFormed()) || (d.after && !d.after->wellFormed()))
                return damaged("draw " + std::to_string(number) + " of change " + std::to_string(id) +
                               " in the change log is no draw this program writes");
            change.draws.push_back(d);
        }
        if (rc != SQLITE_DONE) break;
        *drawsRead += static_cast<sqlite3_int64>(change.draws.size());
        changes->push_back(std::move(change));
    }
    if (rc != SQLITE_DONE) {
        *reason = reasonOf(db, rc);
        return false;
    }
    sqlite3_int64 orphans = 0;
    if (!singleInt(db, "SELECT count(*) FROM changed_draws WHERE change NOT IN (SELECT id FROM changes)", &orphans, &rc)) {
        *reason = reasonOf(db, rc);
        return false;
    }
    if (orphans) return damaged("the change log holds draws of a change it does not hold");
    return true;
}

} // namespace

bool readLog(sqlite3* db, std::vector<StoreChange>* changes, std::string* reason) {
    std::vector<StoreChange> read;
    sqlite3_int64 drawsRead = 0;
    if (!logDigestMatches(db, true, reason) || !readEntries(db, &read, &drawsRead, reason)) return false;
    // The counts above scan whole tables; the entries were read a change at a time, through the
    // key. Damage inside a table can end such a read early without an error, so what was read
    // must add up to what the digest counts as well.
    sqlite3_int64 keptChanges = 0, keptDraws = 0;
    int rc;
    if (!singleInt(db, "SELECT changes FROM digest", &keptChanges, &rc) || !singleInt(db, "SELECT logged_draws FROM digest", &keptDraws, &rc)) {
        *reason = reasonOf(db, rc);
        return false;
    }
    if (static_cast<sqlite3_int64>(read.size()) != keptChanges || drawsRead != keptDraws) {
        *reason = "the file is damaged: its change log reads as " + std::to_string(read.size()) + " changes with " +
                  std::to_string(drawsRead) + " logged draws where its digest counts " + std::to_string(keptChanges) + " with " +
                  std::to_string(keptDraws) + ", so part of it cannot be read";
        return false;
    }
    *changes = std::move(read);
    return true;
}

bool logChange(sqlite3* db, const std::vector<LoggedDraw>& changes, const std::string& source, const std::string& denied,
               std::string* reason, StoreChange* written) {
    int rc = SQLITE_OK;
    const auto failed = [&](int code) {
        *reason = reasonOf(db, code, denied);
        return false;
    };
    Statement logEntry(db, "INSERT INTO changes (id, made, source, checksum) VALUES (?1, ?2, ?3, ?4)");
    Statement logDraw(db, "INSERT INTO changed_draws (change, number, before, after, checksum) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!logEntry.ok() || !logDraw.ok()) return failed(logEntry.ok() ? logDraw.prepareResult() : logEntry.prepareResult());
    sqlite3_int64 id = 0;
    if (!singleInt(db, "SELECT coalesce(max(id), 0) + 1 FROM changes", &id, &rc)) return failed(rc);
    const std::string made = nowText();
    logEntry.bind(1, id);
    logEntry.bind(2, made);
    logEntry.bind(3, source);
    logEntry.bind(4, changeChecksum(id, made, source));
    if ((rc = logEntry.step()) != SQLITE_DONE) return failed(rc);
    for (const LoggedDraw& c : changes) {
        const sqlite3_int64 before = packDraw(c.before), after = packDraw(c.after);
        logDraw.reset();
        logDraw.bind(1, id);
        logDraw.bind(2, c.number);
        if (before < 0) logDraw.bindNull(3); else logDraw.bind(3, before);
        if (after < 0) logDraw.bindNull(4); else logDraw.bind(4, after);
        logDraw.bind(5, changedDrawChecksum(id, c.number, before, after));
        if ((rc = logDraw.step()) != SQLITE_DONE) return failed(rc);
    }
    // The digest row is there: the blocks were written before, in this same transaction.
    Statement count(db, "UPDATE digest SET changes = changes + 1, newest_change = ?1, logged_draws = logged_draws + ?2");
    if (!count.ok()) return failed(count.prepareResult());
    count.bind(1, id);
    count.bind(2, static_cast<sqlite3_int64>(changes.size()));
    if ((rc = count.step()) != SQLITE_DONE) return failed(rc);
    if (Sqlite().changes(db) != 1) {
        *reason = "the digest of the store is missing";
        return false;
    }
    if (written) *written = StoreChange{static_cast<int>(id), made, source, changes};
    return true;
}

namespace {

std::string changeName(const StoreChange& c) {
    return "change " + std::to_string(c.id) + " (" + Printable(c.made) + ", " + Printable(c.source) + ")";
}

} // namespace

// Takes back the changes of the log named by ids (newest first) as one new change, so that an
// undo can itself be undone. Each draw must be as the change left it: one that a later change,
// not taken back with it, changed again is refused by name, and so is a gap in the appended
// draws that taking back an append would leave.
TransactionBody undoChanges(int newest, int onlyId, StoreChange* done) {
    return [newest, onlyId, done](sqlite3* db, const std::string& denied, std::string* reason) {
        // Every entry and logged draw is checked, not only those taken back: the log is the
        // undo's evidence, and a part of it that cannot be read could be a part of the change.
        std::vector<StoreChange> log;
        if (!readLog(db, &log, reason)) return false;
        std::vector<StoreChange> undone;
        if (onlyId) {
            const auto it = std::find_if(log.begin(), log.end(), [onlyId](const StoreChange& c) { return c.id == onlyId; });
            if (it == log.end()) {
                *reason = "the change log holds no change " + std::to_string(onlyId);
                return false;
            }
            undone.push_back(*it);
        } else {
            if (static_cast<int>(log.size()) < newest) {
                *reason = log.empty() ? "the change log is empty: there is nothing to undo"
                                      : "the change log holds only " + std::to_string(log.size()) +
                                            (log.size() == 1 ? " change" : " changes");
                return false;
            }
            undone.assign(log.begin(), log.begin() + newest);
        }
        StoredBlocks blocks(db, denied);
        std::map<int, std::optional<Draw>> before; // each touched draw as it is now
        for (const StoreChange& change : undone)
            for (const LoggedDraw& d : change.draws) {
                std::optional<Draw> current;
                if (!blocks.current(d.number, &current, reason)) return false;
                before.emplace(d.number, current);
                if (current != d.after) {
                    // The first change after it that touched the draw (the log is newest first).
                    const auto later = std::find_if(log.rbegin(), log.rend(), [&](const StoreChange& c) {
                        return c.id > change.id && std::any_of(c.draws.begin(), c.draws.end(),
                                                               [&](const LoggedDraw& x) { return x.number == d.number; });
                    });
                    *reason = "draw " + std::to_string(d.number) + " was changed again by " +
                              (later != log.rend() ? changeName(*later) : std::string("a change the log does not hold")) +
                              ", which is not undone with " + changeName(change);
                    return false;
                }
                blocks.set(d.number, d.before);
            }
        std::vector<LoggedDraw> changes;
        for (const auto& [number, was] : before) {
            std::optional<Draw> now, next, previous;
            if (!blocks.current(number, &now, reason) || !blocks.current(number + 1, &next, reason) ||
                (number > 1 && !blocks.current(number - 1, &previous, reason)))
                return false;
            if ((!now && next) || (now && number > 1 && !previous)) {
                *reason = "taking back " + std::string(now ? "the removal of" : "the append of") + " draw " + std::to_string(number) +
                          " would leave a gap in the history, since draw " + std::to_string(now ? number - 1 : number + 1) +
                          (now ? " is missing" : " follows it");
                return false;
            }
            if (was != now) changes.push_back({number, was, now});
        }
        const std::string source =
            undone.size() == 1 ? "undo of change " + std::to_string(undone.front().id)
                               : "undo of changes " + std::to_string(undone.back().id) + " to " + std::to_string(undone.front().id);
        return blocks.write(reason) && logChange(db, changes, source, denied, reason, done);
    };
}

} // namespace tk::store
