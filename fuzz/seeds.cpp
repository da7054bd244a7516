// Writes the seed corpus of every fuzz target into <folder>/<target>/: the files of
// tests/fixtures each target reads (led by the option bytes the target takes first, and
// joined by its separators where it reads several files), and the binary logs the tests'
// fixture writers make from field values. Run by the build (target fuzz_seeds); fuzz/run
// hands each target its folder.
#include "core/frame/codepage.h"
#include "core/frame/commit_record.h"
#include "tests/core/mdb/lg8_writer.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/files.h"
#include "tests/support/hdb_writer.h"
#include "tests/support/rtcl_v4_log_writer.h"
#include "tests/support/zip_writer.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace wavecart;
using namespace wavecart::test;

std::map<std::string, int> seed_count;
fs::path out_dir;

void seed(const std::string& target, const std::string& bytes) {
    const int n = ++seed_count[target];
    char name[32];
    std::snprintf(name, sizeof name, "seed-%03d", n);
    write_file(out_dir / target / name, bytes);
}

std::string fx(const std::string& name) { return read_file(fixture(name)); }

// `prefix` followed by the fixtures, joined by `join`.
std::string joined(const std::string& prefix, const std::vector<std::string>& files, char join = '\x01') {
    std::string out = prefix;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i) out += join;
        out += fx(files[i]);
    }
    return out;
}

const std::vector<std::string> kZlog1Files = {
    "country/zlog_1.txt",          "qsobank/zlog_1.txt",          "cabadif/cbr_v3.zlog_1.txt",
    "cabadif/adif_main.zlog_1.txt", "zlogtext/cq_all.full.zlog_1.txt", "zlogtext/cq_txt.iota.zlog_1.txt",
    "rtcl/new_zlog_1.txt",         "mdb/zlog_1_dxlog.txt",        "zlo/golden_zlog_1_full.txt"};

const std::vector<std::string> kZlogTextFiles = {
    "zlogtext/cq.all",        "zlogtext/cq.txt",        "convert/cq6.all",
    "convert/cq6.txt",        "getmng/contest.all",     "getmng/contest.txt",
    "mdb/contest_ctestwin2zlog.all", "zlo/golden_z2a.all", "rtcl/v4_log2z.all",
    "rtcl/new_l2z.txt",       "zlogtext/cq_all.expected_za2t.txt", "zlogtext/cq_txt.expected_zt2a.all"};

const std::vector<std::string> kPages = {"web_mng/found.htm", "web_mng/none.htm", "web_mng/longer.htm",
                                         "web_mng/sjis.htm", "getmng/page_found.htm", "getmng/page_none.htm"};

std::string zlo_log() {
    std::vector<ZloQsoFields> q(4);
    q[0].call = "JA1ABC";
    q[0].sent = "001";
    q[0].rcvd = "25";
    q[0].mult1 = "25";
    q[0].mult1_flag = 1;
    q[0].op = "OP1";
    q[0].memo = "QRP (7010)";
    q[1].when = ole_date(2020, 11, 28, 9, 5);
    q[1].call = "W1AW/7";
    q[1].sent = "002";
    q[1].rcvd = "05";
    q[1].mode = 1;
    q[1].band = 5;
    q[1].rst_sent = 59;
    q[1].rst_rcvd = 57;
    q[2].call = "VK9XY";
    q[2].rcvd = "OC-001";
    q[2].mode = 3;
    q[2].band = 8;
    q[2].memo = SJ("移動 -DUPE-");
    q[3].call = "JA2DEF/1";
    q[3].rcvd = "13M";
    q[3].band = 12;
    q[3].points = 0;
    return zlo_file(zlo_header("CQWW DX Contest"), q);
}

std::string hdb_file() {
    HdbWriter w;
    HdbContact a;
    a.call = "JA1ABC";
    a.year = 2020, a.month = 11, a.day = 28, a.hour = 9, a.minute = 5;
    a.code = "100110";
    a.name = "Taro";
    a.qth = SJ("東京都");
    w.add(a);
    HdbContact b = a;
    b.call = "W1AW/7";
    b.utc = true;
    b.qsl = "N  ";
    b.rmk1 = "QRP";
    w.add(b);
    HdbContact c = a;
    c.deleted = true;
    w.add(c);
    return w.bytes();
}

std::string rtcl_v4(bool wide) {
    std::string out;
    for (const auto& r : wide ? golden_log_v430_records() : golden_log_v4_records()) out += rtcl_v4_record(r, wide);
    return out;
}

std::string zip_of(const std::vector<ZipEntry>& entries) {
    const fs::path p = out_dir / "archive.tmp";
    write_zip(p, entries);
    std::string bytes = read_file(p);
    fs::remove(p);
    return bytes;
}

void text_targets() {
    for (const char* f : {"zlogtext/cq.all", "masters/name_mas.txt", "provinces/ve.mas"})
        seed("fuzz_bytes", "\x05\x10" + fx(f));

    const std::pair<const char*, const char*> cab_adif[] = {
        {"\x00", "cabadif/cbr_v3.log"}, {"\x02", "cabadif/cbr_v2.log"}, {"\x00", "zlogtext/cq.cbr"},
        {"\x02", "convert/cq6.cbr"},    {"\x01", "cabadif/adif_main.adi"}, {"\x03", "cabadif/adif_noheader.adi"},
        {"\x01", "convert/cq6.adi"},    {"\x01", "cabadif/adif_sjis.utf8.adi"}};
    for (const auto& [opt, f] : cab_adif) seed("fuzz_cabrillo_adif", std::string(opt, 1) + fx(f));

    for (const auto& f : kPages) seed("fuzz_callbook_page", fx(f));
    for (const char* f : {"getmng/contest.all", "getmng/contest.txt", "getmng/contest.log"}) seed("fuzz_callbook_page", fx(f));

    for (const char* opt : {"\x80\x00", "\x91\x3f", "\xc2\xc4"}) {
        seed("fuzz_closing_passes", joined(opt, {"sortmerge/sort-in.csv", "finalpass/h0.csv"}, '\f'));
        seed("fuzz_closing_passes", joined(opt, {"henkan/defaults.sort.csv", "henkan/defaults.h0.csv"}, '\f'));
    }

    const char* convert_options[] = {"\x00\x00", "\xff\x3f", "\x15\x88"};
    for (size_t i = 0; i < kZlog1Files.size(); ++i) {
        seed("fuzz_convert", std::string(convert_options[i % 3], 2) + fx(kZlog1Files[i]));
        seed("fuzz_country_split", std::string(1, "\x00\x01\x02\x05"[i % 4]) + fx(kZlog1Files[i]));
    }

    const std::string calls = "JA1ABC\nW1AW/7\n3V8CB/YOTA\nKH6/JA1ABC\nVK9XY\nJA2DEF/1\nQA9ZZZ\n";
    seed("fuzz_cty", joined("", {"country/cty.dat", "country/cty_conv.txt", "country/dxcc_mas.txt"}) + '\x01' + calls);
    seed("fuzz_cty", joined("", {"convert/cty.dat", "convert/cty_conv.txt", "convert/dxcc_mas.txt"}) + '\x01' + calls);

    for (const auto& f : kPages) seed("fuzz_download", "P" + fx(f));
    seed("fuzz_download", "Z" + zip_of({{"cty.dat", fx("country/cty.dat")}}));
    seed("fuzz_download", "Z" + zip_of({{"cty/", "", ZipEntry::Folder}, {"cty.dat", fx("convert/cty.dat")},
                                        {"readme.txt", "cty"}}));

    const char* henkan_options[] = {"\x00\x00\x00\x00", "\x07\x3d\xff\x3f", "\x02\x11\x82\x25"};
    for (const char* f : {"henkan/zlog_2.txt", "country/expected_zlog_2_band.txt", "country/expected_zlog_2_freq.txt"})
        for (const char* opt : henkan_options) seed("fuzz_henkan", std::string(opt, 4) + fx(f));

    const std::pair<char, const char*> masters[] = {
        {0, "masters/MNG_Wavecart_full.txt"}, {5, "henkan/MNG_Wavecart_full.txt"}, {1, "masters/name_mas.txt"},
        {1, "masters/qth_mas.txt"},           {6, "henkan/name_mas.txt"},          {2, "provinces/ve.mas"},
        {12, "provinces/ve.mas"},             {3, "provinces/ve.dat"},             {4, "finalpass/h0.csv"},
        {4, "henkan/defaults.h0.csv"},        {19, "finalpass/c0.csv"},            {14, "sortmerge/sort-in.csv"},
        {14, "henkan/defaults.sort.csv"}};
    for (const auto& [choice, f] : masters) seed("fuzz_masters", std::string(1, choice) + fx(f));

    const std::pair<const char*, const char*> route[] = {{"VK9XY", "web_mng/found.htm"}, {"VK9XY", "web_mng/none.htm"},
                                                         {"VK9XY", "web_mng/longer.htm"}, {"JA1ABC", "web_mng/sjis.htm"},
                                                         {"JA1ABC", "getmng/page_found.htm"}};
    for (const auto& [call, page] : route)
        seed("fuzz_route_page", std::string(1, static_cast<char>(std::string(call).size())) + call + fx(page));

    const std::pair<const char*, const char*> rtcl[] = {{"\x00", "rtcl/old.log"}, {"\x01", "rtcl/new.log"},
                                                        {"\x00", "convert/cq6_rtcl.log"}, {"\x01", "getmng/contest.log"}};
    for (const auto& [opt, f] : rtcl) seed("fuzz_rtcl", std::string(opt, 1) + fx(f));

    seed("fuzz_sort_cmdline", "/k(1:10)\n" + fx("sortmerge/sort-in.csv"));
    seed("fuzz_sort_cmdline", "/k(1:23) /r\n" + fx("mdb/zlog_1_dxlog.txt"));
    seed("fuzz_sort_cmdline", "  /K(2:37)\t/k(40:3)  \n" + fx("henkan/defaults.sort.csv"));

    const uint8_t zlog_flags[] = {0x80, 0xff, 0xa9, 0xd6, 0x1f};
    for (size_t i = 0; i < kZlogTextFiles.size(); ++i)
        seed("fuzz_zlog_text", std::string(1, static_cast<char>(zlog_flags[i % 5])) + fx(kZlogTextFiles[i]));

    // Settings: a mask of the files present, then the six files joined by \x01.
    const std::string cfg = fx("settings/Wavecart_cfg_defaults.ini");
    const std::string saved = fx("settings/Wavecart_new_defaults.ini");
    std::string work = saved;
    work.replace(work.find("[Wavecart_new.ini]"), 18, "[Wavecart.ini]");
    const std::string fdt = "[Wavecart_fdt.ini]\r\nversion=5.44\r\n";
    const std::string zone = "[Zone_moji]\r\nZone_moji_save=CQ = \r\n";
    const std::string posi = "[Config]\r\nversion=5.44\r\n\r\n[Position_Wavecart]\r\nWindowState=0\r\nLeft=3000\r\n"
                             "Top=1500\r\nWidth=13065\r\nHeight=9000\r\n[Position_frmConfig]\r\nWindowState=2\r\n";
    const std::string files[] = {cfg, saved, work, fdt, zone, posi};
    for (const uint8_t mask : {0x3f, 0x03, 0x07, 0x21, 0x00}) {
        std::string s(1, static_cast<char>(mask));
        for (size_t k = 0; k < std::size(files); ++k) s += (k ? "\x01" : "") + files[k];
        seed("fuzz_settings", s);
    }

    for (const char* f : {"convert/Wavecart.rmk1", "convert/Wavecart.rmk2"}) seed("fuzz_option_files", std::string(1, '\0') + fx(f));
    for (const char* f : {"one.cfg", "two_saves.cfg", "three.cfg", "three_without_second.cfg", "odd.cfg", "empty.cfg"})
        seed("fuzz_option_files", std::string(1, '\1') + fx(std::string("layout_history/") + f));
    seed("fuzz_option_files", std::string(1, '\2') + utf8_to_cp932("コンテスト名,マスター,説明,番号\r\n"
                                                     "\"RAC\",\"VE_prov.mas\",\"Canadian provinces\",13\r\n"
                                                     "PACC (DX), pacc.MAS ,x,1\r\n"
                                                     "\"URDXコンテスト(DX)\",\"ur,dx.dat\",\"a, b\",2\r\n"));

    for (const char* f : {"finalpass/plain_hn.csv", "finalpass/marks_cn.csv", "finalpass/nj_hn.csv", "convert/cq6_hn.csv",
                          "convert/mdb_dxlog_cn.csv", "report/cq_hn.csv"})
        seed("fuzz_logbook", fx(f));

    seed("fuzz_ardx", joined("", {"country/ARDX.DAT", "country/ARRL10.DAT"}) + "\x01MA\nqc\nLONGCODE1\n");
    seed("fuzz_ardx", joined("", {"convert/ARDX.DAT", "convert/ARRL10.DAT"}) + "\x01" "05\nON\n");

    for (const auto& [opt, f] : {std::pair{'\x00', "mdb/dxlog.csv"}, std::pair{'\x01', "mdb/CurrentContest.csv"},
                                 std::pair{'\x07', "mdb/dxlog.csv"}, std::pair{'\x08', "mdb/CurrentContest.csv"}})
        seed("fuzz_mdb_export", std::string(1, opt) + fx(f));
}

// Records and folder states for the recovery (the layout in fuzz/fuzz_commit_record.cpp): a
// byte for the record, the number of entries, four bytes for each, then the files' bytes.
void commit_record_folders() {
    using namespace std::string_literals;
    const std::string bytes = "earlier\r\n\nwritten by the cut run\r\n\nlater work\r\n";
    // cq_hn.csv replaced (the cut run's file, its earlier file kept, its temporary there),
    // cq.dup created, cq_cn.csv not yet replaced (its kept file another link of it), the work
    // copy cq_h.csv: everything put back.
    const std::string cut = "\x20\x05\x31\x02\x01\x05\x30\x02\x40\x03\x01\x02\x63\x05\x00\x02"s;
    // The same with later work over cq_hn.csv and cq.dup, and the kept file of cq_cn.csv
    // deleted over the cut run's file.
    const std::string later = "\x20\x09\x31\x02\x01\x09\x30\x02\x40\x05\x00\x02\x63\x09\x00\x02"s;
    // A removed file kept, a created file in the second folder, a work copy that is the user's.
    const std::string other = "\x42\x00\x01\x00\x05\x05\x10\x02\x63\x09\x00\x02"s;
    // Links to a file outside as target, kept file and temporary.
    const std::string links = "\x30\x02\x33\x02\x11\x02\x30\x02"s;
    // A target in no folder the record lists.
    const std::string sub = "\x28\x05\x31\x02"s;
    const std::pair<char, std::string> seeds[] = {
        {'\x00', cut},   {'\x80', cut},  {'\x20', cut},  {'\xa0', later}, {'\x01', cut},   {'\x02', cut},
        {'\x00', later}, {'\x00', other}, {'\x00', links}, {'\x10', cut},   {'\x18', cut},   {'\x40', cut},
        {'\x04', cut},   {'\x00', sub},   {'\x00', ""}};
    for (const auto& [flags, entries] : seeds)
        seed("fuzz_commit_record", std::string(1, flags) + static_cast<char>(entries.size() / 4) + entries + bytes);
    // Records that know each earlier file: kept files deleted under later work, an absent
    // output, an output holding its earlier file and one still the cut run's; one kept file
    // there, put back.
    const std::string told = "\x20\x09\x00\x0a\x40\x00\x00\x0a\x60\x01\x00\x0a\x80\x05\x00\x0a\xa0\x05\x01\x0a"s;
    for (const char flags : {'\x00', '\x20'})
        seed("fuzz_commit_record", std::string(1, flags) + static_cast<char>(told.size() / 4) + told + bytes);
    // A kept file changed since the commit, over the cut run's file and (a removed file's) over
    // nothing; and in a record of the version before, which knows no earlier file, kept files
    // deleted under later work and over the cut run's file.
    const std::string changed = "\x20\x05\x09\x0a\xa2\x00\x09\x08"s;
    const std::string version_3 = "\x20\x09\x00\x02\x40\x05\x00\x02"s;
    for (const std::string& entries : {changed, version_3})
        seed("fuzz_commit_record", std::string(1, '\x00') + static_cast<char>(entries.size() / 4) + entries + bytes);
    // A put-back cut short after it found the first folder (in place, and renamed): its earlier
    // files back already, the created file gone.
    const std::string resumed = "\x20\x01\x00\x02\x01\x00\x00\x02\x40\x05\x01\x02"s;
    for (const char flags : {'\x00', '\x20'})
        seed("fuzz_commit_record", std::string(1, flags) + static_cast<char>(0x80 | resumed.size() / 4) + resumed + bytes);
    // Inputs that once ended a run, kept as they were found. The first folder renamed and
    // another made at its path, with:
    // - its empty work copy, where the second folder's created file was empty: the second
    //   folder was found in the first one renamed, and removed the work copy there;
    // - a created file of the first folder named like the work copy, the folder renamed
    //   holding a temporary of the record's names, or nothing of the commit's.
    seed("fuzz_commit_record", "\x20\x6e\xa3\x2d\x5b\x39\x32\x33\x34\xa3\xa5\x96\x6e\x64\x20\x73\x75\x62\x47\x7a\x60\x04\xa5"
                               "\x90\x20"s);
    seed("fuzz_commit_record", "\x20\x61\x05\x63\x2e\x63\x71\x5f\x32\x7a\x31\x7a\x37\x7a\x76\x63\x6b\xff\x65\x78\x2e\x7a\x36\x62"
                               "\x66\x66\x62\x20\xba\xba\x35"s);
    seed("fuzz_commit_record", "\x20\x61\x05\x73\x2e\x63\x71\x5f\x68\x2a\x63\x73\x76\x2e\x74\x30\x74\xff\x7f\xd5\x93\x6e\x7f\x64"
                               "\x6e\x10\x34"s);
    // The first folder renamed, with a replaced file the commit never reached (its kept file
    // another link of it) written in place with the cut run's bytes: it was told as later work,
    // where it is the cut run's file.
    seed("fuzz_commit_record", "\x20\x04\x20\x05\x31\x02\x01\x05\x30\x02\x40\x03\x01\x61\x05\x73\x2e\x63\x71\x2f\x02\x63\x05\x00"
                               "\x02\x65\x61\x72\x02\x04\x20\x05\x31\x02\x01\x05\x30\x02\x40\x03\x01\x02\x63\x05\x00\x02\x65\x61"
                               "\x72\x6c\x69\x65\x72\x0d\x0a\x0a\x77\x72\x6c\x69\x65\x72\x0d\x0a\x0a\x77\x72\x69\x74\x74\x65\x6e"
                               "\x20\x62\x79\x20\x74\x68\x65\x20\x63\x75\x74\x20\x72\x75\x6e\x0d\x0a\x0a\x6c\x69\x74\x74\x65\x6e"
                               "\x20\x62\x2a\x20\x74\x68\x65\x20\x63\x75\x74\x20\x72\x75\x6e\x0d\x0a\x0a\x6c\x61\x74\x65\x72\x61"
                               "\x74\x65\x72\x20\x77\x20\x77\x6f\x6f\x72\x72\x6b\x0d\x6b\x0a\x09\x0a"s);
}

void binary_targets() {
    CommitRecord record;
    record.subject = "/logs/コンテスト/cq6.all";
    record.folders.emplace_back();
    record.folders.back().folder = "/logs/コンテスト";
    record.folders.back().dev = 2049;
    record.folders.back().ino = 131;
    record.entries.push_back({RecordEntry::Replaced, "/logs/コンテスト/cq6_hn.csv", "/logs/コンテスト/cq6_hn.csv.abcdefABCDEF.kept",
                              "/logs/コンテスト/cq6_hn.csv.012345abcdef.part", {true, 1234, 0x1234567890abcdefull},
                              {true, 999, 0xfedcba0987654321ull}});
    record.entries.push_back({RecordEntry::Created, "/logs/コンテスト/cq6.dup", "", "/logs/コンテスト/cq6.dup.ZZZZZZZZZZZZ.part",
                              {true, 0, 42}, {}});
    record.entries.push_back({RecordEntry::Removed, "/logs/コンテスト/cq6.lst", "/logs/コンテスト/cq6.lst.aaaaaaaaaaaa.kept", "", {}, {true, 7, 7}});
    record.entries.push_back({RecordEntry::WorkCopy, "/logs/コンテスト/cq6_h0.csv", "", "", {}, {}});
    seed("fuzz_commit_record", record_text(record));
    record.entries.clear();
    seed("fuzz_commit_record", record_text(record));
    commit_record_folders();
    const std::string zlo = zlo_log();
    for (const char opt : {'\x00', '\x7f', '\x2a'}) seed("fuzz_zlo", std::string(1, opt) + zlo);
    seed("fuzz_hdb", hdb_file());
    seed("fuzz_lg8", lg8(contest_rows()));
    seed("fuzz_lg8", lg8({}));
    seed("fuzz_rtcl", "\x80" + rtcl_v4(false));
    seed("fuzz_rtcl", "\x80" + rtcl_v4(true));
    for (const char opt : {'\x00', '\x3e'}) seed("fuzz_rtcl_v4_file", std::string(1, opt) + rtcl_v4(false));
    for (const char opt : {'\x01', '\x3f'}) seed("fuzz_rtcl_v4_file", std::string(1, opt) + rtcl_v4(true));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    out_dir = argv[1];
    fs::remove_all(out_dir);
    fs::create_directories(out_dir);
    text_targets();
    binary_targets();
    for (const auto& [target, n] : seed_count) std::printf("%-24s %d seeds\n", target.c_str(), n);
    return 0;
}
