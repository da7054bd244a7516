#include "core/frame/trace.h"

#include "core/frame/codepage.h"

#include <fcntl.h>
#include <unistd.h>

namespace wavecart {

TraceLog::~TraceLog() { close(); }

bool TraceLog::open(const std::filesystem::path& path) {
    close();
    path_ = path;
    // The log grows while the program runs, so it is written in place; a link planted at its
    // name is not followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "wb");
    if (!file_) ::close(fd);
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
