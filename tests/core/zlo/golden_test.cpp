// Whole files written from one generated zLog binary log, compared byte for byte with the
// expected files in tests/fixtures/zlo/.
#include "core/frame/codepage.h"
#include "core/input/zlo.h"
#include "core/input/zlo_to_all.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Every band and mode code, the two kinds of frequency memo, operators (one with a NUL), a
// kanji memo, RST words of 32768 and more, long fields, unknown codes, and a partial last
// record.
std::string golden_log() {
    std::vector<ZloQsoFields> q;
    auto add = [&](double when, const std::string& call, const std::string& sent, const std::string& rcvd,
                   unsigned rst_s, unsigned rst_r, int mode, int band) -> ZloQsoFields& {
        ZloQsoFields f;
        f.when = when;
        f.call = call;
        f.sent = sent;
        f.rcvd = rcvd;
        f.rst_sent = rst_s;
        f.rst_rcvd = rst_r;
        f.mode = mode;
        f.band = band;
        q.push_back(f);
        return q.back();
    };
    auto& a = add(ole_date(2020, 11, 28, 0, 0, 10), "JA1ABC", "001", "25", 599, 599, 0, 0);
    a.mult1 = "25";
    a.mult1_flag = 1;
    a.mult2 = "JA";
    a.mult2_flag = 1;
    a.points = 3;
    auto& b = add(ole_date(2020, 11, 28, 0, 1), "W1AW", "002", "05", 59, 59, 1, 1);
    b.mult1 = "05";
    b.mult2 = "K";
    b.points = 2;
    b.op = "OP1";
    b.memo = "QRP (7010)";
    auto& c = add(ole_date(2020, 11, 28, 0, 2, 29.6), "DL1XX/P", "003", "14", 59, 57, 2, 2);
    c.mult1 = "14";
    c.mult1_flag = 1;
    c.op = "JH1XYZ";
    c.memo = "(0)";
    auto& d = add(ole_date(2020, 11, 28, 0, 3, 59.6), "VK2ABC", "004", "30", 599, 579, 3, 3);
    d.points = 0;
    d.memo = SJ("漢字メモ test");
    auto& e = add(ole_date(2020, 11, 28, 0, 5), "K1ZZ", "123456789", "123456789", 32768, 65535, 4, 4);
    e.op = std::string("OP2\0X", 5);
    e.memo = "CQ (14025)";
    auto& g = add(ole_date(2020, 11, 28, 0, 6), "JA1ABC/1ABCD", "007", "0013 EU", 599, 599, 5, 5);
    g.memo = std::string("memo\0junk", 9);
    for (int band = 6; band <= 15; ++band)
        add(ole_date(2020, 11, 28, 0, static_cast<unsigned>(band + 1)), "JR1B" + two(band), "0" + two(band), two(band),
            599, 599, band % 6, band);
    add(ole_date(2020, 11, 28, 0, 17), "JA9ZZZ", "018", "18", 599, 599, 6, 16).memo = "(7010)";
    add(ole_date(2020, 11, 29, 23, 59, 59.7), "JA8XYZ", "019", "19", 599, 599, 0, 0).memo = "(7010) QRP";
    add(ole_date(2020, 11, 30, 0, 1), "JA7QQQ", "020", "20", 599, 599, 0, 4).memo = "(QSY)";
    return zlo_file(zlo_header("CQWW DX Contest"), q, zlo_qso(q[0]).substr(0, 100));
}

struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Fixture() {
        st.drive_path = tmp.path();
        st.input.f_type = "zlo";
        st.input.in_name = tmp / "CQWW2020.ZLO";
        st.input.out_name_z2a = tmp / "CQWW2020_z2a.all";
        write_file(st.input.in_name, golden_log());
    }
};

TEST(ZloGolden, IntermediateLogWithoutOptions) {
    Fixture f;
    auto r = read_zlo(f.st);
    EXPECT_EQ(read_file(f.tmp / "zlog_1.txt"), read_file(fixture("zlo/golden_zlog_1_plain.txt")));
    EXPECT_EQ(r.written, 19);
    EXPECT_EQ(r.records, 20);
    EXPECT_EQ(r.warnings.size(), 1u);  // the partial record
    EXPECT_EQ(f.st.counters.zlog1_rec_count, 19);
    EXPECT_EQ(f.st.settings.YYYY, "2020");
}

// Frequency from the memo, operator and memo items placed: the memo loses the text of its
// parentheses, "(0)" gives the band, and a memo without a frequency gives none (never the
// frequency of the contact before).
TEST(ZloGolden, IntermediateLogWithFrequencyOperatorAndMemo) {
    Fixture f;
    f.st.settings.Check17 = "1";
    f.st.rmks.rows[0] = {"OP", "memo"};
    RmksStoredLists lists;
    f.st.rmks.compact(1, lists);
    read_zlo(f.st);
    EXPECT_EQ(read_file(f.tmp / "zlog_1.txt"), read_file(fixture("zlo/golden_zlog_1_full.txt")));
}

TEST(ZloGolden, AllFileKeepsTheFixedColumns) {
    Fixture f;
    auto r = make_z2a(f.st);
    EXPECT_EQ(read_file(f.st.input.out_name_z2a), read_file(fixture("zlo/golden_z2a.all")));
    EXPECT_EQ(r.lines, 19);
    EXPECT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(f.st.input.z2a_made_flag, 1);
    EXPECT_EQ(f.ui.status_caption, "　z2a ﾌｧｲﾙ  作 成 終 了");
    EXPECT_EQ(f.ui.status_colour, 9);
    // Running it again replaces the file.
    make_z2a(f.st);
    EXPECT_EQ(read_file(f.st.input.out_name_z2a), read_file(fixture("zlo/golden_z2a.all")));
}

TEST(ZloGolden, AllFileOfAHeaderOnlyLogHoldsTheBanner) {
    Fixture f;
    write_file(f.st.input.in_name, zlo_header("CQWW DX Contest"));
    f.st.input.f_type = "all";
    make_z2a(f.st);
    EXPECT_EQ(read_file(f.st.input.out_name_z2a), "zLog for Windows       by Wavecart 5.44\r\n");
    EXPECT_EQ(f.st.input.z2a_made_flag, 0);
}

}  // namespace
