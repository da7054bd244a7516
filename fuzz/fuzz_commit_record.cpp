// A commit's record and the folders it names, built from the input, and the recovery run on
// them in a scratch folder of the target's own.
//
// An input that begins with a record's head is a record's text: reading it never fails but by
// saying no, and a record it reads is written back to the same record (no recovery runs on
// it: its paths may name any file of the machine).
//
// Any other input builds a whole record (with its hash) over two log folders in the scratch
// folder, and the folders' state, then runs recover_commits there:
//   byte 0   the record: bits 0-1 its form (0, 3 unfinished, 1 finished ".done", 2 resolved
//            ".undone"), bit 2 a byte of it changed, bits 3-4 who may write it (0, 1 its owner
//            alone, 2 others too, 3 another user's), bit 5 its first folder renamed and handed
//            to the recovery as a folder under another path, bit 6 ".." in that folder's path,
//            bit 7 the outcome forgotten after
//   byte 1   bits 0-5 the number of entries (up to 6, modulo 7), bit 6 another folder made at
//            the first folder's path once it was renamed, bit 7 the first folder found already
//            by a put-back cut short (where it stands now; before it was renamed, with bit 6)
//   4 bytes per entry:
//     e0     bits 0-1 its kind (replaced, created, removed, work copy), bit 2 in the second
//            folder, bit 3 its target one folder further down (in no folder the record lists),
//            bit 4 its kept file and temporary links to a file outside, bits 5-7 its name
//     e1     the target: bits 0-1 absent, bytes (bits 2-3 say which), a link to a file outside,
//            another link of its kept file
//     e2     the kept file: bits 0-1 absent, bytes (bits 2-3 say which), another link of the
//            target, a link to a file outside; bit 4 the temporary there
//     e3     bits 0-2 the identity the record gives the written file: 0 none, 1-4 that of
//            those bytes, else the right size and another hash; bits 3-5 the same for the
//            earlier file (replaced and removed files; none: a record of the version before)
//   the rest the bytes the files may hold, cut at '\n' (four, fixed ones where missing).
// Outside the scratch folder, beside it, stand files the links point to, and every log folder
// holds a file of the user's own. The rules checked:
// - nothing outside the scratch folder changes, nor anything in it the record does not name;
// - an untrusted record (writable by others, another user's, with "..", naming a file in no
//   folder it lists, or one it would remove without its identity, or a byte of it changed) is
//   acted on not at all: every file stays as it was, the record too;
// - a record resolved before (".undone") is only told again: no file changes; a finished one
//   (".done") loses its kept files and nothing else;
// - a kept earlier file is removed only where its target holds it afterwards, or the commit
//   finished;
// - a file removed as the commit's own held the identity the record gave it;
// - what is told of a file is what it holds afterwards: put back, its earlier file (by the
//   identity the record gives it, or in a record of the version before the bytes its kept file
//   held); the kept file deleted, the cut run's file; later work whose earlier file is gone,
//   neither; absent, nothing; a kept file changed since the commit is one that was there and
//   not its earlier file, left as it was with its file; a file a record of the version before
//   cannot tell is there, not the cut run's file, and left as it was;
// - nothing crashes; the record built is read back as itself.
#include "core/frame/atomic_file.h"
#include "core/frame/commit_record.h"
#include "fuzz/support.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace wavecart;

constexpr std::string_view kRecordHead = "Wavecart commit record";
const RecordEntry::Kind kKinds[] = {RecordEntry::Replaced, RecordEntry::Created, RecordEntry::Removed,
                                    RecordEntry::WorkCopy};
const char* const kNames[] = {"cq.dup", "cq_hn.csv", "cq_cn.csv", "cq_h.csv", "cq_c.csv", "cq.lst", "x", "cq_h0.csv"};

// A rule broken: says which, and ends the run as a finding.
[[noreturn]] void broken(const char* rule, const fs::path& path = {}) {
    std::fprintf(stderr, "%s: %s\n", rule, path.c_str());
    std::abort();
}

// The input, a byte at a time; zero past its end.
class Input {
public:
    explicit Input(std::string_view bytes) : bytes_(bytes) {}
    unsigned byte() {
        if (bytes_.empty()) return 0;
        const unsigned b = static_cast<unsigned char>(bytes_[0]);
        bytes_.remove_prefix(1);
        return b;
    }
    std::string_view rest() const { return bytes_; }

private:
    std::string_view bytes_;
};

// What stands at a path: nothing, a file with its bytes, a link with its target, or a folder;
// and for a file its inode, mode and owner.
struct Entry {
    char kind = 0;  // 0, 'f', 'l', 'd'
    std::string bytes;
    ino_t ino = 0;
    mode_t mode = 0;
    uid_t uid = 0;
    bool operator==(const Entry& o) const {
        return kind == o.kind && bytes == o.bytes && ino == o.ino && mode == o.mode && uid == o.uid;
    }
};

std::string slurp(const fs::path& p) {
    std::string out;
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return out;
}

Entry look(const fs::path& p) {
    Entry e;
    struct stat sb {};
    if (::lstat(p.c_str(), &sb) != 0) return e;
    e.ino = sb.st_ino;
    e.mode = sb.st_mode;
    e.uid = sb.st_uid;
    if (S_ISREG(sb.st_mode)) {
        e.kind = 'f';
        e.bytes = slurp(p);
    } else if (S_ISLNK(sb.st_mode)) {
        e.kind = 'l';
        e.bytes = fs::read_symlink(p).string();
    } else {
        e.kind = 'd';
    }
    return e;
}

// Everything under `root`, by path.
std::map<fs::path, Entry> everything_in(const fs::path& root) {
    std::map<fs::path, Entry> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        out[it->path()] = look(it->path());
    return out;
}

void put(const fs::path& p, std::string_view bytes) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

FileIdentity identity_of_bytes(std::string_view bytes) {
    ContentHash h;
    h.update(bytes);
    FileIdentity id;
    id.known = true;
    id.size = h.size();
    id.hash = h.value();
    return id;
}

// Twelve letters or digits from the input's byte and the entry's place, so the names of two
// entries never meet.
std::string tag_of(unsigned b, size_t index, char which) {
    std::string tag = "t" + std::to_string(index) + which + std::to_string(b);
    tag.resize(12, 'z');
    return tag;
}

struct Scratch {
    fuzz::OwnFolder own{"fuzz-commit-record"};
    fs::path scratch = own.path() / "scratch";
    fs::path outside = own.path() / "outside";
    fs::path work = scratch / "Work";
    fs::path a = scratch / "a", b = scratch / "b", moved = scratch / "a2";
};

void run_recovery(std::string_view data) {
    static Scratch s;
    fuzz::empty_folder(s.own.path());
    for (const fs::path& p : {s.scratch, s.outside, s.work, s.a, s.b}) fs::create_directories(p);
    put(s.outside / "secret", "a file outside\n");
    put(s.a / "notes.txt", "the user's own\n");
    put(s.b / "notes.txt", "the user's own too\n");

    Input in(data);
    const unsigned flags = in.byte();
    const unsigned count_byte = in.byte();
    const unsigned count = (count_byte & 0x3f) % 7;
    const bool renamed = flags & 0x20, made_again = renamed && (count_byte & 0x40);
    unsigned raw[6][4] = {};
    for (unsigned i = 0; i < count; ++i)
        for (unsigned& b : raw[i]) b = in.byte();
    const std::vector<std::string_view> parts = fuzz::split_parts(in.rest(), '\n', 4);
    std::string pool[4] = {"earlier\r\n", "written by the cut run\r\n", "later work\r\n", ""};
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parts[i].empty()) pool[i] = std::string(parts[i]);

    const bool dotdot = flags & 0x40;
    const fs::path a_named = dotdot ? s.a / ".." / "a" : s.a;
    CommitRecord record;
    record.subject = "cq.all";
    for (const fs::path& f : {s.a, s.b}) {
        record.folders.push_back(record_folder(f));
        if (f == s.a) record.folders.back().folder = a_named;
    }
    bool untrusted = dotdot;
    std::vector<bool> used(std::size(kNames) * 2, false);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned* e = raw[i];
        RecordEntry entry;
        entry.kind = kKinds[e[0] & 3];
        const bool in_b = e[0] & 4;
        const size_t name = (e[0] >> 5) & 7;
        if (used[name * 2 + in_b]) continue;  // one entry per file, as a commit writes them
        used[name * 2 + in_b] = true;
        const fs::path folder = in_b ? s.b : s.a;
        const fs::path named = in_b ? s.b : a_named;
        fs::path dir = folder;
        if (e[0] & 8) {
            dir = folder / "sub";
            fs::create_directories(dir);
            untrusted = true;  // a file in no folder the record lists
        }
        const fs::path target = dir / kNames[name];
        entry.target = (e[0] & 8 ? named / "sub" : named) / kNames[name];
        const bool has_kept = entry.kind == RecordEntry::Replaced || entry.kind == RecordEntry::Removed;
        const bool has_part = entry.kind == RecordEntry::Replaced || entry.kind == RecordEntry::Created;
        const fs::path kept = kept_name(target, tag_of(e[2], i, 'k'));
        const fs::path part = temporary_name(target, tag_of(e[3], i, 'p'));
        if (has_kept) entry.kept = entry.target.parent_path() / kept.filename();
        if (has_part && (e[2] & 0x20)) entry.part = entry.target.parent_path() / part.filename();
        const unsigned w = e[3] % 8;
        if (w >= 1 && w <= 4) entry.written = identity_of_bytes(pool[w - 1]);
        else if (w >= 5) {
            entry.written = identity_of_bytes(pool[w - 5]);
            entry.written.hash ^= 1;
        }
        const unsigned k = (e[3] >> 3) % 8;
        if (has_kept && k >= 1 && k <= 4) entry.earlier = identity_of_bytes(pool[k - 1]);
        else if (has_kept && k >= 5) {
            entry.earlier = identity_of_bytes(pool[k - 5]);
            entry.earlier.hash ^= 1;
        }
        if ((entry.kind == RecordEntry::Created || entry.kind == RecordEntry::WorkCopy) && !entry.written.known)
            untrusted = true;  // a file it would remove without its identity
        record.entries.push_back(entry);

        // The folder as the cut commit left it, or the user after it.
        switch (e[1] & 3) {
            case 1: put(target, pool[(e[1] >> 2) & 3]); break;
            case 2: fs::create_symlink(s.outside / "secret", target); break;
            default: break;
        }
        if (has_kept) {
            switch (e[2] & 3) {
                case 1: put(kept, pool[(e[2] >> 2) & 3]); break;
                case 2: ::link(target.c_str(), kept.c_str()); break;
                case 3: fs::create_symlink(s.outside / "secret", kept); break;
                default: break;
            }
            if ((e[1] & 3) == 3) ::link(kept.c_str(), target.c_str());
        }
        if (has_part && (e[2] & 0x10)) {
            if (e[0] & 0x10) fs::create_symlink(s.outside / "secret", part);
            else put(part, pool[1]);
        }
    }

    // The record, with its hash, reads back as itself; a byte changed where asked.
    if (count_byte & 0x80) record.folders[0].found = renamed && !made_again ? s.moved : s.a;
    std::string text = record_text(record);
    {
        CommitRecord again;
        const bool read = read_record(text, again);
        if (read ? record_text(again) != text : !untrusted) broken("the record built does not read back as itself");
    }
    if ((flags & 4) && !text.empty()) {
        text[text.size() / 2] ^= 0x01;
        untrusted = true;
    }
    const char* const forms[] = {"", ".done", ".undone", ""};
    const std::string form = forms[flags & 3];
    const fs::path record_file = s.work / ("Wavecart_commit.0000000001.abcdefghijkl.jnl" + form);
    put(record_file, text);
    const unsigned who = (flags >> 3) & 3;
    ::chmod(record_file.c_str(), who == 2 ? 0666 : 0600);
    if (who == 2) untrusted = true;
    if (who == 3 && ::geteuid() == 0 && ::chown(record_file.c_str(), 65534, 65534) == 0) untrusted = true;
    std::vector<fs::path> others;
    if (renamed) {
        fs::rename(s.a, s.moved);
        others.push_back(s.moved);
    }
    if (made_again) {
        fs::create_directories(s.a);
        put(s.a / "notes.txt", "another folder's own\n");
        // Named and made like a work copy of the run. Where the record names that file in the
        // first folder as one the commit wrote (replaced or created), a file with its bytes
        // would be the commit's own by its identity, and the folder the commit's: it gets bytes
        // of its own there.
        const bool written_there = std::any_of(record.entries.begin(), record.entries.end(), [&](const RecordEntry& e) {
            return e.target == a_named / "cq_h.csv" && e.kind != RecordEntry::WorkCopy && e.kind != RecordEntry::Removed;
        });
        put(s.a / "cq_h.csv", written_there ? "another folder's cq_h.csv\n" : pool[1]);
    }

    const std::map<fs::path, Entry> before = everything_in(s.own.path());
    const Recovery recovery = recover_commits(s.work, others);
    if (flags & 0x80) forget_told(recovery);
    const std::map<fs::path, Entry> after = everything_in(s.own.path());

    // The files the record names, where they stand now.
    std::vector<fs::path> named;
    const auto now_at = [&](const fs::path& p) {
        if (!renamed || p.empty()) return p;
        const std::string text_path = p.lexically_normal().string(), from = s.a.string() + "/";
        return text_path.rfind(from, 0) == 0 ? s.moved / text_path.substr(from.size()) : p.lexically_normal();
    };
    // What may change: nothing for an untrusted record or one resolved already (told again
    // only); a finished commit's kept files; else the files the record names.
    std::vector<fs::path> may_change;
    if (!untrusted && form != ".undone")
        for (const RecordEntry& e : record.entries)
            for (const fs::path& p : {e.target, e.kept, e.part})
                if (!p.empty() && (form != ".done" || p == e.kept)) may_change.push_back(now_at(p));
    const auto allowed = [&](const fs::path& p) {
        // The work folder is the records' own, left as it is only by an untrusted record.
        if (p.parent_path() == s.work) return !untrusted;
        return std::find(may_change.begin(), may_change.end(), p) != may_change.end();
    };
    for (const auto& [path, was] : before) {
        const auto it = after.find(path);
        if ((it == after.end() || !(it->second == was)) && !allowed(path)) broken("a file changed that may not change", path);
    }
    for (const auto& [path, now] : after)
        if (!before.count(path) && !allowed(path)) broken("a file made that may not be", path);

    for (const RecordEntry& e : record.entries) {
        const fs::path target = now_at(e.target), kept = now_at(e.kept);
        const auto was = [&](const fs::path& p) {
            const auto it = before.find(p);
            return it == before.end() ? Entry{} : it->second;
        };
        const auto is = [&](const fs::path& p) {
            const auto it = after.find(p);
            return it == after.end() ? Entry{} : it->second;
        };
        // A kept earlier file goes only where its target holds it, or its commit finished.
        if (!kept.empty() && was(kept).kind == 'f' && is(kept).kind == 0 && form != ".done" &&
            !(is(target).kind == 'f' && is(target).bytes == was(kept).bytes))
            broken("a kept earlier file removed while its target does not hold it", kept);
        // What is told of the file is what it holds now.
        const auto holds = [&](const FileIdentity& id) {
            return is(target).kind == 'f' && same_file(id, identity_of_bytes(is(target).bytes));
        };
        const auto told = [&](const std::vector<fs::path> CommitOutcome::*list) {
            return std::any_of(recovery.commits.begin(), recovery.commits.end(), [&](const CommitOutcome& c) {
                return std::find((c.*list).begin(), (c.*list).end(), target) != (c.*list).end();
            });
        };
        // Put back: its earlier file, by the identity the record gives it; in a record of the
        // version before, the bytes its kept file held.
        if (told(&CommitOutcome::put_back) &&
            (e.earlier.known ? !holds(e.earlier)
                             : !(was(kept).kind != 0 && is(target).kind == was(kept).kind &&
                                 is(target).bytes == was(kept).bytes)))
            broken("a file told put back that does not hold its earlier file", target);
        const bool kept_changed = std::any_of(recovery.commits.begin(), recovery.commits.end(), [&](const CommitOutcome& c) {
            return std::any_of(c.kept_changed.begin(), c.kept_changed.end(),
                               [&](const CommitOutcome::KeptBeside& k) { return k.target == target && k.kept == kept; });
        });
        if (kept_changed && (!e.earlier.known || was(kept).kind == 0 ||
                             (was(kept).kind == 'f' && same_file(e.earlier, identity_of_bytes(was(kept).bytes)))))
            broken("a kept file told as changed since the commit that is its earlier file, or none", kept);
        if (kept_changed && (!(is(kept) == was(kept)) || !(is(target) == was(target))))
            broken("a kept file changed since the commit, or its file, not left as it was", kept);
        if (told(&CommitOutcome::cannot_tell) &&
            (e.earlier.known || is(target).kind == 0 || !(is(target) == was(target)) ||
             (e.kind == RecordEntry::Replaced && holds(e.written))))
            broken("a file told as one a record of the version before cannot tell that is not, or not left as it was",
                   target);
        if (told(&CommitOutcome::kept_gone) && !holds(e.written))
            broken("a file told as the cut run's that is not", target);
        if (told(&CommitOutcome::absent) && is(target).kind != 0) broken("a file told absent that is there", target);
        if (told(&CommitOutcome::earlier_gone) &&
            (is(target).kind == 0 || (e.kind == RecordEntry::Replaced && holds(e.written)) ||
             (e.earlier.known && holds(e.earlier))))
            broken("a file told as later work that is its earlier file, the cut run's, or nothing", target);
        // A file removed as the commit's own was the file the record names.
        if ((e.kind == RecordEntry::Created || e.kind == RecordEntry::WorkCopy) && was(target).kind == 'f' &&
            is(target).kind == 0 && !same_file(e.written, identity_of_bytes(was(target).bytes)))
            broken("a file removed that is not the one the record wrote", target);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.substr(0, kRecordHead.size()) == kRecordHead) {
        CommitRecord r;
        if (!read_record(bytes, r)) return 0;
        for (const RecordEntry& e : r.entries)
            if (!e.target.is_absolute() || e.target.filename().empty()) broken("a record read with a target of no file", e.target);
        CommitRecord again;
        if (!read_record(record_text(r), again) || record_text(again) != record_text(r))
            broken("a record read does not write back as itself");
        return 0;
    }
    run_recovery(bytes);
    return 0;
}
