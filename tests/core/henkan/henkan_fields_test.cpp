// The fields of one contact's records under the options of name, QTH, time, zone, state,
// IOTA, "Calls", maritime mobile, province, memo and mode: a table of single-contact logs
// with the values each record must hold.
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/pipeline/henkan_txt.h"
#include "core/pipeline/work_records.h"
#include "tests/support/files.h"
#include "tests/support/work_files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace wavecart {
namespace {

using test::fixture;
using test::TempDir;
using test::sort_records;
using test::work_records;
using test::write_file;

// One contact of "zlog_2.txt", the template the cases change.
struct Z2 {
    // An untouched field keeps the value that Want's defaults expect. Nothing here derives base
    // and port from call, so a case that changes the station sets them by hand: "QA1QTH/1" goes
    // with base "QA1QTH" and port "1".
    std::string dxcc = "JA", date = "210307", time = "0905", call = "QA1AAA", rst_s = "599", rst_r = "599",
                base = "QA1AAA", port = "", band = "7", mode = "CW", code = "1", qth = "Japan", op = "", memo = "",
                rcvd = "25";
    // Builds the record by position, nineteen items with the call as both the fourth and the
    // sixteenth. The items given as "" hold their places; dropping one would shift the later
    // fields and change the item count.
    std::string line() const {
        std::string out;
        append_record(out, {dxcc, date, time, call, rst_s, rst_r, base, port, band, mode, "", "", code, qth, "", call,
                            op, memo, rcvd});
        return out;
    }
};

// What the records must hold (the template contact's values unless a case says otherwise).
struct Want {
    // date and time are the forms of the sort record, date_h and time_h those of the "_h0.csv"
    // record, so a case that shifts the time must set both. The defaults also rest on
    // base_options: route "J" and QSL field "J* " follow from QSL_Q "J" and QSL_S "*", and rmks2
    // "25" is the template's rcvd shown by the "Rcvd" row.
    std::string code = "1", name = "", qth = "Japan", gl = "", mode = "CW", date = "210307", time = "0905U",
                time_h = "09:05U", date_h = "21/03/07", rst_r = "599", rmks1 = "", rmks2 = "25", route = "J",
                qsl = "J* ";
};

// A null function leaves that part at its default; check tests each one before calling it. The
// options function gets AppState as well, because the input file name that steers the zone and
// IOTA rules is held there.
struct Case {
    const char* what;
    std::function<void(Z2&)> contact;
    std::function<void(ConvertOptions&, AppState&)> options;
    std::function<void(Want&)> want;
};

// Each case goes through the whole conversion: a one-line log is written, Henkan_txt runs, and
// both record files are read back. GoogleTest builds a new fixture for each test, but the cases
// inside one test share the folder, so check writes the log anew every time.
class HenkanFields : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "Work");
        fs::create_directories(dir.path() / "masters");
        fs::create_directories(dir.path() / "ASIA log");
        for (const char* m : {"name_mas.txt", "qth_mas.txt"})
            fs::copy_file(fixture(std::string("henkan/") + m), dir.path() / "masters" / m);
        fs::copy_file(fixture("henkan/MNG_Wavecart_full.txt"), dir.path() / "MNG_Wavecart_full.txt");
        ardx_tables.ardx.code = {"OH"};
        ardx_tables.ardx.name = {"Ohio"};
        // The index leads from a code to its position in code and name, so a further state needs
        // all three extended in step.
        ardx_tables.ardx.index = {{"OH", 0}};
        provinces.add("ON", "Ontario");
    }

    // Options every case starts from: the remarks rows "Calls Zone 州名 IOTA memo" and
    // "Rcvd", no widths, items separated by a blank.
    ConvertOptions base_options() const {
        ConvertOptions o;
        Settings& s = o.settings;
        s.mng_z_full_txt_dir = path_text(dir.path() / "MNG_Wavecart_full.txt");
        s.name_mas_dir = path_text(dir.path() / "masters") + "/";
        s.qth_mas_dir = s.name_mas_dir;
        s.name_mas_use_flag = 1;
        s.qth_mas_use_flag = 1;
        s.Option04 = "0";
        s.Option05 = "0";
        s.Option2 = "0";
        // Option7 "1" takes the zone from the right end of the exchange. With "0" it is read from
        // the left, and an exchange of "A" then gives no zone.
        s.Option7 = "1";
        s.Option3 = "0";
        s.Check1 = "1";
        o.QSL_Q = "J";
        o.QSL_S = "*";
        o.zone_prefix = "CQ = ";
        o.prov_prefix = "Province = ";
        o.drive_path = dir.path() / "Work" / "";
        const char* row1[] = {"Calls", "Zone", "州名", "IOTA", "memo"};
        // The literals are UTF-8, so the kanji item must be converted to code page 932. The ASCII
        // names are the same bytes in both, which is why "Rcvd" below needs no conversion.
        for (int i = 0; i < 5; ++i) o.rmks.rows[0][i] = utf8_to_cp932(row1[i]);
        o.rmks.rows[1][0] = "Rcvd";
        RmksStoredLists lists;
        o.rmks.compact(1, lists);
        o.rmks.compact(2, lists);
        return o;
    }

    // Runs one case: defaults first, then the case's changes, then the conversion. The expected
    // values start from Want's defaults in the same way, and all of them are compared, so a side
    // effect on a field the case does not mention fails too.
    void check(const Case& c) {
        SCOPED_TRACE(c.what);
        test::ScriptedUi ui;
        AppState st(ui);
        st.drive_path = dir.path() / "Work" / "";
        st.input.f_type = "all";
        st.input.in_name = dir.path() / "cq.all";
        st.input.out_name_ham0 = dir.path() / "cq_h0.csv";
        ConvertOptions opt = base_options();
        Z2 z;
        if (c.contact) c.contact(z);
        if (c.options) c.options(opt, st);
        // Copied after the options function has run, so that st and opt carry the same settings. A
        // case must therefore change o.settings; a value written to st.settings would be
        // overwritten here.
        st.settings = opt.settings;
        write_file(st.drive_path / "zlog_2.txt", z.line());
        // New for each case, so that a master loaded for one case cannot supply values to the
        // next.
        MasterTables masters;
        NoQslList no_qsl;
        HenkanTables tables{ardx_tables, masters, no_qsl, provinces};
        HenkanIo io;
        Henkan_txt(st, opt, tables, io);

        Want w;
        if (c.want) c.want(w);
        const auto sort = sort_records(st.drive_path / "Sort-in.csv");
        const auto h0 = work_records(st.input.out_name_ham0, WorkLayout::WithVariants);
        // A failed ASSERT returns from check at once, which guards the [0] accesses below; the
        // test's loop still goes on to the next case.
        ASSERT_EQ(sort.size(), 1u);
        ASSERT_EQ(h0.size(), 1u);
        const SortRecord& s = sort[0];
        const WorkRecord& h = h0[0];
        EXPECT_EQ(s.code, w.code);
        EXPECT_EQ(s.name, w.name);
        EXPECT_EQ(s.qth, w.qth);
        EXPECT_EQ(s.gl, w.gl);
        EXPECT_EQ(s.mode, w.mode);
        EXPECT_EQ(s.date, w.date);
        EXPECT_EQ(s.time, w.time);
        EXPECT_EQ(s.rst_rcvd, w.rst_r);
        EXPECT_EQ(s.rmks1, w.rmks1);
        EXPECT_EQ(s.rmks2, w.rmks2);
        EXPECT_EQ(s.route, w.route);
        EXPECT_EQ(h.qsl, w.qsl);
        EXPECT_EQ(h.date, w.date_h);
        EXPECT_EQ(h.time, w.time_h);
        // The two records agree where they share a field.
        EXPECT_EQ(h.code, s.code);
        EXPECT_EQ(h.name, s.name);
        EXPECT_EQ(h.qth, s.qth);
        EXPECT_EQ(h.gl, s.gl);
        EXPECT_EQ(h.rmks1, s.rmks1);
        EXPECT_EQ(h.mode, s.mode);
    }

    TempDir dir;
    EntityTables ardx_tables;
    ProvinceTable provinces;
};

void on(ConvertOptions& o, std::string Settings::*key) { o.settings.*key = "1"; }

TEST_F(HenkanFields, NameQthCodeAndGridFromTheMasters) {
    const std::vector<Case> cases = {
        {"name master", [](Z2& z) { z.call = z.base = "QA1NAM"; },
         [](ConvertOptions& o, AppState&) { on(o, &Settings::Check15); }, [](Want& w) { w.name = "Taro"; }},
        {"name master off", [](Z2& z) { z.call = z.base = "QA1NAM"; }, nullptr, nullptr},
        {"name master, not in it", nullptr, [](ConvertOptions& o, AppState&) { on(o, &Settings::Check15); }, nullptr},
        {"QTH master takes all four",
         [](Z2& z) { z.call = z.base = "QA1QTH"; },
         [](ConvertOptions& o, AppState&) {
             // Check29 switches the QTH master on and the other four choose what is taken from it.
             // The next case sets only Check29 and Check28 and gets the QTH alone, with code, name
             // and grid left at their defaults.
             for (auto k : {&Settings::Check29, &Settings::Check25, &Settings::Check26, &Settings::Check27, &Settings::Check28})
                 on(o, k);
         },
         [](Want& w) {
             w.code = "110101";
             w.name = "Hanako";
             w.gl = "PM95";
             w.qth = "Yokohama";
         }},
        {"QTH master, QTH only", [](Z2& z) { z.call = z.base = "QA1QTH"; },
         [](ConvertOptions& o, AppState&) { on(o, &Settings::Check29); on(o, &Settings::Check28); },
         [](Want& w) { w.qth = "Yokohama"; }},
        {"QTH master, /QRP is no portable",
         [](Z2& z) { z.call = "QA1QTH/QRP"; z.base = "QA1QTH"; z.port = "QRP"; },
         [](ConvertOptions& o, AppState&) { on(o, &Settings::Check29); on(o, &Settings::Check28); },
         [](Want& w) { w.qth = "Yokohama"; w.rmks1 = ""; }},
        {"QTH master, portable call not looked up",
         [](Z2& z) { z.call = "QA1QTH/1"; z.base = "QA1QTH"; z.port = "1"; },
         [](ConvertOptions& o, AppState&) { on(o, &Settings::Check29); on(o, &Settings::Check28); }, nullptr},
        {"maritime mobile", [](Z2& z) { z.call = "QA1AAA/MM"; z.port = "MM"; }, nullptr,
         [](Want& w) { w.code = ""; w.qth = "MM"; }},
    };
    for (const Case& c : cases) check(c);
}

// Option2 tells what the log holds, "0" for UTC and "1" for JST; Option05 tells where to shift it,
// "1" to JST and "2" to UTC. JST is nine hours ahead, so 0905 becomes 1805J, while 03:05 JST on
// 210307 becomes 1805U on 210306: the date has to move with the time. The shifted time loses its
// colon in the sort record.
TEST_F(HenkanFields, TimeZoneLetterAndShift) {
    const std::vector<Case> cases = {
        {"UTC, no shift", nullptr, nullptr, nullptr},
        {"JST, no shift", nullptr, [](ConvertOptions& o, AppState&) { o.settings.Option2 = "1"; },
         [](Want& w) { w.time = "0905J"; w.time_h = "09:05J"; }},
        {"colon kept without shift", [](Z2& z) { z.time = "09:05"; }, nullptr,
         [](Want& w) { w.time = "09:05U"; }},
        {"all to JST", nullptr, [](ConvertOptions& o, AppState&) { o.settings.Option05 = "1"; },
         [](Want& w) { w.time = "1805J"; w.time_h = "18:05J"; }},
        {"all to UTC across midnight", [](Z2& z) { z.time = "03:05"; },
         [](ConvertOptions& o, AppState&) { o.settings.Option2 = "1"; o.settings.Option05 = "2"; },
         [](Want& w) { w.date = "210306"; w.date_h = "21/03/06"; w.time = "1805U"; w.time_h = "18:05U"; }},
    };
    for (const Case& c : cases) check(c);
}

// Zone, state and IOTA are all read from the received exchange; the options, the contact's code
// and the file name decide which reading applies. "OH" gives "Ohio" only with code "784A", and
// "599 AS7" gives "AS-007" only when the file name contains "iota". rmks2 shows the exchange as
// received whichever applies, and items without a value leave no gap in rmks1.
TEST_F(HenkanFields, ZoneStateIotaAndCalls) {
    auto zone_on = [](ConvertOptions& o, AppState&) { on(o, &Settings::Check6); };
    const std::vector<Case> cases = {
        {"zone of one digit", [](Z2& z) { z.rcvd = "5"; }, zone_on, [](Want& w) { w.rmks1 = "CQ = 05"; w.rmks2 = "5"; }},
        {"zone of two digits", nullptr, zone_on, [](Want& w) { w.rmks1 = "CQ = 25"; }},
        {"zone off", nullptr, nullptr, nullptr},
        {"zone, left digits, letter", [](Z2& z) { z.rcvd = "A"; },
         [](ConvertOptions& o, AppState&) { on(o, &Settings::Check6); o.settings.Option7 = "0"; },
         [](Want& w) { w.rmks2 = "A"; }},
        {"zone, right digits, letter", [](Z2& z) { z.rcvd = "A"; }, zone_on,
         [](Want& w) { w.rmks1 = "CQ = 0A"; w.rmks2 = "A"; }},
        {"zone cleared for an ASIA file", nullptr,
         [](ConvertOptions& o, AppState& st) { on(o, &Settings::Check6); st.input.in_name = st.input.in_name.parent_path() / "aa_Asia21.all"; },
         nullptr},
        {"zone kept with Check12", nullptr,
         [](ConvertOptions& o, AppState& st) {
             // Without Check12 the name "asia21.all" would clear the zone, as in the case before
             // this one.
             on(o, &Settings::Check6);
             on(o, &Settings::Check12);
             st.input.in_name = st.input.in_name.parent_path() / "asia21.all";
         },
         [](Want& w) { w.rmks1 = "CQ = 25"; }},
        {"a folder named ASIA does not clear the zone", nullptr,
         [](ConvertOptions& o, AppState& st) { on(o, &Settings::Check6); st.input.in_name = st.input.in_name.parent_path() / "ASIA log" / "cq.all"; },
         [](Want& w) { w.rmks1 = "CQ = 25"; }},
        {"state name of an ARRL DX exchange", [](Z2& z) { z.code = "784A"; z.rcvd = "OH"; }, nullptr,
         [](Want& w) { w.code = "784A"; w.rmks1 = "Ohio"; w.rmks2 = "OH"; }},
        {"no state name for another code", [](Z2& z) { z.rcvd = "OH"; }, nullptr, [](Want& w) { w.rmks2 = "OH"; }},
        {"IOTA of an IOTA log", [](Z2& z) { z.rcvd = "599 AS7"; },
         [](ConvertOptions&, AppState& st) { st.input.in_name = st.input.in_name.parent_path() / "my_iota.all"; },
         [](Want& w) { w.rmks1 = "AS-007"; w.rmks2 = "599 AS7"; }},
        {"no IOTA for another log", [](Z2& z) { z.rcvd = "599 AS7"; }, nullptr, [](Want& w) { w.rmks2 = "599 AS7"; }},
        {"Calls of a long call; its manager text names it", [](Z2& z) { z.call = z.base = "QA1QQQQ"; }, nullptr,
         // The manager master names the call itself: it leaves the manager text and the route
         // becomes the default mark, the QSL field with it.
         [](Want& w) { w.rmks1 = "QA1QQQQ"; }},
        {"Calls of a call with two slashes", [](Z2& z) { z.call = "QB7/QA1QQQ/P"; z.base = "QA1QQQ"; z.port = "QB7"; },
         nullptr, [](Want& w) { w.rmks1 = "QB7/QA1QQQ/P"; }},
        {"no Calls for one slash", [](Z2& z) { z.call = "QA1QQQ/QB7"; z.base = "QA1QQQ"; z.port = "QB7"; }, nullptr, nullptr},
    };
    for (const Case& c : cases) check(c);
}

// With Check5 on, the exchange is read as a province, so "OH" under code "784A" gives no state
// name. "ON5" still finds "ON", and Option3 "1" puts the text behind the exchange in rmks2 instead
// of in rmks1. Cutting the memo's block keeps the blank on each side of it, hence two blanks in
// "CQ  QRV". The report "59 9" is cut to "59 " and reads back as "59".
TEST_F(HenkanFields, ProvinceMemoModeAndReport) {
    const std::vector<Case> cases = {
        {"province from the exchange", [](Z2& z) { z.rcvd = "ON5"; },
         [](ConvertOptions& o, AppState&) { on(o, &Settings::Check5); },
         [](Want& w) { w.rmks1 = "Province = Ontario"; w.rmks2 = "ON5"; }},
        {"province into Rmks2", [](Z2& z) { z.rcvd = "ON"; },
         [](ConvertOptions& o, AppState&) { on(o, &Settings::Check5); o.settings.Option3 = "1"; },
         [](Want& w) { w.rmks2 = "ON Province = Ontario"; }},
        {"no state name while the province option is on", [](Z2& z) { z.code = "784A"; z.rcvd = "OH"; },
         [](ConvertOptions& o, AppState&) { on(o, &Settings::Check5); },
         [](Want& w) { w.code = "784A"; w.rmks2 = "OH"; }},
        {"[QTC cut from the memo", [](Z2& z) { z.memo = "CQ [qtc 3/10] QRV"; }, nullptr,
         [](Want& w) { w.rmks1 = "CQ  QRV"; }},
        {"PS6", [](Z2& z) { z.mode = "PS6"; }, nullptr, [](Want& w) { w.mode = "PSK63"; }},
        {"TTY", [](Z2& z) { z.mode = "TTY"; }, nullptr, [](Want& w) { w.mode = "RTTY"; }},
        {"SST", [](Z2& z) { z.mode = "SST"; }, nullptr, [](Want& w) { w.mode = "SSTV"; }},
        {"PSK3", [](Z2& z) { z.mode = "PSK3"; }, nullptr, [](Want& w) { w.mode = "PSK31"; }},
        {"lower case stays", [](Z2& z) { z.mode = "rty"; }, nullptr, [](Want& w) { w.mode = "rty"; }},
        {"report received cut to 3", [](Z2& z) { z.rst_r = "59 9"; }, nullptr, [](Want& w) { w.rst_r = "59"; }},
    };
    for (const Case& c : cases) check(c);
}

}  // namespace
}  // namespace wavecart
