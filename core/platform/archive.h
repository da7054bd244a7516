// Taking one file out of a ZIP archive with libarchive. Only the member of the given name at
// the top of the archive is read; nothing else is written. An archive with an entry that
// could write outside its folder (a "..", an absolute path) or a link is refused whole, and
// the target is replaced in one piece only when the member was read completely.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace wavecart {

// Why an extraction failed; the number is the error code the user sees.
enum class UnzipCode : int {
    Ok = 0,
    Unreadable = 1,  // not a ZIP archive, truncated, bad checksum, missing
    Unsafe = 2,      // an entry with "..", an absolute path, or a link
    NoMember = 3,    // the archive holds no such member
    NotRegular = 4,  // the member is not a regular file
    TooLarge = 5,    // the member is larger than the limit
    WriteFailed = 6, // the target could not be written
};

struct UnzipResult {
    UnzipCode code = UnzipCode::Unreadable;
    std::string reason;  // UTF-8, empty on success
    bool ok() const { return code == UnzipCode::Ok; }
};

// True when a member name could write outside the extraction folder: a ".." component,
// a leading "/" or "\", or a drive letter ("C:"). "\" counts as a separator.
bool unsafe_member_name(std::string_view name);

// Reads the ZIP archive `archive` (member names in CP932), finds the regular file whose
// name equals `member` without regard to ASCII case (a leading "./" allowed), and writes
// its bytes to `target` through a temporary file renamed over it. The target is left as it
// was on every failure.
UnzipResult unzip_member(const std::filesystem::path& archive, std::string_view member,
                         const std::filesystem::path& target, std::int64_t max_bytes = 64LL << 20);

}  // namespace wavecart
