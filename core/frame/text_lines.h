// Lines of a whole text read one after another; a line ends at CR LF, LF or CR.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    // The lines are views into the text: a temporary would be gone before they are read.
    explicit TextLines(std::string&&) = delete;
    // The next line without its end; false at the end of the text (a text that ends with a
    // line end has no empty line after it).
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        // A plain scan: find_first_of calls memchr once per byte.
        size_t end = pos_;
        while (end < text_.size() &&
               (static_cast<unsigned char>(text_[end]) > '\r' || (text_[end] != '\r' && text_[end] != '\n')))
            ++end;
        line = text_.substr(pos_, end - pos_);
        pos_ = end;
        if (pos_ < text_.size()) {
            if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
            ++pos_;
        }
        ++number_;
        return true;
    }
    // 1-based number of the line `next` gave last.
    long number() const { return number_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    long number_ = 0;
};

// Every line of a text file, without line ends; a missing file is an AppFault
// (file not found).
std::vector<std::string> read_lines(const std::filesystem::path& path);

// Writes the lines, each ended by CR LF, under a temporary name beside `path` and renames
// it over `path` when complete.
void write_lines_atomic(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace wavecart
