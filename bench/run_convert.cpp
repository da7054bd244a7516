// A whole Convert without windows, for bench/convert-vs-iconv.
//   run_convert gen <prog> <logs> <contacts>   lays a program folder and a zLog ALL log
//   run_convert run <prog> <logs>              one first Convert of a run (tables included)
#include "bench/masters_gen.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/frame/silent_ui.h"
#include "core/input/input_open.h"
#include "core/pipeline/convert.h"
#include "core/run/startup.h"
#include "core/pipeline/entity_tables.h"
#include "core/pipeline/masters.h"
#include "core/settings/ini.h"
#include "tests/support/hdb_writer.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace wavecart;

namespace {

// Generates a complete program folder with a large log, or runs one Convert on such a folder
// without windows. The gen command writes the log, the three text masters and the logbook
// database; the run command points the settings at those same file names, so the two must be
// changed together. Running goes from folders to ini files, then switches, remarks rows and input
// name, and only then to the options and the conversion. The calls in the log come from the same
// generator as the masters, so look-ups find matches.
void put(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}


// The call of contact i: JA calls and callers from other continents.
std::string contact_call(long i) {
    static const char* const prefixes[] = {"DL", "K", "VK", "PY", "ZS", "UA", "G", "F"};
    // Every third contact gets a foreign prefix, a digit and the last three letters of call_of: i
    // = 3 gives PY3AAA. The others, such as JB0AAA for i = 1, repeat after index 29,999, which
    // stays within the 50,000 calls of the name and QTH masters.
    if (i % 3 == 0) return std::string(prefixes[i % 8]) + std::to_string(i % 9) + bench::call_of(i).substr(3);
    return bench::call_of(i % 30000);
}

int gen(const fs::path& prog, const fs::path& logs, long contacts) {
    for (const char* d : {"Work", "Temp_Files", "Henkan_Result", "Prov"}) fs::create_directories(prog / d);
    fs::create_directories(logs);
    std::string log = "zLog for Windows Version 2.8\r\n";
    static const char* const bands[] = {"1.9", "3.5", "7", "14", "21", "28"};
    for (long i = 0; i < contacts; ++i) {
        char line[160];
        // The clock moves one minute per contact and wraps at 24 hours, so i = 1500 is 01:00; the
        // day goes up once per 50,000 contacts. A line takes 81 bytes here, well within the
        // buffer.
        std::snprintf(line, sizeof line, "2024/03/%02ld %02ld:%02ld %-13s%-12s%-12s%-6s%-6s%-5s%-5s%-3s\r\n",
                      9 + i / 50000, (i / 60) % 24, i % 60, contact_call(i).c_str(), "599 13M", "599 25M", "25M",
                      "-", bands[i % 6], "CW", "1");
        log += line;
    }
    put(logs / "big.all", log);
    // Name and QTH masters of 50,000 lines, a manager master of 5,000.
    std::string name = "name_mas.txt\r\nheader\r\n", qth = "qth_mas.txt\r\nheader\r\n", mng = "MNG\r\nheader\r\n";
    for (long i = 0; i < 50000; ++i) {
        const std::string c = bench::call_of(i);
        name += " " + bench::pad(c, 6) + bench::pad("Taro", 12) + bench::pad("390", 6) + bench::pad("Tokyo", 28) + "\r\n";
        // The 12-byte name column is left blank, so the columns after it keep the offsets they
        // have in the name master.
        qth += " " + bench::pad(c, 6) + bench::pad("", 12) + bench::pad("390", 6) + bench::pad("Chiyoda", 28) +
               bench::pad("PM95", 54) + "\r\n";
    }
    // Multiplying by 3 picks the foreign-prefix branch of contact_call each time, so these entries
    // match the log's contacts 0, 3, 6 and so on.
    for (long i = 0; i < 5000; ++i) mng += " " + bench::pad(contact_call(i * 3), 20) + bench::pad("JA1MGR", 20) + "\r\n";
    put(prog / "name_mas.txt", name);
    put(prog / "qth_mas.txt", qth);
    put(prog / "MNG_Wavecart_full.txt", mng);
    // A logbook of 200,000 records.
    test::HdbWriter hdb;
    // 200,000 records over 60,000 calls give each call three or four contacts. As 60,000 is a
    // multiple of both 24 and 6, the repeats of a call share its year and band.
    for (long i = 0; i < 200000; ++i) {
        test::HdbContact c;
        c.call = bench::call_of(i % 60000);
        c.year = 2000 + static_cast<int>(i % 24);
        c.freq = bands[i % 6];
        hdb.add(c);
    }
    hdb.write(prog / "Hamlog.hdb");
    return 0;
}

int run(const fs::path& prog, const fs::path& logs) {
    SilentUi ui;
    AppState st(ui);
    set_program_folders(st, prog);
    ini::make_Wavecart_cfg_ini(st);
    // s is a reference, so each assignment below changes the settings that the ini functions
    // receive through st.
    Settings& s = st.settings;
    const std::string dir = utf8_to_cp932(dir_text(prog));
    s.zlog_dat_dir = s.name_mas_dir = s.qth_mas_dir = dir;
    s.mng_z_full_txt_dir = utf8_to_cp932(path_text(prog / "MNG_Wavecart_full.txt"));
    s.hamlog_hdb_dir = utf8_to_cp932(path_text(prog / "Hamlog.hdb"));
    // The paths above must be set before this write, because the settings are read back from the
    // ini files a few lines below.
    ini::ini_write_cfg(st);
    ini::make_Wavecart_new_ini(st);
    ini::ini_read_new(st);
    ini::ini_read_cfg(st);
    // These switches are assigned after both ini reads, so values loaded from the files cannot
    // replace them.
    s.exe_rec = "1";
    s.Option04 = "1";  // worked-before on
    s.Check19 = "1";   // the master rebuilt from the logbook, as at a first Convert
    s.Check15 = "1";   // names
    s.Check29 = "1";   // QTH
    RmksStoredLists lists{s.Rmks1_cfg, s.Rmks2_cfg, s.Rmks1_cfg_len, s.Rmks2_cfg_len};
    st.rmks.Disp_Rmks_cfg_bas(lists);
    st.input.in_name = logs / "big.all";
    st.input.f_type = "all";
    Disp_in_name(st);
    compact_remarks_rows(st);
    // The options are taken last, once the settings, the remarks rows and the input are complete.
    const ConvertOptions opt = take_convert_options(st, MainWindowBoxes{});
    // Both table sets start empty, so the run includes the cost of filling them.
    EntityTables entity;
    MasterTables masters;
    const ConvertOutcome out = cmdStart_Click(st, opt, st.input, RunTables{entity, masters});
    if (out.end != ConvertOutcome::End::Done) {
        std::fprintf(stderr, "Convert did not finish\n");
        return 1;
    }
    std::printf("contacts %lld\n", static_cast<long long>(out.counters.shori_kazu));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[1] is read only when it exists, so a call without arguments reaches the usage text and
    // exit code 2.
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "gen" && argc == 5) return gen(argv[2], argv[3], std::stol(argv[4]));
    if (cmd == "run" && argc == 4) return run(argv[2], argv[3]);
    std::fprintf(stderr, "usage: run_convert gen <prog> <logs> <contacts> | run <prog> <logs>\n");
    return 2;
}
