// Contact lines the zLog text readers refuse: a line cut before its band and mode, and a NUL
// byte inside a line. Each stops the reader with the line named, and "zlog_1.txt" keeps what
// it held.
#include "core/frame/errors.h"
#include "core/input/zlog1.h"
#include "core/input/zlog_layout.h"
#include "core/input/zlog_text.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;
using namespace std::string_literals;

namespace {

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

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const std::string kAllHead = std::string(kAllBanner) + "\r\n";
const std::string kTxtHead = std::string(kTxtHeader) + "\r\n";

}  // namespace

TEST(ZlogTextFaults, ACutLineOrANulByteIsAnInputErrorNamingTheLine) {
    const std::string all_ok = all_line("JA1ABC") + "\r\n";
    const std::string txt_ok = txt_line("JA1ABC") + "\r\n";
    struct Case {
        const char* name;
        bool all;
        std::string text;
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

TEST(ZlogTextFaults, ALineEndingRightAfterItsModeIsAContact) {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    st.drive_path = tmp.path();
    st.input.in_name = st.input.in_name_save = tmp / "cq.all";
    st.input.f_type = "all";
    write_file(st.input.in_name, kAllHead + trim_right(all_line("JA1ABC")) + "\r\n\r\n");
    EXPECT_EQ(a_2_t(st).contacts, 1);
    const auto back = read_zlog1(tmp / "zlog_1.txt");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].qso_band, "14");
    EXPECT_EQ(back[0].qso_mode, "CW");

    st.input.in_name = st.input.in_name_save = tmp / "cq.txt";
    st.input.f_type = "txt";
    write_file(st.input.in_name, kTxtHead + trim_right(txt_line("JA1ABC")) + "\r\n");
    EXPECT_EQ(t_2_t(st).contacts, 1);
    EXPECT_EQ(read_zlog1(tmp / "zlog_1.txt").at(0).qso_mode, "CW");
}
