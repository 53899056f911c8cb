/*
 * Checks what the caller asks for, runs it as one transaction and turns the outcome into a message
 * for the user. load and verify set loadFailed_, and while it is set saveAll and undo refuse
 * before they touch the file. save goes through saveAll, which sorts and checks the rows and hands
 * the body made by saveRows to saveInto; undo hands the body from undoChanges to writeTransaction.
 * Both leave in durable_ whether the disk reported an error after the commit.
 */
#include "store/DrawStore.h"

#include <algorithm>
#include <cerrno>

#include "store/Blocks.h"
#include "store/ChangeLog.h"
#include "store/CommitRecord.h"
#include "store/Folders.h"
#include "store/Transaction.h"

namespace tk {

using namespace store;

namespace {

// Writes rows as one change, with its log entry.
TransactionBody saveRows(const std::vector<StoredDraw>& rows, const std::string& source) {
    // Both captures are references, so the body must run before saveAll returns, while its sorted
    // rows and the caller's source still exist.
    return [&rows, &source](sqlite3* db, const std::string& denied, std::string* reason) {
        StoredBlocks blocks(db, denied);
        int newest = 0;
        if (!blocks.newest(&newest, reason)) return false;
        std::vector<LoggedDraw> changes;
        changes.reserve(rows.size());
        for (const StoredDraw& r : rows) {
            // newest moves along with the rows, which must therefore come in ascending order:
            // after draw 1000, a batch of 1001 and 1002 passes, while 1002 alone is refused.
            if (r.number > newest + 1) {
                *reason = "the stored history ends at draw " + std::to_string(newest) + ", so draw " + std::to_string(r.number) +
                          " would leave a gap";
                return false;
            }
            newest = std::max(newest, r.number);
            LoggedDraw change{r.number, std::nullopt, r.draw};
            if (!blocks.current(r.number, &change.before, reason)) return false;
            // Rows that change nothing stay out of the log. An appended draw has no before, which
            // never equals a filled after, so it is not skipped.
            if (change.before == change.after) continue;
            blocks.set(r.number, change.after);
            changes.push_back(change);
        }
        return blocks.write(reason) && logChange(db, changes, source, denied, reason);
    };
}

} // namespace

bool DrawStore::load(DrawHistory* history, std::string* error) {
    loadFailed_ = !LoadCurrentHistory(path_, history, error);
    return !loadFailed_;
}

bool DrawStore::verify(std::string* error) {
    // A failed load is final here: the check is not run, so it cannot clear the flag, and *error
    // is left untouched.
    if (loadFailed_) return false;
    StoreSummary summary;
    loadFailed_ = !CheckStore(path_, &summary, error);
    return !loadFailed_;
}

bool DrawStore::save(int number, const Draw& draw, std::string* error) {
    return saveAll({StoredDraw{number, draw}}, kDataEntrySource, error);
}

bool DrawStore::saveAll(const std::vector<StoredDraw>& unsorted, const std::string& source, std::string* error) {
    const std::string what = unsorted.size() == 1 ? "Draw " + std::to_string(unsorted.front().number) + " was not saved"
                                                   : "The draws were not saved";
    const auto fail = [&](const std::string& reason) {
        if (error) *error = what + " to " + path_ + ": " + reason + ".";
        return false;
    };
    if (loadFailed_)
        return fail("that file could not be read when the program started, so it is left as it was for this run");
    std::vector<StoredDraw> rows = unsorted;
    std::stable_sort(rows.begin(), rows.end(), [](const StoredDraw& a, const StoredDraw& b) { return a.number < b.number; });
    // The whole batch is checked before any folder or file is made, so a refused batch leaves
    // nothing behind on disk.
    for (const StoredDraw& r : rows) {
        if (r.number < 1 || r.number > kMaxDraws)
            return fail("draw numbers run from 1 to " + std::to_string(kMaxDraws));
        if (!r.draw.wellFormed()) return fail("draw " + std::to_string(r.number) + " is not five different numbers from 1 to 39");
        // Sorting has put equal numbers side by side, so a look at the element before is enough;
        // the first row has none and is excluded.
        if (&r != &rows.front() && (&r)[-1].number == r.number) return fail("draw " + std::to_string(r.number) + " is given twice");
    }
    std::string reason;
    // Reset only after the checks: a save refused above leaves the answer for the previous write
    // standing.
    durable_ = true;
    if (!makeFolders(folderOf(path_), &reason)) return fail(reason);
    const Written written = saveInto(path_, busyTimeoutMs_, saveRows(rows, source), &reason);
    if (written == Written::No) return fail(reason);
    if (written == Written::NotDurable) {
        durable_ = false;
        if (error)
            *error = std::string(unsorted.size() == 1 ? "Draw " + std::to_string(unsorted.front().number) + " was" : "The draws were") +
                     " stored in " + path_ + ", but the disk reported an error while making " + (unsorted.size() == 1 ? "it" : "them") +
                     " durable: " + reason + ". A power cut before the disk has written it could still take the change back.";
    }
    return true;
}

bool DrawStore::undo(int count, int onlyChange, StoreChange* done, std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error) *error = "Nothing was undone in " + path_ + ": " + reason + ".";
        return false;
    };
    if (loadFailed_) return fail("that file could not be read, so it is left as it was");
    // One of the two is enough: count 0 with onlyChange 5 passes, and so does count 2 with
    // onlyChange 0.
    if (count < 1 && onlyChange < 1) return fail("there must be at least one change to undo");
    std::string reason;
    const int found = mayWriteExisting(path_, &reason);
    if (found == ENOENT) return fail("the change log is empty: there is nothing to undo");
    StoreChange change;
    durable_ = true;
    // Any other error from mayWriteExisting becomes Written::No, so its reason is reported below
    // and no transaction is started.
    const Written written = found != 0 ? Written::No : writeTransaction(path_, false, busyTimeoutMs_, undoChanges(count, onlyChange, &change), &reason);
    if (written == Written::No) return fail(reason);
    // Not done for NotDurable: if a power cut then took the commit back, the record would be ahead
    // of the store and agreesWithRecord would refuse the store as an older copy.
    if (written == Written::Yes) recordCommit(path_);
    if (written == Written::NotDurable) {
        durable_ = false;
        if (error)
            *error = "The undo was stored in " + path_ + " as change " + std::to_string(change.id) +
                     ", but the disk reported an error while making it durable: " + reason +
                     ". A power cut before the disk has written it could still take the undo back.";
    }
    // Reached for a durable and a non-durable undo alike; after a refusal *done keeps its old
    // content.
    if (done) *done = std::move(change);
    return true;
}

} // namespace tk
