// ALL -> TXT -> ALL and TXT -> ALL -> TXT through the converters keep every field both
// layouts can hold; a TXT file made from an ALL file reads back like that ALL file.
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/input/zlog_convert.h"
#include "core/input/zlog_text.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Fixture() {
        st.drive_path = tmp / "Work";
        fs::create_directories(st.drive_path);
        // TXT lines have no year, so the way back to ALL takes it from this setting. The records
        // of the round trips are all dated 2020 and so return unchanged.
        st.settings.YYYY = "2020";
    }
    // Both names are set together because the readers go by the saved name too; a test that needs
    // them to differ changes in_name_save afterwards.
    void input(const fs::path& p, const std::string& type) {
        st.input.in_name = st.input.in_name_save = p;
        st.input.f_type = type;
        st.input.kind = type == "all" ? "A" : "T";
    }
};

// Splits at \r\n and drops it. The text has to end in \r\n: for "a\r\nb\r\n" the position goes 0,
// 3, 6, which is the size, so the loop ends with two lines and no empty third.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t e = text.find("\r\n", pos);
        out.push_back(text.substr(pos, e - pos));
        pos = e + 2;
    }
    return out;
}

// Values that fit both layouts' widths.
const std::vector<AllRecord> kRecords = {
    {"2020/11/28", "09:05", "JA1ABC/1", "599", "13M", "599", "25H", "25H", "", "1.9", "CW", "1", "%%OP1%% QRP (1830)"},
    {"2020/01/05", "23:59", "K1ABC", "59", "", "57", "13 AS", "", "", "10G", "RTTY", "0", SJ("移動 運用")},
    {"2020/02/29", "00:00", "JA1ZZZ", "5", "001", "", "AS-007", "AS-007", "", "1200", "SSB", "3", ""},
    {"2020/12/31", "12:34", "W1AW", "599", "12345678", "599", "87654321", "ABCDEF", "", "5600", "FM", "100", "a  b  c"},
};

}  // namespace

TEST(RoundTrip, AllToTxtToAllKeepsTheLog) {
    Fixture f;
    std::string all(kAllBanner);
    all += "\r\n";
    for (const auto& r : kRecords) all += format_all_line(r) + "\r\n";
    write_file(f.tmp / "cq.all", all);
    f.input(f.tmp / "cq.all", "all");
    const fs::path txt = zlog_all_2_zlog_txt(f.st).output;
    // The converter names its output after its input. The rename gives the second conversion a
    // plain input name in place of a derived one.
    fs::rename(txt, f.tmp / "back.txt");
    f.input(f.tmp / "back.txt", "txt");
    const fs::path again = zlog_txt_2_zlog_all(f.st).output;
    const auto back = lines_of(read_file(again));
    // One line more than the records, for the banner. It is asserted because the loop below
    // indexes back by record.
    ASSERT_EQ(back.size(), kRecords.size() + 1);
    EXPECT_EQ(back[0], kAllBanner);
    for (size_t i = 0; i < kRecords.size(); ++i) EXPECT_EQ(back[i + 1], format_all_line(kRecords[i])) << i;
}

TEST(RoundTrip, TxtToAllToTxtKeepsTheLog) {
    Fixture f;
    std::string txt(kTxtHeader);
    txt += "\r\n";
    // The records are in ALL form, so each goes through an ALL line to a TXT record first.
    // Whatever TXT cannot hold is dropped here, before the comparison starts.
    for (const auto& r : kRecords) txt += format_txt_line(all_line_to_txt(format_all_line(r))) + "\r\n";
    write_file(f.tmp / "cq.txt", txt);
    f.input(f.tmp / "cq.txt", "txt");
    const fs::path all = zlog_txt_2_zlog_all(f.st).output;
    fs::rename(all, f.tmp / "back.all");
    f.input(f.tmp / "back.all", "all");
    // The whole file is compared byte by byte, so header, column padding and line ends count as
    // well as the fields.
    EXPECT_EQ(read_file(zlog_all_2_zlog_txt(f.st).output), txt);
}

TEST(RoundTrip, ATxtMadeFromAnAllFileReadsLikeIt) {
    Fixture f;
    fs::copy_file(fixture("zlogtext/cq.all"), f.tmp / "cq.all");
    // The setting and the remark row are laid once, before both reads, so a difference between the
    // two results can only come from the layout of the log.
    f.st.settings.Check17 = "1";
    f.st.rmks.rows[0] = {"OP", "memo"};
    RmksStoredLists lists;
    f.st.rmks.compact(1, lists);
    f.input(f.tmp / "cq.all", "all");
    const fs::path txt = zlog_all_2_zlog_txt(f.st).output;
    a_2_t(f.st);
    // Both readers write the same zlog_1.txt, so the first result has to be taken into memory
    // before t_2_t replaces it.
    const auto from_all = read_zlog1(f.st.drive_path / "zlog_1.txt");
    f.input(txt, "txt");
    t_2_t(f.st);
    const auto from_txt = read_zlog1(f.st.drive_path / "zlog_1.txt");
    ASSERT_EQ(from_all.size(), from_txt.size());
    for (size_t i = 0; i < from_all.size(); ++i) {
        const Contact& a = from_all[i];
        const Contact& t = from_txt[i];
        // The year is not compared: the TXT log has none of its own.
        EXPECT_EQ(t.qso_band, a.qso_band) << i;
        EXPECT_EQ(t.qso_mode, a.qso_mode) << i;
        EXPECT_EQ(t.qso_rcvd, a.qso_rcvd) << i;
        EXPECT_EQ(t.qso_month, a.qso_month) << i;
        EXPECT_EQ(t.qso_day, a.qso_day) << i;
        EXPECT_EQ(t.qso_time, a.qso_time) << i;
        EXPECT_EQ(t.qso_freq, a.qso_freq) << i;
        EXPECT_EQ(t.qso_op, a.qso_op) << i;
        EXPECT_EQ(t.qso_memo, a.qso_memo) << i;
    }
}

TEST(Converters, AllToTxtReadsColumnsNotWords) {
    // An empty sent number and a memo of several words.
    const TxtRecord t = all_line_to_txt(
        "2020/11/28 09:05 JA1ABC       599         599 25H     -     -     14   CW   1  QRP  QSB   TNX");
    // Split at blanks, this line would give 599 as the sent number and move every later field one
    // place forward. By columns, the blank field stays blank.
    EXPECT_EQ(t.sent, "");
    EXPECT_EQ(t.rst_rcvd, "599");
    EXPECT_EQ(t.rcvd, "25H");
    EXPECT_EQ(t.band, "14");
    EXPECT_EQ(t.mode, "CW");
    EXPECT_EQ(t.points, "1");
    // The memo is the rest of the line, with its inner runs of blanks kept as they are.
    EXPECT_EQ(t.memo, "QRP  QSB   TNX");
}

TEST(Converters, TxtToAllKeepsALongMemoAndReadsThePointsColumn) {
    // The digits fill exactly 40 bytes, so a memo cut at that width would lose all the words after
    // them.
    const std::string memo = "0123456789012345678901234567890123456789 and more after forty bytes";
    TxtRecord rec{"11", "28", "0905", "JA1ABC", "599", "13M", "599", "25H", "", "14", "RTTY", "10", memo};
    // The year comes from the second argument; the record gives 11, 28 and 0905, from which the
    // date and the time with its colon are put together.
    const AllRecord a = txt_line_to_all(format_txt_line(rec), "2020");
    EXPECT_EQ(a.memo, memo);
    EXPECT_EQ(a.mode, "RTTY");
    EXPECT_EQ(a.points, "10");
    EXPECT_EQ(a.date, "2020/11/28");
    EXPECT_EQ(a.time, "09:05");
}

TEST(Readers, AnUnreadableLogIsAnInputErrorAndLeavesZlog1Alone) {
    for (const char* type : {"all", "txt"}) {
        Fixture f;
        // The earlier content shows that the log is opened before zlog_1.txt is touched; the other
        // order would empty it and then fail.
        write_file(f.st.drive_path / "zlog_1.txt", "earlier\r\n");
        // The name ends in .all for both types, so the reader is chosen by type and kind, not by
        // the extension.
        f.input(f.tmp / "missing.all", type);
        EXPECT_THROW(read_zlog_text(f.st), InputError) << type;
        EXPECT_EQ(read_file(f.st.drive_path / "zlog_1.txt"), "earlier\r\n");
        // The error must not leave in_name pointing elsewhere than the saved name.
        EXPECT_EQ(f.st.input.in_name, f.st.input.in_name_save);
    }
}

TEST(Readers, TheAllReaderReadsTheConvertersFileAndPutsTheInputBack) {
    Fixture f;
    const fs::path lg8 = f.tmp / "contest.lg8";
    const fs::path converted = f.tmp / "contest_ctestwin2zlog.all";
    // These bytes are no log at all, so the one contact read below can only come from the
    // converted file.
    write_file(lg8, "binary");
    write_file(converted, "zLog for Windows\r\n2019/05/03 09:05 JA1ABC       599 13M     599 25H     -     -     7    CW   1  \r\n");
    write_file(f.st.drive_path / "zlog_0.txt", "x");
    write_file(f.st.drive_path / "zlog_01.txt", "x");
    f.input(lg8, "lg8");
    f.st.input.in_name_save = converted;  // Convert points the saved input at the converted file
    f.st.input.ctestwin_out_name = converted;
    const ZlogReadResult r = a_2_t(f.st);
    EXPECT_EQ(r.written, 1);
    // At the end in_name is set from the saved name, which is the converted file here, and not
    // back to the .lg8 it held before the call.
    EXPECT_EQ(f.st.input.in_name, converted);
    // The fixture starts with 2020, so 2019 can only have come from the date of the contact.
    EXPECT_EQ(f.st.settings.YYYY, "2019");  // the contest year follows the log
    EXPECT_FALSE(fs::exists(f.st.drive_path / "zlog_0.txt"));
    EXPECT_FALSE(fs::exists(f.st.drive_path / "zlog_01.txt"));
    EXPECT_EQ(f.ui.status_caption, "  入力ファイル読み込み中");
    EXPECT_EQ(f.ui.status_colour, 2);
    EXPECT_EQ(f.ui.progress_max, 2 + 2 + 1);  // line count (2 line ends + 1) + 2
    // The bar is back at 0 once the read has ended, while its maximum stays.
    EXPECT_EQ(f.ui.progress_value, 0);
}
