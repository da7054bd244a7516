/*
 * Maps a log and turns a failure into an InputError: map_log_file catches the filesystem_error and
 * hands its error number to unreadable_log, which words the reason.
 */
#include "core/input/log_file.h"

#include "core/frame/paths.h"

namespace wavecart {

InputError unreadable_log(const std::filesystem::path& path, int error_number) {
    return InputError(path_text(path), 0, file_failure_reason(error_number));
}

void map_log_file(std::optional<MappedFile>& file, const std::filesystem::path& path) {
    try {
        file.emplace(path);
    } catch (const std::filesystem::filesystem_error& e) {
        throw unreadable_log(path, e.code().value());
    }
}

}  // namespace wavecart
