/*
 * Loads a text file into separate strings and writes such lists back whole, reading through
 * TextLines and replacing through AtomicFile.
 */
#include "core/frame/text_lines.h"

#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"

namespace wavecart {

std::vector<std::string> read_lines(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = read_whole_file(path);
    } catch (const std::filesystem::filesystem_error&) {
        throw AppFault(kErrFileNotFound, path_text(path));
    }
    std::vector<std::string> lines;
    // The lines are views into `bytes`, so each is copied into its own string before `bytes` goes
    // away.
    TextLines reader(bytes);
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    return lines;
}

void write_lines_atomic(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    AtomicFile out(path);
    for (const auto& l : lines) {
        out.write(l);
        out.write("\r\n");
    }
    out.commit();
}

}  // namespace wavecart
