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

struct OutcomeKind {
    char letter;     // its line in the kept outcome
    bool two_paths;  // its items carry a second path
    std::vector<OutcomeItem> (*items)(const CommitOutcome& c);
    void (*add)(CommitOutcome& c, OutcomeItem item);
    std::string (*sentence)(const CommitOutcome& c);  // the box's words above its items
    std::string (*shown)(const OutcomeItem& item);    // one item in the box
    std::string (*traced)(const OutcomeItem& item);   // one item's trace line
};

// Every outcome kind, in the order the box and the trace log tell them.
std::span<const OutcomeKind> outcome_kinds();

// The box's shapes the outcomes share with the rest of the recovery box: one file on lines of
// its own (a long path that wraps stays readable), and where a file's earlier file is, under it.
std::string file_block(const std::filesystem::path& p);
std::string kept_line(const std::filesystem::path& kept);

}  // namespace wavecart
