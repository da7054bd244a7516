// RTCL logs to zLog files: text logs of both generations and version 4 work files.
#include "core/frame/errors.h"
#include "core/input/rtcl_v4.h"
#include "core/input/rtcl_zlog.h"
#include "tests/support/rtcl_v4_log_writer.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// Logs go to a folder beside the program folder, so files written next to a log and files written
// to Work can be told apart.
struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Fixture() {
        st.strPath = tmp / "prog";
        st.drive_path = tmp / "prog/Work";
        fs::create_directories(st.drive_path);
        fs::create_directories(tmp / "logs");
    }
    // The conversions write next to the log, so they run on a copy and leave the fixtures folder
    // alone. copy_file throws if the target exists: a name can be used once per Fixture.
    fs::path copy_in(const std::string& fixture_name, const std::string& as) {
        const fs::path p = tmp / "logs" / as;
        fs::copy_file(fixture(fixture_name), p);
        return p;
    }
};

// What the menu commands that only make a zLog file run once the opener of the generation
// has taken the log: the conversion. Returns the written file.
fs::path open_and_convert(Fixture& f, const fs::path& log, RtclGeneration g, ZlogFileKind kind) {
    // EXPECT is used because ASSERT needs a function returning void; after a refusal the
    // conversion below still runs.
    EXPECT_TRUE(rtcl_text_open(f.st, log, g).taken);
    rtcl_text_to_zlog(f.st, g, kind);
    return kind == ZlogFileKind::Txt ? f.st.input.out_name_l2z_txt : f.st.input.out_name_l2z_all;
}

TEST(RtclTextToZlog, GoldenFilesOfBothGenerationsAndKinds) {
    struct Case {
        const char* log;
        RtclGeneration g;
        ZlogFileKind kind;
        const char* out_name;
        const char* expected;
    } cases[] = {
        {"rtcl/old.log", RtclGeneration::Old, ZlogFileKind::Txt, "cq_l2z.txt", "rtcl/old_l2z.txt"},
        {"rtcl/old.log", RtclGeneration::Old, ZlogFileKind::All, "cq_l2z.all", "rtcl/old_l2z.all"},
        {"rtcl/new.log", RtclGeneration::New, ZlogFileKind::Txt, "cq_l2z.txt", "rtcl/new_l2z.txt"},
        {"rtcl/new.log", RtclGeneration::New, ZlogFileKind::All, "cq_l2z.all", "rtcl/new_l2z.all"},
    };
    for (const auto& c : cases) {
        Fixture f;
        const fs::path log = f.copy_in(c.log, "cq.log");
        const fs::path written = open_and_convert(f, log, c.g, c.kind);
        EXPECT_EQ(written, f.tmp / "logs" / c.out_name);
        EXPECT_EQ(read_file(written), read_file(fixture(c.expected))) << c.expected;
        // The log became the input; the status line says the conversion ended.
        EXPECT_EQ(f.st.input.in_name, log);
        EXPECT_EQ(f.st.input.f_type, "log");
        EXPECT_EQ(f.ui.status_colour, 9);
        EXPECT_EQ(f.ui.status_caption, c.kind == ZlogFileKind::Txt ? "  zLog の txt 形式に変換終了"
                                                                     : "  zLog の all 形式に変換終了");
        EXPECT_TRUE(f.ui.boxes.empty());
    }
}

TEST(RtclTextToZlog, OutputNamesReplaceOnlyTheExtension) {
    Fixture f;
    // The stem keeps its capitals and the extension gives way to the new ending: CQ.LOG becomes
    // CQ_l2z.txt.
    const fs::path log = f.copy_in("rtcl/new.log", "CQ.LOG");
    const fs::path txt = open_and_convert(f, log, RtclGeneration::New, ZlogFileKind::Txt);
    EXPECT_EQ(txt, f.tmp / "logs" / "CQ_l2z.txt");
    EXPECT_EQ(f.st.input.in_rec_count, 5);
    EXPECT_EQ(read_file(log), read_file(fixture("rtcl/new.log")));  // the log itself untouched
}

TEST(RtclTextToZlog, ALogOfTheOtherGenerationIsRefused) {
    Fixture f;
    f.st.input.in_name = f.tmp / "before.all";
    f.st.input.in_name_save = f.tmp / "before.all";
    f.st.input.f_type = "all";
    const fs::path log = f.copy_in("rtcl/new.log", "cq.log");
    f.ui.answer(vbOK);
    EXPECT_FALSE(rtcl_text_open(f.st, log, RtclGeneration::Old).taken);
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_NE(f.ui.boxes[0].text.find("新　バージョンのｌｏｇ形式ファイルです。"), std::string::npos);
    EXPECT_EQ(f.ui.boxes[0].icon, vbCritical);
    // The refusal shows in two places, in taken and in this flag, while the input fields keep the
    // values set above.
    EXPECT_EQ(f.st.input.rtcl_layout_mismatch, 1);
    EXPECT_EQ(f.st.input.in_name, f.tmp / "before.all");  // the earlier input stays the input
    EXPECT_EQ(f.st.input.in_name_save, f.tmp / "before.all");
    EXPECT_EQ(f.st.input.f_type, "all");
}

TEST(RtclTextToZlog, ALogWhoseLaterLinesAreOfAnotherLayoutConvertsNothing) {
    // The first line has the 12 items of the old generation, so the generation test takes
    // the file; a later line has 13 items.
    Fixture f;
    const fs::path log = f.tmp / "logs" / "cq.log";
    // The first line gives date and time as two items, the second as one quoted item, so reading
    // the second by the first one's positions would shift its fields.
    write_file(log,
               "\"\",2020/11/28,09:05,JA1ABC,599-001,599-14,14,1,,,,\"\"\r\n"
               "\"\",\"2021/03/20 12:35\",W1AW,599-002,599-599,7,1,,,,,RTTY,07025\r\n");
    try {
        open_and_convert(f, log, RtclGeneration::Old, ZlogFileKind::Txt);
        ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
        // Lines count from 1. The first line alone could be converted, yet no output may remain
        // from it.
        EXPECT_EQ(e.line(), 2);
    }
    EXPECT_FALSE(fs::exists(f.tmp / "logs" / "cq_l2z.txt"));
    EXPECT_NE(f.ui.status_caption, "  zLog の txt 形式に変換終了");
}

// Writes the golden log of a form and its work file; returns the log's path.
fs::path golden_log(Fixture& f, RtclV4Form form, const std::string& name) {
    // The record set and the width flag have to change together: 203-byte records before 4.30,
    // 209-byte records from it on. Only the log is written here; the callers make the work file by
    // their own route.
    const bool wide = form == RtclV4Form::From430;
    const fs::path log = f.tmp / "logs" / name;
    write_rtcl_v4_log(log, wide ? golden_log_v430_records() : golden_log_v4_records(), wide);
    return log;
}

TEST(RtclV4ToZlog, ConvertWritesTheWorkFileAndTheAllFileAlike) {
    struct Case {
        RtclV4Form form;
        const char* expected;
    } cases[] = {{RtclV4Form::Before430, "rtcl/v4_log2a.all"}, {RtclV4Form::From430, "rtcl/v430_log2a.all"}};
    for (const auto& c : cases) {
        Fixture f;
        f.st.input.in_name = golden_log(f, c.form, "cq.log");
        // Convert runs in two steps: the log becomes the work file, then make_rtcl_log_to_zlog_all
        // finds that file through the state. The same content goes next to the log as _log2a.all
        // and into Work as zlog_01.txt.
        c.form == RtclV4Form::Before430 ? rtcl_to_tmp_430mae(f.st) : rtcl_to_tmp_430ato(f.st);
        EXPECT_EQ(make_rtcl_log_to_zlog_all(f.st), c.form == RtclV4Form::Before430 ? 2 : 3);
        EXPECT_EQ(f.st.input.out_name_log2a_all, f.tmp / "logs" / "cq_log2a.all");
        EXPECT_EQ(read_file(f.tmp / "logs" / "cq_log2a.all"), read_file(fixture(c.expected))) << c.expected;
        EXPECT_EQ(read_file(f.st.drive_path / "zlog_01.txt"), read_file(fixture(c.expected))) << c.expected;
    }
}

// A record whose ALL line the ALL reader would refuse is named by its number in the user's
// log (the QTC record before it counted), not as a line of the work file; nothing is written.
TEST(RtclV4ToZlog, ARecordTheAllReaderRefusesIsNamedInTheUsersLog) {
    for (const RtclV4Form form : {RtclV4Form::Before430, RtclV4Form::From430}) {
        const bool wide = form == RtclV4Form::From430;
        Fixture f;
        auto records = wide ? golden_log_v430_records() : golden_log_v4_records();
        // The test rests on this: the QTC record is left out of the work file, so the third log
        // record stands second there, and a count of work file lines would give 2 instead of 3.
        ASSERT_EQ(records[1].lead.substr(0, 3), "QTC");
        // The literal is split because A is a hexadecimal digit and would otherwise be taken into
        // the \x escape.
        records[2].call = "W1\x01" "AW";
        const fs::path log = f.tmp / "logs" / "cq.log";
        write_rtcl_v4_log(log, records, wide);
        f.st.input.in_name = log;
        // The opener is not run here, so the type it would store is set by hand.
        f.st.input.f_type = rtcl_v4_type(form);
        wide ? rtcl_to_tmp_430ato(f.st) : rtcl_to_tmp_430mae(f.st);
        try {
            make_rtcl_log_to_zlog_all(f.st);
            ADD_FAILURE() << rtcl_v4_type(form) << ": no error";
        } catch (const InputError& e) {
            EXPECT_EQ(e.file(), log.generic_string());
            EXPECT_EQ(e.reason(), "3 件目のレコード: 制御文字 (0x01) があります");
        }
        EXPECT_FALSE(fs::exists(f.st.drive_path / "zlog_01.txt"));
        EXPECT_FALSE(fs::exists(f.tmp / "logs" / "cq_log2a.all"));
    }
}

TEST(RtclV4ToZlog, ConverterWindowWritersGiveTheGoldenFiles) {
    struct Case {
        RtclV4Form form;
        const char* txt;
        const char* all;
    } cases[] = {{RtclV4Form::Before430, "rtcl/v4_log2z.txt", "rtcl/v4_log2z.all"},
                 {RtclV4Form::From430, "rtcl/v430_log2z.txt", "rtcl/v430_log2z.all"}};
    for (const auto& c : cases) {
        Fixture f;
        const fs::path log = golden_log(f, c.form, "cq.log");
        // The caller chooses the name of the work file and passes it to both writers together with
        // the log. The results are named after the log, with _log2z where Convert uses _log2a.
        const fs::path work = f.tmp / "logs" / "tmp_log.csv";
        write_rtcl_work_file(log, c.form, work);
        const fs::path txt = make_rtcl_log_to_zlog_txt(f.st, log, work);
        const fs::path all = make_rtcl_log_to_zlog_all_window(f.st, log, work);
        EXPECT_EQ(txt, f.tmp / "logs" / "cq_log2z.txt");
        EXPECT_EQ(all, f.tmp / "logs" / "cq_log2z.all");
        EXPECT_EQ(read_file(txt), read_file(fixture(c.txt))) << c.txt;
        EXPECT_EQ(read_file(all), read_file(fixture(c.all))) << c.all;
    }
}

TEST(RtclV4ToZlog, ModesAndMemo) {
    // Items are five characters, padded with spaces. "PSK3 " and "PSK31" give the same mode, USB,
    // LSB and PH become SSB, "FT8  " just loses its padding, and a blank item gives an empty text.
    const std::pair<const char*, const char*> modes[] = {
        {"RTTY ", "RTTY"}, {"RTY  ", "RTTY"}, {"PSK3 ", "PSK31"}, {"PSK31", "PSK31"}, {"PSK6 ", "PSK63"},
        {"PSK63", "PSK63"}, {"USB  ", "SSB"}, {"LSB  ", "SSB"},   {"PH   ", "SSB"},   {"CW   ", "CW"},
        {"FM   ", "FM"},    {"FT8  ", "FT8"}, {"     ", ""},
    };
    for (const auto& [item, text] : modes) EXPECT_EQ(rtcl_v4_mode_text(item), text) << item;

    // The last index used is 22, hence 23 items. The memo draws on items 21, 20, 6 and 22: item 21
    // stands between %% marks with its padding kept, and item 6 in brackets. A blank item 21 drops
    // the marks as well.
    std::vector<std::string> it(23);
    it[6] = "7012";
    it[20] = "-DUPE- ";
    it[21] = "AB    ";
    EXPECT_EQ(rtcl_v4_memo(it), "%%AB    %% -DUPE- (7012)");
    it[20] = "";
    it[21] = "      ";
    EXPECT_EQ(rtcl_v4_memo(it), "(7012)");
    it[6] = "";
    it[22] = "hello";
    // Item 22 is joined with a leading space, which stays even with nothing before it.
    EXPECT_EQ(rtcl_v4_memo(it), " hello");
}

TEST(RtclV4ToZlog, ABrokenWorkFileIsAnErrorAndLeavesNoFile) {
    Fixture f;
    const fs::path work = f.tmp / "logs" / "tmp_log.csv";
    // Two items stand where the record functions reach far beyond index 1.
    write_file(work, "\"00001\",\"7   \"\r\n");
    EXPECT_THROW(make_rtcl_log_to_zlog_txt(f.st, f.tmp / "logs" / "cq.log", work), InputError);
    EXPECT_FALSE(fs::exists(f.tmp / "logs" / "cq_log2z.txt"));
}

TEST(RtclV4ToZlog, TxtLineStartsWithTheMonthWithoutItsLeadingZero) {
    std::vector<std::string> it(23);
    it[1] = "7   ";
    it[2] = "2020/05/07";
    it[3] = "093000";
    it[7] = "USB  ";
    // Month 05 loses its zero and is padded, day 07 keeps it, and the seconds of 093000 are cut.
    EXPECT_EQ(format_txt_line(rtcl_v4_txt_record(it)).substr(0, 13), "  5  07 0930 ");
    // substr counts from 0: index 62 plus two spaces puts the mode at index 64, which is column
    // 65.
    EXPECT_EQ(format_txt_line(rtcl_v4_txt_record(it)).substr(62, 7), "  SSB  ");  // mode at column 65
    EXPECT_EQ(format_all_line(rtcl_v4_convert_all_record(it)).substr(71, 5), "SSB  ");  // column 72
}

TEST(RtclReaders, AMissingFileIsReportedAsBadInput) {
    Fixture f;
    const fs::path missing = f.tmp / "logs" / "gone.log";
    // henkan_log_2_t_new and rtcl_to_tmp_430mae take the path from here; the other two calls get
    // it as an argument.
    f.st.input.in_name = missing;
    EXPECT_THROW(henkan_log_2_t_new(f.st), InputError);
    EXPECT_THROW(FileOpen_rtcl_log_set_new4_chk(missing, RtclV4Form::Before430), InputError);
    EXPECT_THROW(rtcl_to_tmp_430mae(f.st), InputError);
    EXPECT_THROW(make_rtcl_log_to_zlog_txt(f.st, missing, f.tmp / "logs" / "tmp_log.csv"), InputError);
    EXPECT_FALSE(fs::exists(f.st.drive_path / "zlog_1.txt"));
}

}  // namespace
