/*
 * Checks how ADIF logs become the intermediate log zlog_1.txt, through whole files and piece by
 * piece. The fixture holds a folder and an AppState; a test writes a log there, runs
 * henkan_adi_2_t, and reads back the raw bytes or the parsed contacts. The opener and the counter
 * are held to the same records as the reader. The field rules are tried directly on AdifRecord and
 * AdifScanner, with no file between. Input the reader refuses must raise InputError and leave the
 * earlier zlog_1.txt as it was.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/input/adif.h"
#include "core/input/zlog1.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;
using namespace std::string_literals;

namespace {

// Members are built in the order they stand and destroyed in reverse: st is built from ui, so ui
// has to come first, and the folder outlasts both.
struct Adif : ::testing::Test {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Adif() {
        st.drive_path = tmp.path();
        // The operator filter does not apply to ADIF input.
        st.settings.Check02 = "1";
        // With Check02 on, this filter lets no Cabrillo contact through, so each test here that
        // expects written contacts also shows that the ADIF reader ignores it.
        st.reader.op_name_filter = "JA1ZZZ";
    }
    // Every call writes the same log.adi, so a loop replaces the input of the case before. The
    // f_type matters to count_in_name_adi, which gives 0 under "cbr".
    fs::path input(const std::string& bytes) {
        const fs::path p = tmp / "log.adi";
        write_file(p, bytes);
        st.input.in_name = p;
        st.input.f_type = "adi";
        return p;
    }
    std::string zlog1() { return read_file(tmp / "zlog_1.txt"); }
    std::vector<Contact> contacts() { return read_zlog1(tmp / "zlog_1.txt"); }
};

std::string fx(const std::string& name) { return read_file(fixture("cabadif/" + name)); }

}  // namespace

TEST_F(Adif, FilesAsLoggersWriteThemGiveTheExpectedIntermediateLog) {
    struct Case {
        std::string input, expected;
        long records;
    } cases[] = {
        // header with free text, upper and lower case, QSO_DATE:8:D, a record of 30 lines,
        // three records on one line, missing fields, blank lines at the end
        {fx("adif_main.adi"), fx("adif_main.zlog_1.txt"), 8},
        {fx("adif_noheader.adi"), fx("adif_noheader.zlog_1.txt"), 3},
        // Shift-JIS names and places, by byte and by character lengths
        {utf8_to_cp932(fx("adif_sjis.utf8.adi")), utf8_to_cp932(fx("adif_sjis.zlog_1.utf8.txt")), 3},
    };
    for (const auto& c : cases) {
        st.counters.zlog1_rec_count = 0;
        input(c.input);
        const ReadResult r = henkan_adi_2_t(st);
        EXPECT_EQ(zlog1(), c.expected);
        EXPECT_EQ(r.contacts, c.records);
        EXPECT_EQ(r.written, c.records);
        EXPECT_EQ(st.counters.zlog1_rec_count, c.records);
        EXPECT_EQ(count_in_name_adi(st, c.input), c.records);
    }
    EXPECT_EQ(st.settings.YYYY, "2021");  // the last dated record's year
}

TEST_F(Adif, TheOpenerWantsASentReportAndCountsRecords) {
    const fs::path good = tmp / "good.adi";
    write_file(good, fx("adif_main.adi"));
    st.input.cbr_txt_flag = true;
    st.input.f_type = "cbr";
    OpenCheck r = FileOpen_adi_check(st, good);
    EXPECT_EQ(r.outcome, OpenCheck::Passed);
    EXPECT_EQ(r.count, 8);
    EXPECT_EQ(r.count_caption, "8 件");
    EXPECT_EQ(st.input.in_name, good);
    EXPECT_EQ(st.input.in_name_save, good);
    EXPECT_EQ(st.input.f_type, "adi");
    EXPECT_FALSE(st.input.cbr_txt_flag);

    // The COMMENT value is 12 bytes long, and the RST_SENT tag after it, brackets included, is
    // exactly 12 characters: it is the comment's text and no field. A plain search for the tag
    // would pass this file.
    const fs::path bad = tmp / "bad.adi";
    write_file(bad, "<EOH>\n<CALL:4>W1AW <QSO_DATE:8>20201128 <COMMENT:12><RST_SENT:3> <EOR>\n");
    r = FileOpen_adi_check(st, bad);
    EXPECT_EQ(r.outcome, OpenCheck::WrongFormat);
    EXPECT_EQ(r.message, "ADIF ﾌｧｲﾙではありません！");
    EXPECT_EQ(st.input.in_name.string(), "ADIF ﾌｧｲﾙではありません！");
    EXPECT_EQ(st.input.f_type, "adi");

    // The refusal above left its message in in_name; a real path is put back to show that an
    // unreadable file leaves the earlier choice alone.
    st.input.in_name = good;
    r = FileOpen_adi_check(st, tmp / "missing.adi");
    EXPECT_EQ(r.outcome, OpenCheck::Unreadable);
    EXPECT_EQ(r.message, "入力ファイルを指定して下さい");
    EXPECT_EQ(st.input.in_name, good);

    write_file(bad, "<eoh><call:4>W1AW<rst_sent:3>599<eor><call:4>W2AW<rst_sent:3>599<eor>");
    EXPECT_EQ(FileOpen_adi_check(st, bad).count, 2);  // records, not lines
    st.input.f_type = "cbr";
    EXPECT_EQ(count_in_name_adi(st, fx("adif_main.adi")), 0);  // counts only an ADIF input
}

// The second record has only a CALL, so its other twelve values must come out empty. A reader that
// did not clear its record after an EOR would repeat the date, reports and numbers of W1AW.
TEST_F(Adif, AFieldARecordLacksIsEmptyNeverTheRecordBefore) {
    input("<EOH>\n<CALL:4>W1AW<QSO_DATE:8>20201128<TIME_ON:4>0100<FREQ:6>14.025<MODE:2>CW"
          "<RST_SENT:3>599<RST_RCVD:3>579<STX:2>25<SRX:2>05<EOR>\n"
          "<CALL:4>W2AW<EOR>\n<EOR>\n<EOR>\n");
    henkan_adi_2_t(st);
    const auto c = contacts();
    ASSERT_EQ(c.size(), 2u);  // a bare <EOR> is no contact
    EXPECT_EQ(c[1], (Contact{"", "", "", "", "W2AW", "", "", "", "", "", "", "", ""}));
}

// The mode sets how much of a report is kept: RTTY 5995 becomes 599, FM 5925 and SSB 599 become
// 59, and FT8 keeps -5 as it is. An empty RST_SENT is not filled from an STX of 599025.
TEST_F(Adif, ReportsAreCutToTheirOwnLengthWithoutTheExchange) {
    struct Case {
        const char *mode, *rst_sent, *stx, *his;
    } cases[] = {
        {"CW", "599", "25", "599"},  {"SSB", "59", "25", "59"}, {"SSB", "599", "", "59"},
        {"FM", "59", "25", "59"},    {"AM", "59", "7", "59"},   {"FT8", "-5", "25", "-5"},
        {"CW", "", "599025", ""},    {"RTTY", "5995", "", "599"}, {"FM", "5925", "", "59"},
        {"AM", "5907", "", "59"},
    };
    for (const auto& c : cases) {
        AdifRecord r;
        r.MODE = c.mode;
        r.RST_SENT = c.rst_sent;
        r.STX = c.stx;
        EXPECT_EQ(adif_contact(r).qso_his, c.his) << c.mode << " " << c.rst_sent << " " << c.stx;
    }
}

// Without FREQ the record takes a fixed value from its BAND, the M being optional (160M and 160
// both give 1.9), and the same text goes into qso_freq and qso_band. A band with no value of its
// own, here 60M, leaves both empty.
TEST_F(Adif, BandsWithoutAFrequency) {
    struct Case {
        const char *band, *freq;
    } cases[] = {
        {"160M", "1.9"}, {"160", "1.9"}, {"80M", "3.5"}, {"40M", "7"},   {"30M", "10"},   {"20", "14"},
        {"17M", "18"},   {"15M", "21"},  {"12M", "24"},  {"10M", "28"},  {"6", "50"},     {"6M", "50"},
        {"2M", "144"},   {"70CM", "430"}, {"23CM", "1200"}, {"13CM", "2400"}, {"6CM", "5600"}, {"3CM", "10G"},
        {"60M", ""},     {"", ""},
    };
    for (const auto& c : cases) {
        AdifRecord r;
        r.BAND = c.band;
        const Contact k = adif_contact(r);
        EXPECT_EQ(k.qso_freq, c.freq) << c.band;
        EXPECT_EQ(k.qso_band, c.freq) << c.band;
    }
    AdifRecord r;
    r.BAND = "20M";
    r.FREQ = "14.025000";
    EXPECT_EQ(adif_contact(r).qso_band, "14.025000");  // the frequency as the file writes it
}

// A value is cut by its stated length, so the five characters of NAME may hold brackets. The loose
// bracket before NAME, the tag x:y, whose length is no number, and the CALL tag that opens with a
// blank give no entry, while text and Q:0 come out with an empty value.
TEST(AdifScanner, ReadsLengthsAndTypesAndStepsOverStrayBrackets) {
    const std::string text = "free <text> a<b <NAME:5:S>a<b>c<CALL:12>JA1ZZZ/1/QRP<x:y><eor><FREQ:10>10.1234567"
                             "<Q:0>< CALL:1>Z<EOH>";
    AdifScanner s(text);
    AdifScanner::Tag t;
    std::string err;
    std::vector<std::pair<std::string, std::string>> got;
    while (s.next(t, err) && t.kind != AdifScanner::End) {
        // The kind is added to the name as written, so a lower-case eor shows as eorEOR: its
        // spelling is kept and its kind still known.
        const char* k = t.kind == AdifScanner::Eor ? "EOR" : t.kind == AdifScanner::Eoh ? "EOH" : "";
        got.emplace_back(std::string(t.name) + k, std::string(t.value));
    }
    const std::vector<std::pair<std::string, std::string>> want = {
        {"text", ""},  {"NAME", "a<b>c"}, {"CALL", "JA1ZZZ/1/QRP"}, {"eorEOR", ""},
        {"FREQ", "10.1234567"}, {"Q", ""}, {"EOHEOH", ""},
    };
    EXPECT_EQ(got, want);
}

TEST_F(Adif, AFileItCannotReadThroughStopsTheReaderAndCommitsNothing) {
    write_file(tmp / "zlog_1.txt", "earlier\r\n");
    struct Case {
        // Texts with a NUL need the s suffix, or the string would end there. The date is split
        // into two literals because "\0128" would be read as the octal escape \012 and an 8.
        std::string text;
        long line;
    } cases[] = {
        {"<EOH>\r\n<CALL:4>W1AW<EOR>\r\n<CALL:4>W2AW\r\n<COMMENT:99>short<EOR>\r\n", 4},  // value past the end
        {"<EOH>\n<CALL:4>W1AW<EOR>\n<CALL:6>JA1\0BC<EOR>\n"s, 3},                       // a NUL inside a call
        {"<EOH>\n<CALL:4>W1AW<EOR>\n<QSO_DATE:8>2020\0" "128\n<CALL:4>W2AW<EOR>\n"s, 3},
        {"<EOH>\n<CALL:4>W1AW<EOR>\n\n<CALL:4>W2AW<RST_SENT:3>599\n\n", 4},               // no closing <EOR>
        {"<CALL:4>W1AW<EOR>\r<CALL:99999999999999999999999>W2AW<EOR>\r", 2},
    };
    for (const auto& c : cases) {
        const fs::path p = input(c.text);
        try {
            henkan_adi_2_t(st);
            ADD_FAILURE() << "no InputError: " << c.text;
        } catch (const InputError& e) {
            EXPECT_EQ(e.file(), p.generic_string());
            EXPECT_EQ(e.line(), c.line) << c.text;
        }
        EXPECT_EQ(zlog1(), "earlier\r\n");
        EXPECT_TRUE(test::temporary_files_in(tmp.path()).empty());
    }
    st.input.in_name = tmp / "gone.adi";
    EXPECT_THROW(henkan_adi_2_t(st), InputError);
}

TEST_F(Adif, AValueOfTheTableLongerThanTheMostAllowedStopsTheReaderAndCommitsNothing) {
    const std::string over(kAdifMaxValueBytes + 1, '7');
    const std::string len = std::to_string(over.size());
    // The reason names the field as the tag spells it, so a lower-case call stays lower-case. The
    // 4096 is written out and must follow kAdifMaxValueBytes if that changes.
    auto refusal = [](const std::string& name) {
        return "ADIF の項目 <" + name + "> の値が長すぎます（4096 バイトまでです）";
    };
    struct Case {
        std::string fields, reason;
    } cases[] = {
        // the length a tag states is refused by itself, whatever follows it
        {"<CALL:50000000>W1AW", refusal("CALL")},
        {"<CALL:99999999999999999999999>W1AW", refusal("CALL")},
        {"<call:50000000:S>W1AW", refusal("call")},
        {"<CALL:" + len + ":S>" + over, refusal("CALL")},
        {"<CALL:4000000>" + std::string(4'000'000, 'A'), refusal("CALL")},
        // a second CALL is not read, and is refused all the same
        {"<CALL:4>W2AW<CALL:" + len + ">" + over, refusal("CALL")},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const char* name : {"CALL", "QSO_DATE", "TIME_ON", "BAND", "FREQ", "RST_SENT", "RST_RCVD", "STX", "SRX",
                             "RCVD", "APP_WRITELOG_RCVD", "MODE"})
        all.push_back({"<CALL:4>W2AW<" + std::string(name) + ":" + len + ">" + over, refusal(name)});
    for (const auto& c : all) {
        write_file(tmp / "zlog_1.txt", "earlier\r\n");
        st.settings.YYYY = "1999";
        const std::string text = "<EOH>\n<CALL:4>W1AW<QSO_DATE:8>20201128<EOR>\n" + c.fields + "<EOR>\n";
        const fs::path p = input(text);
        try {
            henkan_adi_2_t(st);
            ADD_FAILURE() << "no InputError: " << c.fields.substr(0, 40);
        } catch (const InputError& e) {
            EXPECT_EQ(e.file(), p.generic_string());
            EXPECT_EQ(e.line(), 3);
            EXPECT_EQ(e.reason(), c.reason) << c.fields.substr(0, 40);
        }
        EXPECT_TRUE(zlog1() == "earlier\r\n");  // (not printed: it may hold megabytes)
        EXPECT_EQ(st.settings.YYYY, "1999");
        EXPECT_TRUE(test::temporary_files_in(tmp.path()).empty());
        EXPECT_EQ(count_in_name_adi(st, text), 1);  // the opener counts the records before it
    }
}

TEST_F(Adif, ValuesAtTheMostAllowedAndFieldsTheReaderDoesNotTakeAreReadWhatever) {
    const std::string call = "JA" + std::string(kAdifMaxValueBytes - 2, 'A');
    const std::string exch(kAdifMaxValueBytes, '7');
    const std::string big(3'000'000, 'x');
    input("<EOH>\n<CALL:4096>" + call + "<SRX:4096:N>" + exch + "<RST_SENT:3>599<EOR>\n" +
          // a field the reader does not take is never copied: it may be of any length
          "<CALL:4>W1AW<COMMENT:3000000>" + big + "<EOR>\n" +
          // a field without a length has no value: the text after it is no value either
          "<CALL>" + big + "<QSO_DATE:8>20201128<EOR>\n" +
          // a line of any length between the records
          big + "\n<CALL:4>W2AW<EOR>\n");
    // The third record counts too: its CALL has no length and stays empty, but it has a date.
    EXPECT_EQ(henkan_adi_2_t(st).written, 4);
    const auto c = contacts();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].qso_call, call);
    EXPECT_EQ(c[0].qso_rcvd, exch);
    EXPECT_EQ(c[1].qso_call, "W1AW");
    EXPECT_EQ(c[2].qso_call, "");
    EXPECT_EQ(c[2].YYYY, "2020");
    EXPECT_EQ(c[3].qso_call, "W2AW");
}

// A log with no contact is no error: ADIF_VER stands before EOH and starts no record, and a bare
// EOR adds none.
TEST_F(Adif, AnEmptyFileOrAHeaderAloneGivesAnEmptyIntermediateLog) {
    for (const char* text : {"", "header only\r\n<ADIF_VER:5>3.1.0<EOH>\r\n\r\n", "<EOH><EOR>\r\n"}) {
        input(text);
        EXPECT_EQ(henkan_adi_2_t(st).contacts, 0) << text;
        EXPECT_EQ(zlog1(), "");
    }
}
