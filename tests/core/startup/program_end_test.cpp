/*
 * Runs the program's end and its temporary file cleanup in a throwaway program folder, then checks
 * what is left on disk, in the settings file, in the trace log and among the scripted message
 * boxes. Each test builds an Env, changes settings or drops files into it, and then calls
 * tmp_file_Del or End_Shori. End_Shori leaves by throwing ProgramEnded, so its tests look at the
 * folder after the throw. Both calls raise the count held as text in exe_rec by one and save it to
 * Wavecart_new.ini.
 */
#include "core/frame/codepage.h"
#include "core/run/program_end.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

namespace fs = std::filesystem;

struct Env {
    TempDir tmp;
    ScriptedUi ui;
    // Built from ui, so ui has to stay declared above it; members are destroyed in reverse, so the
    // folder in tmp goes last.
    AppState st{ui};
    fs::path P;
    Env() {
        P = tmp / "prog";
        // Joining an empty name adds a trailing separator, so P becomes ".../prog/" and a file
        // name can be appended straight to the string.
        st.strPath = P / "";
        st.drive_path = P / "Work" / "";
        st.trace_log_path = P / "Error_Log" / "20210307_102030.txt";
        fs::create_directories(P / "Work");
        fs::create_directories(P / "Error_Log");
        fs::create_directories(P / "Temp_Files");
        st.trace.open(st.trace_log_path);
        write_file(P / "Wavecart.rmk1", "Wavecart.rmk1  for Wavecart.exe  ver 5.44\r\n");
        write_file(P / "Wavecart.rmk2", "Wavecart.rmk2  for Wavecart.exe  ver 5.44\r\n");
    }
    void touch(const fs::path& p) { write_file(p, "x"); }
};

TEST(TmpFileDel, TheFeedbackBoxComesOnEveryTenthCall) {
    struct Case {
        std::string before;
        std::string after;
        bool box;
    } cases[] = {{"", "1", false}, {"8", "9", false}, {"9", "10", true}, {"19", "20", true},
                 {"20", "21", false}, {"abc", "1", false}, {" 99", "100", true}};
    for (const auto& c : cases) {
        Env e;
        e.st.settings.exe_rec = c.before;
        // An answer is queued just for the cases that expect a box.
        if (c.box) e.ui.answer(vbOK);
        tmp_file_Del(e.st);
        EXPECT_EQ(e.st.settings.exe_rec, c.after) << c.before;
        ASSERT_EQ(e.ui.boxes.size(), c.box ? 1u : 0u) << c.before;
        if (c.box) {
            EXPECT_EQ(e.ui.boxes[0].text, "たまには使用した感想などのレポート下さいね！");
            EXPECT_EQ(e.ui.boxes[0].title, "Wavecart");
            EXPECT_EQ(e.ui.boxes[0].icon, vbNoIcon);
        }
        EXPECT_NE(read_file(e.P / "Wavecart_new.ini").find("[Main]\r\nexe_rec=" + c.after + "\r\n"), std::string::npos);
    }
}

TEST(TmpFileDel, DeletesWorkFilesOnlyInTheWorkFolderAndWritesItsTrace) {
    Env e;
    const fs::path W = e.P / "Work";
    // ZLOG_2.TXT is here to show that the patterns ignore case.
    for (const char* n : {"temp_s.csv", "temp_d.csv", "semp_s.csv", "semp_d.csv", "uemp_s.csv", "uemp_d.csv",
                          "bak_1.txt", "bak_12.txt", "zlog_1.txt", "ZLOG_2.TXT"})
        e.touch(W / n);
    for (const char* n : {"bak_123.txt", "zlog_12.txt", "keep.csv"}) e.touch(W / n);
    for (const char* n : {"zlog_1.txt", "temp_s.csv", "bak_1.txt"}) e.touch(e.P / n);  // not work files here
    for (const char* n : {"Temp_Files/x.hdx", "bak_chk_1.txt", "hdb_chk_2.txt", "a.hdx"}) e.touch(e.P / n);
    e.touch(e.P / "Temp_Files" / "bak_qso.mas1_p");
    tmp_file_Del(e.st);

    std::vector<std::string> left;
    for (auto& d : fs::recursive_directory_iterator(e.P))
        if (d.is_regular_file()) left.push_back(fs::relative(d.path(), e.P).generic_string());
    // Directory iteration has no fixed order, so the names are sorted before the exact comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Error_Log/20210307_102030.txt", "Temp_Files/bak_qso.mas1_p",
                                              "Wavecart.rmk1", "Wavecart.rmk2", "Wavecart_new.ini", "Work/bak_123.txt",
                                              "Work/keep.csv", "Work/zlog_12.txt", "bak_1.txt", "temp_s.csv",
                                              "zlog_1.txt"}));

    const std::string P = e.P.string(), Wt = W.string();
    std::string expected = "Public Sub tmp_file_Del()\r\n   gfDeleteFile\r\n     drive_path : " + Wt + "/\r\n     strpath : " + P + "/\r\n";
    for (const char* n : {"temp_s.csv", "temp_d.csv", "semp_s.csv", "semp_d.csv", "uemp_s.csv", "uemp_d.csv",
                          "bak_?.txt", "bak_??.txt", "zlog_?.txt"})
        expected += "     " + Wt + "/" + n + "\r\n";
    for (const char* n : {"Temp_Files/*.hdx", "bak_chk_?.txt", "hdb_chk_?.txt", "*.hdx"}) expected += "     " + P + "/" + n + "\r\n";
    expected += "Public Sub tmp_file_Del()  ini_write_new\r\n";
    // Read while the trace is still open, so its lines must have reached the file by the time
    // tmp_file_Del returns. The log is in code page 932, the expected text in UTF-8.
    EXPECT_EQ(cp932_to_utf8(read_file(e.st.trace_log_path)), expected);
}

TEST(EndShori, DeletesACleanTraceLogAndKeepsOneWithAnError) {
    for (bool with_error : {false, true}) {
        Env e;
        e.st.settings.exe_rec = "3";
        if (with_error) e.st.trace.raw_line(SJ("Option4=エラー発生"));  // anywhere in a line counts
        EXPECT_THROW(End_Shori(e.st), ProgramEnded);
        EXPECT_EQ(fs::exists(e.st.trace_log_path), with_error);
        EXPECT_TRUE(e.ui.ended);
        EXPECT_NE(read_file(e.P / "Wavecart_new.ini").find("exe_rec=4"), std::string::npos);
    }
}

TEST(EndShori, DeletesTheNamedFilesAndTheZlogDataFolderFiles) {
    Env e;
    const fs::path Z = e.tmp / "zLog";
    fs::create_directories(Z);
    // The data folder lies beside the program folder, and its setting carries the trailing slash
    // itself.
    e.st.settings.zlog_dat_dir = Z.string() + "/";
    for (const char* n : {"Wavecart.ini2", "Wavecart.001", "Wavecart_rireki.001", "rtcl_tmp.txt", "ardx_dat.mas"}) e.touch(e.P / n);
    for (const char* n : {"ardx_dat.mas", "ardx_dat.idx", "cty.dat"}) e.touch(Z / n);
    for (const char* n : {"ardx_dat.tmp", "dx_mast1.dat", "dxcc_1.txt", "dxcc_mas.hdx", "dxcc_12.txt"}) e.touch(e.P / "Work" / n);
    e.st.Rmks1_comment = "CQ";
    EXPECT_THROW(End_Shori(e.st), ProgramEnded);
    for (const char* n : {"Wavecart.ini2", "Wavecart.001", "Wavecart_rireki.001", "rtcl_tmp.txt"}) EXPECT_FALSE(fs::exists(e.P / n)) << n;
    EXPECT_TRUE(fs::exists(e.P / "ardx_dat.mas"));  // patterns of the work folder stay inside it
    EXPECT_FALSE(fs::exists(Z / "ardx_dat.mas"));
    EXPECT_FALSE(fs::exists(Z / "ardx_dat.idx"));
    EXPECT_TRUE(fs::exists(Z / "cty.dat"));
    for (const char* n : {"ardx_dat.tmp", "dx_mast1.dat", "dxcc_1.txt", "dxcc_mas.hdx"}) EXPECT_FALSE(fs::exists(e.P / "Work" / n)) << n;
    EXPECT_TRUE(fs::exists(e.P / "Work" / "dxcc_12.txt"));
    // The remarks phrase joined its history.
    EXPECT_NE(read_file(e.P / "Wavecart.rmk1").find("\r\nCQ\r\n"), std::string::npos);
}

TEST(EndShori, ABlankZlogFolderDeletesNothingOutsideTheProgram) {
    Env e;
    const fs::path cwd = fs::current_path();
    // A blank folder setting would turn a pattern such as ardx_dat.mas into a relative path, which
    // resolves against the current folder. Standing in tmp with such a file there makes a wrong
    // deletion visible.
    fs::current_path(e.tmp.path());
    e.touch(e.tmp / "ardx_dat.mas");
    EXPECT_THROW(End_Shori(e.st), ProgramEnded);
    EXPECT_TRUE(fs::exists(e.tmp / "ardx_dat.mas"));
    // Go back before Env is destroyed, so the process is not left standing in a folder that is
    // being removed.
    fs::current_path(cwd);
}

}  // namespace
