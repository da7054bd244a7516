// The record a commit of several files keeps while it replaces them (core/frame/commit_group.h),
// and what puts a cut-short commit's earlier files back.
//
// A record's life:
// - a commit that ends: written (before any rename) -> the renames -> marked done
//   ("<record>.done") -> its kept earlier files removed -> gone;
// - a commit cut short (a kill, a power cut, a failed rename): put back -> its outcome kept
//   ("<record>.undone") -> told to the user -> gone.
// A record names the command's subject (the log, and the files it rewrites), each folder it
// writes in (with the folder's device, inode and birth time) and, for each file, what the
// commit does to it, the name its earlier file is kept under, the temporary the new file is
// written to, and the identities of the file the commit wrote and of the earlier file. Its last
// line holds a hash of all before it: a record with a line lost or a byte changed is damaged,
// never read as another. Only a record its running user owns, that nobody else may write and
// whose every path is absolute, normal and in a folder it lists is acted on
// (commit_record_text.cpp); any other is left as it is and told.
//
// A put-back answers three questions, in this order:
// 1. Which folder: the one that shows the commit's files (a kept earlier file, a temporary of
//    the record's names, or a target holding the commit's own new file), the recorded folder
//    itself first (commit_record_folders.cpp). A folder that shows none stands as away, and
//    nothing is done there.
// 2. Which records wait: records are undone the newest first; a record stands untouched while
//    a later one naming any of its files stands or cannot be used (commit_record_putback.cpp).
// 3. What each entry does, by what its target holds now (commit_record_putback.cpp): the
//    commit's own new file or nothing gives way to the kept earlier file; its earlier file
//    again is told put back; later work stays, its earlier file kept beside it, or told gone
//    where the user deleted the kept file; a kept file changed since the commit is no earlier
//    file: it and its target stay as they are; a file the commit created or a work copy goes
//    only while it is the file the commit wrote. A record of the version before keeps no
//    earlier file's identity: where its kept file is gone, a target that is not the cut run's
//    file is left as it is, told as one it cannot tell. A put-back the system refuses stands
//    and is tried again by every recovery.
#pragma once
#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wavecart {

// The identity of the file at `path` as it is now (never through a link); `known` is false
// when it is not a regular file that can be read.
FileIdentity identity_of(const std::filesystem::path& path);
// True when `now` is the file `then` describes: the same size and the same bytes. Times do not
// count: a touch or a copy leaves the file what it was.
bool same_file(const FileIdentity& then, const FileIdentity& now);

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
    // The file the commit wrote: its new file (Replaced, Created) or the run's work copy
    // (WorkCopy), as it was when the record was made.
    FileIdentity written;
    // The earlier file as the commit found it (Replaced, Removed): a put-back tells a target
    // back in its place only where it holds this file again. Not known in a record written
    // before records kept it.
    FileIdentity earlier;
};

// A folder's device, inode and birth time (nanoseconds since the epoch; 0 where the file
// system gives none). No inode: no folder there, or a record that gives no numbers.
struct FolderNumbers {
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
    std::int64_t birth_ns = 0;
    bool known() const { return ino != 0; }
};

struct RecordFolder {
    std::filesystem::path folder;
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
    std::int64_t birth_ns = 0;  // nanoseconds since the epoch; 0 where the file system gives none
    // Where a put-back found the folder by its files, written into the record before the
    // put-back's first step (empty until then), with that folder's device, inode and birth
    // time: a put-back cut short goes on in that folder, once the steps already taken have
    // left nothing of the commit's to find it by.
    std::filesystem::path found;
    std::uint64_t found_dev = 0;
    std::uint64_t found_ino = 0;
    std::int64_t found_birth_ns = 0;
};

struct CommitRecord {
    std::string subject;  // the log the command works on (UTF-8), for the user
    std::vector<RecordFolder> folders;
    std::vector<RecordEntry> entries;
};

// `folder` as a record lists it: its path, device, inode and birth time (through the test seam
// below).
RecordFolder record_folder(const std::filesystem::path& folder);

// The record's bytes, and back. read_record is false when the text is not a whole record of
// this version ("Wavecart commit record 4", or the version 3 before it, whose entries keep no
// earlier file's identity); whether a whole record may be acted on is the
// recovery's check (see above).
std::string record_text(const CommitRecord& record);
bool read_record(std::string_view text, CommitRecord& record);

// A fresh record name in `folder`: "Wavecart_commit.<number>.<tag>.jnl", its number one past
// the highest of the records there, so records are taken in the order they were made.
std::filesystem::path new_record_name(const std::filesystem::path& folder);
// The name the record takes once the commit's renames are over ("<record>.done").
std::filesystem::path done_name(const std::filesystem::path& record);
// The name of a resolved record waiting to be told ("<record>.undone").
std::filesystem::path undone_name(const std::filesystem::path& record);
// True when `name` is the name of a commit's record: unfinished, finished or resolved (also the
// names of earlier versions' records).
bool is_record_name(std::string_view name);

// What an earlier file cannot be put back for.
enum class StandingWhy {
    Refused,  // the system refused the put-back (error_number says why)
    Away,     // no folder that shows the commit's files was found, or neither the earlier
              // file nor the target is there
    LaterWaits,  // a later cut commit on one of its files is not put back yet, or its record
                 // cannot be used: records are undone the newest first
};

// What one record's put-back did and what stands. Each list of what it did to a file or a folder
// is a row of core/frame/commit_outcome.h, with its letter, its sentence and its trace words.
struct CommitOutcome {
    struct Standing {
        Standing() = default;
        Standing(std::filesystem::path target_, std::filesystem::path kept_, StandingWhy why_, int error_number_ = 0,
                 std::filesystem::path later_record_ = {}, bool had_earlier_ = false)
            : target(std::move(target_)), kept(std::move(kept_)), why(why_), error_number(error_number_),
              later_record(std::move(later_record_)), had_earlier(had_earlier_ || !kept.empty()) {}
        std::filesystem::path target;
        std::filesystem::path kept;  // where its earlier file is kept, named only while it is there
        StandingWhy why = StandingWhy::Refused;
        int error_number = 0;
        std::filesystem::path later_record;  // LaterWaits: the later commit's record
        // LaterWaits: the file of this commit the later record names (a work copy or an output);
        // empty where the later record's files cannot be read, which holds every earlier record.
        std::filesystem::path later_file;
        // It had an earlier file, kept aside by the commit (which `kept` names while it is there).
        bool had_earlier = false;
    };
    // A target left as it is, with the file kept beside it at `kept` (none where empty).
    struct KeptBeside {
        std::filesystem::path target;
        std::filesystem::path kept;
    };
    // A folder of the record found under another path (renamed, mounted elsewhere, copied).
    struct Moved {
        std::filesystem::path recorded;
        std::filesystem::path found;
    };
    std::filesystem::path record;  // the record file (its unfinished name), empty for none
    std::string subject;
    std::vector<std::filesystem::path> put_back;  // holding their earlier file again (or never replaced)
    std::vector<std::filesystem::path> removed;   // files the commit created, or its work copies, removed
    std::vector<KeptBeside> later_work;           // left as they are, their earlier file kept beside them
    // The kept file no longer holds the earlier file the record noted (it was changed after the
    // commit): it is no earlier file to put back. The target and the kept file are left as they
    // are, the kept file beside it at `kept`.
    std::vector<KeptBeside> kept_changed;
    // The kept earlier file was deleted by the user: the target is still the cut run's file.
    std::vector<std::filesystem::path> kept_gone;
    // The kept earlier file was deleted and the target holds neither it nor the cut run's file:
    // later work whose earlier file is gone, left as it is.
    std::vector<std::filesystem::path> earlier_gone;
    // The kept earlier file is gone and the target is not the cut run's file, in a record of the
    // version before, which keeps no earlier file's identity: the target may hold its earlier
    // file (put back by a put-back cut short) or later work, and is left as it is.
    std::vector<std::filesystem::path> cannot_tell;
    // The kept earlier file was deleted and the target is not there either.
    std::vector<std::filesystem::path> absent;
    std::vector<Standing> not_put_back;
    std::vector<Moved> moved;
    // A folder at the record's own path, put back there, whose device, inode and birth time
    // differ from the recorded ones: a copy, or a drive mounted again. The record's own folder,
    // should it still stand under another name, was not put back.
    std::vector<std::filesystem::path> copy_at_path;
    std::vector<std::filesystem::path> targets;  // every file the commit touches, where it is now
    bool stands() const { return !not_put_back.empty(); }
    bool changed_or_tells() const;  // anything to tell the user
};

// A record that is not acted on: nothing it names is touched.
struct DamagedRecord {
    enum Why {
        Unreadable,      // the system refused to read it (error_number says why)
        NotWhole,        // a line lost or a byte changed
        OldVersion,      // an earlier version's record
        NotOwned,        // another user owns it (or it is no regular file)
        OthersMayWrite,  // a group or others may write it
        PathNotNormal,   // a path in it is not absolute, or has a "." or ".." part
        NotInItsFolder,  // a file it names stands in no folder it lists
        NoIdentity,      // a file it would remove carries no identity
    };
    std::filesystem::path record;
    Why why = NotWhole;
    int error_number = 0;  // Unreadable: the system's reason
    std::string subject;   // the log its readable lines name (may be empty)
    std::vector<std::filesystem::path> files;  // the files its readable lines name (targets)
    // The outputs its subject line names beside the log (a record of this version), told where
    // no line of a file can be read.
    std::vector<std::filesystem::path> outputs;
};

// What a recovery did.
struct Recovery {
    std::vector<CommitOutcome> commits;  // each record acted on or waiting to be told: resolved or standing
    std::vector<DamagedRecord> damaged;  // damaged or untrusted
    std::vector<CommitOutcome> standing() const;
    // The standing commits that touch one of `files`.
    std::vector<CommitOutcome> touching(const std::vector<std::filesystem::path>& files) const;
    bool to_tell() const;  // anything the user is told of
};

// Puts back the commit `record` describes (its record file `record_file`, or none): the rules
// above, every entry tried. When nothing stands, the record file becomes "<record>.undone"
// holding the outcome, to be forgotten once told.
CommitOutcome put_back_commit(const CommitRecord& record, const std::filesystem::path& record_file,
                              const std::vector<std::filesystem::path>& other_folders = {});

// Finishes every record in `record_folder` (the work folder): a record marked done only has its
// kept files removed (the record stays while one of them is not found or will not go); the
// others are put back, the newest first (a later commit's kept files are an earlier commit's
// new ones), each waiting while a later one on its files does not resolve; a resolved one
// waiting to be told is told again as it was. `other_folders` are folders where a record's folder may stand under another path (the
// folders a Convert is about to write in).
Recovery recover_commits(const std::filesystem::path& record_folder,
                         const std::vector<std::filesystem::path>& other_folders = {});

// Once the user was told of a recovery (after its box): the resolved records go. A start killed
// before this tells them again at the next.
void forget_told(const Recovery& recovery);
// The same for one commit's outcome (the put-back of a commit that failed in this process).
void forget_told(const CommitOutcome& outcome);

// A commit whose rename failed, after its in-process put-back: names the output the user knows
// (the target that failed) and carries what the put-back did.
class CommitFailed : public WriteError {
public:
    CommitFailed(const WriteError& cause, CommitOutcome put_back);
    const CommitOutcome& put_back() const { return put_back_; }

private:
    CommitOutcome put_back_;
};

// Test seam: while set, every reading of a folder's numbers passes through it, the commit's
// (record_folder) and the recovery's alike (a test makes a folder made again show the recorded
// device and inode, where the file system would not reuse one, or another birth time). Only
// where two paths are compared with each other is it passed by (commit_record_parts.h). An
// empty hook takes it away.
using FolderStatHook = std::function<void(const std::filesystem::path& folder, FolderNumbers& numbers)>;
void set_folder_stat_hook(FolderStatHook hook);

}  // namespace wavecart
