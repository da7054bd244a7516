// Every zLog file made from an RTCL log reads back through the zLog ALL or TXT reader with
// the calls, times, bands, modes and frequencies of the log.
#include "core/frame/bytes.h"
#include "core/input/rtcl_v4.h"
#include "core/input/rtcl_zlog.h"
#include "core/input/zlog_text.h"
#include "tests/support/rtcl_v4_log_writer.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// The texts that expect_same compares for one contact; an empty freq means that the reader must
// give back no frequency at all.
struct Expected {
    const char* call;
    const char* time;
    const char* band;
    const char* mode;  // as the log means it
    const char* freq;  // MHz, as the readers take it from the memo
};

// Five rows, although the direct reader henkan_log_2_t_old writes four contacts from the same
// old.log: the contact it skips as QTC is still expected in the zLog files.
const std::vector<Expected> kOld = {
    {"JA1ABC", "0905", "14", "RTY", "14.080"}, {"W1AW", "0907", "7", "RTY", "7.025"},
    {"DL1XX", "0908", "7", "RTY", ""},         {"K1ABC/P", "0910", "3.5", "RTY", ""},
    {"JA2XYZ", "1000", "21", "RTY", ""},
};
// The second call has 15 characters, more than either zLog form gives back, so this row exercises
// the cut made in expect_same.
const std::vector<Expected> kNew = {
    {"JA1ABC", "1234", "14", "RTY", "14.080"},          {"W1AW/VE3ABCDEFG", "1235", "7", "PSK31", "7.025"},
    {"DL1XX", "1236", "7", "RTY", "7.030"},             {"K1ABC", "1240", "3.5", "CW", ""},
    {"JA2XYZ", "1241", "1200", "PSK63", ""},
};
const std::vector<Expected> kV4 = {
    {"JA1ABC", "1200", "7", "RTTY", "7.012"},
    {"W1AW/7", "1800", "50", "SSB", "50.150"},
};
const std::vector<Expected> kV430 = {
    {"JA1ZZZ", "0600", "1200", "PSK31", "1296.100"},
    {"K1ABC", "1200", "7", "CW", "7.000"},
    {"VK2AAA", "1800", "14", "FT8", "14.075"},
};

// The mode as a zLog reader gives it back: its first three characters, PSK31 and PSK63 whole.
std::string mode_as_read(const std::string& mode) {
    // Without this exception both PSK modes would shrink to "PSK" and could not be told apart.
    // "RTTY" becomes "RTT", while "RTY" and "CW" are short enough to stay as they are.
    if (mode == "PSK31" || mode == "PSK63") return mode;
    return mode.substr(0, 3);
}

// The order of the members matters: st is built on ui, so ui has to be constructed before it and
// destroyed after it.
struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Fixture() {
        st.strPath = tmp / "prog";
        st.drive_path = tmp / "prog/Work";
        fs::create_directories(st.drive_path);
        fs::create_directories(tmp / "logs");
        // With "0" here the frequencies would be left out, and the rows that expect one would
        // fail.
        st.settings.Check17 = "1";
    }

    // Reads a zLog file with the reader of its kind; the contacts of "zlog_1.txt".
    std::vector<Contact> read_back(const fs::path& zlog, ZlogFileKind kind) {
        // The reader takes its input from st.input, so the zLog file stands in for the log during
        // the call and the log's name is put back afterwards for later conversions on the same
        // fixture.
        const fs::path keep_in = st.input.in_name;
        st.input.in_name = zlog;
        st.input.in_name_save = zlog;
        st.settings.YYYY = "2020";
        kind == ZlogFileKind::All ? a_2_t(st) : t_2_t(st);
        st.input.in_name = keep_in;
        st.input.in_name_save = keep_in;
        // Each call overwrites "zlog_1.txt", so the contacts are loaded before the next read can
        // replace them.
        return read_zlog1(st.drive_path / "zlog_1.txt");
    }
};

void expect_same(const std::vector<Contact>& got, const std::vector<Expected>& want, ZlogFileKind kind,
                 const std::string& what) {
    // A fatal assertion leaves just this function, which is enough to keep the loop from indexing
    // past the shorter list; the calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << what;
    // "W1AW/VE3ABCDEFG" is expected as "W1AW/VE3ABC" from a TXT file and as "W1AW/VE3ABCDE" from
    // an ALL file.
    const size_t call_width = kind == ZlogFileKind::Txt ? 11 : 13;
    for (size_t i = 0; i < want.size(); ++i) {
        const std::string call = std::string(want[i].call).substr(0, call_width);
        // The call is compared without its padding; the other items must match exactly, blanks
        // included.
        EXPECT_EQ(std::string(Trim(got[i].qso_call)), call) << what << " " << i;
        EXPECT_EQ(got[i].qso_time, want[i].time) << what << " " << i;
        EXPECT_EQ(got[i].qso_band, want[i].band) << what << " " << i;
        EXPECT_EQ(got[i].qso_mode, mode_as_read(want[i].mode)) << what << " " << i;
        EXPECT_EQ(got[i].qso_freq, want[i].freq) << what << " " << i;
    }
}

TEST(RtclReadBack, ZlogFilesOfTextLogs) {
    for (RtclGeneration g : {RtclGeneration::Old, RtclGeneration::New}) {
        for (ZlogFileKind kind : {ZlogFileKind::Txt, ZlogFileKind::All}) {
            // A new fixture for each pair of generation and kind, so that no work file or state of
            // one conversion can satisfy the next.
            Fixture f;
            const fs::path log = f.tmp / "logs" / "cq.log";
            fs::copy_file(fixture(g == RtclGeneration::Old ? "rtcl/old.log" : "rtcl/new.log"), log);
            // Opening comes first because rtcl_text_to_zlog gets no path, just the state that the
            // opener has filled.
            ASSERT_TRUE(rtcl_text_open(f.st, log, g).taken);
            rtcl_text_to_zlog(f.st, g, kind);
            const fs::path written =
                kind == ZlogFileKind::Txt ? f.st.input.out_name_l2z_txt : f.st.input.out_name_l2z_all;
            expect_same(f.read_back(written, kind), g == RtclGeneration::Old ? kOld : kNew, kind,
                        written.filename().string() + (g == RtclGeneration::Old ? " old" : " new"));
        }
    }
}

TEST(RtclReadBack, ZlogFilesOfVersion4Logs) {
    for (RtclV4Form form : {RtclV4Form::Before430, RtclV4Form::From430}) {
        const bool wide = form == RtclV4Form::From430;
        const auto& want = wide ? kV430 : kV4;
        Fixture f;
        const fs::path log = f.tmp / "logs" / "cq.log";
        write_rtcl_v4_log(log, wide ? golden_log_v430_records() : golden_log_v4_records(), wide);

        const fs::path work = f.tmp / "logs" / "tmp_log.csv";
        // Both converters below are handed this work file, so it must be written before either of
        // them runs.
        write_rtcl_work_file(log, form, work);
        expect_same(f.read_back(make_rtcl_log_to_zlog_txt(f.st, log, work), ZlogFileKind::Txt), want,
                    ZlogFileKind::Txt, "_log2z.txt");
        expect_same(f.read_back(make_rtcl_log_to_zlog_all_window(f.st, log, work), ZlogFileKind::All), want,
                    ZlogFileKind::All, "_log2z.all");

        // Convert: the work file "zlog_01.txt" through the ALL reader, and its copy.
        f.st.input.in_name = log;
        // The two steps that follow get no path either and find the log through st.input.
        f.st.input.in_name_save = log;
        wide ? rtcl_to_tmp_430ato(f.st) : rtcl_to_tmp_430mae(f.st);
        make_rtcl_log_to_zlog_all(f.st);
        const fs::path copy = f.st.input.out_name_log2a_all;
        expect_same(f.read_back(f.st.drive_path / "zlog_01.txt", ZlogFileKind::All), want, ZlogFileKind::All,
                    "zlog_01.txt");
        // Both files must give the same contacts, so a difference between the work file and its
        // copy shows up here.
        expect_same(f.read_back(copy, ZlogFileKind::All), want, ZlogFileKind::All, "_log2a.all");
    }
}

}  // namespace
