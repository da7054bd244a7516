#include "core/platform/archive.h"

#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <memory>
#include <optional>

namespace wavecart {

namespace {

struct ReaderCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderCloser>;

UnzipResult fail(UnzipCode code, std::string reason) { return {code, std::move(reason)}; }

// Why the library failed: a failure of the system (the archive missing or unreadable) by its
// Japanese reason, anything about the archive's own bytes in the library's words (the
// library marks those with EILSEQ, its misuse with EINVAL, anything else with -1).
std::string library_error(archive* a) {
    const int err = archive_errno(a);
    if (err > 0 && err != EILSEQ && err != EINVAL) return file_failure_reason(err);
    const char* e = archive_error_string(a);
    return e ? std::string(e) : std::string("unknown error");
}

// The member name without a leading "./" and without the "/" that ends a folder's name.
std::string_view plain_name(std::string_view name) {
    while (name.substr(0, 2) == "./") name.remove_prefix(2);
    while (!name.empty() && name.back() == '/') name.remove_suffix(1);
    return name;
}

}  // namespace

bool unsafe_member_name(std::string_view name) {
    std::string n(name);
    for (char& c : n)
        if (c == '\\') c = '/';
    if (n.empty()) return false;
    if (n.front() == '/') return true;
    if (n.size() >= 2 && n[1] == ':' && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z'))) return true;
    size_t start = 0;
    while (start <= n.size()) {
        size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        if (std::string_view(n).substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

UnzipResult unzip_member(const std::filesystem::path& archive_path, std::string_view member,
                         const std::filesystem::path& target, std::int64_t max_bytes) {
    Reader a(archive_read_new());
    if (!a) return fail(UnzipCode::Unreadable, "libarchive could not start");
    archive_read_support_format_zip(a.get());
    // Member names written by Japanese Windows tools are CP932.
    archive_read_set_options(a.get(), "zip:hdrcharset=CP932");
    if (archive_read_open_filename(a.get(), archive_path.c_str(), 64 * 1024) != ARCHIVE_OK)
        return fail(UnzipCode::Unreadable, library_error(a.get()));

    // The member goes straight into a temporary file beside the target, which becomes the
    // target only once the whole archive has been read without fault.
    std::optional<AtomicFile> out;
    std::int64_t written = 0;
    bool found = false;
    std::string member_problem;  // the member was there but could not be taken
    UnzipCode member_code = UnzipCode::Ok;
    archive_entry* entry = nullptr;
    while (true) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        // A warning is a name that the locale cannot show; the raw name is still there.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return fail(UnzipCode::Unreadable, library_error(a.get()));
        const char* raw = archive_entry_pathname(entry);
        const std::string name = raw ? raw : "";
        const auto type = archive_entry_filetype(entry);
        if (unsafe_member_name(name)) return fail(UnzipCode::Unsafe, "unsafe entry name: " + name);
        if (type == AE_IFLNK || archive_entry_hardlink(entry) != nullptr)
            return fail(UnzipCode::Unsafe, "link entry: " + name);
        const bool wanted = !found && equals_nocase(plain_name(name), member);
        if (wanted && type != AE_IFREG) {
            member_code = UnzipCode::NotRegular;
            member_problem = "not a regular file: " + name;
        }
        if (!wanted || type != AE_IFREG) {
            // Every other entry is read through, so a broken archive shows before anything
            // is written.
            if (archive_read_data_skip(a.get()) != ARCHIVE_OK) return fail(UnzipCode::Unreadable, library_error(a.get()));
            continue;
        }
        found = true;
        try {
            out.emplace(resolve_nocase(target));
        } catch (const WriteError& e) {
            return fail(UnzipCode::WriteFailed, e.reason());
        }
        char buf[64 * 1024];
        while (true) {
            const la_ssize_t n = archive_read_data(a.get(), buf, sizeof buf);
            if (n == 0) break;
            if (n < 0) return fail(UnzipCode::Unreadable, library_error(a.get()));
            written += n;
            if (written > max_bytes)
                return fail(UnzipCode::TooLarge, name + " is larger than " + std::to_string(max_bytes) + " bytes");
            try {
                out->write(std::string_view(buf, static_cast<size_t>(n)));
            } catch (const WriteError& e) {
                return fail(UnzipCode::WriteFailed, e.reason());
            }
        }
    }
    if (!found) {
        if (member_code != UnzipCode::Ok) return fail(member_code, member_problem);
        return fail(UnzipCode::NoMember, std::string(member) + " is not in the archive");
    }
    try {
        out->commit();
    } catch (const WriteError& e) {
        return fail(UnzipCode::WriteFailed, e.reason());
    }
    return {UnzipCode::Ok, {}};
}

}  // namespace wavecart
