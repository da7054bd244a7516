// RTCL version 4 binary logs: the file test, the record decoding and the work file.
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/input/rtcl_v4.h"
#include "tests/support/rtcl_v4_log_writer.h"
#include "tests/support/files.h"
#include "tests/support/other_user.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <limits>
#include <optional>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// Everything lives under one temporary directory, so conversions leave no files elsewhere. ui
// stands before st because st is built from it and members are initialised in declaration order.
struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Fixture() {
        st.strPath = tmp / "prog";
        st.drive_path = tmp / "prog/Work";
        fs::create_directories(st.drive_path);
    }
};

TEST(RtclV4, GoldenWorkFilesOfBothForms) {
    Fixture f;
    const fs::path log4 = f.tmp / "cq4.log";
    write_rtcl_v4_log(log4, golden_log_v4_records(), false);
    f.st.input.in_name = log4;
    // The log holds three records and the second is a QTC record, which the decoding leaves out,
    // so two are converted.
    EXPECT_EQ(rtcl_to_tmp_430mae(f.st), 2);
    EXPECT_EQ(f.st.input.rtcl_tmp_name, f.st.strPath / "rtcl_tmp.txt");
    EXPECT_EQ(read_file(f.st.input.rtcl_tmp_name), read_file(fixture("rtcl/v4_rtcl_tmp.txt")));

    const fs::path log430 = f.tmp / "cq430.log";
    write_rtcl_v4_log(log430, golden_log_v430_records(), true);
    f.st.input.in_name = log430;
    EXPECT_EQ(rtcl_to_tmp_430ato(f.st), 3);
    EXPECT_EQ(read_file(f.st.input.rtcl_tmp_name), read_file(fixture("rtcl/v430_rtcl_tmp.txt")));
}

// The form is judged by record length, 203 bytes before 4.30 and 209 from it on, and by a first
// byte of '0'. 406 is 2 * 203 and leaves 197 over 209; 418 is 2 * 209 and leaves 12 over 203. A
// size of 203 * 209 divides by both lengths, so that file passes as either form.
TEST(RtclV4, FileTestBySizeAndFirstByte) {
    const std::string s4 = "　は RTCL ver 4.30 より前のｌｏｇ ファイルではありません";
    const std::string s430 = "　は RTCL ver 4.30 以降のｌｏｇ ファイルではありません";
    // A wrong first byte gives this text for both forms even where the size fits. An empty file
    // gets it too, although 0 is a multiple of either length.
    const std::string s40 = "　は RTCL ver 4.0 のｌｏｇ ファイルではありません";
    struct Case {
        const char* what;
        std::string bytes;
        RtclV4Form form;
        std::string message_tail;  // empty: passes
        long count;
    } cases[] = {
        {"406 as 4.0", "0" + std::string(405, 'x'), RtclV4Form::Before430, "", 2},
        {"406 as 4.30", "0" + std::string(405, 'x'), RtclV4Form::From430, s430, 0},
        {"418 as 4.30", "0" + std::string(417, 'x'), RtclV4Form::From430, "", 2},
        {"418 as 4.0", "0" + std::string(417, 'x'), RtclV4Form::Before430, s4, 0},
        {"203*209 as 4.0", "0" + std::string(203 * 209 - 1, 'x'), RtclV4Form::Before430, "", 209},
        {"203*209 as 4.30", "0" + std::string(203 * 209 - 1, 'x'), RtclV4Form::From430, "", 203},
        {"starts with 1, 4.0", "1" + std::string(405, 'x'), RtclV4Form::Before430, s40, 0},
        {"starts with 1, 4.30", "1" + std::string(417, 'x'), RtclV4Form::From430, s40, 0},
        {"empty, 4.0", "", RtclV4Form::Before430, s40, 0},
        {"empty, 4.30", "", RtclV4Form::From430, s40, 0},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        const fs::path p = tmp / "cq.log";
        write_file(p, c.bytes);
        const RtclV4Check r = FileOpen_rtcl_log_set_new4_chk(p, c.form);
        EXPECT_EQ(r.ok, c.message_tail.empty()) << c.what;
        EXPECT_EQ(r.message, c.message_tail.empty() ? "" : p.string() + c.message_tail) << c.what;
        EXPECT_EQ(r.record_count, c.count) << c.what;
    }
}

TEST(RtclV4, ARefusedFileIsNotTakenAndConvertsNothing) {
    Fixture f;
    f.st.input.in_name = f.tmp / "before.all";
    f.st.input.in_name_save = f.tmp / "before.all";
    f.st.input.f_type = "all";
    const fs::path log = f.tmp / "cq.log";
    write_rtcl_v4_log(log, golden_log_v4_records(), false);  // 3 records of 203 bytes: 609 bytes

    f.ui.answer(vbOK);
    // 609 bytes are 2 * 209 + 191, so the size test for the later form fails. The box opens inside
    // this call, so its answer had to be queued before.
    EXPECT_FALSE(rtcl_v4_open(f.st, log, RtclV4Form::From430).taken);
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0].text, log.string() + "　は RTCL ver 4.30 以降のｌｏｇ ファイルではありません");
    EXPECT_EQ(f.ui.boxes[0].buttons, vbOKOnly);
    EXPECT_EQ(f.ui.boxes[0].icon, vbNoIcon);
    EXPECT_EQ(f.ui.boxes[0].title, kProgramTitle);
    EXPECT_EQ(f.st.input.in_name, f.tmp / "before.all");
    EXPECT_EQ(f.st.input.f_type, "all");

    // Read as the other form at Convert, it is refused with the same text and no work file.
    f.st.input.in_name = log;
    // Here in_name is set by hand and the opener is passed by, which shows that the conversion
    // runs the file test itself.
    EXPECT_THROW(rtcl_to_tmp_430ato(f.st), InputError);
    EXPECT_FALSE(fs::exists(f.st.strPath / "rtcl_tmp.txt"));

    const RtclV4Open opened = rtcl_v4_open(f.st, log, RtclV4Form::Before430);
    EXPECT_TRUE(opened.taken);
    // 609 / 203 gives 3, right-aligned in four places. The opener counts the QTC record too, while
    // converting the same log returns 2.
    EXPECT_EQ(opened.shown.count_label, "   3\u3000件");
    EXPECT_EQ(f.st.input.in_name, log);
    EXPECT_EQ(f.st.input.in_name_save, log);
    EXPECT_EQ(f.st.input.f_type, "log_v4");
    EXPECT_EQ(f.st.input.in_rec_count, 3);
}

// A log that cannot be read is told with the system's reason, by the file test of the
// openers and by Convert's readers of both forms alike.
TEST(RtclV4, ALogThatCannotBeReadIsToldWithTheSystemsReason) {
    Fixture f;
    const fs::path folder = f.tmp / "folder.log";
    fs::create_directories(folder);
    const fs::path locked = f.tmp / "locked.log";
    write_rtcl_v4_log(locked, golden_log_v4_records(), false);
    // Permission bits do not hold back root, so the EACCES case reads as another user. The log has
    // to be written before its permissions go.
    fs::permissions(locked, fs::perms::none);
    AsOtherUser::open_to_others(f.tmp.path());
    const struct {
        const char* what;
        fs::path log;
        int error;
    } cases[] = {{"gone", f.tmp / "gone.log", ENOENT}, {"a folder", folder, EISDIR}, {"not permitted", locked, EACCES}};
    const std::function<void()> reads[] = {
        [&] { FileOpen_rtcl_log_set_new4_chk(f.st.input.in_name, RtclV4Form::Before430); },
        [&] { rtcl_to_tmp_430mae(f.st); },
        [&] { rtcl_to_tmp_430ato(f.st); },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool as_other_user = c.error == EACCES;
        // GTEST_SKIP returns from the whole test, so the case that may need it stands last, after
        // the other two have run.
        if (as_other_user)
            if (const std::string why = AsOtherUser::cannot_work_in(f.tmp.path()); !why.empty()) GTEST_SKIP() << why;
        f.st.input.in_name = c.log;
        for (const auto& read : reads) {
            std::optional<AsOtherUser> user;
            if (as_other_user) user.emplace();
            try {
                read();
                ADD_FAILURE() << "no error";
            } catch (const InputError& e) {
                EXPECT_EQ(e.file(), path_text(c.log));
                EXPECT_EQ(e.reason(), file_failure_reason(c.error));
            }
        }
    }
    EXPECT_FALSE(fs::exists(f.st.strPath / "rtcl_tmp.txt"));
}

TEST(RtclV4, FrequencyDecoding) {
    // With a packed value of 0 the band text is read as megahertz: "1.9 " gives 1900000 Hz. A
    // non-zero value outside the known rows gives empty texts even with a known band, as 12345
    // with "7   " does. The lower bound has a margin of one: packed 1.8 MHz less 1 still gives
    // 1800000, less 2 gives nothing.
    struct Case {
        uint32_t packed;
        const char* band;
        const char* hz;
        const char* khz;
    } cases[] = {
        {0, "7   ", "7000000", "7000"},
        {0, "1.9 ", "1900000", "1900"},
        {0, "5600", "5600000000", "5600000"},
        {rtcl_packed(4, 7'012'345), "7   ", "7012345", "7012"},
        {rtcl_packed(4, 7'012'500), "7   ", "7012500", "7013"},  // half a kilohertz rounds up
        {rtcl_packed(4, 7'012'499), "7   ", "7012499", "7012"},
        {rtcl_packed(7, 50'150'000), "50  ", "50150000", "50150"},
        {rtcl_packed_scaled(12, 1'296'100'000, 100, 25), "1200", "1296100000", "1296100"},
        {rtcl_packed_scaled(13, 2'424'000'000, 1000, 125), "2400", "2424000000", "2424000"},
        {rtcl_packed(2, 1'800'000), "1.8 ", "1800000", "1800"},
        {rtcl_packed(2, 1'800'000) - 1, "1.8 ", "1800000", "1800"},  // the row's lower bound
        {rtcl_packed(10, 433'000'000), "430 ", "433000000", "433000"},
        // A packed value that is not of the well-formed shape keeps its decimals.
        {rtcl_packed(4, 7'012'345) + 1, "7   ", "7012345.0156", "7012"},
        // Nothing the decoding knows: no frequency, never an earlier record's.
        {0, "FT8 ", "", ""},
        {0, "", "", ""},
        {rtcl_packed(2, 1'800'000) - 2, "1.8 ", "", ""},
        {12345, "7   ", "", ""},
    };
    for (const auto& c : cases) {
        const RtclFrequency f = rtcl_v4_frequency(c.packed, c.band);
        EXPECT_EQ(f.hz, c.hz) << c.packed << " [" << c.band << "]";
        EXPECT_EQ(f.khz, c.khz) << c.packed << " [" << c.band << "]";
    }
    // The value of 50.150 MHz lies above 2^31.
    EXPECT_GT(rtcl_packed(7, 50'150'000), 0x80000000u);
}

// Values are OLE dates: whole days from 1899/12/30, with the fraction as the time of day. Below
// zero the fraction still counts forward, so -1.25 is one day back at a quarter of the day,
// 060000. Times are rounded to the second, and 86399.9 seconds become midnight of the following
// day, so rounding can change the date.
TEST(RtclV4, DatesAndPoints) {
    struct DateCase {
        double value;
        const char* date;
        const char* time;
    } dates[] = {
        {44177.5, "2020/12/12", "120000"},
        {0.0, "1899/12/30", "000000"},
        {1.0, "1899/12/31", "000000"},
        {60.0, "1900/02/28", "000000"},
        {61.0, "1900/03/01", "000000"},
        {-1.25, "1899/12/29", "060000"},
        {44177.0 + 45296.0 / 86400.0, "2020/12/12", "123456"},
        {44177.0 + 86399.9 / 86400.0, "2020/12/13", "000000"},
        {-657434.0, "0100/01/01", "000000"},
        {2958465.0, "9999/12/31", "000000"},
    };
    for (const auto& d : dates) {
        const auto t = ole_date_texts(d.value);
        ASSERT_TRUE(t) << d.value;
        EXPECT_EQ(t->date, d.date) << d.value;
        EXPECT_EQ(t->time, d.time) << d.value;
    }
    // The first two lie one day outside the accepted range. The others are too large or not
    // numbers; converting them to an integer is undefined in C++, so they have to be refused
    // before that.
    for (double bad : {-657435.0, 2958466.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(ole_date_texts(bad)) << bad;

    // The decimal digits are read again as hexadecimal: 25 becomes 0x25 = 2 * 16 + 5 = 37, and 255
    // becomes 0x255 = 597. Below 10 both readings agree.
    EXPECT_EQ(rtcl_v4_points(0), "0");
    EXPECT_EQ(rtcl_v4_points(3), "3");
    EXPECT_EQ(rtcl_v4_points(10), "16");
    EXPECT_EQ(rtcl_v4_points(25), "37");
    EXPECT_EQ(rtcl_v4_points(255), "597");
}

TEST(RtclV4, ARecordWithoutADateIsReportedWithItsNumber) {
    Fixture f;
    auto records = golden_log_v4_records();
    // NaN has no date. The number in the error counts from 1 and includes the QTC record before
    // it, so index 2 is reported as 3. The first record could be converted, yet no partial work
    // file may remain.
    records[2].when = std::numeric_limits<double>::quiet_NaN();
    const fs::path log = f.tmp / "cq.log";
    write_rtcl_v4_log(log, records, false);
    try {
        write_rtcl_work_file(log, RtclV4Form::Before430, f.tmp / "work.txt");
        ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
        EXPECT_NE(e.reason().find("3 件目"), std::string::npos) << e.reason();
    }
    EXPECT_FALSE(fs::exists(f.tmp / "work.txt"));
}

TEST(RtclV4, OnlyQtcAtTheStartMarksAQtcRecord) {
    // nullopt marks a record to be left out. The prefix is matched with case and at position 0, so
    // "qtc" and "0QTC" are ordinary records. The flag given to rtcl_v4_record has to agree with
    // the form.
    RtclV4Fields f;
    for (const char* lead : {"QTC", "QTC01", "QTCxx"}) {
        f.lead = lead;
        EXPECT_EQ(decode_rtcl_v4_record(rtcl_v4_record(f, false), RtclV4Form::Before430), std::nullopt) << lead;
    }
    for (const char* lead : {"qtc", "QT", "0QTC", ""}) {
        f.lead = lead;
        EXPECT_NE(decode_rtcl_v4_record(rtcl_v4_record(f, true), RtclV4Form::From430), std::nullopt) << lead;
    }
}

}  // namespace
