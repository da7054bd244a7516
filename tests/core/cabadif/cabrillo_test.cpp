/*
 * Runs whole Cabrillo logs through the opener, the counter and the reader henkan_cbr_2_t. The
 * fixture's input() writes a log and makes it the current one, the reader turns it into
 * zlog_1.txt, and a test compares the bytes or reads the contacts back with read_zlog1. The
 * counter and the reader have to agree on what a contact is. A single line that cannot be read
 * makes the reader throw InputError and leave both the earlier zlog_1.txt and the stored year
 * alone.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/input/cabrillo_line.h"
#include "core/input/cabrillo.h"
#include "core/input/zlog1.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// The progress the reader reports through st arrives in ui, where a test reads it afterwards.
struct Cbr : ::testing::Test {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Cbr() {
        st.drive_path = tmp.path();
        st.settings.Check17 = "0";
        // The operator filter starts switched off, since with it on the reader writes no contact;
        // the one test about it turns it on.
        st.settings.Check02 = "0";
    }
    // Puts the log into the temporary folder and makes it the input.
    fs::path input(const std::string& bytes) {
        const fs::path p = tmp / "log.cbr";
        write_file(p, bytes);
        st.input.in_name = p;
        st.input.f_type = "cbr";
        return p;
    }
    std::string zlog1() { return read_file(tmp / "zlog_1.txt"); }
};

const std::string kHead = "START-OF-LOG: 3.0\r\nCALLSIGN: JA1ZZZ\r\n";

}  // namespace

// The version 3 log runs twice, with an expected log for each value of Check17 and 11 contacts
// both times.
TEST_F(Cbr, LogsOfVersionsTwoAndThreeGiveTheExpectedIntermediateLog) {
    struct Case {
        const char* log;
        const char* check17;
        const char* expected;
        long contacts;
    } cases[] = {
        {"cbr_v2.log", "0", "cbr_v2.zlog_1.txt", 6},
        {"cbr_v3.log", "0", "cbr_v3.zlog_1.txt", 11},
        {"cbr_v3.log", "1", "cbr_v3_freq.zlog_1.txt", 11},
    };
    for (const auto& c : cases) {
        st.settings.Check17 = c.check17;
        st.counters.zlog1_rec_count = 0;
        input(read_file(fixture(std::string("cabadif/") + c.log)));
        const ReadResult r = henkan_cbr_2_t(st);
        EXPECT_EQ(zlog1(), read_file(fixture(std::string("cabadif/") + c.expected))) << c.log << " " << c.check17;
        EXPECT_EQ(r.contacts, c.contacts);
        EXPECT_EQ(r.written, c.contacts);
        EXPECT_EQ(st.counters.zlog1_rec_count, c.contacts);
        // The maximum is one more than the contacts, 12 for a log of 11, and the value must be
        // back at 0 when the reader returns.
        EXPECT_EQ(ui.progress_max, c.contacts + 1);
        EXPECT_EQ(ui.progress_value, 0);
        // Six contacts mark the version 2 log, the only one here whose last contact is from 2020.
        EXPECT_EQ(st.settings.YYYY, c.contacts == 6 ? "2020" : "2021");  // the last contact's year
    }
}

TEST_F(Cbr, TheOpenerAcceptsOnlyAStartOfLogOnLineOne) {
    const fs::path good = tmp / "good.log";
    write_file(good, read_file(fixture("cabadif/cbr_v3.log")));
    // Another type on purpose, so that the "cbr" found below can only come from the opener.
    st.input.f_type = "adi";
    OpenCheck r = FileOpen_cbr_check(st, good);
    EXPECT_EQ(r.outcome, OpenCheck::Passed);
    EXPECT_EQ(r.count, 11);  // X-QSO: counts, soapbox lines that mention QSO: do not
    EXPECT_EQ(r.count_caption, "11 件");
    EXPECT_EQ(st.input.in_name, good);
    EXPECT_EQ(st.input.in_name_save, good);
    EXPECT_EQ(st.input.f_type, "cbr");
    EXPECT_TRUE(st.input.cbr_txt_flag);

    const fs::path late = tmp / "late.log";
    write_file(late, "\r\n" + kHead + "END-OF-LOG:\r\n");
    r = FileOpen_cbr_check(st, late);
    EXPECT_EQ(r.outcome, OpenCheck::WrongFormat);
    EXPECT_EQ(r.message, "Cabrillo ﾌｧｲﾙではありません！");
    EXPECT_EQ(st.input.in_name.string(), "Cabrillo ﾌｧｲﾙではありません！");
    EXPECT_EQ(st.input.f_type, "cbr");  // kept

    // An empty file is no Cabrillo log either.
    const fs::path empty = tmp / "empty.log";
    write_file(empty, "");
    st.input.in_name = good;
    r = FileOpen_cbr_check(st, empty);
    EXPECT_EQ(r.outcome, OpenCheck::WrongFormat);
    EXPECT_EQ(r.message, "Cabrillo ﾌｧｲﾙではありません！");

    // Unreadable: the request, and the input stays the one chosen before.
    st.input.in_name = good;
    r = FileOpen_cbr_check(st, tmp / "missing.log");
    EXPECT_EQ(r.outcome, OpenCheck::Unreadable);
    EXPECT_EQ(r.message, "入力ファイルを指定して下さい");
    EXPECT_EQ(st.input.in_name, good);

    // Further text on the first line and a bare LF as line end do not keep the one contact from
    // being counted.
    write_file(late, "START-OF-LOG: 2.0 CALLSIGN: W1AW\nQSO: 14025 CW 2020-11-28 0000 A 599 1 B 599 2\n");
    EXPECT_EQ(FileOpen_cbr_check(st, late).count, 1);
}

TEST_F(Cbr, TheCountAndTheReaderAgreeOnWhatIsAContact) {
    const std::string log = kHead + "SOAPBOX: QSO: lines 2\r\n  QSO: 14025 CW 2020-11-28 0000 A 599 1 B 599 2\r\n" +
                            "X-QSO: 14025 CW 2020-11-28 0001 A 599 1 C 599 3\r\nCREATED-BY: QSO: maker\r\n";
    // This comes before the count because it sets f_type; under "adi" the counter gives 0 for the
    // same text.
    input(log);
    EXPECT_EQ(count_in_name_cbr(st, log), 2);
    EXPECT_EQ(henkan_cbr_2_t(st).written, 2);
    st.input.f_type = "adi";
    EXPECT_EQ(count_in_name_cbr(st, log), 0);
}

// 5357 kHz lies in no band. The contact is still written, with an empty band; the 14 of the line
// before must not carry over.
TEST_F(Cbr, AContactOutsideEveryBandHasNoBandNotThePreviousOne) {
    input(kHead + "QSO: 14025 CW 2020-11-28 0000 A 599 1 B 599 2\r\n" +
          "QSO: 5357 CW 2020-11-28 0001 A 599 1 C 599 3\r\n");
    henkan_cbr_2_t(st);
    const auto back = read_zlog1(tmp / "zlog_1.txt");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].qso_band, "14");
    EXPECT_EQ(back[1].qso_band, "");
}

TEST_F(Cbr, ALineItCannotReadStopsTheReaderAndCommitsNothing) {
    // A contact line of millions of fields is refused once its fields pass the most a line
    // may hold, without the reader keeping them.
    std::string absurd = "QSO: 14025 CW 2020-11-28 0001 A 599 1 C 599 2";
    while (absurd.size() < 5'000'000) absurd += " 0";
    // A field one byte longer than the most a field may hold, in each place of the line; a
    // field of millions of bytes; double-byte characters passing the limit.
    const std::string over(kCabrilloMaxFieldBytes + 1, '9');
    const std::string too_long = "QSO: 行の項目が長すぎます（4096 バイトまでです）";
    std::string kanji_over;  // 2,049 characters of two bytes
    // 2049 characters of two bytes make 4098 bytes. The limit is on bytes: counted in characters,
    // this field would pass.
    for (int i = 0; i < 2049; ++i) kanji_over += SJ("表");
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {"QSO: 14025 CW 2020-11-28 0001 A 599 1 C 599",
         "QSO: 行の項目が足りません（周波数から受信ナンバーまでの 10 項目が要ります）"},
        {absurd, "QSO: 行の項目が多すぎます（64 項目までです）"},
        {"QSO: " + over + " CW 2020-11-28 0001 A 599 1 C 599 2", too_long},
        {"QSO: 14025 CW 2020-11-28 0001 A 599 1 JA" + over + " 599 2", too_long},
        {"QSO: 14025 CW 2020-11-28 0001 A 599 1 C 599 " + over, too_long},
        {"QSO: 14025 CW 2020-11-28 0001 A 599 1 C 599 2 " + over + " 0", too_long},
        {"X-QSO: 14025 CW 2020-11-28 0001 A " + over + " 1 C 599 2", too_long},
        {"QSO: 14025 CW 2020-11-28 0001 A 599 1 JA" + std::string(4'000'000, 'A') + " 599 2", too_long},
        {"QSO: 14025 CW 2020-11-28 0001 A 599 1 C 599 " + kanji_over, too_long},
    };
    for (const auto& c : cases) {
        // The earlier log and the year are set anew for each case, so one that fails does not
        // upset the next.
        write_file(tmp / "zlog_1.txt", "earlier\r\n");
        st.settings.YYYY = "1999";
        const fs::path p = input(kHead + "QSO: 14025 CW 2020-11-28 0000 A 599 1 B 599 2\r\n" + c.line + "\r\n");
        try {
            henkan_cbr_2_t(st);
            ADD_FAILURE() << c.reason << ": no InputError";
        } catch (const InputError& e) {
            EXPECT_EQ(e.file(), p.generic_string());
            EXPECT_EQ(e.line(), 4);
            EXPECT_EQ(e.reason(), c.reason);
        }
        EXPECT_TRUE(zlog1() == "earlier\r\n");  // (not printed: it may hold megabytes)
        EXPECT_EQ(st.settings.YYYY, "1999");
        EXPECT_TRUE(test::temporary_files_in(tmp.path()).empty());
    }

    st.input.in_name = tmp / "gone.cbr";
    EXPECT_THROW(henkan_cbr_2_t(st), InputError);
}

TEST_F(Cbr, FieldsOfExactlyTheMostBytesAllowedAreReadWhole) {
    const std::string call = "JA" + std::string(kCabrilloMaxFieldBytes - 2, 'A');
    const std::string exch(kCabrilloMaxFieldBytes, '7');
    std::string kanji;  // 2,048 characters of two bytes
    // 2048 characters of two bytes are exactly 4096 bytes, one character fewer than the refused
    // field of the test before.
    for (int i = 0; i < 2048; ++i) kanji += SJ("表");
    // The most a line may hold: 64 fields, each of the most bytes a field may hold.
    std::string widest = "QSO: 14025 CW 2020-11-28 0003 A 599 1 " + call + " 599 " + exch;
    // Ten fields are there already and 54 more make 64, so the line meets the limit on fields and
    // the limit on bytes at once and must still be read.
    for (size_t n = 10; n < kCabrilloMaxFields; ++n) widest += " " + exch;
    input(kHead + "QSO: 14025 CW 2020-11-28 0000 A 599 1 " + call + " 599 2\r\n" +
          "QSO: 14025 CW 2020-11-28 0001 A 599 1 B 599 " + exch + "\r\n" +
          "X-QSO: 14025 CW 2020-11-28 0002 A 599 1 B 599 " + kanji + "\r\n" + widest + "\r\n");
    EXPECT_EQ(henkan_cbr_2_t(st).written, 4);
    const auto back = read_zlog1(tmp / "zlog_1.txt");
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].qso_call, call);
    EXPECT_EQ(back[1].qso_rcvd, exch);
    EXPECT_EQ(back[2].qso_rcvd, kanji);
    EXPECT_EQ(back[3].qso_call, call);
    EXPECT_EQ(back[3].qso_rcvd, exch);
}

// The filter holds back the writing and not the counting: the six contacts show in contacts and
// rec_cnt while the log stays empty.
TEST_F(Cbr, AnActiveOperatorFilterPassesNoCabrilloContact) {
    input(read_file(fixture("cabadif/cbr_v2.log")));
    st.settings.Check02 = "1";
    st.reader.op_name_filter = "JA1ZZZ";
    const ReadResult r = henkan_cbr_2_t(st);
    EXPECT_EQ(r.contacts, 6);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(zlog1(), "");
    EXPECT_EQ(st.counters.rec_cnt, 6);
}

// The only line has no line end, and a log without contacts is no error.
TEST_F(Cbr, ALogOfOnlyItsFirstLineGivesAnEmptyIntermediateLog) {
    input("START-OF-LOG: 3.0");
    EXPECT_EQ(henkan_cbr_2_t(st).contacts, 0);
    EXPECT_EQ(zlog1(), "");
}
