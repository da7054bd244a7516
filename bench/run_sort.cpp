// Sorts a file with the program's sort: run_sort '<command line>'.
#include "core/platform/sort.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: run_sort \"/k(p:l) [/r]  'in'  'out'\"\n");
        return 2;
    }
    std::string msg;
    int rc = wavecart::ksort(argv[1], msg);
    if (rc != 0) std::fprintf(stderr, "%s\n", msg.c_str());
    return rc;
}
