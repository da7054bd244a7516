/*
 * Builds a throwaway program folder and log folder on disk, then brings an AppState in line with
 * them. The constructor makes the folders, copies the reference files and writes the logbook;
 * lay() then writes and reads back the settings files, and log() supplies inputs one at a time.
 * The fixtures themselves are only copied, so a run may change its files freely.
 */
#include "tests/support/convert_folder.h"

#include "core/run/startup.h"

#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/settings/ini.h"
#include "tests/support/hdb_writer.h"

namespace wavecart::test {

namespace {

const char* const kReferenceFiles[] = {"cty.dat",       "cty_conv.txt",  "dxcc_mas.txt",
                                       "MNG_Wavecart_full.txt", "name_mas.txt", "qth_mas.txt",
                                       "ARDX.DAT",      "ARRL10.DAT",    "Wavecart.rmk1",
                                       "Wavecart.rmk2"};

}  // namespace

ConvertFolder::ConvertFolder() : prog_(dir_.path() / "prog"), logs_(dir_.path() / "logs") {
    for (const char* d : {"Work", "Temp_Files", "Henkan_Result", "Prov", "Error_Log"})
        fs::create_directories(prog_ / d);
    fs::create_directories(logs_);
    // A missing fixture throws here, before a test can run with half a folder.
    for (const char* f : kReferenceFiles) fs::copy_file(fixture(std::string("convert/") + f), prog_ / f);
    // The logbook holds one earlier contact with JA2WKB on 14 MHz CW.
    HdbWriter hdb;
    HdbContact c;
    c.call = "JA2WKB";
    c.year = 2023;
    c.month = 6;
    c.day = 1;
    c.hour = 12;
    c.freq = "14";
    c.mode = "CW";
    hdb.add(c);
    hdb.write(prog_ / "Hamlog.hdb");
}

void ConvertFolder::lay(AppState& st) {
    set_program_folders(st, prog_);
    ini::make_Wavecart_cfg_ini(st);
    Settings& s = st.settings;
    // The settings hold their paths as CP932 text, so each path is converted from UTF-8 first.
    const std::string dir = utf8_to_cp932(dir_text(prog_));
    s.zlog_dat_dir = dir;
    s.name_mas_dir = dir;
    s.qth_mas_dir = dir;
    s.mng_z_full_txt_dir = utf8_to_cp932(path_text(prog_ / "MNG_Wavecart_full.txt"));
    s.hamlog_hdb_dir = utf8_to_cp932(path_text(prog_ / "Hamlog.hdb"));
    s.No_QSL_moji = "N";
    s.DXCC_mas_txt_55_use = "No";
    ini::ini_write_cfg(st);
    ini::make_Wavecart_new_ini(st);
    ini::ini_read_new(st);
    ini::ini_read_cfg(st);
    // Set after the reads, which could otherwise replace it, and then saved by ini_write.
    s.exe_rec = "1";
    ini::ini_write(st);
}

fs::path ConvertFolder::log(const std::string& name) const {
    const fs::path to = logs_ / name;
    fs::copy_file(fixture("convert/" + name), to, fs::copy_options::overwrite_existing);
    return to;
}

}  // namespace wavecart::test
