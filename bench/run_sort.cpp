// Sorts a file with the program's sort: run_sort '<key options>' <input> <output>.
#include "core/frame/errors.h"
#include "core/platform/sort.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: run_sort \"/k(p:l) [/r]\" input output\n");
        return 2;
    }
    std::string msg;
    try {
        int rc = wavecart::ksort(argv[1], argv[2], argv[3], msg);
        if (rc != 0) std::fprintf(stderr, "%s\n", msg.c_str());
        return rc;
    } catch (const wavecart::WriteError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
}
