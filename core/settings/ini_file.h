// An INI file held in memory as sections of key/value entries: select a section, read,
// set and delete values in it, test whether a text is a whole number of 16 bits, and
// write sections back to the file. Section and key names are looked up without regard to
// ASCII case; values are texts. The window-position file goes through this class.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

class CIniFile {
public:
    // Reads the whole file. A missing file loads as empty and gives true. A file that cannot
    // be read loads as empty and gives false. A section whose name occurs twice in the file
    // is left out altogether (its name goes to DroppedSections) and the result is false.
    bool Load(const std::filesystem::path& path);
    // Writes one section, or every section in order when `section` is empty (stopping at
    // the first that fails; false when there is none). Lines without "=" are not written back.
    bool Save(const std::string& section);

    const std::string& NowSection() const { return now_; }
    // Selects a section, adding it when missing; the same name in the same case does nothing.
    void NowSection(const std::string& name);
    // Whether the selected section was found in the loaded file (or has since been written).
    bool IsExist() const { return exist_; }
    const std::vector<std::string>& Sections() const { return names_; }
    // The current section's key names as spelled, in entry order.
    const std::vector<std::string>& Keys() const { return keys_; }

    void DeleteData(const std::string& key);
    // The key's value in the current section; "" when missing (a line without "=" gives its text).
    std::string data(const std::string& key) const;
    // Sets the value; the key moves to the end of the section. Throws without a current section.
    void data(const std::string& key, const std::string& value);
    static bool IsLng(std::string_view text);  // whole number (rounded) within -32768..32767

    // Names of sections that occurred more than once in the loaded file.
    const std::vector<std::string>& DroppedSections() const { return dropped_; }
    const std::filesystem::path& path() const { return path_; }

private:
    struct Entry {
        std::string lkey;                  // the key in lower case
        std::string key;                   // the key as spelled
        std::optional<std::string> value;  // nothing for a line without "="
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section* current();
    const Section* current() const;
    bool SaveSection(const std::string& section);

    std::filesystem::path path_;
    std::string now_;
    int current_ = -1;
    bool exist_ = false;
    std::vector<Section> sections_;
    std::vector<std::string> names_;
    std::vector<std::string> keys_;
    std::vector<std::string> dropped_;
};

}  // namespace wavecart
