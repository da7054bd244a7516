/*
 * Shows a file's bytes as one view, backed by a private mapping or, failing that, by a string the
 * object owns.
 */
#include "core/frame/mapped_file.h"

#include "core/frame/atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace wavecart {

MappedFile::MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::filesystem::filesystem_error("cannot open file", path,
                                                std::error_code(errno, std::generic_category()));
    struct stat sb {};
    // mmap refuses a length of zero, so an empty file must go the other way.
    if (::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<size_t>(sb.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (p != MAP_FAILED) {
            // The mapping outlives the descriptor, so fd can be closed at once.
            map_ = p;
            size_ = static_cast<size_t>(sb.st_size);
            text_ = std::string_view(static_cast<const char*>(p), size_);
            ::close(fd);
            return;
        }
    }
    ::close(fd);
    owned_ = read_whole_file(path);  // a pipe, an empty file, or a file that cannot be mapped
    // The view points into this object's own string; a copied object's view would still point into
    // the original.
    text_ = owned_;
}

MappedFile::~MappedFile() {
    if (map_) ::munmap(map_, size_);
}

}  // namespace wavecart
