// A log that cannot be read, told as what the system found: the file named, and why in
// Japanese (gone, not permitted, a folder, a drive that fails to read). Every reader of a log
// tells it so, at its opening and again at Convert, when the log may have gone meanwhile.
#pragma once
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"

#include <filesystem>
#include <optional>

namespace wavecart {

// The InputError of the log `path` that an operation could not read, by the system's error
// number of the failure.
InputError unreadable_log(const std::filesystem::path& path, int error_number);

// Maps the whole log into `file`; a log that cannot be opened or read is unreadable_log.
void map_log_file(std::optional<MappedFile>& file, const std::filesystem::path& path);

}  // namespace wavecart
