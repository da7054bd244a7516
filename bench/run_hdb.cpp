// The worked-before rebuild as Convert runs it: the logbook database read into "bak_1.txt",
// sorted, and grouped into the three masters (one rebuild per kind).
//   run_hdb make <database.hdb> <records>   writes a generated database
//   run_hdb <database.hdb> <work folder> [keep]
//                                            builds the three masters; prints peak memory;
//                                            "keep" copies each kind's bak_1.txt to bak_1.kind<k>.txt
#include "core/frame/errors.h"
#include "core/frame/silent_ui.h"
#include "core/pipeline/worked_before.h"
#include "core/run/app_state.h"
#include "tests/support/hdb_writer.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A generated logbook: calls of a few thousand stations worked on several bands and modes
// over twenty years, every fiftieth record deleted.
int make(const char* path, long n) {
    using wavecart::test::HdbContact;
    using wavecart::test::HdbWriter;
    HdbWriter w;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const std::string head = w.header(static_cast<std::size_t>(n));
    f.write(head.data(), static_cast<std::streamsize>(head.size()));
    static const char* kFreqs[] = {"1.9", "3.5", "7", "10.1", "14", "18", "21", "24", "28", "50", "144", "430"};
    static const char* kModes[] = {"CW", "SSB", "FM", "RTTY", "FT8", "AM"};
    static const char* kQsl[] = {"J  ", "J* ", "J**", "J *", "N  "};
    unsigned long x = 12345;
    auto rnd = [&x] {
        x = x * 6364136223846793005UL + 1442695040888963407UL;
        return static_cast<unsigned>(x >> 33);
    };
    for (long i = 0; i < n; ++i) {
        HdbContact c;
        const unsigned s = rnd() % 40000;
        c.call = "JA" + std::to_string(s % 10) + static_cast<char>('A' + s % 26) + static_cast<char>('A' + (s / 26) % 26) +
                 static_cast<char>('A' + (s / 676) % 26);
        if (s % 17 == 0) c.call += "/" + std::to_string(s % 10);
        c.year = 2005 + static_cast<int>(rnd() % 20);
        c.month = 1 + static_cast<int>(rnd() % 12);
        c.day = 1 + static_cast<int>(rnd() % 28);
        c.hour = static_cast<int>(rnd() % 24);
        c.minute = static_cast<int>(rnd() % 60);
        c.utc = rnd() % 2;
        c.freq = kFreqs[rnd() % 12];
        c.mode = kModes[rnd() % 6];
        c.qsl = kQsl[rnd() % 5];
        c.name = "OP" + std::to_string(s);
        c.qth = "QTH" + std::to_string(s % 300);
        c.deleted = i % 50 == 49;
        const std::string rec = w.record(c);
        f.write(rec.data(), static_cast<std::streamsize>(rec.size()));
    }
    f.put('\x1A');
    return f ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "make") return make(argv[2], std::atol(argv[3]));
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: run_hdb make <database.hdb> <records> | run_hdb <database.hdb> <work folder>\n");
        return 2;
    }
    wavecart::SilentUi ui;
    wavecart::AppState st(ui);
    st.strPath = argv[2];
    st.drive_path = argv[2];
    st.temp_path = std::filesystem::path(argv[2]) / "Temp_Files";
    std::filesystem::create_directories(st.temp_path);
    st.settings.hamlog_hdb_dir = argv[1];
    st.settings.Start_date = "19600101";
    st.settings.End_date = "20991231";
    try {
        for (int kind = 1; kind <= 3; ++kind) {
            wavecart::rebuild_worked_before(st, wavecart::WorkedBeforeChoice{kind, true, true});
            if (argc == 4) {
                const auto dir = std::filesystem::path(argv[2]);
                std::filesystem::copy_file(dir / "bak_1.txt", dir / ("bak_1.kind" + std::to_string(kind) + ".txt"),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    } catch (const wavecart::InputError& e) {
        std::fprintf(stderr, "%s: %s\n", e.file().c_str(), e.reason().c_str());
        return 1;
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::fprintf(stderr, "peak memory %ld KiB\n", ru.ru_maxrss);
    return 0;
}
