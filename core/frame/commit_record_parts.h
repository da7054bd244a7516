// What the three parts of a commit's record share: its text and trust
// (commit_record_text.cpp), where its folders stand (commit_record_folders.cpp), and the order
// of records with the put-back's steps (commit_record_putback.cpp). Nothing outside them uses
// it; core/frame/commit_record.h is the record's face to the rest of the program.
#pragma once
#include "core/frame/commit_record.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace wavecart::record_parts {

// The names a record takes once its commit's renames are over, and once it was put back.
inline constexpr std::string_view kDoneExt = ".done";
inline constexpr std::string_view kUndoneExt = ".undone";

// ---- its text and trust ----

// The number in a record's name (0 for an earlier version's name).
unsigned long record_number(std::string_view name);
// Every entry of `folder` with a record's name but a folder.
std::vector<std::filesystem::path> records_in(const std::filesystem::path& folder);
// A record's file written for its owner alone, whole or not at all.
void write_owned(const std::filesystem::path& p, const std::string& text);
// The record at `p`, when it can be trusted; otherwise why not goes to `damaged`.
bool load(const std::filesystem::path& p, CommitRecord& r, std::vector<DamagedRecord>& damaged);
// What a resolved record did, and back; the outcome kept at `undone`, or why it cannot be told.
std::string outcome_text(const CommitOutcome& c);
bool read_outcome(std::string_view text, CommitOutcome& c);
bool load_outcome(const std::filesystem::path& undone, CommitOutcome& c, std::vector<DamagedRecord>& damaged);

// ---- where its folders stand ----

// A file's entry in its folder, as it is now (never through a link).
struct Entry {
    bool there = false;
    struct stat sb {};
};
Entry look(const std::filesystem::path& p);
// True when the file at `p` (its entry `now`) is the file `id` describes: a regular file of its
// size and bytes (the size, from the entry, spares reading a file that cannot be it).
bool holds(const FileIdentity& id, const std::filesystem::path& p, const Entry& now);
// True when the file at `p` is the file the entry's commit wrote.
bool is_written(const RecordEntry& e, const std::filesystem::path& p, const Entry& now);
// A path given by the caller as the record writes paths: absolute, normal, with no separator
// at its end.
std::filesystem::path plain(const std::filesystem::path& folder);

// A folder's numbers are read by numbers_of alone and compared by same_folder alone. A reading
// to be compared with numbers a record holds goes through the test seam, as the record's own
// were read (record_folder, mark_found); a reading to be compared with another path's reading
// passes it by: two paths are one folder only by what the file system says, and the seam may
// show a folder made again with the numbers of one that still stands elsewhere.
enum class Seam { Through, PassedBy };
// The numbers of the folder at `at` (none known where no folder is there).
FolderNumbers numbers_of(const std::filesystem::path& at, Seam seam = Seam::Through);
// True when `a` and `b` are known and one folder's: the same device and inode, and the same
// birth time where both give one.
bool same_folder(const FolderNumbers& a, const FolderNumbers& b);
// The numbers a record gives its folder `f`, and those noted for where a put-back found it.
FolderNumbers recorded_numbers(const RecordFolder& f);
FolderNumbers found_numbers(const RecordFolder& f);

// Where a folder of the record stands now.
struct Place {
    std::filesystem::path at;  // empty: not found
    bool evident = false;      // it shows the commit's files now
};
// Where each folder of the record stands now (two folders of one record never in one).
std::vector<Place> places_of(const CommitRecord& r, const std::vector<std::filesystem::path>& others);
// False when the folder at `at` is known not to be the recorded folder `f` itself.
bool is_recorded_folder(const RecordFolder& f, const std::filesystem::path& at);
// `r` with where each folder was found written beside it; false when nothing new was found.
bool mark_found(CommitRecord& r, const std::vector<Place>& places);

}  // namespace wavecart::record_parts
