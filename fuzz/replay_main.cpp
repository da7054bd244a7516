// Runs a fuzz target without libFuzzer: every argument is an input file, or a folder whose
// files are run in name order, each handed once to LLVMFuzzerTestOneInput (after
// LLVMFuzzerInitialize when the target has one). The test suite replays each target's seed
// corpus this way, so a change of the core cannot break a target unseen. The files a target
// writes go to a temporary folder of the run's own (TMPDIR), removed at the end.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

namespace {

// The input files an argument names: the file itself, or the files of the folder.
bool add_inputs(const fs::path& arg, std::vector<fs::path>& inputs) {
    std::error_code ec;
    if (fs::is_regular_file(arg, ec)) {
        inputs.push_back(arg);
        return true;
    }
    if (!fs::is_directory(arg, ec)) return false;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(arg, ec))
        if (e.is_regular_file(ec)) files.push_back(e.path());
    if (ec) return false;
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return true;
}

bool read_bytes(const fs::path& p, std::string& bytes) {
    std::ifstream f(p, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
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

    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::string bytes;
    for (const fs::path& p : inputs) {
        if (!read_bytes(p, bytes)) {
            std::fprintf(stderr, "%s: cannot be read\n", p.c_str());
            return 2;
        }
        std::fprintf(stderr, "%s (%zu bytes)\n", p.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());

    std::error_code ec;
    fs::remove_all(tmp, ec);
    return 0;
}
