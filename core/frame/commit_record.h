// The record a commit of several files keeps while it replaces them (core/frame/commit_group.h),
// and what puts a cut-short commit's earlier files back.
//
// A record names the command's subject (the log a Convert converts), each folder it writes in
// with that folder's device and inode, and for each file: what the commit does to it (replaces,
// creates or removes it, or a work copy of the run beside it), the name its earlier file is
// kept under, the temporary the new file is written to and what the new file is (its size,
// the hash of its bytes and its modification time). Its last line holds a hash of all that came before, so a record with a
// line lost or a byte changed is known as damaged, never read as another one.
//
// A record acts only on what the folder shows, and only on files that are still what the cut
// commit left:
// - a folder is the commit's folder when it is the same folder (device and inode) or holds a
//   file of the commit (a kept earlier file or a temporary of the record's names, or a file
//   that is the commit's own new file). A folder that is away, an empty mount point or a
//   folder made again at that path is not: its entries stand, nothing is done there.
// - an earlier file is put back over the commit's own new file or where the target is gone;
//   where the target is still the earlier file itself (the kept file's other link, or the same
//   bytes as its kept copy) only the kept file goes; a file the commit created is removed only when it is the
//   commit's own. A target that is anything else is later work: it stays, and its kept
//   earlier file goes with the record.
// - an entry whose kept file and target are both gone, or whose kept file is gone while the
//   target is still the commit's new file (the kept file was deleted), stands.
// - a record that cannot be read whole stands: nothing it names is removed or renamed.
// A record that stands stays in the work folder and is tried again by every recovery.
//
// A folder under another path that shows the commit's files (the folder renamed, a stick
// mounted under another name) is that record's folder: a recovery given that folder resolves
// the record there by the same rules.
#pragma once
#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

struct RecordEntry {
    enum Kind : char {
        Replaced = 'R',  // a file that was there, replaced by the commit's new file
        Created = 'N',   // a new file where none was
        Removed = 'D',   // a file the commit removes
        WorkCopy = 'W',  // a work file of the run beside its outputs: goes when the commit is undone
    };
    Kind kind = Replaced;
    std::filesystem::path target;
    std::filesystem::path kept;  // where the earlier file is kept (Replaced, Removed)
    std::filesystem::path part;  // the temporary the new file is written to (Replaced, Created)
    FileIdentity made;           // the new file (Replaced, Created)
};

struct RecordFolder {
    std::filesystem::path folder;
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
};

struct CommitRecord {
    std::string subject;  // the log the command works on (UTF-8), for the user
    std::vector<RecordFolder> folders;
    std::vector<RecordEntry> entries;
};

// The record's bytes, and back. read_record is false when the text is not a whole record of
// this version.
std::string record_text(const CommitRecord& record);
bool read_record(std::string_view text, CommitRecord& record);

// A fresh record name in `folder`: "Wavecart_commit.<number>.<tag>.jnl", its number one past
// the highest of the records there, so records are taken in the order they were made.
std::filesystem::path new_record_name(const std::filesystem::path& folder);
// The name the record takes once the commit's renames are over.
std::filesystem::path done_name(const std::filesystem::path& record);
// True when `name` is the name of a commit's record, finished or not (also the names of
// earlier versions' records).
bool is_journal_name(std::string_view name);

// What an earlier file cannot be put back for.
enum class StandingWhy {
    Refused,    // the system refused the put-back (error_number says why)
    Away,       // the folder is away or is not the commit's folder (an empty mount point, a
                // folder made again), or neither the earlier file nor the target is there
    KeptGone,   // the kept earlier file was deleted; the target is still the commit's new file
};

// What one record's put-back did and what stands.
struct CommitOutcome {
    struct Standing {
        std::filesystem::path target;
        std::filesystem::path kept;  // empty: it had no earlier file
        StandingWhy why = StandingWhy::Refused;
        int error_number = 0;
    };
    std::filesystem::path record;
    std::string subject;
    std::vector<std::filesystem::path> put_back;    // earlier files back (or never replaced)
    std::vector<std::filesystem::path> removed;     // files the commit made, removed
    std::vector<std::filesystem::path> later_work;  // written after the commit: left as they are
    std::vector<Standing> not_put_back;
    std::vector<std::filesystem::path> targets;  // every file the commit touches, where it is now
    bool stands() const { return !not_put_back.empty(); }
};

// A record that cannot be used: nothing it names is touched.
struct DamagedRecord {
    enum Why { Unreadable, NotWhole, OldVersion };
    std::filesystem::path record;
    Why why = NotWhole;
    int error_number = 0;  // Unreadable: the system's reason
};

// What a recovery did.
struct Recovery {
    std::vector<CommitOutcome> commits;  // each record acted on, resolved or standing
    std::vector<DamagedRecord> damaged;
    std::vector<CommitOutcome> standing() const;
    // The standing commits that touch one of `files`.
    std::vector<CommitOutcome> touching(const std::vector<std::filesystem::path>& files) const;
    bool told_at_start() const;  // something the user is told of (a put-back, a record standing)
};

// Puts back the commit `record` describes (its record file `record_file`, or none): the rules
// above, every entry tried. When nothing stands, the record file goes.
CommitOutcome put_back_commit(const CommitRecord& record, const std::filesystem::path& record_file,
                              const std::vector<std::filesystem::path>& other_folders = {});

// Finishes every record in `folder` (the work folder): a record marked done only has its kept
// files removed; the others are put back, the newest first (a later commit's kept files are
// an earlier commit's new ones). `other_folders` are folders where a record's folder may stand
// under another path (the folders a Convert is about to write in).
Recovery recover_commits(const std::filesystem::path& folder,
                         const std::vector<std::filesystem::path>& other_folders = {});

// Stops a Convert that would write a file of a standing commit.
class StandingCommitError : public InputError {
public:
    explicit StandingCommitError(std::vector<CommitOutcome> standing);
    const std::vector<CommitOutcome>& standing() const { return standing_; }

private:
    std::vector<CommitOutcome> standing_;
};

}  // namespace wavecart
