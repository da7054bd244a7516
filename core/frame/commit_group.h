// The files one command keeps, replaced together: each is written and finished (flushed to
// the disk) first; commit() then renames them over their real names back to back, in the
// order they were added, and flushes each of their folders once after the last rename. Before
// the first rename every earlier file is kept under a name of its own beside it
// (`<name>.<12 letters or digits>.kept`): a second link, or where the file system makes none a
// copy (when that cannot be made either, the commit is refused before the first rename, a
// WriteError of that file). When a later rename fails, the files already replaced get their
// earlier files back and a file the group created is removed, by the record's own rules
// (core/frame/commit_record.h); the failure is a CommitFailed naming the file that failed and
// carrying what that put-back did, which the caller tells (and then forgets, forget_told).
// Files not committed are removed with the group.
//
// A group with a record folder writes there, before it keeps the first earlier file, the
// record of what it is about to do, readable and writable by its owner alone; after the last rename the
// record is marked done, the kept files go, then the record. A run killed or cut off by a
// power cut anywhere inside commit() thus leaves a record from which the next recovery puts
// the earlier set back, so the files are always all of one run. A group without a record
// folder (a test, a bench) puts back only within the process.
//
// The records are safe only while one program at a time works on them: the program holds the
// lock of its program folder (core/run/program_lock.h) while it runs, and the record folder is
// that program's own work folder. The group does no recovery of other records: the command
// recovers once at its start and refuses to go on while a standing record names its files.
#pragma once
#include "core/frame/atomic_file.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wavecart {

struct CommitRecord;

class CommitGroup {
public:
    CommitGroup() = default;
    // `subject`: what the command works on (the log of a Convert), told to the user when the
    // commit is put back.
    explicit CommitGroup(std::filesystem::path record_folder, std::string subject = {})
        : record_folder_(std::move(record_folder)), subject_(std::move(subject)) {}
    CommitGroup(const CommitGroup&) = delete;
    CommitGroup& operator=(const CommitGroup&) = delete;
    // Takes a written file; finishes it (a WriteError when that fails).
    void add(AtomicFile file);
    void add(BufferedAtomicFile& file) { add(file.release()); }
    // A file the command no longer keeps: removed with the renames (a file already gone is no
    // failure), and back again when the group does not go through.
    void remove(std::filesystem::path path) { removals_.push_back(std::move(path)); }
    // Work files of the run beside its outputs: they go when the commit is put back.
    void work_copies(std::vector<std::filesystem::path> paths) { work_copies_ = std::move(paths); }
    // The file added for `path`, or nullptr.
    const AtomicFile* find(const std::filesystem::path& path) const;
    // The record of what the commit does, the record and the earlier files kept, the renames
    // back to back, then the record marked done and the kept files gone (see above).
    void commit();

private:
    // What the commit does to each file: its record.
    CommitRecord plan() const;
    // The renames back to back, the removals, each folder flushed once; a rename that fails
    // puts the earlier set back and is a CommitFailed.
    void rename_all(const CommitRecord& record, const std::filesystem::path& record_file);
    // The files not committed go (their temporaries removed).
    void clear();

    std::filesystem::path record_folder_;
    std::string subject_;
    std::vector<std::unique_ptr<AtomicFile>> files_;
    std::vector<std::filesystem::path> removals_;
    std::vector<std::filesystem::path> work_copies_;
};

}  // namespace wavecart
