// Reads a text file line by line in large blocks, accepting CR LF, LF and CR line ends. The
// file is opened for reading only.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace wavecart {

class TextLines {
public:
    // Opens the file; throws a filesystem_error when it cannot be opened.
    explicit TextLines(const std::filesystem::path& path);
    ~TextLines();
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    // The next line without its line end, valid until the next call; false at the end. A
    // last line without a line end is still a line; an empty file has no line.
    bool next(std::string_view& line);
    // 1-based number of the line `next` gave last.
    long line_number() const { return line_no_; }

private:
    bool fill();  // reads more of the file after the unread rest; false at its end

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::string buf_;
    size_t pos_ = 0;
    bool eof_ = false;
    long line_no_ = 0;
};

}  // namespace wavecart
