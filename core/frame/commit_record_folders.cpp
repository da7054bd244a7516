// Where a record's folders stand now. A folder is the commit's only by what it holds (a kept
// earlier file or a temporary of the record's names, or a target that is the commit's own new
// file); among the folders that show them, the one with the recorded device, inode and birth
// time goes first, then the one at the recorded path, then the others the caller names. A
// put-back cut short goes on in the folder it noted, known by its own numbers. Two folders of
// one record are never put back in one.
#include "core/frame/commit_record.h"
#include "core/frame/commit_record_parts.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wavecart {

using namespace record_parts;

namespace {

namespace fs = std::filesystem;

FolderStatHook& folder_stat_hook() {
    static FolderStatHook hook;
    return hook;
}

}  // namespace

namespace record_parts {

FolderNumbers numbers_of(const fs::path& at, Seam seam) {
    struct stat sb {};
    if (at.empty() || ::stat(at.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return {};
    FolderNumbers n{sb.st_dev, sb.st_ino, 0};
    struct statx sx {};
    if (::statx(AT_FDCWD, at.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        n.birth_ns = static_cast<std::int64_t>(sx.stx_btime.tv_sec) * 1'000'000'000 + sx.stx_btime.tv_nsec;
    if (seam == Seam::Through && folder_stat_hook()) folder_stat_hook()(at, n);
    return n;
}

bool same_folder(const FolderNumbers& a, const FolderNumbers& b) {
    return a.known() && b.known() && a.dev == b.dev && a.ino == b.ino &&
           (a.birth_ns == 0 || b.birth_ns == 0 || a.birth_ns == b.birth_ns);
}

FolderNumbers recorded_numbers(const RecordFolder& f) { return {f.dev, f.ino, f.birth_ns}; }
FolderNumbers found_numbers(const RecordFolder& f) { return {f.found_dev, f.found_ino, f.found_birth_ns}; }

}  // namespace record_parts

RecordFolder record_folder(const fs::path& folder) {
    RecordFolder f;
    f.folder = folder;
    const FolderNumbers n = numbers_of(folder);
    f.dev = n.dev;
    f.ino = n.ino;
    f.birth_ns = n.birth_ns;
    return f;
}

namespace record_parts {

Entry look(const fs::path& p) {
    Entry e;
    e.there = ::lstat(p.c_str(), &e.sb) == 0;
    return e;
}

bool holds(const FileIdentity& id, const fs::path& p, const Entry& now) {
    if (!id.known || !now.there || !S_ISREG(now.sb.st_mode) || static_cast<std::uint64_t>(now.sb.st_size) != id.size)
        return false;
    return same_file(id, identity_of(p));
}

bool is_written(const RecordEntry& e, const fs::path& p, const Entry& now) { return holds(e.written, p, now); }

// What the folder at `at` shows of the record's folder `f`.
enum class Shows {
    Nothing,
    Bytes,  // only a target that is the commit's own new file: a folder converting the same log
            // elsewhere can hold the same bytes
    Names,  // a kept earlier file or a temporary of the record's names
};

Shows shows_commit(const CommitRecord& r, const RecordFolder& f, const fs::path& at) {
    if (!numbers_of(at).known()) return Shows::Nothing;
    for (const RecordEntry& e : r.entries) {
        if (e.target.parent_path() != f.folder) continue;
        if (!e.kept.empty() && look(at / e.kept.filename()).there) return Shows::Names;
        if (!e.part.empty() && look(at / e.part.filename()).there) return Shows::Names;
    }
    for (const RecordEntry& e : r.entries) {
        if (e.target.parent_path() != f.folder || (e.kind != RecordEntry::Replaced && e.kind != RecordEntry::Created))
            continue;
        const fs::path t = at / e.target.filename();
        if (is_written(e, t, look(t))) return Shows::Bytes;
    }
    return Shows::Nothing;
}

// A path given by the caller as the record writes paths: absolute, normal, with no separator
// at its end.
fs::path plain(const fs::path& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(folder, ec).lexically_normal();
    if (ec) p = folder.lexically_normal();
    return p.has_filename() || p == p.root_path() ? p : p.parent_path();
}

// Where the record's folder `f` stands now: the folder a put-back already found, when it shows
// the commit's files; else, of the folder at its path and those of `others` that show them,
// the one with the recorded device, inode and birth time first (a folder made again at the
// path can hold a file with the commit's bytes while the folder itself, renamed, stands under
// another path), then the one at its path; else, once a put-back found it, see below. Once a
// put-back found it, a folder that shows only the commit's bytes comes after the folder the
// put-back found: converting the same log elsewhere gives the same bytes.
Place place_of(const CommitRecord& r, const RecordFolder& f, const std::vector<fs::path>& others) {
    if (!f.found.empty() && shows_commit(r, f, f.found) != Shows::Nothing) return {f.found, true};
    Place best, by_bytes;
    int best_rank = -1, by_bytes_rank = -1;
    const auto consider = [&](const fs::path& at, int rank) {
        const Shows shows = shows_commit(r, f, at);
        if (shows == Shows::Nothing) return;
        const FolderNumbers now = numbers_of(at);
        if (same_folder(now, recorded_numbers(f))) rank = now.birth_ns != 0 && f.birth_ns != 0 ? 3 : 2;
        if (shows == Shows::Bytes && !f.found.empty()) {
            if (rank > by_bytes_rank) by_bytes = {at, true}, by_bytes_rank = rank;
        } else if (rank > best_rank) {
            best = {at, true}, best_rank = rank;
        }
    };
    consider(f.folder, 1);
    for (const fs::path& given : others) {
        const fs::path at = plain(given);
        if (at != f.folder && at != f.found) consider(at, 0);
    }
    if (!best.at.empty() || f.found.empty()) return best;
    // A put-back found it before by its files, and its steps may have left none to find it by:
    // the folder it found, or that folder moved under one of `others`, known by the device,
    // inode and birth time the put-back wrote beside it (a record that has none beside it: the
    // recorded ones). A folder at the found path that is not that folder (made again there) is
    // never taken. Only where that folder is not found, a folder that shows the commit's bytes.
    const FolderNumbers noted = f.found_ino != 0 ? found_numbers(f) : recorded_numbers(f);
    if (same_folder(numbers_of(f.found), noted)) return {f.found, by_bytes.at == f.found};
    for (const fs::path& given : others) {
        const fs::path at = plain(given);
        if (same_folder(numbers_of(at), noted)) return {at, by_bytes.at == at};
    }
    return by_bytes;
}

// False when the folder at `at` is known not to be the recorded folder `f` itself: its device or
// inode differ, or its birth time where both are known (a copy, a drive mounted again, a folder
// made again). A record that gives no numbers says nothing either way.
bool is_recorded_folder(const RecordFolder& f, const fs::path& at) {
    const FolderNumbers now = numbers_of(at);
    const FolderNumbers recorded = recorded_numbers(f);
    return !recorded.known() || !now.known() || same_folder(now, recorded);
}

// `r` with where each folder was found (`places`) written beside it; false when nothing new
// was found.
bool mark_found(CommitRecord& r, const std::vector<Place>& places) {
    bool newly = false;
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].at.empty() || r.folders[i].found == places[i].at) continue;
        const FolderNumbers at = numbers_of(places[i].at);
        RecordFolder& f = r.folders[i];
        f.found = places[i].at;
        f.found_dev = at.dev;
        f.found_ino = at.ino;
        f.found_birth_ns = at.birth_ns;
        newly = true;
    }
    return newly;
}

// Where each folder of the record stands now. Two folders of one record are never put back in
// one: a folder found under another path that is another of the record's folders (at its
// path, or by the numbers the record gives it), or where one listed before it was found,
// counts as not found (its entries then stand), so no entry acts on the files of another
// folder's entries. A folder found is compared with those at the record's paths, and with the
// others found, by what the file system says; with the numbers the record gives, as the commit
// read them (through the test seam).
std::vector<Place> places_of(const CommitRecord& r, const std::vector<fs::path>& others) {
    std::vector<Place> places;
    std::vector<FolderNumbers> at_path, found, found_seen;
    for (const RecordFolder& f : r.folders) {
        places.push_back(place_of(r, f, others));
        at_path.push_back(numbers_of(f.folder, Seam::PassedBy));
        found.push_back(numbers_of(places.back().at, Seam::PassedBy));
        found_seen.push_back(numbers_of(places.back().at));
    }
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].at.empty() || places[i].at == r.folders[i].folder || same_folder(found[i], at_path[i])) continue;
        for (size_t j = 0; j < places.size(); ++j) {
            if (j == i) continue;
            const bool taken =
                places[i].at == r.folders[j].folder || same_folder(found[i], at_path[j]) ||
                (same_folder(found_seen[i], recorded_numbers(r.folders[j])) &&
                 !same_folder(found_seen[i], recorded_numbers(r.folders[i]))) ||
                (j < i && (places[i].at == places[j].at || same_folder(found[i], found[j])));
            if (taken) {
                places[i] = {};
                found[i] = found_seen[i] = {};
                break;
            }
        }
    }
    return places;
}

}  // namespace record_parts

void set_folder_stat_hook(FolderStatHook hook) { folder_stat_hook() = std::move(hook); }

}  // namespace wavecart
