// The duplicate-check list (".dup" beside the input log): every contact's call band by
// band (1.9, 3.5, 7, 14, 21, 28 MHz), grouped by the last character of the base call and
// sorted, six calls to a line, so that repeated calls stand side by side.
#pragma once
#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/run/app_state.h"

#include <filesystem>
#include <string>
#include <vector>

namespace wavecart {

// What the list takes of one contact of the country-split log (CP932 text).
struct DupEntry {
    std::string call;       // the call as logged
    std::string base_call;  // the base call (its last character names the group)
    std::string band;       // band or frequency text
};

// The whole list text (CR LF line ends); empty when no contact is on a listed band.
std::string dup_list_text(const std::vector<DupEntry>& entries);

// The list's file name: the input path with its extension replaced by "dup".
std::filesystem::path dup_list_path(const std::filesystem::path& in_name);

// Writes the list for `entries` to `list` (whole or not at all); when no band has a contact
// no list is written and an earlier list is removed. True when a list was written. The new
// list (or the removal) joins `keep` and happens when the group commits.
bool wpx_dupe_chk(AppState& st, const std::vector<DupEntry>& entries, const std::filesystem::path& list,
                  CommitGroup& keep);

}  // namespace wavecart
