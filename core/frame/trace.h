// The run's trace log: one Shift-JIS text file, lines ended by CR LF, written one whole line
// at a time and flushed, so that the file on disk is whole whenever the program stops.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace wavecart {

class TraceLog {
public:
    TraceLog() = default;
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // Creates (or replaces) the file and keeps it open; false when it cannot be created.
    bool open(const std::filesystem::path& path);
    void close();
    bool is_open() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    // Writes a line given in UTF-8 (converted to CP932).
    void line(std::string_view utf8);
    // Writes a line that is already CP932 bytes (copies of settings files).
    void raw_line(std::string_view cp932);

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace wavecart
