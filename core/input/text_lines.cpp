/*
 * Splits a file into lines inside one buffer: next() scans from the read position for a line end
 * and calls fill() when the buffer holds none. fill() drops the consumed front and appends another
 * block, so a line may span blocks. The views handed out point into that buffer, so the next
 * fill() invalidates them.
 */
#include "core/input/text_lines.h"

#include <cerrno>
#include <system_error>

namespace wavecart {

namespace {
constexpr size_t kBlock = 1 << 20;
}

TextLines::TextLines(const std::filesystem::path& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        throw std::filesystem::filesystem_error("cannot open file", path, std::error_code(errno, std::generic_category()));
    buf_.reserve(kBlock * 2);
}

TextLines::~TextLines() {
    if (file_) std::fclose(file_);
}

bool TextLines::fill() {
    if (eof_) return false;
    // The unread rest moves to the front, so offsets taken before this call no longer fit; next()
    // restarts its scan after each fill.
    buf_.erase(0, pos_);
    pos_ = 0;
    const size_t old = buf_.size();
    buf_.resize(old + kBlock);
    const size_t got = std::fread(buf_.data() + old, 1, kBlock, file_);
    buf_.resize(old + got);
    // A file of exactly one block gives a full first read; only the second, of 0 bytes, sets eof_.
    if (got < kBlock) {
        if (std::ferror(file_))
            throw std::filesystem::filesystem_error("cannot read file", path_, std::make_error_code(std::errc::io_error));
        eof_ = true;
    }
    return got > 0;
}

bool TextLines::next(std::string_view& line) {
    while (true) {
        const size_t n = buf_.size();
        size_t i = pos_;
        while (i < n && buf_[i] != '\n' && buf_[i] != '\r') ++i;
        if (i < n) {
            // A CR at the very end of the block may be the first half of CR LF.
            if (buf_[i] == '\r' && i + 1 == n && !eof_) {
                fill();
                continue;
            }
            line = std::string_view(buf_).substr(pos_, i - pos_);
            size_t end = i + 1;
            if (buf_[i] == '\r' && end < buf_.size() && buf_[end] == '\n') ++end;
            pos_ = end;
            ++line_no_;
            return true;
        }
        if (!eof_) {
            fill();
            continue;
        }
        if (pos_ < buf_.size()) {
            line = std::string_view(buf_).substr(pos_);
            pos_ = buf_.size();
            ++line_no_;
            return true;
        }
        return false;
    }
}

}  // namespace wavecart
