// The order of records and the put-back's steps. Records are undone the newest first: one
// waits while a later record naming one of its files stands or cannot be used. A record marked
// done has only its kept files removed; any other is put back entry by entry in the folder it
// was found in, each entry told by what its target holds now; a resolved record keeps its
// outcome until the user was told.
#include "core/frame/commit_record.h"
#include "core/frame/commit_record_parts.h"

#include "core/frame/paths.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace wavecart {

using namespace record_parts;

namespace {

namespace fs = std::filesystem;

// True when the file at `p` is the entry's earlier file as the commit found it.
bool is_earlier(const RecordEntry& e, const fs::path& p, const Entry& now) { return holds(e.earlier, p, now); }

// True when `now` and `kept` are two links of one file: no rename reached the target.
bool linked(const Entry& now, const Entry& kept) {
    return now.there && kept.there && kept.sb.st_dev == now.sb.st_dev && kept.sb.st_ino == now.sb.st_ino;
}

// True when the files at `a` and `b` hold the same bytes (the earlier file and its kept
// copy, where the file system made no link and no rename reached the target).
bool same_bytes(const fs::path& a, const Entry& ea, const fs::path& b, const Entry& eb) {
    if (!S_ISREG(ea.sb.st_mode) || !S_ISREG(eb.sb.st_mode) || ea.sb.st_size != eb.sb.st_size) return false;
    return same_file(identity_of(a), identity_of(b));
}

// A later record that did not resolve: the records before it that name one of its files wait.
struct Later {
    fs::path record;
    bool unknown = false;          // its files cannot be read: every record before it waits
    std::vector<fs::path> files;   // its files, where it names them and where they are now
    struct InFolder {
        FolderNumbers folder;
        fs::path name;
    };
    std::vector<InFolder> by_folder;  // its files by their folder's numbers
};

Later later_of(const CommitRecord& r, const CommitOutcome& c) {
    Later l;
    l.record = c.record;
    l.files = c.targets;
    for (const RecordEntry& e : r.entries) {
        l.files.push_back(e.target);
        for (const RecordFolder& f : r.folders) {
            if (f.folder != e.target.parent_path()) continue;
            if (!f.found.empty()) l.files.push_back(f.found / e.target.filename());
            l.by_folder.push_back({recorded_numbers(f), e.target.filename()});
        }
    }
    return l;
}

// A damaged record's files as its readable lines name them, made plain (an untrusted record may
// name a file with "." or ".." parts).
Later later_of(const DamagedRecord& d) {
    Later l{d.record, d.files.empty(), {}, {}};
    for (const fs::path& p : d.files) l.files.push_back(p.lexically_normal());
    return l;
}

// The later record the entry `e` (in the record's folder `f`, found at `place`) waits for (none:
// no later record), and the file of the entry it names (empty: it names none it can be read
// for, and holds every earlier record).
struct Wait {
    const Later* later = nullptr;
    fs::path file;
};

Wait waits_for(const RecordEntry& e, const RecordFolder& f, const Place& place, const std::vector<Later>& later) {
    const fs::path name = e.target.filename();
    std::vector<fs::path> at{e.target};
    if (!f.found.empty()) at.push_back(f.found / name);
    if (!place.at.empty()) at.push_back(place.at / name);
    const FolderNumbers now = numbers_of(place.at);
    for (const Later& l : later) {
        if (l.unknown) return {&l, {}};
        for (const fs::path& a : at)
            if (std::find(l.files.begin(), l.files.end(), a) != l.files.end()) return {&l, a};
        for (const Later::InFolder& n : l.by_folder) {
            if (n.name != name) continue;
            if (same_folder(n.folder, recorded_numbers(f)) || same_folder(now, n.folder))
                return {&l, place.at.empty() ? e.target : place.at / name};
        }
    }
    return {};
}

// The put-back's own steps go through the write seam as the entry's PutBack.
int put_back_rename(const fs::path& from, const fs::path& to) {
    if (const int err = injected(WriteStep::PutBack, to)) return err;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int put_back_remove(const fs::path& p, const fs::path& target) {
    if (const int err = injected(WriteStep::PutBack, target)) return err;
    return ::unlink(p.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// An entry's target at `t` that stands, for `why`: its kept earlier file is named only while
// it is there (a folder away, or made again, holds none).
CommitOutcome::Standing standing_entry(const RecordEntry& e, const fs::path& t, StandingWhy why, int err = 0,
                                       const fs::path& later_record = {}) {
    const fs::path k = e.kept.empty() ? fs::path() : t.parent_path() / e.kept.filename();
    return {t, !k.empty() && look(k).there ? k : fs::path(), why, err, later_record, !e.kept.empty()};
}

// Why a put-back failed: a file or folder that went meanwhile is a folder away.
CommitOutcome::Standing standing(const RecordEntry& e, const fs::path& t, int err) {
    if (err == ENOENT || err == ENOTDIR) return standing_entry(e, t, StandingWhy::Away);
    return standing_entry(e, t, StandingWhy::Refused, err);
}

// One entry's put-back in the folder at `place`.
void put_back_entry(const RecordEntry& e, const Place& place, CommitOutcome& out) {
    const fs::path t = place.at / e.target.filename();
    const fs::path k = e.kept.empty() ? fs::path() : place.at / e.kept.filename();
    if (e.kind != RecordEntry::WorkCopy) out.targets.push_back(t);
    if (!e.part.empty()) ::unlink((place.at / e.part.filename()).c_str());
    const Entry target = look(t);
    if (e.kind == RecordEntry::WorkCopy) {
        // Only the run's own work copy: a file of the user's by that name stays.
        if (is_written(e, t, target) && put_back_remove(t, t) == 0) out.removed.push_back(t);
        return;
    }
    if (e.kind == RecordEntry::Created) {
        if (is_written(e, t, target)) {
            if (const int err = put_back_remove(t, t)) out.not_put_back.push_back(standing(e, t, err));
            else out.removed.push_back(t);
        } else if (target.there) {
            out.later_work.push_back({t, {}});
        }
        return;
    }
    const Entry kept = look(k);
    if (!kept.there) {
        // The kept file is gone: back in its place (a put-back cut short after its rename), or
        // deleted by the user. Only the target's bytes tell which; a record of the version
        // before earlier files' identities cannot tell, and leaves the target as it is.
        if (is_earlier(e, t, target))
            out.put_back.push_back(t);  // its earlier file (the same bytes as the cut run's, it may be)
        else if (target.there && e.kind == RecordEntry::Replaced && is_written(e, t, target))
            out.kept_gone.push_back(t);  // the target is still the cut run's file
        else if (target.there && !e.earlier.known)
            out.cannot_tell.push_back(t);  // its earlier file back, or later work
        else if (target.there)
            out.earlier_gone.push_back(t);  // later work, its earlier file gone: left as it is
        else if (place.evident)
            out.absent.push_back(t);  // the earlier file and the target both deleted
        else
            out.not_put_back.push_back(standing_entry(e, t, StandingWhy::Away));
        return;
    }
    if (e.earlier.known && !is_earlier(e, k, kept) && !linked(target, kept)) {
        // The kept file was changed after the commit: it is no earlier file to put back, nor to
        // lose. It stays beside the target, which stays as it is too. (A kept link of the target
        // changed with it: the commit never reached the target, written in place since; below.)
        out.kept_changed.push_back({t, k});
        return;
    }
    if (!target.there || (!linked(target, kept) && e.kind == RecordEntry::Replaced && is_written(e, t, target))) {
        if (const int err = put_back_rename(k, t)) out.not_put_back.push_back(standing(e, t, err));
        else out.put_back.push_back(t);
        return;
    }
    if (linked(target, kept) || same_bytes(t, target, k, kept)) {
        // Never replaced: the kept link or copy only goes. Where the target no longer holds its
        // earlier file, it was written in place (through both links) and stays as it is: told as
        // the cut run's file where it holds those bytes, else as later work whose earlier file is
        // gone.
        const bool earlier_there = !e.earlier.known || is_earlier(e, t, target);
        if (const int err = put_back_remove(k, t)) out.not_put_back.push_back(standing(e, t, err));
        else if (earlier_there) out.put_back.push_back(t);
        else if (e.kind == RecordEntry::Replaced && is_written(e, t, target)) out.kept_gone.push_back(t);
        else out.earlier_gone.push_back(t);
        return;
    }
    out.later_work.push_back({t, k});  // later work: the earlier file stays beside it
}

// The folder of the record an entry is in (its index; past the end for none).
size_t folder_index(const CommitRecord& r, const RecordEntry& e) {
    size_t i = 0;
    while (i < r.folders.size() && r.folders[i].folder != e.target.parent_path()) ++i;
    return i;
}

// put_back_commit, after the `later` records that did not resolve: while one of them names a
// file of this record, the record stands untouched.
CommitOutcome put_back_after(const CommitRecord& r, const fs::path& record_file, const std::vector<fs::path>& other_folders,
                             const std::vector<Later>& later) {
    CommitOutcome out;
    out.record = record_file;
    out.subject = r.subject;
    const std::vector<Place> places = places_of(r, other_folders);

    Wait waiting;
    for (const RecordEntry& e : r.entries) {
        const size_t i = folder_index(r, e);
        if (i < places.size() && (waiting = waits_for(e, r.folders[i], places[i], later)).later) break;
    }
    if (waiting.later) {
        for (const RecordEntry& e : r.entries) {
            if (e.kind == RecordEntry::WorkCopy) continue;
            const size_t i = folder_index(r, e);
            const fs::path t = i < places.size() && !places[i].at.empty() ? places[i].at / e.target.filename() : e.target;
            out.targets.push_back(t);
            out.not_put_back.push_back(standing_entry(e, t, StandingWhy::LaterWaits, 0, waiting.later->record));
            out.not_put_back.back().later_file = waiting.file;
        }
        return out;
    }

    // Where each folder was found goes into the record before the first step: the steps take
    // away the files it was found by.
    CommitRecord found = r;
    int unrecorded = 0;
    if (mark_found(found, places) && !record_file.empty()) {
        try {
            write_owned(record_file, record_text(found));
        } catch (const WriteError& e) {
            unrecorded = e.error_number();
        }
    }

    for (const RecordEntry& e : r.entries) {
        const size_t i = folder_index(r, e);
        const Place place = i < places.size() ? places[i] : Place{};
        if (place.at.empty() || unrecorded != 0) {
            if (e.kind == RecordEntry::WorkCopy) continue;
            const fs::path t = place.at.empty() ? e.target : place.at / e.target.filename();
            out.targets.push_back(t);
            if (unrecorded != 0) out.not_put_back.push_back(standing_entry(e, t, StandingWhy::Refused, unrecorded));
            else out.not_put_back.push_back(standing_entry(e, t, StandingWhy::Away));
            continue;
        }
        put_back_entry(e, place, out);
    }
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].at.empty()) continue;
        if (unrecorded == 0) flush_folder(places[i].at);
        if (places[i].at != r.folders[i].folder) out.moved.push_back({r.folders[i].folder, places[i].at});
        else if (!is_recorded_folder(r.folders[i], places[i].at)) out.copy_at_path.push_back(places[i].at);
    }

    if (out.stands() || record_file.empty()) return out;

    // Resolved: the record gives way to what it did, kept until the user was told (nothing to
    // tell: nothing is kept).
    if (out.changed_or_tells()) {
        try {
            write_owned(undone_name(record_file), outcome_text(out));
        } catch (const WriteError&) {
            return out;  // the record stays; the next recovery finds the same again
        }
    }
    ::unlink(record_file.c_str());
    sync_folder(record_file);
    return out;
}

}  // namespace

CommitOutcome put_back_commit(const CommitRecord& r, const fs::path& record_file,
                              const std::vector<fs::path>& other_folders) {
    return put_back_after(r, record_file, other_folders, {});
}

namespace {

// A commit that reached its end left only its kept files (in each folder that shows it): they
// go, then the record. The record stays while a folder of them is not found.
void finish_done(const CommitRecord& r, const fs::path& done, const std::vector<fs::path>& others) {
    std::vector<Place> places = places_of(r, others);
    bool all_found = true;
    for (size_t i = 0; i < r.folders.size(); ++i) {
        const RecordFolder& f = r.folders[i];
        const bool keeps = std::any_of(r.entries.begin(), r.entries.end(), [&](const RecordEntry& e) {
            return !e.kept.empty() && e.target.parent_path() == f.folder;
        });
        if (!keeps) places[i] = {};
        if (keeps && places[i].at.empty()) all_found = false;
    }
    CommitRecord found = r;
    if (mark_found(found, places)) {
        try {
            write_owned(done, record_text(found));
        } catch (const WriteError&) {
            return;
        }
    }
    // A kept file that will not go (the folder refuses writes) keeps the record, so the next
    // recovery removes it: without the record nothing would ever name it again.
    for (const RecordEntry& e : r.entries) {
        if (e.kept.empty()) continue;
        const size_t i = folder_index(r, e);
        if (i < places.size() && !places[i].at.empty() && ::unlink((places[i].at / e.kept.filename()).c_str()) != 0 &&
            errno != ENOENT)
            all_found = false;
    }
    for (const Place& p : places)
        if (!p.at.empty()) flush_folder(p.at);
    if (all_found) {
        ::unlink(done.c_str());
        sync_folder(done);
    }
}


}  // namespace

std::vector<CommitOutcome> Recovery::standing() const {
    std::vector<CommitOutcome> out;
    for (const CommitOutcome& c : commits)
        if (c.stands()) out.push_back(c);
    return out;
}

std::vector<CommitOutcome> Recovery::touching(const std::vector<fs::path>& files) const {
    std::vector<CommitOutcome> out;
    for (const CommitOutcome& c : commits) {
        if (!c.stands()) continue;
        const bool touches = std::any_of(c.targets.begin(), c.targets.end(), [&](const fs::path& t) {
            return std::any_of(files.begin(), files.end(), [&](const fs::path& f) { return plain(f) == plain(t); });
        });
        if (touches) out.push_back(c);
    }
    return out;
}

bool Recovery::to_tell() const {
    return !damaged.empty() ||
           std::any_of(commits.begin(), commits.end(), [](const CommitOutcome& c) { return c.changed_or_tells(); });
}

Recovery recover_commits(const fs::path& record_folder, const std::vector<fs::path>& other_folders) {
    Recovery out;
    if (record_folder.empty()) return out;
    std::vector<fs::path> records = records_in(record_folder);
    // The newest first: a later commit's kept files are what an earlier one left.
    std::sort(records.begin(), records.end(), [](const fs::path& a, const fs::path& b) {
        const auto na = record_number(a.filename().native()), nb = record_number(b.filename().native());
        return na != nb ? na > nb : a > b;
    });
    auto has_suffix = [](const fs::path& p, std::string_view s) { return p.native().ends_with(s); };
    for (const fs::path& p : records) {
        if (!has_suffix(p, kDoneExt)) continue;
        CommitRecord r;
        if (load(p, r, out.damaged)) finish_done(r, p, other_folders);
    }
    std::vector<Later> later;  // the later records that did not resolve
    for (const fs::path& p : records) {
        if (has_suffix(p, kDoneExt)) continue;
        if (has_suffix(p, kUndoneExt)) {
            // Resolved before and not yet told: told again as it was, nothing touched.
            CommitOutcome c;
            if (load_outcome(p, c, out.damaged)) {
                if (::unlink(c.record.c_str()) == 0) sync_folder(c.record);  // its record, where a kill left it
                out.commits.push_back(std::move(c));
            }
            continue;
        }
        const fs::path undone = undone_name(p);
        if (std::find(records.begin(), records.end(), undone) != records.end()) {
            CommitOutcome told;
            std::vector<DamagedRecord> unused;
            if (load_outcome(undone, told, unused)) continue;  // resolved: its outcome is told above
        }
        CommitRecord r;
        const size_t damaged_before = out.damaged.size();
        if (load(p, r, out.damaged)) {
            out.commits.push_back(put_back_after(r, p, other_folders, later));
            if (out.commits.back().stands()) later.push_back(later_of(r, out.commits.back()));
        } else if (out.damaged.size() > damaged_before) {
            later.push_back(later_of(out.damaged.back()));
        }
    }
    return out;
}

void forget_told(const CommitOutcome& c) {
    if (c.stands() || c.record.empty()) return;
    if (::unlink(undone_name(c.record).c_str()) == 0) sync_folder(c.record);
}

void forget_told(const Recovery& r) {
    for (const CommitOutcome& c : r.commits) forget_told(c);
}

CommitFailed::CommitFailed(const WriteError& cause, CommitOutcome put_back)
    : WriteError(cause), put_back_(std::move(put_back)) {}

}  // namespace wavecart
