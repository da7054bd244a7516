// The per-contact conversion from "zlog_2.txt" to "Sort-in.csv" and "_h0.csv", compared
// whole with files written by hand, for a table of option sets: the QSL route, the QSL
// field, the manager from the master and from the web, the No-QSL rules and the
// worked-before test.
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/pipeline/henkan_txt.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace wavecart {
namespace {

using test::fixture;
using test::read_file;
using test::TempDir;
using test::write_file;

// The web look-up of the tests: a manager per call, or a failure; it records what it was
// asked and gives a block that says which of the three happened.
class FakeWeb : public MngWebLookup {
public:
    MngWebAnswer get_mng_web(const std::string& call, const std::string& mng_file_text) override {
        asked.push_back(call);
        MngWebAnswer a;
        if (failing.count(call)) {
            a.failed = true;
            a.result_block = call + " : failed\r\n";
            return a;
        }
        auto it = managers.find(call);
        a.manager = it == managers.end() ? "" : it->second;
        a.result_block = call + " : " + (a.manager.empty() ? "no manager" : a.manager) + " (file " +
                         mng_file_text + ")\r\n";
        return a;
    }
    bool fetches() const override { return fetching; }
    void look_ups_unavailable() override { ++told_unavailable; }
    MngWebAnswer not_looked_up(const std::string& call, const std::string& mng_file_text) override {
        skipped.push_back(call);
        MngWebAnswer a;
        a.failed = true;
        a.result_block = call + " : not looked up (file " + mng_file_text + ")\r\n";
        return a;
    }
    bool fetching = true;  // false: the service's address is not set
    std::map<std::string, std::string> managers;
    std::set<std::string> failing;
    std::vector<std::string> asked;    // the calls looked up
    std::vector<std::string> skipped;  // the calls that would have been looked up
    int told_unavailable = 0;
};

class HenkanTxt : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(work());
        fs::create_directories(dir.path() / "Temp_Files");
        fs::create_directories(dir.path() / "log");
        fs::copy_file(fixture("henkan/zlog_2.txt"), work() / "zlog_2.txt");
        fs::copy_file(fixture("henkan/MNG_Wavecart_full.txt"), dir.path() / "MNG_Wavecart_full.txt");
        for (const char* m : {"bak_qso.mas1_p", "bak_qso.mas2_p", "bak_qso.mas3_p"})
            fs::copy_file(fixture(std::string("henkan/") + m), dir.path() / "Temp_Files" / m);
        st.strPath = dir.path() / "";
        st.drive_path = work() / "";
        st.temp_path = dir.path() / "Temp_Files" / "";
        st.input.f_type = "all";
        st.input.in_name = dir.path() / "log" / "cq.all";
        st.input.out_name_ham0 = dir.path() / "log" / "cq_h0.csv";
        st.input.out_name_ham_n = dir.path() / "log" / "cq_hn.csv";

        Settings& s = opt.settings;
        s.mng_z_full_txt_dir = path_text(dir.path() / "MNG_Wavecart_full.txt");
        s.name_mas_dir = utf8_to_cp932("使用しない");
        s.qth_mas_dir = utf8_to_cp932("使用しない");
        s.Option04 = "0";
        s.Option05 = "0";
        s.Option2 = "0";
        s.Option10 = "0";
        s.GetMng_Interval = "2";
        opt.QSL_Q = "J";
        opt.QSL_S = "*";
        opt.drive_path = st.drive_path;
        opt.temp_path = st.temp_path;
        opt.rmks.rows[0][0] = "MNG";
        RmksStoredLists lists;
        opt.rmks.compact(1, lists);
    }

    fs::path work() const { return dir.path() / "Work"; }

    // Runs the conversion with `no_qsl` as the No-QSL list; the fake clock moves one second
    // at every look of the pause.
    void run(const std::string& no_qsl_text = "") {
        st.settings = opt.settings;
        no_qsl = no_qsl_cty_0(st.trace, no_qsl_text, [](std::string_view, long& n) { ++n; return std::string(); });
        HenkanTables tables{entity, masters, no_qsl, provinces};
        io.web = &web;
        io.mng_rslt = &mng_rslt;
        io.clock = [this] { return fake_now += std::chrono::seconds(1); };
        Henkan_txt(st, opt, tables, io);
    }

    // The expected file with some of its lines replaced (1-based line numbers).
    static std::string expected(const std::string& name, const std::map<int, std::string>& lines = {}) {
        std::string text = read_file(fixture("henkan/" + name));
        if (lines.empty()) return text;
        std::string out;
        int n = 0;
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t end = text.find("\r\n", pos);
            ++n;
            auto it = lines.find(n);
            out += it == lines.end() ? text.substr(pos, end - pos) : it->second;
            out += "\r\n";
            pos = end + 2;
        }
        return out;
    }

    test::ScriptedUi ui;
    TempDir dir;
    AppState st{ui};
    ConvertOptions opt;
    EntityTables entity;
    MasterTables masters;
    NoQslList no_qsl;
    ProvinceTable provinces;
    FakeWeb web;
    std::string mng_rslt;
    HenkanIo io;
    std::chrono::steady_clock::time_point fake_now;
};

// Lines of the route table, by contact: sort record and "_h0.csv" record.
// QA1AAA with no manager and route N.
const char* kS1N = R"("QA1AAA","","1","","7","CW","","N","","","210307","0905U","599","599","Japan","",""," "," ",""," ","","QA1AAA")";
const char* kH1N = R"("QA1AAA","","21/03/07","09:05U","599","599","7","CW","1","","N  ","","Japan","",""," ",""," ","","QA1AAA")";
// QB2BBB, its manager QA1MGR kept for the variants, route N.
const char* kS2N = R"("QB2BBB","","54","","14","SSB","","N","","","210307","0910U","59","59","European Russia","","","@QA1MGR ","@QA1MGR ",""," ","","QB2BBB")";
const char* kH2N = R"("QB2BBB","","21/03/07","09:10U","59","59","14","SSB","54","","N  ","","European Russia","","","@QA1MGR ",""," ","","QB2BBB")";
// JQ1ZAB, no manager, route N.
const char* kS3N = R"("JQ1ZAB","","1","","7","CW","","N","","","210307","0915U","599","599","Japan","",""," "," ",""," ","","JQ1ZAB")";
const char* kH3N = R"("JQ1ZAB","","21/03/07","09:15U","599","599","7","CW","1","","N  ","","Japan","",""," ",""," ","","JQ1ZAB")";
// QD4DDD, DIRECT kept for the variants, route N.
const char* kS5N = R"("QD4DDD","","15","","28","RTTY","","N","","","210307","0925U","599","599","Asiatic Russia","","","DIRECT ","DIRECT ",""," ","","QD4DDD")";
const char* kH5N = R"("QD4DDD","","21/03/07","09:25U","599","599","28","RTTY","15","","N  ","","Asiatic Russia","","","DIRECT ",""," ","","QD4DDD")";

TEST_F(HenkanTxt, DefaultsGiveTheDefaultRouteOrTheManager) {
    run();
    EXPECT_EQ(read_file(work() / "Sort-in.csv"), expected("defaults.sort.csv"));
    EXPECT_EQ(read_file(st.input.out_name_ham0), expected("defaults.h0.csv"));
    EXPECT_TRUE(web.asked.empty());
    EXPECT_EQ(ui.yields, 1);  // only before the first caption: no pause without the web look-up
}

// The mode table comes before the aliases: a ticked "CW" row renames every CW contact, a
// ticked "RTY" row gives "PSK", which the aliases then make "PSK31"; the unticked "SSB"
// row changes nothing.
TEST_F(HenkanTxt, TickedModeTableRowsChangeTheModeBeforeTheAliases) {
    opt.settings.mode[0] = {"SSB", "LSB", "0"};
    opt.settings.mode[3] = {"CW", "A1A", "1"};
    opt.settings.mode[9] = {"RTY", "PSK", "1"};
    run();
    auto renamed = [](std::string text) {
        for (auto [from, to] : {std::pair{"\"CW\"", "\"A1A\""}, std::pair{"\"RTTY\"", "\"PSK31\""}})
            for (size_t p; (p = text.find(from)) != std::string::npos;) text.replace(p, std::string(from).size(), to);
        return text;
    };
    const std::string h0 = read_file(st.input.out_name_ham0);
    EXPECT_EQ(h0, renamed(expected("defaults.h0.csv")));
    EXPECT_EQ(read_file(work() / "Sort-in.csv"), renamed(expected("defaults.sort.csv")));
    EXPECT_NE(h0.find("\"SSB\""), std::string::npos);
}

TEST_F(HenkanTxt, OptionSetsOfTheRouteTable) {
    struct Case {
        const char* name;
        std::function<void(ConvertOptions&)> set;
        const char* no_qsl;
        std::map<int, std::string> sort, h0;
    };
    const std::vector<Case> cases = {
        {"Check9: a manager still gives N", [](ConvertOptions& o) { o.Check9 = true; }, "",
         {{2, kS2N}, {5, kS5N}}, {{2, kH2N}, {5, kH5N}}},
        {"QSL_Q blank", [](ConvertOptions& o) { o.QSL_Q = " "; }, "",
         {{4, R"("QC3CCC","","291","","21","CW",""," ","","","210307","0920U","599","599","United States","",""," "," ",""," ","","QC3CCC")"}},
         {{1, R"("QA1AAA","","21/03/07","09:05U","599","599","7","CW","1",""," * ","","Japan","",""," ",""," ","","QA1AAA")"},
          {3, R"("JQ1ZAB","","21/03/07","09:15U","599","599","7","CW","1",""," * ","","Japan","",""," ",""," ","","JQ1ZAB")"},
          {4, R"("QC3CCC","","21/03/07","09:20U","599","599","21","CW","291",""," * ","","United States","",""," ",""," ","","QC3CCC")"}}},
        {"No-QSL list JA,UA", [](ConvertOptions& o) { o.settings.Check09 = "1"; }, "JA,UA",
         {{1, kS1N}, {2, kS2N}, {3, kS3N}, {5, kS5N}}, {{1, kH1N}, {2, kH2N}, {3, kH3N}, {5, kH5N}}},
        {"No-QSL list without Check09", [](ConvertOptions&) {}, "JA,UA", {}, {}},
        {"JA club rule", [](ConvertOptions& o) { o.settings.Check10 = "1"; }, "", {{3, kS3N}}, {{3, kH3N}}},
        {"worked before", [](ConvertOptions& o) { o.settings.Option04 = "1"; }, "", {{1, kS1N}}, {{1, kH1N}}},
        {"QSL sent before", [](ConvertOptions& o) { o.settings.Option04 = "2"; }, "", {{2, kS2N}}, {{2, kH2N}}},
        {"QSL received before", [](ConvertOptions& o) { o.settings.Option04 = "3"; }, "", {{5, kS5N}}, {{5, kH5N}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertOptions saved = opt;
        c.set(opt);
        masters = MasterTables{};
        run(c.no_qsl);
        EXPECT_EQ(read_file(work() / "Sort-in.csv"), expected("defaults.sort.csv", c.sort));
        EXPECT_EQ(read_file(st.input.out_name_ham0), expected("defaults.h0.csv", c.h0));
        opt = saved;
    }
}


// Manager lines of the web look-ups.
const char* kS1W = R"("QA1AAA","","1","","7","CW","","M","","","210307","0905U","599","599","Japan","@QW1WEB","","@QW1WEB ","@QW1WEB ",""," ","","QA1AAA")";
const char* kH1W = R"("QA1AAA","","21/03/07","09:05U","599","599","7","CW","1","","M* ","","Japan","@QW1WEB","","@QW1WEB ",""," ","","QA1AAA")";
const char* kS2W = R"("QB2BBB","","54","","14","SSB","","M","","","210307","0910U","59","59","European Russia","@QW2WEB","","@QW2WEB ","@QW2WEB ",""," ","","QB2BBB")";
const char* kH2W = R"("QB2BBB","","21/03/07","09:10U","59","59","14","SSB","54","","M* ","","European Russia","@QW2WEB","","@QW2WEB ",""," ","","QB2BBB")";
const char* kS5J = R"("QD4DDD","","15","","28","RTTY","","J","","","210307","0925U","599","599","Asiatic Russia","",""," "," ",""," ","","QD4DDD")";
const char* kH5J = R"("QD4DDD","","21/03/07","09:25U","599","599","28","RTTY","15","","J* ","","Asiatic Russia","",""," ",""," ","","QD4DDD")";
// Route N without a manager.
const char* kS2NN = R"("QB2BBB","","54","","14","SSB","","N","","","210307","0910U","59","59","European Russia","",""," "," ",""," ","","QB2BBB")";
const char* kH2NN = R"("QB2BBB","","21/03/07","09:10U","59","59","14","SSB","54","","N  ","","European Russia","",""," ",""," ","","QB2BBB")";
const char* kS5NN = R"("QD4DDD","","15","","28","RTTY","","N","","","210307","0925U","599","599","Asiatic Russia","",""," "," ",""," ","","QD4DDD")";
const char* kH5NN = R"("QD4DDD","","21/03/07","09:25U","599","599","28","RTTY","15","","N  ","","Asiatic Russia","",""," ",""," ","","QD4DDD")";
// Route N, the web's manager kept for the variants.
const char* kS2NW = R"("QB2BBB","","54","","14","SSB","","N","","","210307","0910U","59","59","European Russia","","","@QW2WEB ","@QW2WEB ",""," ","","QB2BBB")";
const char* kH2NW = R"("QB2BBB","","21/03/07","09:10U","59","59","14","SSB","54","","N  ","","European Russia","","","@QW2WEB ",""," ","","QB2BBB")";

TEST_F(HenkanTxt, ManagerFromTheWebByOption10AndCheck22) {
    web.managers = {{"QA1AAA", "QW1WEB"}, {"QB2BBB", "QW2WEB"}};
    web.failing = {"JQ1ZAB"};
    struct Case {
        const char* name;
        const char* Option10;
        const char* Check22;
        const char* no_qsl;
        std::vector<std::string> asked;
        std::map<int, std::string> sort, h0;
    };
    const std::vector<std::string> all = {"QA1AAA", "QB2BBB", "JQ1ZAB", "QC3CCC", "QD4DDD"};
    const std::vector<Case> cases = {
        {"web only", "0", "0", "", all, {{1, kS1W}, {2, kS2W}, {5, kS5J}}, {{1, kH1W}, {2, kH2W}, {5, kH5J}}},
        {"file first", "1", "0", "", all, {{1, kS1W}}, {{1, kH1W}}},
        {"web first", "2", "0", "", all, {{1, kS1W}, {2, kS2W}}, {{1, kH1W}, {2, kH2W}}},
        {"N not looked up", "0", "0", "UA", {"QA1AAA", "JQ1ZAB", "QC3CCC"},
         {{1, kS1W}, {2, kS2NN}, {5, kS5NN}}, {{1, kH1W}, {2, kH2NN}, {5, kH5NN}}},
        {"N looked up too", "0", "1", "UA", all, {{1, kS1W}, {2, kS2NW}, {5, kS5NN}}, {{1, kH1W}, {2, kH2NW}, {5, kH5NN}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertOptions saved = opt;
        opt.settings.Check18 = "1";
        opt.settings.Option10 = c.Option10;
        opt.settings.Check22 = c.Check22;
        opt.settings.Check09 = "1";
        masters = MasterTables{};
        web.asked.clear();
        mng_rslt.clear();
        ui.yields = 0;
        run(c.no_qsl);
        EXPECT_EQ(read_file(work() / "Sort-in.csv"), expected("defaults.sort.csv", c.sort));
        EXPECT_EQ(read_file(st.input.out_name_ham0), expected("defaults.h0.csv", c.h0));
        EXPECT_EQ(web.asked, c.asked);
        // One yield before the caption, then for each look-up one before its pause and one
        // inside it (the fake clock runs out the two seconds at its second look).
        EXPECT_EQ(ui.yields, 1 + 2 * static_cast<long>(c.asked.size()));
        opt = saved;
    }
}

TEST_F(HenkanTxt, AFailedWebLookUpIsToldApartFromNoManagerInTheResultBlocks) {
    web.managers = {{"QA1AAA", "QW1WEB"}};
    web.failing = {"JQ1ZAB"};
    opt.settings.Check18 = "1";
    run();
    EXPECT_EQ(mng_rslt,
              "QA1AAA : QW1WEB (file )\r\n"
              "QB2BBB : no manager (file QA1MGR)\r\n"
              "JQ1ZAB : failed\r\n"
              "QC3CCC : no manager (file QC3CCC)\r\n"
              "QD4DDD : no manager (file DIRECT)\r\n");
    // The failed look-up is counted apart; "no manager" is not a failure.
    EXPECT_EQ(io.mng_web_failed, 1);
}

// With no address set for the service no look-up can be made: the step is skipped. The
// contacts it would have looked up (the "N" rule and Check22 as for a look-up) are counted
// as failed and get their result blocks, in contact order, and the manager follows Option10
// as after a failed look-up; but no look-up is asked, no pause is made and nothing is yielded
// or shown per contact: the window is told once.
TEST_F(HenkanTxt, OnlyALookUpThatFetchesIsPaused) {
    opt.settings.Check18 = "1";
    opt.settings.Check09 = "1";
    opt.settings.GetMng_Interval = "3";
    web.failing = {"QA1AAA", "QB2BBB", "JQ1ZAB", "QC3CCC", "QD4DDD"};
    struct Case {
        const char* Option10;
        const char* Check22;
        const char* no_qsl;
    };
    for (const Case& c : {Case{"0", "0", ""}, Case{"1", "0", "UA"}, Case{"2", "1", "UA"}, Case{"1", "1", ""}}) {
        SCOPED_TRACE(testing::Message() << "Option10 " << c.Option10 << " Check22 " << c.Check22 << " No-QSL "
                                        << c.no_qsl);
        opt.settings.Option10 = c.Option10;
        opt.settings.Check22 = c.Check22;
        std::vector<std::string> looked_up;
        std::string sort, h0;
        long long failed = 0;
        for (const bool fetching : {true, false}) {
            SCOPED_TRACE(fetching ? "fetches" : "fetches nothing");
            web.fetching = fetching;
            web.asked.clear();
            web.skipped.clear();
            web.told_unavailable = 0;
            mng_rslt.clear();
            masters = MasterTables{};
            ui.yields = 0;
            fake_now = {};
            io.mng_web_failed = 0;
            run(c.no_qsl);
            const auto waited = fake_now - std::chrono::steady_clock::time_point{};
            if (fetching) {
                looked_up = web.asked;
                failed = io.mng_web_failed;
                sort = read_file(work() / "Sort-in.csv");
                h0 = read_file(st.input.out_name_ham0);
                EXPECT_EQ(failed, static_cast<long long>(looked_up.size()));
                EXPECT_GE(waited, std::chrono::seconds(3 * looked_up.size()));  // three seconds before each
                EXPECT_EQ(web.told_unavailable, 0);
                continue;
            }
            EXPECT_TRUE(web.asked.empty());
            EXPECT_EQ(web.skipped, looked_up);
            EXPECT_EQ(io.mng_web_failed, failed);
            EXPECT_EQ(web.told_unavailable, 1);
            EXPECT_EQ(waited, std::chrono::seconds(0));  // the pause's clock was never read
            EXPECT_EQ(ui.yields, 1);                     // the caption's yield alone
            EXPECT_EQ(read_file(work() / "Sort-in.csv"), sort);
            EXPECT_EQ(read_file(st.input.out_name_ham0), h0);
            std::string blocks;
            for (const std::string& call : looked_up) {
                const char* file = call == "QB2BBB" ? "QA1MGR" : call == "QC3CCC" ? "QC3CCC"
                                                               : call == "QD4DDD" ? "DIRECT" : "";
                blocks += call + " : not looked up (file " + file + ")\r\n";
            }
            EXPECT_EQ(mng_rslt, blocks);
        }
    }
}

TEST_F(HenkanTxt, ALineWithTooFewOrTooManyItemsStopsTheConvertAndLeavesNoWorkRecords) {
    for (const char* bad : {R"("JA","210307","0905","QA1BAD")", R"("A","B","C","D","E","F","G","H","I","J","K","L","M","N","O","P","Q","R","S","T")"}) {
        SCOPED_TRACE(bad);
        std::string text = read_file(fixture("henkan/zlog_2.txt"));
        text.insert(text.find("\r\n") + 2, std::string(bad) + "\r\n");  // becomes line 2
        write_file(work() / "zlog_2.txt", text);
        write_file(work() / "Sort-in.csv", "earlier\r\n");
        write_file(st.input.out_name_ham0, "earlier\r\n");
        masters = MasterTables{};
        try {
            run();
            ADD_FAILURE() << "no InputError";
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), 2);
            EXPECT_NE(e.file().find("zlog_2.txt"), std::string::npos);
        }
        EXPECT_FALSE(fs::exists(work() / "Sort-in.csv"));
        EXPECT_FALSE(fs::exists(st.input.out_name_ham0));
        EXPECT_TRUE(fs::is_empty(work().parent_path() / "log"));  // no temporary file either
    }
}

// The lines are taken in order: a contact that stops the Convert is told before a broken
// line after it.
TEST_F(HenkanTxt, TheFirstBadLineIsTheOneNamed) {
    std::string text = read_file(fixture("henkan/zlog_2.txt"));
    text.replace(text.find("210307"), 6, "210231");                      // line 1: no calendar day
    text.insert(text.find("\r\n") + 2, R"("JA","210307","0905")" "\r\n");  // line 2: too few items
    write_file(work() / "zlog_2.txt", text);
    opt.settings.Option05 = "1";
    try {
        run();
        ADD_FAILURE() << "no InputError";
    } catch (const InputError& e) {
        EXPECT_EQ(e.line(), 1);
    }
    EXPECT_FALSE(fs::exists(work() / "Sort-in.csv"));
}

TEST_F(HenkanTxt, AMissingNameOrQthMasterShowsItsMessageAndStopsOnlyTheConvert) {
    fs::create_directories(dir.path() / "masters");
    for (bool qth : {false, true}) {
        SCOPED_TRACE(qth ? "QTH master" : "name master");
        ConvertOptions saved = opt;
        const std::string folder = path_text(dir.path() / "masters") + "/";
        if (qth) {
            opt.settings.Check29 = "1";
            opt.settings.qth_mas_dir = folder;
            opt.settings.qth_mas_use_flag = 1;
        } else {
            opt.settings.Check15 = "1";
            opt.settings.name_mas_dir = folder;
            opt.settings.name_mas_use_flag = 1;
        }
        write_file(work() / "Sort-in.csv", "earlier\r\n");
        write_file(st.input.out_name_ham0, "earlier\r\n");
        masters = MasterTables{};
        ui.boxes.clear();
        ui.answer(vbOK);
        EXPECT_THROW(run(), ConvertStopped);
        ASSERT_EQ(ui.boxes.size(), 1u);
        const std::string f = qth ? "qth_mas．txt" : "name_mas．txt";
        EXPECT_EQ(ui.boxes[0].title, "　　" + f + " がありません。");
        EXPECT_EQ(ui.boxes[0].icon, vbCritical);
        EXPECT_EQ(ui.boxes[0].text.rfind("[　" + f + "  ] がありません。", 0), 0u);
        EXPECT_EQ(read_file(work() / "Sort-in.csv"), "earlier\r\n");
        EXPECT_EQ(read_file(st.input.out_name_ham0), "earlier\r\n");
        opt = saved;
    }
}

TEST_F(HenkanTxt, AnEmptyLogGivesEmptyWorkFiles) {
    write_file(work() / "zlog_2.txt", "");
    run();
    EXPECT_EQ(read_file(work() / "Sort-in.csv"), "");
    EXPECT_EQ(read_file(st.input.out_name_ham0), "");
}

TEST(HenkanPause, IntervalIsUsedFromOneToTenSeconds) {
    const std::pair<const char*, int> cases[] = {{"2", 2}, {"600", 10}, {"10", 10}, {"0", 1}, {"", 1}, {"-3", 1}, {"x", 1}};
    for (auto [text, seconds] : cases) EXPECT_EQ(mng_interval_seconds(text), seconds) << text;
}

// The Stop button ends the program from inside the wait's yield.
class StopUi : public test::ScriptedUi {
public:
    void do_events() override {
        ++yields;
        end_program(0);
    }
};

TEST(HenkanPause, StopEndsTheWaitAtOnce) {
    StopUi ui;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_THROW(wait_with_events(ui, 10, [] { return std::chrono::steady_clock::now(); }), ProgramEnded);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_EQ(ui.yields, 1);
}

TEST(HenkanPause, TheWaitKeepsYieldingUntilItsTimeIsUp) {
    test::ScriptedUi ui;
    auto t = std::chrono::steady_clock::time_point{};
    wait_with_events(ui, 3, [&t] { return t += std::chrono::milliseconds(500); });
    EXPECT_GE(ui.yields, 2);  // several yields over the three seconds, never one long sleep
}

}  // namespace
}  // namespace wavecart
