// The outcomes of a put-back (core/frame/commit_record.h) that tell of a file or a folder, one
// row each: the list of CommitOutcome it fills, the letter of its line in the outcome a resolved
// record keeps until it was told ("<record>.undone"), its sentence in the recovery box with how
// each of its items is shown under it, and its words in the trace log. Whatever goes through
// the outcomes (the kept outcome written and read, whether there is anything to tell, the box,
// the trace log) goes through this table, in its order.
#pragma once
#include "core/frame/commit_record.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace wavecart {

// One item of an outcome's list: a file or a folder, and a second path where the list keeps one
// (later work: where its earlier file is kept beside it, if it is; a folder found under another
// path: the recorded folder first, then where it was found).
struct OutcomeItem {
    std::filesystem::path first;
    std::filesystem::path second;
};

// An outcome's list in CommitOutcome, item by item.
struct OutcomeList {
    bool two_paths;  // its items carry a second path
    std::vector<OutcomeItem> (*items)(const CommitOutcome& c);
    void (*add)(CommitOutcome& c, OutcomeItem item);
};

struct OutcomeKind {
    char letter;  // its line in the kept outcome
    OutcomeList list;
    // The box's words above its items; then, where one of them keeps a file beside it and where
    // nothing of the record stands, the words for that (none where null).
    const char* sentence;
    const char* kept_beside = nullptr;
    const char* once_resolved = nullptr;
    std::string (*shown)(const OutcomeItem& item) = nullptr;  // one item in the box (null: its file's block)
    const char* trace;                                        // the trace line's words before its paths
    std::string (*trace_paths)(const OutcomeItem& item) = nullptr;  // (null: its file)

    std::string box_sentence(const CommitOutcome& c) const;
    std::string box_item(const OutcomeItem& item) const;
    std::string trace_line(const OutcomeItem& item) const;
};

// Every outcome kind, in the order the box and the trace log tell them.
std::span<const OutcomeKind> outcome_kinds();

// The box's shapes the outcomes share with the rest of the recovery box: one file on lines of
// its own (a long path that wraps stays readable), and where a file's earlier file is, under it.
std::string file_block(const std::filesystem::path& p);
std::string kept_line(const std::filesystem::path& kept);

}  // namespace wavecart
