// The INI engine behind every settings file: CP932 text, lines ended by CR LF. Section and
// key names are compared without regard to ASCII case; a value is read back whole; a write
// replaces a key's value where the key stands, adds a missing key at the end of its section
// and a missing section at the end of the file, and creates the file at its first write.
// Lines the engine does not change (comments, blank lines, other sections) stay as they are.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

namespace fs = std::filesystem;

// Equality of two CP932 names without regard to the case of single-byte letters (the
// second byte of a double-byte character is compared as it is).
bool names_equal_nocase(std::string_view a, std::string_view b);

// An INI file held as its lines. Load it, read or change it, save it.
class Profile {
public:
    // A missing file gives an empty profile; nothing when the file exists but cannot be read.
    static std::optional<Profile> load(const fs::path& path);
    // An empty profile from text (tests and callers that already hold the bytes).
    static Profile from_text(std::string_view bytes);

    // The value of the key in the first section of that name; nothing when the section or
    // the key is missing (a line without "=" has no value). Blanks and tabs around the
    // value are removed.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // Sets the key's value (see the file comment for where it goes).
    void set(std::string_view section, std::string_view key, std::string_view value);

    bool has_section(std::string_view section) const;
    // Every section name in file order (a name that occurs twice is listed twice).
    std::vector<std::string> section_names() const;
    // The lines of the first section of that name, blank lines left out: "key=value"
    // with blanks around key and value removed, or the trimmed line when it has no "=".
    std::vector<std::string> section_lines(std::string_view section) const;
    // Replaces the body of the first section of that name by `lines` (adding the section at
    // the end when missing) and removes every later section of the same name.
    void replace_section(std::string_view section, const std::vector<std::string>& lines);

    // The file's text: every line followed by CR LF.
    std::string text() const;
    // Writes the text through the program's one file writer; a WriteError when any step
    // fails (the old file then stays as it was).
    void save(const fs::path& path) const;

private:
    // Positions of the sections: header line index, end (one past the body's last line).
    struct SectionSpan {
        std::string name;
        size_t header;
        size_t end;
    };
    std::vector<SectionSpan> spans() const;
    std::optional<SectionSpan> find_section(std::string_view section) const;

    std::vector<std::string> lines_;
};

// The private-profile functions on one file: each call loads, reads or changes, and saves.
// A missing key gives `default_value`.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view default_value, const fs::path& path);
// False when the file cannot be read or written.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const fs::path& path);
bool WritePrivateProfileSection(std::string_view section, const std::vector<std::string>& lines,
                                const fs::path& path);

}  // namespace wavecart
