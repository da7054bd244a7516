// The manager and name masters on large files:
//   run_masters gen <folder> <name lines> <manager lines>   writes "name_mas.txt" and
//                               "MNG_Wavecart_full.txt" (Shift-JIS names and QTHs)
//   run_masters lookup <folder> <look-ups>   loads both masters and looks up that many
//                               calls, half of them in each master, some not present
#include "core/frame/atomic_file.h"
#include "bench/masters_gen.h"
#include "core/frame/codepage.h"
#include "core/pipeline/masters.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace wavecart;

using bench::call_of;
using bench::pad;

int generate(const std::string& dir, long names, long managers) {
    const std::string kanji[] = {SJ("山田太郎"), SJ("鈴木"), SJ("佐藤花子"), "Suzuki", SJ("高橋")};
    const std::string qth[] = {SJ("東京都港区"), SJ("大阪市北区"), "Yokohama", SJ("札幌市中央区")};
    std::string out = "name master\r\n" + std::string(107, '-') + "\r\n";
    for (long i = 0; i < names; ++i) {
        // One line in eight in lower case; the fifth column holds a grid locator.
        std::string call = call_of(i);
        if (i % 8 == 0)
            for (char& ch : call) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        out += " " + pad(call, 6) + pad(kanji[i % 5], 12) + pad(std::to_string(100000 + i % 900), 6) +
               pad(qth[i % 4], 28) + pad("PM95", 54) + "\r\n";
    }
    write_file_atomic(dir + "/name_mas.txt", out);
    out = "manager master\r\n" + std::string(41, '-') + "\r\n";
    for (long i = 0; i < managers; ++i)
        out += " " + pad(call_of(i * 7) + (i % 3 ? "" : "/P"), 20) + pad(call_of(i + 500000), 20) + "\r\n";
    write_file_atomic(dir + "/MNG_Wavecart_full.txt", out);
    return 0;
}

int lookup(const std::string& dir, long count) {
    ManagerMaster mng;
    mng.load_text(read_whole_file(dir + "/MNG_Wavecart_full.txt"));
    PersonMaster name;
    name.load_text(read_whole_file(dir + "/name_mas.txt"));
    long hits = 0;
    for (long i = 0; i < count; ++i) {
        if (i % 2) {
            if (!mng.get_mng_mas(call_of((i * 13) % 40000)).empty()) ++hits;
        } else if (name.find_base_call(call_of((i * 17) % 60000) + "X")) {
            ++hits;
        }
    }
    std::printf("%ld look-ups, %ld found\n", count, hits);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "gen") return generate(argv[2], std::atol(argv[3]), std::atol(argv[4]));
    if (argc == 4 && std::string(argv[1]) == "lookup") return lookup(argv[2], std::atol(argv[3]));
    std::fprintf(stderr, "usage: run_masters gen <folder> <name lines> <manager lines> | lookup <folder> <count>\n");
    return 2;
}
