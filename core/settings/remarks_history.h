// The remarks phrase history files "Wavecart.rmk1" and "Wavecart.rmk2" in the program
// folder: a header line naming the file and the program version, then one phrase a line,
// trimmed, sorted by character code, without blanks or duplicates. Any number of phrases.
#pragma once
#include "core/settings/settings_store.h"

#include <string>
#include <vector>

namespace wavecart {

// Adds the current remarks texts (Rmks1_comment, Rmks2_comment) to their history files and
// rewrites both. A missing history file ends the program after a message.
void save_rmks2(SettingsStore& st, const std::string& Rmks1_comment, const std::string& Rmks2_comment);

// Rewrites one history file: header renewed, phrases trimmed, sorted, each kept once.
void dupe_chk(SettingsStore& st, const fs::path& path);

// The header line of a history file (CP932): "<name>  for Wavecart.exe  ver 5.44".
std::string rmk_header(const std::string& file_name);

// The phrases of a history file as they stand (header dropped, lines as read).
std::vector<std::string> read_rmk_phrases(const fs::path& path);

// A history file as the phrase editor reads it: the phrases as they stand, or what is
// wrong with the file (CP932 text naming the file and the line; empty when the file is
// fine). A file with the header alone is a good file with no phrase.
struct RmkList {
    std::vector<std::string> phrases;
    std::string problem;
};
RmkList read_rmk_list(const fs::path& path);

// Writes a history file: its header, then the phrases in order (trimmed when `trim`).
void write_rmk_list(const fs::path& path, const std::vector<std::string>& phrases, bool trim);

}  // namespace wavecart
