// File and path utilities. Paths are UTF-8 with "/" as the separator. Names the program
// looks up are matched without regard to case, as on Windows.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wavecart {

namespace fs = std::filesystem;

// True when a regular file of that name exists (a folder or a pattern gives false).
bool gfFileExists(const fs::path& path);

// Deletes the file, or every file whose name matches the last component when it holds
// "?" (one character) or "*" (any run); names compared without regard to case. Read-only
// files go too; any failure is ignored.
void gfDeleteFile(const fs::path& pattern);

// Makes the folder and those on its way that are missing. A folder that cannot be made is
// a WriteError naming it; a file standing in its place, or in the place of a folder on its
// way, is told as a folder that cannot be made for a file of that name.
void make_folder(const fs::path& folder);

// `part` 1 gives the folder with its trailing "/", 2 the file name, 3 the base name, 4 the
// extension without the dot. The path is trimmed of blanks first.
std::string GetPathPart(std::string_view path, int part);

struct FileParts {
    std::string file_name;  // name with extension
    std::string file_ext;   // extension without the dot, "" when none
    std::string file_dir;   // folder ending with "/"
    std::string file_stem;  // folder and base name ending with the dot before the extension
    std::string dup_name;   // stem followed by "dup"
};

// The parts of an existing file's path; nothing when no file exists there.
std::optional<FileParts> SetFileParts(const fs::path& path);

// The number of line ends in the file plus one (1 for an empty file, the number of lines
// when the last line has no end). Opens the file for reading only; a missing file throws.
long CountLines(const fs::path& path);
// The same count of a text in memory.
long count_text_lines(std::string_view text);

// The text before the first NUL byte.
std::string_view TrimAtNull(std::string_view text);

// A path fitted into a label of 40 or `width` bytes of CP932: the head of the path, then
// ".../" and the last component. ShortenPathN also turns blanks into "_" when it shortens.
std::string ShortenPath40(std::string_view utf8_path);
std::string ShortenPathN(std::string_view utf8_path, long width);

// DOS-style wildcard match ("?" one character, "*" any run), without regard to ASCII case.
bool wildcard_match_nocase(std::string_view pattern, std::string_view name);

// Equality of names without regard to ASCII case.
bool equals_nocase(std::string_view a, std::string_view b);

// The entry of `dir` whose name equals `name` without regard to case: the exact name when
// it exists, else the first case-free match; nothing when none.
std::optional<fs::path> find_nocase(const fs::path& dir, std::string_view name);

// `path` with its last component looked up without regard to case in its folder; the path
// unchanged when nothing matches.
fs::path resolve_nocase(const fs::path& path);

// A path read from a CP932 file (a setting, the converter's hand-over file) as a file-system
// path. CP932 decodes 〜 (U+301C, what input methods on Linux type) as ～ (U+FF5E), and so
// for −/－, ‖/∥, ¢/￠, £/￡ and ¬/￢: where the name as decoded does not exist, a name on
// disk that differs only in these characters is taken. The decoded path when none is found.
fs::path path_from_cp932(std::string_view cp932);

// A path (a folder path with its trailing "/") as CP932 text to be written into a CP932
// file. A path with a character CP932 cannot hold ("café") is an InputError naming the
// path and the character, never a path with "?" in it.
std::string path_to_cp932(const fs::path& path);
std::string dir_to_cp932(const fs::path& dir);

// A path as text (UTF-8), and a folder path as text with a trailing "/".
std::string path_text(const fs::path& path);
std::string dir_text(const fs::path& dir);

}  // namespace wavecart
