#include "core/run/recovery_box.h"

#include "core/frame/commit_outcome.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"

#include <algorithm>
#include <string>

namespace wavecart {

namespace {

namespace fs = std::filesystem;

// The way out of a standing record; where it names kept earlier files, they stay where they are.
std::string way_out(const CommitOutcome& c) {
    const bool names_kept = std::any_of(c.not_put_back.begin(), c.not_put_back.end(),
                                        [](const CommitOutcome::Standing& s) { return !s.kept.empty(); });
    return std::string("元に戻さなくてよいときは、次の記録ファイルを削除して下さい。") +
           (names_kept ? "削除すると何も元に戻さず、変換前のファイルは今ある場所（上の「変換前のファイル」）に残ります。"
                       : "削除すると何も元に戻しません。");
}

std::string of_log(const std::string& subject) { return subject.empty() ? "" : "（" + subject + "）"; }

std::string standing_reason(const CommitOutcome::Standing& s) {
    switch (s.why) {
        case StandingWhy::Away:
            return "ファイルのあるフォルダが見つからないか、変換したときのフォルダではありません"
                   "（取り外されたか、接続が切れているか、作り直されています）";
        case StandingWhy::LaterWaits:
            // What the later record is known to hold: one of this commit's files, or nothing
            // that can be read.
            return (s.later_file.empty()
                        ? std::string("後に止まった変換の記録が読めないため、この変換と同じファイルを書き換えたかどうか"
                                      "分かりません")
                        : "後に止まった変換の記録にも、この変換のファイル（" + path_text(s.later_file) +
                              "）が書かれていて、その記録はまだ片付いていません") +
                   "。記録は新しいものから順に元に戻すため、その記録が片付くのを待っています（" +
                   path_text(s.later_record) + "）。";
        case StandingWhy::Refused: break;
    }
    return failure_reason(s.error_number, FileAction::PutBack);
}

std::string damaged_reason(const DamagedRecord& d) {
    switch (d.why) {
        case DamagedRecord::Unreadable: return "読み込めません（" + file_failure_reason(d.error_number) + "）";
        case DamagedRecord::OldVersion: return "以前の版の記録で、ファイルが変換のものか確かめられません";
        case DamagedRecord::NotOwned: return "ほかのユーザーの記録か、ふつうのファイルではありません";
        case DamagedRecord::OthersMayWrite: return "ほかのユーザーも書き換えられる記録です";
        case DamagedRecord::PathNotNormal:
            return "ファイルの場所が、ルートからの完全な形で書かれていません"
                   "（相対パスか、「.」や「..」を含んでいます）";
        case DamagedRecord::NotInItsFolder: return "記録にあるどのフォルダにもないファイルが書かれています";
        case DamagedRecord::NoIdentity: return "削除するファイルに、変換が書いたものか確かめる情報がありません";
        case DamagedRecord::NotWhole: break;
    }
    return "記録が壊れています（一部が欠けているか、書き換えられています）";
}

// Where the earlier file of a file that stands is, under the file's block: a kept earlier file is
// named only while it is there.
std::string kept_line(const CommitOutcome::Standing& s) {
    if (s.had_earlier && s.kept.empty()) return "\u3000（取っておいた変換前のファイルは、今は見つかりません）\r\n";
    return wavecart::kept_line(s.kept);
}

// A part of a commit's text: its sentence, then its files.
void add_part(std::string& text, const std::string& sentence, const std::string& files) {
    if (files.empty()) return;
    text += sentence + "\r\n" + files + "\r\n";
}

enum class Told { AtStartOrConvert, AfterAFailedWrite };

// What happened to a commit's files, part by part; the way out of a standing record names its
// record file only where the record stays for the user (never after a write failure, whose
// record the next start tells).
std::string outcome_parts(const CommitOutcome& c, Told told) {
    std::string text;
    for (const OutcomeKind& k : outcome_kinds()) {
        std::string files;
        for (const OutcomeItem& i : k.list.items(c)) files += k.box_item(i);
        add_part(text, k.box_sentence(c), files);
    }

    if (!c.stands()) return text;
    // A record waiting for a later one was not tried at all: every file of it waits, for one
    // reason, told once.
    const bool waits = c.not_put_back.front().why == StandingWhy::LaterWaits;
    if (waits) {
        text += "次のファイルは、まだ変換前の状態に戻していません。" + standing_reason(c.not_put_back.front()) + "\r\n";
        for (const CommitOutcome::Standing& f : c.not_put_back) text += file_block(f.target) + kept_line(f);
    } else {
        text += "次のファイルを変換前の状態に戻そうとしましたが、戻せませんでした。\r\n";
        for (const CommitOutcome::Standing& f : c.not_put_back)
            text += file_block(f.target) + "\u3000理由：" + standing_reason(f) + "\r\n" + kept_line(f);
    }
    text += std::string("\r\n") +
            (waits ? "後の変換の記録が片付けば、次の起動か変換のときに元に戻します。"
                   : "フォルダが使えるようになれば、次の起動か変換のときに元に戻します。") +
            "それまでは、これらのファイルを書き込む変換はできません。\r\n";
    if (told == Told::AtStartOrConvert) text += way_out(c) + "\r\n" + file_block(c.record);
    return text + "\r\n";
}

std::string commit_text(const CommitOutcome& c) {
    return "前回の変換" + of_log(c.subject) + "が途中で止まっていました。\r\n" +
           outcome_parts(c, Told::AtStartOrConvert);
}

std::string damaged_text(const std::vector<DamagedRecord>& damaged) {
    std::string text = "途中で止まった変換の記録ファイルが使えないため、記録にあるファイルには何もしていません。\r\n";
    for (const DamagedRecord& d : damaged) {
        text += file_block(d.record) + "\u3000理由：" + damaged_reason(d) + "\r\n";
        if (!d.subject.empty()) text += "\u3000ログ：" + d.subject + "\r\n";
        if (!d.files.empty()) text += "\u3000記録にあるファイル：\r\n";
        for (const auto& f : d.files) text += "\u3000\u3000" + path_text(f) + "\r\n";
        if (d.files.empty() && !d.outputs.empty()) {
            text += "\u3000ファイルの行が読めません。ログの行にある、この変換が書き換えるファイル：\r\n";
            for (const auto& f : d.outputs) text += "\u3000\u3000" + path_text(f) + "\r\n";
        } else if (d.files.empty() && d.why != DamagedRecord::Unreadable) {  // an unreadable one says so above
            text += "\u3000ファイルの行が読めないため、どのファイルの記録か分かりません。\r\n";
        }
    }
    return text +
           "\r\n記録にあるファイルは、二つの変換のファイルが混ざっているかもしれません。確かめて（要るときはログを"
           "もう一度変換して）から、記録ファイルを削除して下さい。"
           "削除しても、ほかのファイルは何も変わりません（取っておいた変換前のファイル（＊.kept）があれば、そのまま残ります）。\r\n";
}

// A box's text ends with its last line, not with the blank lines between its parts.
std::string box_text(std::string text) {
    while (text.ends_with("\r\n")) text.resize(text.size() - 2);
    return text;
}

void trace_outcome(ProgramContext& st, const CommitOutcome& c) {
    for (const OutcomeKind& k : outcome_kinds())
        for (const OutcomeItem& i : k.list.items(c)) st.trace.line(k.trace_line(i));
    for (const auto& f : c.not_put_back)
        st.trace.line("変換前に戻せないファイル ：\u3000" + path_text(f.target) + " ：\u3000" + standing_reason(f));
}

// The trace lines of every record, the box (when it has anything to say), then the resolved
// records go. The trace log is kept whenever the recovery found anything to tell.
void tell(ProgramContext& st, const Recovery& r, const std::vector<CommitOutcome>& told,
          const std::vector<DamagedRecord>& damaged) {
    for (const CommitOutcome& c : r.commits) trace_outcome(st, c);
    for (const DamagedRecord& d : r.damaged)
        st.trace.line("使えない変換の記録 ：\u3000" + path_text(d.record) + " ：\u3000" + damaged_reason(d));
    if (r.to_tell()) st.keep_trace_log = true;
    std::string text;
    for (const CommitOutcome& c : told)
        if (c.changed_or_tells()) text += commit_text(c);
    if (!damaged.empty()) text += damaged_text(damaged);
    if (!text.empty()) st.ui.msgbox(box_text(text), vbOKOnly, vbExclamation, kProgramTitle);
    forget_told(r);
}

}  // namespace

void tell_recovery(ProgramContext& st, const Recovery& r) { tell(st, r, r.commits, r.damaged); }

bool tell_convert_recovery(ProgramContext& st, const Recovery& r, const std::vector<fs::path>& outputs) {
    const std::vector<CommitOutcome> in_the_way = r.touching(outputs);
    std::vector<CommitOutcome> told;
    for (const CommitOutcome& c : r.commits)
        if (!c.stands()) told.push_back(c);
    told.insert(told.end(), in_the_way.begin(), in_the_way.end());
    tell(st, r, told, {});
    return in_the_way.empty();
}

void report_commit_failed(ProgramContext& st, const WriteError& failed, const CommitOutcome& put_back) {
    trace_outcome(st, put_back);
    st.keep_trace_log = true;
    const std::string told = "このため、変換を止めました。\r\n" + outcome_parts(put_back, Told::AfterAFailedWrite);
    report_write_error(st, failed, box_text(told));
    forget_told(put_back);
}

}  // namespace wavecart
