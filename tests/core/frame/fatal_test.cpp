/*
 * Checks how a run reports trouble: guarded runs a body under a procedure name, writes that name
 * and a fault's text to the trace log, and turns the outcome into true, false or a ProgramEnded
 * exception. A fixture joins a scripted user interface to a context whose log lies in a temporary
 * folder, so both boxes and log lines can be compared. The exception-to-number mapping, the
 * settable clock and the dialog filter parser are tested without it.
 */
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace wavecart;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;

namespace {

// Members are built in this order, so ui exists when st takes it, and st is destroyed before the
// ui and folder it works with.
struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    ProgramContext st{ui};
    Fixture() {
        st.trace_log_path = tmp / "Error_Log" / "20201128_090533.txt";
        std::filesystem::create_directories(st.trace_log_path.parent_path());
        st.trace.open(st.trace_log_path);
    }
    // The log holds Shift-JIS, so it is decoded before a test compares it with UTF-8 literals.
    std::string log() { return cp932_to_utf8(wavecart::test::read_file(st.trace_log_path)); }
};

TEST(TraceLog, WritesShiftJisLinesEndedByCrLf) {
    Fixture f;
    f.st.trace.line("Public Sub Main()");
    f.st.trace.line("エラー発生 ：\u3000" + std::to_string(53));
    f.st.trace.raw_line(SJ("[Wavecart.ini]"));
    EXPECT_EQ(wavecart::test::read_file(f.st.trace_log_path),
              "Public Sub Main()\r\n" + SJ("エラー発生 ：　53") + "\r\n[Wavecart.ini]\r\n");
}

TEST(Guarded, AFaultEndsTheRunThroughTheErrorPathAndNothingAfterRuns) {
    Fixture f;
    // The fatal path shows two boxes, the error and then the apology, and each takes one scripted
    // answer.
    f.ui.answer(vbOK);
    f.ui.answer(vbOK);
    bool after = false;
    EXPECT_THROW(
        {
            guarded(f.st, "Private sub cmdStart_Click()",
                    [] { throw AppFault(kErrFileNotFound, "ファイルが見つかりません。"); });
            after = true;
        },
        ProgramEnded);
    EXPECT_FALSE(after);
    EXPECT_TRUE(f.ui.ended);
    // ASSERT rather than EXPECT, because the lines below index boxes 0 and 1.
    ASSERT_EQ(f.ui.boxes.size(), 2u);

    const auto& err = f.ui.boxes[0];
    EXPECT_EQ(err.title, "　　エラー発生の為、　終了します！");
    EXPECT_EQ(err.icon, vbCritical);
    EXPECT_EQ(err.buttons, vbOKOnly);
    EXPECT_EQ(err.text, "エラー発生 ：　53\r\n\r\nエラー内容 ：　ファイルが見つかりません。\r\n\r\n"
                        "終了します。不具合レポートの時にはお手数でも\r\n\r\n" +
                            f.st.trace_log_path.string() + " をお送り下さい。\r\n\r\n");

    const auto& sorry = f.ui.boxes[1];
    EXPECT_EQ(sorry.title, "　　　　　　お手数をお掛けしています。");
    EXPECT_EQ(sorry.icon, vbInformation);
    EXPECT_EQ(sorry.text, "エラーが多くてご迷惑をお掛けしています。\r\n\r\n"
                          "どうにか動いている時には使用した感想等もお送りいただけると\r\n\r\n"
                          "今後の励みになるんですが．．．．．\r\n\r\n\r\n");

    EXPECT_EQ(f.log(), "Private sub cmdStart_Click()\r\nエラー発生 ：　53\r\nエラー内容 ：　ファイルが見つかりません。\r\n");
}

TEST(Guarded, BadInputShowsOneBoxAndTheProgramGoesOn) {
    Fixture f;
    f.ui.answer(vbOK);
    // An InputError carries file, line and reason; the box joins the first two as "/logs/a.all (12
    // 行目)".
    bool ok = guarded(f.st, "Private sub mnuOpen_Click()", [] { throw InputError("/logs/a.all", 12, "日付がありません"); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(f.ui.ended);
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0].icon, vbExclamation);
    EXPECT_EQ(f.ui.boxes[0].title, "Wavecart");
    EXPECT_NE(f.ui.boxes[0].text.find("/logs/a.all (12 行目)"), std::string::npos);
    EXPECT_NE(f.ui.boxes[0].text.find("日付がありません"), std::string::npos);
    EXPECT_NE(f.log().find("入力エラー"), std::string::npos);
}

TEST(Guarded, ProgramEndedPassesThroughAndASuccessfulBodyReportsNothing) {
    Fixture f;
    EXPECT_TRUE(guarded(f.st, "Public Sub x()", [] {}));
    // end_program itself throws ProgramEnded, and guarded must not report that as a fault.
    EXPECT_THROW(guarded(f.st, "Public Sub y()", [&] { f.ui.end_program(0); }), ProgramEnded);
    EXPECT_TRUE(f.ui.boxes.empty());
}

TEST(Errors, LibraryExceptionsGetTheirNumbers) {
    EXPECT_EQ(error_number_of(std::out_of_range("x")), kErrSubscript);
    EXPECT_EQ(error_number_of(std::filesystem::filesystem_error(
                  "x", std::make_error_code(std::errc::no_such_file_or_directory))),
              kErrFileNotFound);
    EXPECT_EQ(error_number_of(std::runtime_error("x")), kErrInternal);
    EXPECT_EQ(error_description_of(AppFault(kErrExternal, "sort failed")),
              error_text(kErrExternal) + " (sort failed)");
}

TEST(Clock, CanBeFixedAndFormatted) {
    set_now(DateTime{2020, 11, 28, 9, 5, 33});
    EXPECT_EQ(format_datetime(now()), "2020/11/28 09:05:33");
    EXPECT_EQ(format_yyyymmdd(now()), "20201128");
    // The fixed time outlives the call that set it, so it is lifted here; the year test then fails
    // if 2020 is still in force.
    set_now(std::nullopt);
    EXPECT_GE(now().year, 2024);
}

TEST(DialogFilter, SplitsPairsAndMasks) {
    // The bar after the last mask opens no second, empty filter, and the leading full-width blank
    // stays in the description.
    auto f = parse_dialog_filter("　Provinces_マスターファイル ( *.mas )|*.mas|");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].description, "　Provinces_マスターファイル ( *.mas )");
    EXPECT_EQ(f[0].masks, std::vector<std::string>{"*.mas"});
    auto g = parse_dialog_filter("zLog|*.all;*.ALL|All|*.*");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].masks, (std::vector<std::string>{"*.all", "*.ALL"}));
    EXPECT_EQ(g[1].description, "All");
    EXPECT_TRUE(parse_dialog_filter("").empty());
}

}  // namespace
