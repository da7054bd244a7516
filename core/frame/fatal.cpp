/*
 * Ends the program after a fault and reports file errors that leave it running. ErrorEnd passes
 * through ErrorEnd_msg to forced_end, which gives unsaved work its one question before
 * end_program. The two report functions return to their caller after a trace line and a box.
 */
#include "core/frame/fatal.h"

#include "core/frame/paths.h"

namespace wavecart {

void ErrorEnd(ProgramContext& st, int number, const std::string& description) {
    // Traced before the box opens, since the box asks the user to send this log.
    st.trace.line("エラー内容 ：\u3000" + description);
    const std::string text = "エラー発生 ：\u3000" + std::to_string(number) + "\r\n\r\n" +
                             "エラー内容 ：\u3000" + description + "\r\n\r\n" +
                             "終了します。不具合レポートの時にはお手数でも" + "\r\n\r\n" +
                             path_text(st.trace_log_path) + " をお送り下さい。" + "\r\n\r\n";
    st.ui.msgbox(text, vbOKOnly, vbCritical, "\u3000\u3000エラー発生の為、\u3000終了します！");
    ErrorEnd_msg(st);
}

void ErrorEnd_msg(ProgramContext& st) {
    const std::string text = std::string("エラーが多くてご迷惑をお掛けしています。") + "\r\n\r\n" +
                             "どうにか動いている時には使用した感想等もお送りいただけると" + "\r\n\r\n" +
                             "今後の励みになるんですが．．．．．" + "\r\n\r\n\r\n";
    st.ui.msgbox(text, vbOKOnly, vbInformation, "\u3000\u3000\u3000\u3000\u3000\u3000お手数をお掛けしています。");
    forced_end(st, 1);
}

void settle_before_forced_end(ProgramContext& st) {
    // Once: a fault inside the save asked for here ends through this path again, and must
    // not ask again.
    if (st.asked_before_forced_end || !st.ask_before_forced_end) return;
    // Set before the call, not after: a nested forced_end then returns early from here and goes
    // straight to end_program.
    st.asked_before_forced_end = true;
    st.ask_before_forced_end();
}

void forced_end(ProgramContext& st, int code) {
    settle_before_forced_end(st);
    st.ui.end_program(code);
}

void report_write_error(ProgramContext& st, const WriteError& e, const std::string& more) {
    // The system's error number goes only to the trace; the box shows the reason in words.
    st.trace.line("書き込みエラー ：\u3000" + e.file() + " ：\u3000" + e.reason() + " (" +
                  std::to_string(e.error_number()) + ")");
    std::string text = "ファイルに書き込めません。\r\n\r\n" + e.file() + "\r\n\r\n" + e.reason();
    if (!more.empty()) text += "\r\n\r\n" + more;
    st.ui.msgbox(text, vbOKOnly, vbExclamation, kProgramTitle);
}

void report_input_error(ProgramContext& st, const InputError& e) {
    // A WriteError is an InputError too, so guarded_as delivers both here; without this test a
    // failed write would be shown as an unreadable input file.
    if (auto* w = dynamic_cast<const WriteError*>(&e)) {
        report_write_error(st, *w);
        return;
    }
    std::string where = e.file();
    if (e.line() > 0) where += " (" + std::to_string(e.line()) + " 行目)";
    st.trace.line("入力エラー ：\u3000" + where + " ：\u3000" + e.reason());
    st.ui.msgbox("入力ファイルを読み込めません。\r\n\r\n" + where + "\r\n\r\n" + e.reason(), vbOKOnly,
                 vbExclamation, kProgramTitle);
}

}  // namespace wavecart
