// Runs a fuzz target without libFuzzer: every argument is an input file, or a folder whose
// entries (all but its subfolders) are run in name order, each handed once to
// LLVMFuzzerTestOneInput (after LLVMFuzzerInitialize when the target has one). An input
// that cannot be read (a link to nothing, a file that cannot be opened or whose reading
// fails, something that is no regular file) ends the run with an error naming it, never
// replayed as empty input. The test suite replays each target's seed corpus this way, so a
// change of the core cannot break a target unseen. The files a target writes go to a
// temporary folder of the run's own (TMPDIR), removed at the end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

namespace {

// The inputs an argument names: the argument itself, or the entries of the folder but its
// subfolders. An entry is taken whatever it is, so that one that cannot be read fails the
// run when it is read instead of being passed over.
bool add_inputs(const fs::path& arg, std::vector<fs::path>& inputs) {
    std::error_code ec;
    if (!fs::is_directory(arg, ec)) {
        if (!fs::exists(fs::symlink_status(arg, ec))) return false;
        inputs.push_back(arg);
        return true;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(arg, ec))
        if (!e.is_directory(ec)) files.push_back(e.path());
    if (ec) return false;
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return true;
}

// The whole content of a regular file; false with the reason in `why` when it cannot be
// opened, is no regular file (opened without waiting, so a pipe cannot hold the run) or a
// read fails.
bool read_bytes(const fs::path& p, std::string& bytes, std::string& why) {
    bytes.clear();
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat sb {};
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return false;
    }
    char buf[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        bytes.append(buf, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!add_inputs(argv[i], inputs)) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER... (no input given or found)\n", argv[0]);
        return 2;
    }

    std::string tmp = (fs::temp_directory_path() / "fuzz-replay-XXXXXX").string();
    if (!mkdtemp(tmp.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    setenv("TMPDIR", tmp.c_str(), 1);
    std::error_code ec;

    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::string bytes, why;
    for (const fs::path& p : inputs) {
        if (!read_bytes(p, bytes, why)) {
            std::fprintf(stderr, "%s: cannot be read (%s)\n", p.c_str(), why.c_str());
            fs::remove_all(tmp, ec);
            return 2;
        }
        std::fprintf(stderr, "%s (%zu bytes)\n", p.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());

    fs::remove_all(tmp, ec);
    return 0;
}
