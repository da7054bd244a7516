// The RTCL text readers: both generations to "zlog_1.txt".
#include "core/frame/errors.h"
#include "core/input/rtcl_text.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;
using namespace std::string_literals;

namespace {

// Puts a log into a temporary folder that is also the work folder, so "zlog_1.txt" appears beside
// it. One constructor copies a stored log, the other writes the given text, and both switch the
// frequencies on.
struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    explicit Fixture(const fs::path& log) {
        st.drive_path = tmp.path();
        st.input.in_name = tmp / log.filename().string();
        fs::copy_file(log, st.input.in_name);
        st.settings.Check17 = "1";
    }
    Fixture(const std::string& name, const std::string& text) {
        st.drive_path = tmp.path();
        st.input.in_name = tmp / name;
        write_file(st.input.in_name, text);
        st.settings.Check17 = "1";
    }
    // The whole file as one string, so comparisons cover padding and line ends as well as the
    // items.
    std::string zlog1() const { return read_file(tmp / "zlog_1.txt"); }
};

TEST(RtclTextReader, OldGenerationLogGivesTheExpectedIntermediateLog) {
    Fixture f(fixture("rtcl/old.log"));
    const RtclReadResult r = henkan_log_2_t_old(f.st);
    EXPECT_EQ(f.zlog1(), read_file(fixture("rtcl/old_zlog_1.txt")));
    // The counts have to add up: 5 contacts read, less 1 QTC, leaves 4 written, and the shared
    // counter must agree with the returned one.
    EXPECT_EQ(r.contacts, 5);
    EXPECT_EQ(r.qtc, 1);  // "QTC" is skipped, "qtc" is not
    EXPECT_EQ(r.written, 4);
    EXPECT_EQ(f.st.counters.zlog1_rec_count, 4);
    EXPECT_EQ(f.ui.status_caption, "  入力ファイル読み込み中");
    EXPECT_EQ(f.ui.status_colour, 2);
    EXPECT_EQ(f.ui.progress_max, 5 + 1 + 2);  // the line count (five line ends + 1) plus 2
    // The bar is back at zero once the reader has returned, not left at its maximum.
    EXPECT_EQ(f.ui.progress_value, 0);
}

TEST(RtclTextReader, NewGenerationLogGivesTheExpectedIntermediateLog) {
    Fixture f(fixture("rtcl/new.log"));
    const RtclReadResult r = henkan_log_2_t_new(f.st);
    // The fourth contact's mode "CW" is its own, not the PSK31 of the contact before it.
    EXPECT_EQ(f.zlog1(), read_file(fixture("rtcl/new_zlog_1.txt")));
    EXPECT_EQ(r.written, 4);
    EXPECT_EQ(f.st.counters.zlog1_rec_count, 4);
}

TEST(RtclTextReader, FrequencyOptionAndOperatorFilter) {
    {
        Fixture f(fixture("rtcl/new.log"));
        // Overrides the "1" set by the fixture; the frequency item is still in the log but must
        // not reach any contact.
        f.st.settings.Check17 = "0";
        henkan_log_2_t_new(f.st);
        for (const Contact& c : read_zlog1(f.tmp / "zlog_1.txt")) EXPECT_EQ(c.qso_freq, "") << c.qso_call;
    }
    {
        // Every RTCL contact has an empty operator, so an active filter keeps none.
        Fixture f(fixture("rtcl/old.log"));
        // The filter needs both this switch and the name below. With no contact kept the file is
        // still created, but empty.
        f.st.settings.Check02 = "1";
        f.st.reader.op_name_filter = "JH1XYZ";
        const RtclReadResult r = henkan_log_2_t_old(f.st);
        EXPECT_EQ(r.written, 0);
        EXPECT_EQ(f.st.counters.zlog1_rec_count, 0);
        EXPECT_EQ(f.zlog1(), "");
    }
}

TEST(RtclTextReader, ALogOfTheOtherGenerationOrABrokenLineConvertsNothing) {
    struct Case {
        const char* name;
        RtclGeneration read_as;
        // A std::string rather than a char pointer, because one case holds a NUL: with the s
        // suffix on its literal the bytes after the NUL are kept, where a plain literal would end
        // there.
        std::string text;
        long bad_line;
    } cases[] = {
        {"new read as old", RtclGeneration::Old, read_file(fixture("rtcl/new.log")), 1},
        {"old read as new", RtclGeneration::New, read_file(fixture("rtcl/old.log")), 1},
        {"short last line", RtclGeneration::Old,
         "\"\",2020/11/28,09:05,JA1ABC,599-001,599-14,14,1,,,,\"\"\r\n\"\",2020/11/28,09:06,W1AW,599-002\r\n", 2},
        {"NUL inside a call", RtclGeneration::Old,
         "\"\",2020/11/28,09:05,JA1ABC,599-001,599-14,14,1,,,,\"\"\r\n"
         "\"\",2020/11/28,09:06,JA1\0BC,599-002,599-15,14,1,,,,\"\"\r\n"s, 2},
    };
    for (const auto& c : cases) {
        Fixture f("cq.log", c.text);
        // An earlier result is put in place to show that a failed conversion leaves it untouched,
        // even when the first line of the log was good and the second was not.
        write_file(f.tmp / "zlog_1.txt", "earlier\r\n");
        try {
            c.read_as == RtclGeneration::Old ? henkan_log_2_t_old(f.st) : henkan_log_2_t_new(f.st);
            // Reached when nothing was thrown; it records the failure without ending the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), c.bad_line) << c.name;
            EXPECT_NE(e.file().find("cq.log"), std::string::npos) << c.name;
        }
        EXPECT_EQ(f.zlog1(), "earlier\r\n") << c.name;
    }
}

TEST(RtclTextReader, LineEndsBlankLinesAndQuotedCommas) {
    // LF line ends, a blank line between contacts and none after the last.
    Fixture f("cq.log",
              "\"\",\"2021/03/20 12:34\",\"JA1ABC\",\"599-001\",\"599-14\",\"14\",\"1\",\"\",\"\",\"\",\"\",\"RTTY\","
              "\"14080\"\n\n"
              "  \"\", \"2021/03/20 12:35\" ,W1AW,599-002,\"599-1,2\",7,1,,,,,RTTY,07025");
    // The second line mixes quoted and bare items and has blanks outside the quotes; it must still
    // split into 13 items.
    henkan_log_2_t_new(f.st);
    const auto back = read_zlog1(f.tmp / "zlog_1.txt");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].qso_time, "1235");
    // The call keeps its padding on the right in the intermediate log, so the blanks are part of
    // the expected value.
    EXPECT_EQ(back[1].qso_call, "W1AW        ");
    EXPECT_EQ(back[1].qso_rcvd, "1,2");  // the comma inside the quotes belongs to the item
    // The five digits are split after the second, and the leading zero turns into a blank: "07025"
    // gives " 7.025".
    EXPECT_EQ(back[1].qso_freq, " 7.025");
}

// The two generations differ in padding: "14080" becomes "14.080" from an old memo but " 14.080"
// from the new item, while "07025" gives " 7.025" in both. Text without digits gives an empty
// frequency, not a zero.
TEST(RtclTextReader, FrequencyTexts) {
    // The memo of the old generation.
    const std::pair<const char*, const char*> old_cases[] = {
        {"[FRQ 07025", " 7.025"},
        {"[FRQ14080]", "14.080"},  // the bracket after the five digits is not part of them
        {"[FRQ", ""},              // nothing after the mark
        {"[FRQ   ", ""},
        {"QRP", ""},
        {"", ""},
    };
    for (const auto& [memo, freq] : old_cases) EXPECT_EQ(rtcl_old_frequency(memo), freq) << memo;
    // The frequency item of the new generation.
    const std::pair<const char*, const char*> new_cases[] = {
        {"07025", " 7.025"},
        {"14080", " 14.080"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [item, freq] : new_cases) EXPECT_EQ(rtcl_new_frequency(item), freq) << item;
}

// Of these modes RTTY alone is renamed, to the "RTY" that the intermediate log uses; the others,
// the empty one included, pass through unchanged.
TEST(RtclTextReader, ModesOfTheNewGeneration) {
    EXPECT_EQ(rtcl_new_mode("RTTY"), "RTY");
    EXPECT_EQ(rtcl_new_mode("PSK31"), "PSK31");
    EXPECT_EQ(rtcl_new_mode("PSK63"), "PSK63");
    EXPECT_EQ(rtcl_new_mode("BPSK"), "BPSK");
    EXPECT_EQ(rtcl_new_mode(""), "");
}

}  // namespace

// A line of millions of items is refused by its count of items, which is counted without
// keeping the items.
TEST(RtclTextReader, ALineOfMillionsOfItemsIsRefusedByItsCount) {
    for (const RtclGeneration g : {RtclGeneration::Old, RtclGeneration::New}) {
        const std::string good = g == RtclGeneration::Old
                                     ? "\"\",2020/11/28,09:05,JA1ABC,599-001,599-14,14,1,,,,\"\"\r\n"
                                     : "\"\",\"2021/03/20 12:34\",JA1ABC,599-001,599-14,14,1,,,,,RTTY,14080\r\n";
        // 5,000,000 commas separate 5,000,001 empty items, which is the number the error text must
        // report.
        Fixture f("cq.log", good + std::string(5'000'000, ',') + "\r\n" + good);
        try {
            g == RtclGeneration::Old ? henkan_log_2_t_old(f.st) : henkan_log_2_t_new(f.st);
            ADD_FAILURE() << rtcl_generation_text(g) << ": no error";
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), 2);
            EXPECT_EQ(e.reason(), std::string("項目の数が 5000001 です。RTCL ") + (g == RtclGeneration::Old ? "旧" : "新") +
                                      " の ＬＯＧ は 1 件 " + std::to_string(rtcl_item_count(g)) + " 項目です。");
        }
        // The good first line must not leave a partial result behind: no file is created at all.
        EXPECT_FALSE(fs::exists(f.tmp / "zlog_1.txt"));
    }
}

TEST(RtclTextOpener, AFileWithoutOneContactRecordOfTheGenerationIsRefused) {
    // The s suffix matters here too, since the bytes contain NULs that would otherwise cut the
    // text short.
    const std::string random_bytes = "\x8f\x02\xffPK\x03\x04\n\n\x01,\x02\r\nabc\n\x00\x00\xe3\n\n\n"s;
    // A line with the other generation's number of items gets the other generation's box.
    struct Case {
        const char* name;
        std::string text;
        int items;  // the generation's number of items the case is for; 0: both
    } cases[] = {
        {"empty", "", 0},
        {"random bytes", random_bytes, 0},
        {"blank lines", "\r\n\r\n  \r\n", 0},
        {"twelve items without a date", "a,b,c,d,e,f,g,h,i,j,k,l\r\n", 12},
        {"thirteen items without a date", "a,b,c,d,e,f,g,h,i,j,k,l,m\r\n", 13},
        {"millions of items", std::string(5'000'000, ',') + "\r\n", 0},
    };
    for (const RtclGeneration g : {RtclGeneration::Old, RtclGeneration::New}) {
        for (const auto& c : cases) {
            // Twelve items are the old generation's count and thirteen the new one's, so those two
            // cases run just for the generation whose count they match; there the missing date is
            // the reason for the refusal.
            if (c.items != 0 && c.items != rtcl_item_count(g)) continue;
            const std::string what = std::string(c.name) + " as " + rtcl_generation_text(g);
            Fixture f("cq.log", c.text);
            // The state is made to look as if another file had been opened before; the checks at
            // the end of the loop show that a refusal does not replace its name or type.
            f.st.input.in_name = f.tmp / "before.all";
            f.st.input.in_name_save = f.tmp / "before.all";
            f.st.input.f_type = "all";
            // The answer to the message box has to be queued before the opener runs, because the
            // box is shown during the call.
            f.ui.answer(vbOK);
            const RtclTextOpen r = rtcl_text_open(f.st, f.tmp / "cq.log", g);
            EXPECT_FALSE(r.taken) << what;
            // Fatal, because the checks below index the first box and would read past an empty
            // list.
            ASSERT_EQ(f.ui.boxes.size(), 1u) << what;
            EXPECT_NE(f.ui.boxes[0].text.find(std::string("ＲＴＣＬ ") + (g == RtclGeneration::Old ? "旧" : "新") +
                                              "　バージョンのｌｏｇ形式ファイルではありません。"),
                      std::string::npos)
                << what;
            EXPECT_NE(f.ui.boxes[0].text.find("cq.log"), std::string::npos) << what;
            EXPECT_EQ(f.ui.boxes[0].icon, vbCritical) << what;
            EXPECT_EQ(f.st.input.rtcl_layout_mismatch, 1) << what;
            EXPECT_EQ(f.st.input.in_name, f.tmp / "before.all") << what;
            EXPECT_EQ(f.st.input.f_type, "all") << what;
        }
    }
}

TEST(RtclTextOpener, OneContactRecordAfterOtherLinesIsEnoughToTakeTheFile) {
    // The blank first line is no contact record, so the opener has to look further than the first
    // line to find one.
    Fixture f("cq.log", "\r\n\"\",\"2021/03/20 12:34\",JA1ABC,599-001,599-14,14,1,,,,,RTTY,14080\r\n");
    const RtclTextOpen r = rtcl_text_open(f.st, f.tmp / "cq.log", RtclGeneration::New);
    EXPECT_TRUE(r.taken);
    // Accepting the file must be silent; no answer was queued for a box.
    EXPECT_TRUE(f.ui.boxes.empty());
    EXPECT_EQ(f.st.input.f_type, "log");
}
