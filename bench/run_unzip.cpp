// Taking cty.dat out of a country-file archive, as the download window's unpack command does.
//   run_unzip make <archive.zip> <lines>   writes an archive holding a generated cty.dat of
//                                          that many lines beside two other members
//   run_unzip <archive.zip> <target>       takes cty.dat out into <target>
#include "core/platform/archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void add(archive* a, const char* name, const std::string& data) {
    archive_entry* e = archive_entry_new();
    archive_entry_copy_pathname(e, name);
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
    archive_write_header(a, e);
    archive_write_data(a, data.data(), data.size());
    archive_entry_free(e);
}

int make(const char* path, long lines) {
    std::string cty;
    unsigned long x = 2024;
    for (long i = 0; i < lines; ++i) {
        x = x * 6364136223846793005UL + 1442695040888963407UL;
        const std::string n = std::to_string((x >> 33) % 100000);
        if (i % 4 == 0)
            cty += "Land " + n + ":                 14:  27:  EU:   50.00:   -10.00:    -1.0:  L" + n + ":\r\n";
        else
            cty += "    L" + n + ",=L" + n + "/P,L" + n + "A,L" + n + "B(14)[27],L" + n + "C;\r\n";
    }
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (archive_write_open_filename(a, path) != ARCHIVE_OK) return 1;
    add(a, "cty.csv", cty.substr(0, cty.size() / 3));
    add(a, "cty.dat", cty);
    add(a, "cty_wt.dat", cty.substr(0, cty.size() / 5));
    archive_write_close(a);
    archive_write_free(a);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "make") return make(argv[2], std::atol(argv[3]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: run_unzip make <archive.zip> <lines> | run_unzip <archive.zip> <target>\n");
        return 2;
    }
    const wavecart::UnzipResult r = wavecart::unzip_member(argv[1], "cty.dat", argv[2]);
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", r.reason.c_str());
        return 1;
    }
    return 0;
}
