// What the download window reads from outside: the first byte chooses the part.
//   'P' <page bytes>     the index page: a name it gives is always a plain archive name and
//                        its link "download/" followed by that name; the shape checks run too.
//   anything else        the bytes as a ZIP archive taken apart for "cty.dat": on success the
//                        target holds the member, on failure it is as it was, and no other
//                        file appears in the folder.
#include "core/frame/atomic_file.h"
#include "core/platform/archive.h"
#include "core/web/download.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const wavecart::fuzz::OwnFolder dir("fuzz-download");
    return dir.path();
}

size_t entries_in(const fs::path& dir) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++n;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 'P') {
        const wavecart::CtyScanResult r = wavecart::scan_cty_index_page(rest);
        if (r.kind == wavecart::CtyScan::Found &&
            (!wavecart::is_cty_zip_name(r.name) || r.link != "download/" + r.name || r.name.find('/') != std::string::npos))
            std::abort();
        (void)wavecart::looks_like_state_list(rest);
        (void)wavecart::looks_like_zip(rest);
        return 0;
    }
    const fs::path archive = folder() / "cty-1.zip";
    const fs::path target = folder() / "cty.dat";
    const std::string old = "old\r\n";
    wavecart::write_file_atomic(archive, rest);
    wavecart::write_file_atomic(target, old);
    const wavecart::UnzipResult r = wavecart::unzip_member(archive, "cty.dat", target, 1 << 20);
    if (entries_in(folder()) != 2) std::abort();
    if (!r.ok() && wavecart::read_whole_file(target) != old) std::abort();
    return 0;
}
