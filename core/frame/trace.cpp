#include "core/frame/trace.h"

#include "core/frame/codepage.h"

namespace wavecart {

TraceLog::~TraceLog() { close(); }

bool TraceLog::open(const std::filesystem::path& path) {
    close();
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void TraceLog::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void TraceLog::line(std::string_view utf8) { raw_line(utf8_to_cp932(utf8)); }

void TraceLog::raw_line(std::string_view cp932) {
    if (!file_) return;
    std::fwrite(cp932.data(), 1, cp932.size(), file_);
    std::fwrite("\r\n", 1, 2, file_);
    std::fflush(file_);
}

}  // namespace wavecart
