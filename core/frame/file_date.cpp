/*
 * Gives a file's modification time, unless a fixed date has been set for its path. Setting and
 * looking up share one map under one mutex, keyed by the lexically normal path, so "a/./b" and
 * "a/b" meet in one entry.
 */
#include "core/frame/file_date.h"

#include <sys/stat.h>

#include <ctime>
#include <map>
#include <mutex>
#include <system_error>

namespace wavecart {

namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::map<std::filesystem::path, DateTime>& fixed_dates() {
    static std::map<std::filesystem::path, DateTime> m;
    return m;
}

}  // namespace

std::optional<DateTime> file_date(const std::filesystem::path& path) {
    {
        // Held for the map only; the file system is asked after it is released.
        std::lock_guard g(lock());
        auto& m = fixed_dates();
        if (!m.empty()) {
            auto it = m.find(path.lexically_normal());
            // Returned without looking at the disk, so the file need not exist.
            if (it != m.end()) return it->second;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) return std::nullopt;
    const std::time_t t = sb.st_mtime;
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string file_date_text(const std::filesystem::path& path) {
    auto d = file_date(path);
    return d ? format_datetime(*d) : std::string();
}

void set_file_date(const std::filesystem::path& path, std::optional<DateTime> fixed) {
    std::lock_guard g(lock());
    if (fixed) {
        fixed_dates()[path.lexically_normal()] = *fixed;
    } else {
        fixed_dates().erase(path.lexically_normal());
    }
}

}  // namespace wavecart
