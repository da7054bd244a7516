#include "core/frame/fatal.h"

#include "core/frame/commit_record.h"
#include "core/frame/paths.h"

namespace wavecart {

void ErrorEnd(ProgramContext& st, int number, const std::string& description) {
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
    st.ui.end_program(1);
}

namespace {

const char* const kWayOut =
    "元に戻さなくてよいときは、次の記録ファイルを削除して下さい。削除すると何も元に戻さず、"
    "変換前のファイルは今ある場所（上の「変換前のファイル」）に残ります。";

std::string of_log(const std::string& subject) { return subject.empty() ? "" : "（" + subject + "）"; }

std::string standing_reason(const CommitOutcome::Standing& s) {
    switch (s.why) {
        case StandingWhy::Away:
            return "ファイルのあるフォルダが見つからないか、変換したときのフォルダではありません"
                   "（取り外されたか、接続が切れているか、作り直されています）";
        case StandingWhy::Refused: break;
    }
    return failure_reason(s.error_number, FileAction::PutBack);
}

std::string damaged_reason(const DamagedRecord& d) {
    switch (d.why) {
        case DamagedRecord::Unreadable: return "読み込めません（" + file_failure_reason(d.error_number) + "）";
        case DamagedRecord::OldVersion: return "以前の版の記録で、ファイルが変換のものか確かめられません";
        case DamagedRecord::NotWhole:
        case DamagedRecord::NotOwned:
        case DamagedRecord::OthersMayWrite:
        case DamagedRecord::PathNotNormal:
        case DamagedRecord::NotInItsFolder:
        case DamagedRecord::NoIdentity: break;
    }
    return "記録が壊れています（一部が欠けているか、書き換えられています）";
}

// One file on lines of its own, so a long path that wraps stays readable.
std::string file_block(const std::filesystem::path& p) { return "\r\n" + path_text(p) + "\r\n"; }

std::string standing_text(const std::vector<CommitOutcome>& standing) {
    std::string text;
    for (const CommitOutcome& c : standing) {
        text += "前回の変換" + of_log(c.subject) +
                "が途中で止まったため、次のファイルを変換前の状態に戻そうとしましたが、戻せませんでした。\r\n";
        for (const CommitOutcome::Standing& f : c.not_put_back) {
            text += file_block(f.target);
            text += "\u3000理由：" + standing_reason(f) + "\r\n";
            if (f.kept.empty()) text += "\u3000（変換前にはなかったファイルです）\r\n";
            else text += "\u3000変換前のファイル：" + path_text(f.kept) + "\r\n";
        }
        text += "\r\nフォルダが使えるようになれば、次の起動か変換のときに元に戻します。"
                "それまでは、これらのファイルを書き込む変換はできません。\r\n";
        text += std::string(kWayOut) + "\r\n" + file_block(c.record) + "\r\n";
    }
    return text;
}

std::string put_back_text(const CommitOutcome& c) {
    std::string text = "前回の変換" + of_log(c.subject) +
                       "が途中で止まったため、変換前のファイルに戻しました。変換の結果は残っていません。\r\n";
    for (const auto& p : c.put_back) text += file_block(p);
    for (const auto& p : c.removed) text += file_block(p) + "\u3000（変換で作られたファイルなので削除しました）\r\n";
    for (const auto& p : c.later_work)
        text += file_block(p.target) + "\u3000（その後に書き込まれたファイルなので、そのままにしました）\r\n";
    return text + "\r\n";
}

// A box's text ends with its last line, not with the blank lines between its parts.
std::string box_text(std::string text) {
    while (text.ends_with("\r\n")) text.resize(text.size() - 2);
    return text;
}

std::string damaged_text(const std::vector<DamagedRecord>& damaged) {
    std::string text = "途中で止まった変換の記録ファイルが使えないため、記録にあるファイルには何もしていません。\r\n";
    for (const DamagedRecord& d : damaged) text += file_block(d.record) + "\u3000理由：" + damaged_reason(d) + "\r\n";
    return text +
           "\r\n記録にあるファイルを確かめてから、この記録ファイルを削除して下さい。"
           "削除しても、ほかのファイルは何も変わりません（取っておいた変換前のファイル（＊.kept）は残ります）。\r\n";
}

}  // namespace

void trace_recovery(ProgramContext& st, const Recovery& r) {
    for (const CommitOutcome& c : r.commits) {
        for (const auto& p : c.put_back) st.trace.line("途中で止まった変換のファイルを変換前に戻しました ：\u3000" + path_text(p));
        for (const auto& p : c.removed) st.trace.line("途中で止まった変換が作ったファイルを削除しました ：\u3000" + path_text(p));
        for (const auto& p : c.later_work)
            st.trace.line("途中で止まった変換の後に書き込まれたファイルなので残しました ：\u3000" + path_text(p.target));
        for (const auto& f : c.not_put_back)
            st.trace.line("変換前に戻せないファイル ：\u3000" + path_text(f.target) + " ：\u3000" + standing_reason(f));
    }
    for (const DamagedRecord& d : r.damaged)
        st.trace.line("使えない変換の記録 ：\u3000" + path_text(d.record) + " ：\u3000" + damaged_reason(d));
}

void report_recovery(ProgramContext& st, const Recovery& r) {
    if (!r.to_tell()) return;
    st.keep_trace_log = true;
    std::string text;
    for (const CommitOutcome& c : r.commits)
        if (!c.stands()) text += put_back_text(c);
    text += standing_text(r.standing());
    if (!r.damaged.empty()) text += damaged_text(r.damaged);
    st.ui.msgbox(box_text(text), vbOKOnly, vbExclamation, kProgramTitle);
}

void report_input_error(ProgramContext& st, const InputError& e) {
    // The recovery that found the standing commits has traced them.
    if (auto* s = dynamic_cast<const StandingCommitError*>(&e)) {
        st.ui.msgbox(box_text(standing_text(s->standing())), vbOKOnly, vbExclamation, kProgramTitle);
        return;
    }
    if (auto* w = dynamic_cast<const WriteError*>(&e)) {
        st.trace.line("書き込みエラー ：\u3000" + w->file() + " ：\u3000" + w->reason() + " (" +
                      std::to_string(w->error_number()) + ")");
        st.ui.msgbox("ファイルに書き込めません。\r\n\r\n" + w->file() + "\r\n\r\n" + w->reason(), vbOKOnly,
                     vbExclamation, kProgramTitle);
        return;
    }
    std::string where = e.file();
    if (e.line() > 0) where += " (" + std::to_string(e.line()) + " 行目)";
    st.trace.line("入力エラー ：\u3000" + where + " ：\u3000" + e.reason());
    st.ui.msgbox("入力ファイルを読み込めません。\r\n\r\n" + where + "\r\n\r\n" + e.reason(), vbOKOnly,
                 vbExclamation, kProgramTitle);
}

}  // namespace wavecart
