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

// The birth time of the folder at `at` where the file system gives one, else 0.
std::int64_t birth_of(const fs::path& at) {
    struct statx sx {};
    if (::statx(AT_FDCWD, at.c_str(), 0, STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME)) return 0;
    return static_cast<std::int64_t>(sx.stx_btime.tv_sec) * 1'000'000'000 + sx.stx_btime.tv_nsec;
}

FolderStatHook& folder_stat_hook() {
    static FolderStatHook hook;
    return hook;
}

// The folder at `at`, through the test seam; false when it is no folder.
bool stat_folder(const fs::path& at, struct stat& sb) {
    if (::stat(at.c_str(), &sb) != 0) return false;
    if (folder_stat_hook()) folder_stat_hook()(at, sb);
    return S_ISDIR(sb.st_mode);
}

}  // namespace

RecordFolder record_folder(const fs::path& folder) {
    RecordFolder f;
    f.folder = folder;
    struct stat sb {};
    if (::stat(folder.c_str(), &sb) == 0) {
        f.dev = sb.st_dev;
        f.ino = sb.st_ino;
        f.birth_ns = birth_of(folder);
    }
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
    struct stat sb {};
    if (!stat_folder(at, sb)) return Shows::Nothing;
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
        struct stat sb {};
        stat_folder(at, sb);
        if (sb.st_dev == f.dev && sb.st_ino == f.ino) {
            const std::int64_t birth = birth_of(at);
            if (birth != 0 && f.birth_ns != 0) rank = birth == f.birth_ns ? 3 : rank;
            else rank = 2;
        }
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
    const bool noted = f.found_ino != 0;
    const std::uint64_t dev = noted ? f.found_dev : f.dev, ino = noted ? f.found_ino : f.ino;
    const std::int64_t born = noted ? f.found_birth_ns : f.birth_ns;
    auto same_folder = [&](const fs::path& at) {
        struct stat sb {};
        if (!stat_folder(at, sb) || sb.st_dev != dev || sb.st_ino != ino) return false;
        const std::int64_t birth = birth_of(at);
        return birth == 0 || born == 0 || birth == born;
    };
    if (same_folder(f.found)) return {f.found, by_bytes.at == f.found};
    for (const fs::path& given : others) {
        const fs::path at = plain(given);
        if (same_folder(at)) return {at, by_bytes.at == at};
    }
    return by_bytes;
}

// False when the folder at `at` is known not to be the recorded folder `f` itself: its device or
// inode differ, or its birth time where both are known (a copy, a drive mounted again, a folder
// made again). A record that gives no numbers says nothing either way.
bool is_recorded_folder(const RecordFolder& f, const fs::path& at) {
    struct stat sb {};
    if (f.ino == 0 || !stat_folder(at, sb)) return true;
    if (sb.st_dev != f.dev || sb.st_ino != f.ino) return false;
    const std::int64_t birth = birth_of(at);
    return birth == 0 || f.birth_ns == 0 || birth == f.birth_ns;
}

// `r` with where each folder was found (`places`) written beside it; false when nothing new
// was found.
bool mark_found(CommitRecord& r, const std::vector<Place>& places) {
    bool newly = false;
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].at.empty() || r.folders[i].found == places[i].at) continue;
        const RecordFolder at = record_folder(places[i].at);
        RecordFolder& f = r.folders[i];
        f.found = places[i].at;
        f.found_dev = at.dev;
        f.found_ino = at.ino;
        f.found_birth_ns = at.birth_ns;
        newly = true;
    }
    return newly;
}

Node node_of(const fs::path& at) {
    struct stat sb {};
    if (at.empty() || ::stat(at.c_str(), &sb) != 0) return {};
    return {true, sb.st_dev, sb.st_ino};
}

bool same_node(const Node& a, const Node& b) { return a.there && b.there && a.dev == b.dev && a.ino == b.ino; }

// Where each folder of the record stands now. Two folders of one record are never put back in
// one: a folder found under another path that is another of the record's folders (at its
// path, or by the device and inode the record gives it), or where one listed before it was
// found, counts as not found (its entries then stand), so no entry acts on the files of
// another folder's entries.
std::vector<Place> places_of(const CommitRecord& r, const std::vector<fs::path>& others) {
    std::vector<Place> places;
    std::vector<Node> at_path, recorded, found;
    for (const RecordFolder& f : r.folders) {
        places.push_back(place_of(r, f, others));
        at_path.push_back(node_of(f.folder));
        recorded.push_back({f.ino != 0, static_cast<dev_t>(f.dev), static_cast<ino_t>(f.ino)});
        found.push_back(node_of(places.back().at));
    }
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].at.empty() || places[i].at == r.folders[i].folder || same_node(found[i], at_path[i])) continue;
        for (size_t j = 0; j < places.size(); ++j) {
            if (j == i) continue;
            const bool taken = places[i].at == r.folders[j].folder || same_node(found[i], at_path[j]) ||
                               (same_node(found[i], recorded[j]) && !same_node(found[i], recorded[i])) ||
                               (j < i && (places[i].at == places[j].at || same_node(found[i], found[j])));
            if (taken) {
                places[i] = {};
                found[i] = {};
                break;
            }
        }
    }
    return places;
}

}  // namespace record_parts

void set_folder_stat_hook(FolderStatHook hook) { folder_stat_hook() = std::move(hook); }

}  // namespace wavecart
