// Contact lines the zLog text readers refuse: a line cut before its band and mode, and a
// control byte inside a line. Each stops the reader with the line named, and "zlog_1.txt"
// keeps what it held; the opener refuses such a log before it becomes the input, and the
// ALL and TXT converters refuse the same lines.
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/text_lines.h"
#include "core/input/zlog1.h"
#include "core/input/zlog_convert.h"
#include "core/input/zlog_layout.h"
#include "core/input/zlog_text.h"
#include "core/input/zlog_text_open.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <optional>

using namespace wavecart;
using namespace wavecart::test;
using namespace std::string_literals;

namespace {

// Points and memo stay empty, yet the layout still pads the line to 79 characters. Text appended
// to the result therefore starts at column 80, the memo, and a cut made with substr falls at a
// known column.
std::string all_line(const std::string& call) {
    AllRecord r;
    r.date = "2020/11/28";
    r.time = "09:05";
    r.call = call;
    r.rst_sent = "599";
    r.sent = "13M";
    r.rst_rcvd = "599";
    r.rcvd = "10M";
    r.band = "14";
    r.mode = "CW";
    return format_all_line(r);
}

// The TXT counterpart pads to 72 characters, so appended text starts at column 73, the memo.
std::string txt_line(const std::string& call) {
    TxtRecord r;
    r.month = "11";
    r.day = "28";
    r.time = "0905";
    r.call = call;
    r.rst_sent = "599";
    r.sent = "13M";
    r.rst_rcvd = "599";
    r.rcvd = "10M";
    r.band = "14";
    r.mode = "CW";
    return format_txt_line(r);
}

// Produces a line as an editor that strips trailing blanks would leave it, ending right after the
// mode.
std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const std::string kAllHead = std::string(kAllBanner) + "\r\n";
const std::string kTxtHead = std::string(kTxtHeader) + "\r\n";

}  // namespace

// In the ALL layout the band starts at column 67 and the mode at column 72. A cut at 60 loses
// both, and a cut at 68 keeps the digits "14" but no mode; either is refused. The rows with a NUL
// use the s suffix, because a plain literal would end at that byte and the fault would never reach
// the file.
TEST(ZlogTextFaults, ACutLineOrANulByteIsAnInputErrorNamingTheLine) {
    const std::string all_ok = all_line("JA1ABC") + "\r\n";
    const std::string txt_ok = txt_line("JA1ABC") + "\r\n";
    struct Case {
        const char* name;
        bool all;
        std::string text;
        // Expected line number, counted from 1 with the banner included.
        long line;
    } cases[] = {
        {"ALL cut before band and mode", true, kAllHead + all_ok + all_line("W1AW").substr(0, 60), 3},
        {"ALL cut inside the band", true, kAllHead + all_line("W1AW").substr(0, 68) + "\r\n" + all_ok, 2},
        {"ALL NUL inside the call", true, kAllHead + all_ok + all_line("JA1\0BC"s) + "\r\n", 3},
        {"ALL NUL in the memo", true, kAllHead + all_line("JA1ABC") + "x\0y\r\n"s, 2},
        {"ALL cut after two sound lines", true, kAllHead + all_ok + all_ok + all_line("W1AW").substr(0, 40), 4},
        {"TXT cut before band and mode", false, kTxtHead + txt_ok + txt_line("W1AW").substr(0, 50), 3},
        {"TXT NUL inside the call", false, kTxtHead + txt_line("JA1\0BC"s) + "\r\n" + txt_ok, 2},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        ScriptedUi ui;
        AppState st{ui};
        st.drive_path = tmp.path();
        st.input.in_name = st.input.in_name_save = tmp / (c.all ? "cq.all" : "cq.txt");
        st.input.f_type = c.all ? "all" : "txt";
        write_file(st.input.in_name, c.text);
        // An earlier result is put in place first, so that the test can tell an untouched file
        // from a rewritten one.
        write_file(tmp / "zlog_1.txt", "earlier\r\n");
        try {
            c.all ? a_2_t(st) : t_2_t(st);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), c.line) << c.name;
            EXPECT_NE(e.file().find(c.all ? "cq.all" : "cq.txt"), std::string::npos) << c.name;
        }
        EXPECT_EQ(read_file(tmp / "zlog_1.txt"), "earlier\r\n") << c.name;
    }
}

// This is the lower limit of an acceptable line. Trimmed, the ALL line ends at column 73 and the
// TXT line at column 66, just behind "CW", with points and memo gone.
TEST(ZlogTextFaults, ALineEndingRightAfterItsModeIsAContact) {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    st.drive_path = tmp.path();
    st.input.in_name = st.input.in_name_save = tmp / "cq.all";
    st.input.f_type = "all";
    // The empty line at the end must not be counted as a second contact.
    write_file(st.input.in_name, kAllHead + trim_right(all_line("JA1ABC")) + "\r\n\r\n");
    EXPECT_EQ(a_2_t(st).contacts, 1);
    const auto back = read_zlog1(tmp / "zlog_1.txt");
    // The size is asserted, not just expected, because the next lines index the first element.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].qso_band, "14");
    EXPECT_EQ(back[0].qso_mode, "CW");

    // The same state and folder serve the TXT run, so its result takes the place of the ALL run's
    // zlog_1.txt.
    st.input.in_name = st.input.in_name_save = tmp / "cq.txt";
    st.input.f_type = "txt";
    write_file(st.input.in_name, kTxtHead + trim_right(txt_line("JA1ABC")) + "\r\n");
    EXPECT_EQ(t_2_t(st).contacts, 1);
    EXPECT_EQ(read_zlog1(tmp / "zlog_1.txt").at(0).qso_mode, "CW");
}

// Bytes below 0x20 other than tab, and 0x7F, are faults in these rows; 0x80 and above are text.
// The reason names NUL by word and the others by two upper-case hex digits. Some literals are
// split, as in "a\x01" "b", because a hex escape takes in all the hex digits that follow, and the
// b would become part of it.
TEST(ZlogTextFaults, ControlBytesAreFaultsWhileTabsAndShiftJisBytesAreText) {
    struct Case {
        const char* name;
        std::string insert;  // put into the memo of an ALL and of a TXT line
        const char* fault;   // part of the reason, "" for a sound line
    } cases[] = {
        {"NUL", "a\0b"s, "NUL"},
        {"SOH", "a\x01" "b", "0x01"},
        {"BEL", "\x07", "0x07"},
        {"vertical tab", "\x0b", "0x0B"},
        {"form feed", "a\x0c", "0x0C"},
        {"end-of-file mark inside", "x\x1ay", "0x1A"},
        {"escape", "\x1b[0m", "0x1B"},
        {"unit separator", "\x1f", "0x1F"},
        {"DEL", "a\x7f", "0x7F"},
        {"tab", "QRP\t(7010)", ""},
        {"kanji with trail bytes 5C and 7C", SJ("ソ表 ポ"), ""},
        {"half-width katakana", SJ("ｱｲｳ"), ""},
        {"bytes 80 and FD to FF", "\x80\xfd\xfe\xff", ""},
        {"printable ASCII", " !~%%OP1%%", ""},
    };
    for (const auto& c : cases) {
        const std::string all = all_line("JA1ABC") + c.insert;
        const std::string txt = txt_line("JA1ABC") + c.insert;
        for (const auto& [line, is_all] : {std::pair{all, true}, std::pair{txt, false}}) {
            const std::string fault = zlog_line_fault(line, is_all);
            // Sound rows need their own exact comparison: a search for an empty string succeeds in
            // any text, so the substring check could not fail for them.
            if (*c.fault)
                EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << (is_all ? " ALL: " : " TXT: ") << fault;
            else
                EXPECT_EQ(fault, "") << c.name << (is_all ? " ALL" : " TXT");
        }
    }
    // A control byte in the call, not only in the memo.
    EXPECT_NE(zlog_line_fault(all_line("JA1\x02" "BC"), true), "");
    // The literal is split for the same reason as above: B and C are hex digits and would be drawn
    // into the escape.
    EXPECT_NE(zlog_line_fault(txt_line("JA1\x02" "BC"), false), "");
}

// A good log is opened first, so there is an input to preserve. The bad log is then offered to the
// opener, which must throw and leave the state alone, and afterwards to the reader directly. Both
// have to give the same reason and line.
TEST(ZlogTextFaults, AnOpenedLogWithAFaultyContactLineIsRefusedWithTheReadersReason) {
    const std::string all_ok = all_line("JA1ABC") + "\r\n";
    const std::string txt_ok = txt_line("JA1ABC") + "\r\n";
    // "zLog for Windows" followed by bytes of no log (a fixed pseudo-random run).
    std::string noise;
    // The unsigned 32-bit arithmetic wraps in a defined way, so each run produces the same bytes.
    // Bits 16 to 23 are used because the lowest bits of such a generator repeat after a short
    // cycle.
    for (uint32_t x = 12345, i = 0; i < 4000; ++i) {
        x = x * 1103515245u + 12345u;
        noise += static_cast<char>(x >> 16);
    }
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        // Blank lines count too: the escape row has banner, contact, blank line and faulty
        // contact, which makes 4.
        long line;  // the line refused
    } cases[] = {
        {"ALL with a BEL in a contact", "cq.all", kAllHead + all_ok + all_line("W1AW") + "\x07\r\n" + all_ok, 3},
        {"ALL with a NUL", "cq.all", kAllHead + all_line("JA1\0BC"s) + "\r\n", 2},
        {"ALL with an escape after a blank line", "cq.all", kAllHead + all_ok + "\r\n" + all_line("W1AW") + "\x1b\r\n", 4},
        {"ALL cut before its mode", "cq.all", kAllHead + all_ok + all_line("W1AW").substr(0, 70) + "\r\n", 3},
        {"TXT with a DEL", "cq.txt", kTxtHead + txt_line("W1\x7f" "AW") + "\r\n", 2},
        {"TXT cut before its mode", "cq.txt", kTxtHead + txt_ok + txt_ok + txt_line("W1AW").substr(0, 50), 4},
        {"banner and random bytes", "noise.all", "zLog for Windows" + noise, 0},  // 0: the line the reader names
    };
    for (const auto& c : cases) {
        TempDir tmp;
        ScriptedUi ui;
        AppState st{ui};
        st.drive_path = tmp.path();
        write_file(tmp / "good.all", kAllHead + all_ok);
        ASSERT_EQ(open_zlog_text(st, tmp / "good.all").outcome, OpenOutcome::Opened);
        const fs::path p = tmp / c.file;
        write_file(p, c.text);
        // Keeps a copy of the error beyond the catch block, so that it can be compared with the
        // reader's error further down.
        std::optional<InputError> refused;
        try {
            open_zlog_text(st, p);
        } catch (const InputError& e) {
            refused = e;
        }
        // Must stop the test here, since the optional is dereferenced from now on.
        ASSERT_TRUE(refused) << c.name << ": opened";
        // The noise row has no line number written down; it is checked against the reader's at the
        // end of the loop.
        if (c.line) {
            EXPECT_EQ(refused->line(), c.line) << c.name;
        }
        EXPECT_NE(refused->file().find(c.file), std::string::npos) << c.name;
        // The input is still the earlier log.
        EXPECT_EQ(st.input.in_name, tmp / "good.all") << c.name;
        EXPECT_EQ(st.input.f_type, "all") << c.name;
        EXPECT_EQ(st.input.in_rec_count, 1) << c.name;
        // The refusal reaches the caller as an exception alone, with no message box shown on the
        // way.
        EXPECT_TRUE(ui.boxes.empty()) << c.name;

        // The reason and the line are the reader's own.
        const bool all = fs::path(c.file).extension() == ".all";
        // The refused log never became the input, so name and type are set by hand before the
        // reader can be run on it.
        st.input.in_name = st.input.in_name_save = p;
        st.input.f_type = all ? "all" : "txt";
        try {
            all ? a_2_t(st) : t_2_t(st);
            ADD_FAILURE() << c.name << ": the reader took it";
        } catch (const InputError& r) {
            EXPECT_EQ(refused->reason(), r.reason()) << c.name;
            EXPECT_EQ(refused->line(), r.line()) << c.name;
        }
    }
}

// The count leaves out the banner and lines without a contact. In "lf.all" the empty line is
// skipped and the last contact counts although no line end follows it, giving 3. CR LF, LF alone
// and CR alone all separate lines.
TEST(ZlogTextFaults, LogsWithTabsShiftJisAndAnyLineEndOpenWithTheirCount) {
    const std::string memo_all = all_line("JA1ABC") + SJ("\tソ表 ﾒﾓ") + "(7010)";
    const std::string memo_txt = txt_line("JA1ABC") + SJ("\tソ表 ﾒﾓ");
    struct Case {
        const char* file;
        std::string text;
        long count;
    } cases[] = {
        {"crlf.all", kAllHead + memo_all + "\r\n" + memo_all + "\r\n", 2},
        {"lf.all", std::string(kAllBanner) + "\n" + memo_all + "\n\n" + memo_all + "\n" + memo_all, 3},
        {"cr.all", std::string(kAllBanner) + "\r" + memo_all + "\r" + memo_all + "\r", 2},
        {"eof_mark.all", kAllHead + memo_all + "\r\n\x1a", 1},  // a line of the end-of-file mark holds no contact
        {"blank_tab.txt", kTxtHead + memo_txt + "\r\n \t \r\n" + memo_txt + "\r\n", 2},
        {"rtrimmed.txt", kTxtHead + trim_right(txt_line("JA1ABC")) + "\n", 1},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        ScriptedUi ui;
        AppState st{ui};
        st.drive_path = tmp.path();
        write_file(tmp / c.file, c.text);
        const ZlogTextOpenResult r = open_zlog_text(st, tmp / c.file);
        EXPECT_EQ(r.outcome, OpenOutcome::Opened) << c.file;
        EXPECT_EQ(st.input.in_rec_count, c.count) << c.file;
    }
}

// A cut at 71 stops one character short of the ALL mode column and is refused, while a line
// trimmed right behind its mode converts.
TEST(ZlogTextFaults, TheConvertersRefuseALineTheReadersRefuse) {
    const std::string all_ok = all_line("JA1ABC") + "\r\n";
    const std::string txt_ok = txt_line("JA1ABC") + "\r\n";
    struct Case {
        const char* name;
        bool all;  // ALL to TXT, else TXT to ALL
        std::string text;
        // Zero marks a row that must convert without an error.
        long line;  // 0: converts
    } cases[] = {
        {"ALL cut before the mode column", true, kAllHead + all_ok + all_line("W1AW").substr(0, 71) + "\r\n", 3},
        {"ALL cut inside the call", true, kAllHead + all_line("W1AW").substr(0, 22) + "\r\n" + all_ok, 2},
        {"ALL with a control byte", true, kAllHead + all_ok + all_ok + all_line("W1AW") + "\x03", 4},
        {"ALL ending right after its mode", true, kAllHead + trim_right(all_line("JA1ABC")) + "\r\n", 0},
        {"TXT cut before the mode column", false, kTxtHead + txt_line("W1AW").substr(0, 60) + "\r\n" + txt_ok, 2},
        {"TXT with a NUL", false, kTxtHead + txt_ok + txt_line("W1AW") + "\0\r\n"s, 3},
        {"TXT ending right after its mode", false, kTxtHead + trim_right(txt_line("JA1ABC")) + "\r\n", 0},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        ScriptedUi ui;
        AppState st{ui};
        // The ALL date needs a year that the TXT line does not have, so it comes from the
        // settings.
        st.settings.YYYY = "2020";
        const fs::path in = tmp / (c.all ? "cq.all" : "cq.txt");
        // The converters write beside the input under its stem plus a suffix. The same names are
        // needed here, or the earlier content would not lie where the output goes.
        const fs::path out = tmp / (c.all ? "cq_za2t.txt" : "cq_zt2a.all");
        write_file(in, c.text);
        write_file(out, "earlier\r\n");
        st.input.in_name = st.input.in_name_save = in;
        st.input.f_type = c.all ? "all" : "txt";
        try {
            const ConvertResult r = c.all ? zlog_all_2_zlog_txt(st) : zlog_txt_2_zlog_all(st);
            // Reached only when nothing was thrown, so a row that names a faulty line fails here.
            EXPECT_EQ(c.line, 0) << c.name << ": converted";
            EXPECT_EQ(r.contacts, 1) << c.name;
            EXPECT_NE(read_file(out), "earlier\r\n") << c.name;
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), c.line) << c.name;
            EXPECT_NE(e.file().find(in.filename().string()), std::string::npos) << c.name;
            // The reason is the one the reader gives for that line.
            TextLines lines(c.text);
            std::string_view line;
            // The number is tested before the next line is fetched. In the other order one more
            // line would be read and the view would no longer hold the refused one.
            while (lines.number() < c.line && lines.next(line)) {
            }
            // Ties the converters to the readers' own check: a rule changed in one place but not
            // the other shows up as a different reason.
            EXPECT_EQ(e.reason(), zlog_line_fault(line, c.all)) << c.name;
            EXPECT_EQ(read_file(out), "earlier\r\n") << c.name;  // the earlier output stays whole
        }
    }
}
