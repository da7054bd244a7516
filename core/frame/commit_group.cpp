#include "core/frame/commit_group.h"

#include "core/frame/commit_record.h"
#include "core/frame/errors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace wavecart {

namespace {

namespace fs = std::filesystem;

bool exists_as_entry(const fs::path& p) {
    struct stat sb {};
    return ::lstat(p.c_str(), &sb) == 0;
}

// Flushes each folder of `paths` once.
void sync_folders_of(const std::vector<fs::path>& paths) {
    std::vector<fs::path> done;
    for (const auto& p : paths) {
        fs::path dir = p.parent_path();
        if (std::find(done.begin(), done.end(), dir) != done.end()) continue;
        sync_folder(p);
        done.push_back(std::move(dir));
    }
}

std::vector<fs::path> targets_of(const CommitRecord& r) {
    std::vector<fs::path> out;
    for (const auto& e : r.entries) out.push_back(e.target);
    return out;
}

// A copy of `target` under `kept`, for a file system that makes no second link. It is
// written under a temporary name of its own, flushed and only then renamed to `kept`, so
// `kept` holds the whole earlier file or nothing. Returns 0 or the error.
int copy_aside(const fs::path& target, const fs::path& kept) {
    if (const int err = injected(WriteStep::Copy, target)) return err;
    const int in = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat sb {};
    if (::fstat(in, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        const int err = S_ISREG(sb.st_mode) ? errno : EPERM;
        ::close(in);
        return err;
    }
    const fs::path tmp = temporary_name(target, random_tag());
    const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, sb.st_mode & 0777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        for (ssize_t done = 0; done < n && err == 0;) {
            const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) err = w < 0 ? errno : EIO;
            else done += w;
        }
        if (err != 0) break;
    }
    ::close(in);
    if (err == 0 && ::fchmod(out, sb.st_mode & 0777) != 0) err = errno;
    if (err == 0 && ::fsync(out) != 0) err = errno;
    if (::close(out) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), kept.c_str()) != 0) err = errno;
    if (err != 0) ::unlink(tmp.c_str());
    return err;
}

// Keeps the earlier file of the entry under its kept name: a second link, else a copy.
// Returns 0 or the error.
int keep_earlier(const RecordEntry& e) {
    int err = injected(WriteStep::Link, e.target);
    if (err == 0) {
        if (::link(e.target.c_str(), e.kept.c_str()) == 0) return 0;
        err = errno;
    }
    if (err == EEXIST || err == ENOENT) return err;  // the kept name is taken, or the file itself went
    return copy_aside(e.target, e.kept);
}

// Each folder of the record once.
void add_folder(CommitRecord& r, const fs::path& folder) {
    for (const RecordFolder& f : r.folders)
        if (f.folder == folder) return;
    r.folders.push_back(record_folder(folder));
}

// What the commit does to the file at `path` (`file`: the new file written for it), with a fresh
// name for its earlier file; nothing for a removal or a work copy that is not there.
std::optional<RecordEntry> planned(const fs::path& path, RecordEntry::Kind kind, const AtomicFile* file) {
    RecordEntry e;
    e.kind = kind;
    e.target = fs::absolute(path).lexically_normal();
    if (file) {
        e.written = file->identity();
        e.part = e.target.parent_path() / file->temporary().filename();
    } else if (kind == RecordEntry::WorkCopy) {
        // A work copy is removed at a put-back only while it is this run's: its identity now.
        e.written = identity_of(e.target);
        if (!e.written.known) return std::nullopt;  // none there
    }
    if (kind != RecordEntry::WorkCopy && exists_as_entry(e.target)) {
        do e.kept = kept_name(e.target, random_tag());
        while (exists_as_entry(e.kept));
        // What the earlier file is: a put-back tells a target back only where it holds this.
        e.earlier = identity_of(e.target);
    } else if (kind == RecordEntry::Replaced) {
        e.kind = RecordEntry::Created;
    } else if (kind == RecordEntry::Removed) {
        return std::nullopt;  // nothing to remove
    }
    return e;
}

// The earlier files the commit has kept aside so far.
class KeptFiles {
public:
    explicit KeptFiles(const CommitRecord& r) : record_(r), kept_(r.entries.size(), false) {}
    // Keeps the earlier file of each entry that has one; a WriteError of the file that cannot be.
    void keep() {
        for (size_t i = 0; i < record_.entries.size(); ++i) {
            const RecordEntry& e = record_.entries[i];
            if (e.kept.empty()) continue;
            if (const int err = keep_earlier(e)) throw WriteError(e.target, err, FileAction::Keep);
            kept_[i] = true;
        }
    }
    // Removes every kept file; true when every one is gone.
    bool forget() {
        bool gone = true;
        for (size_t i = 0; i < record_.entries.size(); ++i)
            if (kept_[i] && ::unlink(record_.entries[i].kept.c_str()) != 0 && errno != ENOENT) gone = false;
        return gone;
    }

private:
    const CommitRecord& record_;
    std::vector<bool> kept_;
};

// The record, then the earlier files kept; nothing is renamed yet, so a failure here leaves
// every earlier file where it was (what was kept and the record go, and the failure goes on).
void write_record_and_keep(const CommitRecord& record, const fs::path& record_file, KeptFiles& kept) {
    try {
        if (!record_file.empty()) write_file_atomic(record_file, record_text(record), Flush::Lasting, Access::OwnerOnly);
        kept.keep();
    } catch (const WriteError&) {
        kept.forget();
        if (!record_file.empty()) ::unlink(record_file.c_str());
        throw;
    }
    sync_folders_of(targets_of(record));
}

// Done: from here on the new set stands, whatever happens; the record is marked done, then the
// kept files go, then the record.
void mark_done(const CommitRecord& record, const fs::path& record_file, KeptFiles& kept) {
    if (record_file.empty()) {
        kept.forget();
        return;
    }
    const fs::path done = done_name(record_file);
    int err = injected(WriteStep::Rename, record_file);
    if (err == 0 && ::rename(record_file.c_str(), done.c_str()) != 0) err = errno;
    if (err != 0) {
        // The record cannot say the commit finished: the earlier set comes back, and the
        // failure names the first output (the record is no file the user knows).
        const WriteError failed(record.entries.front().target, err, FileAction::Replace);
        throw CommitFailed(failed, put_back_commit(record, record_file));
    }
    sync_folder(done);
    // A kept file that will not go (the folder stopped taking writes) keeps the record, so
    // the next recovery removes it: without the record nothing would name it again.
    if (kept.forget()) ::unlink(done.c_str());
}

}  // namespace

void CommitGroup::add(AtomicFile file) {
    file.finish();
    files_.push_back(std::make_unique<AtomicFile>(std::move(file)));
}

const AtomicFile* CommitGroup::find(const fs::path& path) const {
    for (const auto& f : files_)
        if (f->path() == path) return f.get();
    return nullptr;
}

void CommitGroup::clear() {
    files_.clear();  // removes the temporaries not renamed
    removals_.clear();
}

CommitRecord CommitGroup::plan() const {
    CommitRecord record;
    record.subject = subject_;
    auto add = [&](const fs::path& path, RecordEntry::Kind kind, const AtomicFile* file) {
        std::optional<RecordEntry> e = planned(path, kind, file);
        if (!e) return;
        add_folder(record, e->target.parent_path());
        record.entries.push_back(std::move(*e));
    };
    for (const auto& f : files_) add(f->path(), RecordEntry::Replaced, f.get());
    for (const auto& p : removals_) add(p, RecordEntry::Removed, nullptr);
    for (const auto& p : work_copies_) add(p, RecordEntry::WorkCopy, nullptr);
    return record;
}

// After a failure the earlier set comes back by the record's own rules, and the failure carries
// what the put-back did; what cannot be put back yet keeps the record for the next start or
// Convert.
void CommitGroup::rename_all(const CommitRecord& record, const fs::path& record_file) {
    try {
        for (const auto& f : files_) f->rename_over();
    } catch (const WriteError& failed) {
        // The temporaries not renamed stay until the put-back has found their folders by them.
        CommitOutcome put_back = put_back_commit(record, record_file);
        clear();
        throw CommitFailed(failed, std::move(put_back));
    }
    for (const auto& p : removals_) ::unlink(p.c_str());
    sync_folders_of(targets_of(record));
    clear();
}

void CommitGroup::commit() {
    if (files_.empty() && removals_.empty()) return;
    const CommitRecord record = plan();
    if (record.entries.empty()) {  // only removals of files that are not there
        clear();
        return;
    }
    const fs::path record_file = record_folder_.empty() ? fs::path() : new_record_name(record_folder_);
    KeptFiles kept(record);
    try {
        write_record_and_keep(record, record_file, kept);
    } catch (const WriteError&) {
        clear();
        throw;
    }
    rename_all(record, record_file);
    mark_done(record, record_file, kept);
}

}  // namespace wavecart
