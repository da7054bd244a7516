// The recovery box's words, from hand-made recoveries: each outcome of a record (put back,
// files removed, later work with its earlier file beside it, a kept file the user deleted or
// changed, a file an older record cannot tell, a folder found under another path, what stands,
// a damaged or untrusted record) told with what the user can do; what a Convert tells of them;
// a write that failed inside the commit; the trace log kept; a resolved record forgotten only
// after its box.
#include "core/frame/codepage.h"
#include "core/run/recovery_box.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace wavecart;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;

namespace {

namespace fs = std::filesystem;

// Answers every box and notes whether the file `watched` was there when it was shown.
class WatchingUi : public ScriptedUi {
public:
    // The check comes before the base class shows the box, so it records the disk as the user
    // would find it while reading. The answer is queued here too, so tests using this class need
    // not script one for each box.
    int msgbox(const std::string& text, int buttons, int icon, const std::string& title) override {
        there_at_box.push_back(!watched.empty() && fs::exists(watched));
        answer(vbOK);
        return ScriptedUi::msgbox(text, buttons, icon, title);
    }
    // While this is empty, each box records false.
    fs::path watched;
    // One entry for each box, in the order shown, so its size also tells how many boxes came.
    std::vector<bool> there_at_box;
};

// A fresh user interface, program state and trace log for one case. Tests that loop build a new
// one in each pass, so boxes and keep_trace_log do not carry over from the row before.
struct Context {
    TempDir tmp;
    WatchingUi ui;
    // Takes a reference to ui, so ui must be declared first.
    ProgramContext st{ui};
    Context() {
        st.trace_log_path = tmp / "trace.txt";
        st.trace.open(st.trace_log_path);
    }
    // The one box shown, or how many there were.
    std::string box() const {
        // With no box or several, the count comes back as text instead of failing on an index, so
        // a mismatch against the expected words shows what happened.
        return ui.boxes.size() == 1 ? ui.boxes[0].text : "(" + std::to_string(ui.boxes.size()) + " boxes)";
    }
    // Closes the log before reading it, so call it after the function under test and after
    // everything that should still write a line.
    std::string trace() {
        st.trace.close();
        return cp932_to_utf8(test::read_file(st.trace_log_path));
    }
};

// Starts a commit outcome with its log and record paths and leaves every list empty. A row then
// fills just the lists it is about, and the parts for the empty lists must be missing from the
// box.
CommitOutcome outcome(const std::string& subject, const std::string& record) {
    CommitOutcome c;
    c.subject = subject;
    c.record = record;
    return c;
}

// A made-up path that no test here creates; it matters just as text in the boxes and the trace.
const char* const kRecord = "/p/Work/Wavecart_commit.0000000003.abcdefghijkl.jnl";
// The reason words expected for StandingWhy::Away, which do not depend on an error number.
const char* const kAway =
    "ファイルのあるフォルダが見つからないか、変換したときのフォルダではありません"
    "（取り外されたか、接続が切れているか、作り直されています）";

// The fixed parts of a box, as the user reads them: the way out of a record whose kept files
// it names, the end of a record waiting for a later one, and the head and end of the part on
// records that are not used.
const std::string kWayOutKept =
    "元に戻さなくてよいときは、次の記録ファイルを削除して下さい。削除すると何も元に戻さず、"
    "変換前のファイルは今ある場所（上の「変換前のファイル」）に残ります。\r\n";
// Takes the place of the sentence about the folder becoming usable when a record waits for a later
// one. It starts with a line break because the file list above it ends its own last line.
const std::string kLaterWaitsEnd =
    "\r\n後の変換の記録が片付けば、次の起動か変換のときに元に戻します。"
    "それまでは、これらのファイルを書き込む変換はできません。\r\n";
const std::string kDamagedHead =
    "\r\n途中で止まった変換の記録ファイルが使えないため、記録にあるファイルには何もしていません。\r\n";
const std::string kDamagedEnd =
    "\r\n記録にあるファイルは、二つの変換のファイルが混ざっているかもしれません。確かめて（要るときはログを"
    "もう一度変換して）から、記録ファイルを削除して下さい。"
    "削除しても、ほかのファイルは何も変わりません（取っておいた変換前のファイル（＊.kept）があれば、そのまま残ります）。";

// Each kind of outcome, alone or beside others, as the start's box tells it.
TEST(RecoveryBox, EachOutcomeIsToldAsItIsWithWhatToDo) {
    // Each row compares the whole box, so the order of the parts, the blank lines and the missing
    // final line break are all checked. The rows fill a Recovery inside a lambda called on the
    // spot, since the outcome's lists are set one by one; its first list holds commits, its second
    // the records that were not used.
    const struct {
        const char* what;
        Recovery r;
        std::string box;  // empty: no box
    } rows[] = {
        {"put back, work copies removed",
         [] {
             // Nothing stands in this outcome, so the sentence on the files put back also advises
             // converting the log again. The removed files follow under a heading of their own.
             CommitOutcome c = outcome("/logs/cq6.all", kRecord);
             c.put_back = {"/logs/cq6_hn.csv", "/logs/cq6.dup"};
             c.removed = {"/logs/cq6_h.csv", "/logs/cq6_c0.csv"};
             return Recovery{{c}, {}};
         }(),
         "前回の変換（/logs/cq6.all）が途中で止まっていました。\r\n"
         "次のファイルは変換前のファイルに戻してあります。変換の結果が要るときは、ログをもう一度変換して下さい。\r\n"
         "\r\n/logs/cq6_hn.csv\r\n"
         "\r\n/logs/cq6.dup\r\n"
         "\r\n次のファイルは途中で止まった変換が作ったものなので、削除しました。\r\n"
         "\r\n/logs/cq6_h.csv\r\n"
         "\r\n/logs/cq6_c0.csv"},
        {"later work, its earlier file kept beside it; a created file with later work",
         [] {
             CommitOutcome c = outcome("/logs/cq6.cbr", kRecord);
             // Each pair is the output and its earlier file. An empty second path means the output
             // did not exist before the conversion, so the box says that instead of naming a kept
             // file.
             c.later_work = {{"/logs/cq6_hn.csv", "/logs/cq6_hn.csv.abcdefghijkl.kept"}, {"/logs/cq6_cbr2zlogt.txt", ""}};
             return Recovery{{c}, {}};
         }(),
         "前回の変換（/logs/cq6.cbr）が途中で止まっていました。\r\n"
         "次のファイルは途中で止まった変換の後に書き込まれているため、そのままにしました。"
         "変換前のファイルはそのそばに残してあります。どちらを残すか確かめて、要らない方を削除して下さい。\r\n"
         "\r\n/logs/cq6_hn.csv\r\n"
         "\u3000変換前のファイル：/logs/cq6_hn.csv.abcdefghijkl.kept\r\n"
         "\r\n/logs/cq6_cbr2zlogt.txt\r\n"
         "\u3000（変換前にはなかったファイルです）"},
        {"a kept file the user deleted: nothing put back",
         [] {
             CommitOutcome c = outcome("/logs/x.all", kRecord);
             // The kept file is gone, so the output stays as the stopped conversion wrote it, and
             // converting again is the one way offered to make the set match.
             c.kept_gone = {"/logs/x.dup"};
             return Recovery{{c}, {}};
         }(),
         "前回の変換（/logs/x.all）が途中で止まっていました。\r\n"
         "次のファイルは、取っておいた変換前のファイルが削除されていたため、戻せませんでした。"
         "途中で止まった変換が書いたままです。ほかのファイルと揃えるには、ログをもう一度変換して下さい。\r\n"
         "\r\n/logs/x.dup"},
        {"put back in a folder found under another path",
         [] {
             CommitOutcome c = outcome("/media/old/cq6.all", kRecord);
             c.put_back = {"/media/new/cq6_hn.csv"};
             // The pair runs from the recorded folder to the one where it was found. The box names
             // them the other way round, the place of the work first, while its opening line keeps
             // the log's recorded path.
             c.moved = {{"/media/old", "/media/new"}};
             return Recovery{{c}, {}};
         }(),
         "前回の変換（/media/old/cq6.all）が途中で止まっていました。\r\n"
         "次のファイルは変換前のファイルに戻してあります。変換の結果が要るときは、ログをもう一度変換して下さい。\r\n"
         "\r\n/media/new/cq6_hn.csv\r\n"
         "\r\n記録にあるフォルダが別の場所で見つかったため、そこで元に戻しました。記録にあるフォルダもまだあるとき"
         "（フォルダを写したときなど）は、その中のファイルは元に戻していないので、確かめて下さい。\r\n"
         "\r\n\u3000戻した場所：/media/new\r\n"
         "\u3000記録にあるフォルダ：/media/old"},
        {"standing, one file back: the way out, no Convert advised",
         [] {
             CommitOutcome c = outcome("/media/stick/cq6.all", kRecord);
             c.put_back = {"/media/stick/cq6.dup"};
             // The two reasons are worded differently: Away has a fixed sentence, while Refused is
             // explained from its error number, here EROFS as a read-only drive. The empty kept
             // path of the second file again means that it did not exist before.
             c.not_put_back = {{"/media/stick/cq6_hn.csv", "/media/stick/cq6_hn.csv.abcdefghijkl.kept", StandingWhy::Away, 0},
                               {"/media/stick/cq6_cn.csv", "", StandingWhy::Refused, EROFS}};
             return Recovery{{c}, {}};
         }(),
         std::string("前回の変換（/media/stick/cq6.all）が途中で止まっていました。\r\n"
                     "次のファイルは変換前のファイルに戻してあります。\r\n"
                     "\r\n/media/stick/cq6.dup\r\n"
                     "\r\n次のファイルを変換前の状態に戻そうとしましたが、戻せませんでした。\r\n"
                     "\r\n/media/stick/cq6_hn.csv\r\n"
                     "\u3000理由：") +
             kAway +
             "\r\n"
             "\u3000変換前のファイル：/media/stick/cq6_hn.csv.abcdefghijkl.kept\r\n"
             "\r\n/media/stick/cq6_cn.csv\r\n"
             "\u3000理由：読み取り専用のドライブです\r\n"
             "\u3000（変換前にはなかったファイルです）\r\n"
             "\r\nフォルダが使えるようになれば、次の起動か変換のときに元に戻します。"
             "それまでは、これらのファイルを書き込む変換はできません。\r\n" +
             kWayOutKept +
             "\r\n/p/Work/Wavecart_commit.0000000003.abcdefghijkl.jnl"},
        {"an untrusted record and an unreadable one, after a commit put back",
         [] {
             // An empty log name drops the brackets from the opening line instead of leaving them
             // empty.
             CommitOutcome c = outcome("", kRecord);
             c.put_back = {"/logs/a.dup"};
             // The log and the files of this record can be read, so the box lists them, though
             // nothing was done to them.
             DamagedRecord theirs{"/p/Work/Wavecart_commit.0000000004.aaaaaaaaaaaa.jnl", DamagedRecord::NotOwned, 0,
                                  "/logs/cq6.all", {"/logs/cq6_hn.csv", "/logs/cq6.dup"}, {}};
             // Unreadable adds the words for the error number, here EACCES, in brackets. With no
             // log and no files known, the reason is the entry's last line.
             DamagedRecord unreadable{"/p/Work/Wavecart_commit.0000000005.bbbbbbbbbbbb.jnl", DamagedRecord::Unreadable,
                                      EACCES, "", {}, {}};
             return Recovery{{c}, {theirs, unreadable}};
         }(),
         "前回の変換が途中で止まっていました。\r\n"
         "次のファイルは変換前のファイルに戻してあります。変換の結果が要るときは、ログをもう一度変換して下さい。\r\n"
         "\r\n/logs/a.dup\r\n" +
         kDamagedHead +
         "\r\n/p/Work/Wavecart_commit.0000000004.aaaaaaaaaaaa.jnl\r\n"
         "\u3000理由：ほかのユーザーの記録か、ふつうのファイルではありません\r\n"
         "\u3000ログ：/logs/cq6.all\r\n"
         "\u3000記録にあるファイル：\r\n"
         "\u3000\u3000/logs/cq6_hn.csv\r\n"
         "\u3000\u3000/logs/cq6.dup\r\n"
         "\r\n/p/Work/Wavecart_commit.0000000005.bbbbbbbbbbbb.jnl\r\n"
         "\u3000理由：読み込めません（許可されていません）\r\n" +
         kDamagedEnd},
        {"waiting for a later record on its files, which is damaged",
         [] {
             CommitOutcome c = outcome("/logs/cq6.all", kRecord);
             // Besides the reason, the entry carries the path of the later record it waits for;
             // the box puts that path in brackets after the explanation.
             c.not_put_back = {{"/logs/cq6_hn.csv", "/logs/cq6_hn.csv.abcdefghijkl.kept", StandingWhy::LaterWaits, 0,
                                "/p/Work/Wavecart_commit.0000000004.aaaaaaaaaaaa.jnl"}};
             // The file both records name. When it is set, the box can say which file is shared;
             // the row further down that leaves it empty gets the wording for a later record whose
             // files cannot be read.
             c.not_put_back[0].later_file = "/logs/cq6_hn.csv";
             // The same path as the one waited for, so the user finds the blocking record again in
             // the second part of the box, with the reason it is not used.
             DamagedRecord later{"/p/Work/Wavecart_commit.0000000004.aaaaaaaaaaaa.jnl", DamagedRecord::NotWhole, 0,
                                 "/logs/cq6.all", {"/logs/cq6_hn.csv"}, {}};
             return Recovery{{c}, {later}};
         }(),
         "前回の変換（/logs/cq6.all）が途中で止まっていました。\r\n"
         "次のファイルは、まだ変換前の状態に戻していません。"
         "後に止まった変換の記録にも、この変換のファイル（/logs/cq6_hn.csv）が書かれていて、その記録はまだ片付いて"
         "いません。記録は新しいものから順に元に戻すため、その記録が片付くのを待っています"
         "（/p/Work/Wavecart_commit.0000000004.aaaaaaaaaaaa.jnl）。\r\n"
         "\r\n/logs/cq6_hn.csv\r\n"
         "\u3000変換前のファイル：/logs/cq6_hn.csv.abcdefghijkl.kept\r\n" +
         kLaterWaitsEnd +
         kWayOutKept +
         "\r\n/p/Work/Wavecart_commit.0000000003.abcdefghijkl.jnl\r\n" +
         kDamagedHead +
         "\r\n/p/Work/Wavecart_commit.0000000004.aaaaaaaaaaaa.jnl\r\n"
         "\u3000理由：記録が壊れています（一部が欠けているか、書き換えられています）\r\n"
         "\u3000ログ：/logs/cq6.all\r\n"
         "\u3000記録にあるファイル：\r\n"
         "\u3000\u3000/logs/cq6_hn.csv\r\n" +
         kDamagedEnd},
        {"kept files deleted: the cut run's file, later work saved over an output, an output gone",
         [] {
             CommitOutcome c = outcome("/logs/cq6.all", kRecord);
             // Three cases without a kept file, told apart by what is at the output's path now:
             // the stopped conversion's own file, later work saved over it, or nothing. Each has
             // its own heading, and just the first and the last advise converting again.
             c.kept_gone = {"/logs/cq6_cn.csv"};
             c.earlier_gone = {"/logs/cq6_hn.csv"};
             c.absent = {"/logs/cq6.dup"};
             return Recovery{{c}, {}};
         }(),
         "前回の変換（/logs/cq6.all）が途中で止まっていました。\r\n"
         "次のファイルは、取っておいた変換前のファイルが削除されていたため、戻せませんでした。"
         "途中で止まった変換が書いたままです。ほかのファイルと揃えるには、ログをもう一度変換して下さい。\r\n"
         "\r\n/logs/cq6_cn.csv\r\n"
         "\r\n次のファイルは途中で止まった変換の後に書き込まれているため、そのままにしました。"
         "取っておいた変換前のファイルは削除されていて、ありません。\r\n"
         "\r\n/logs/cq6_hn.csv\r\n"
         "\r\n次のファイルはありません。取っておいた変換前のファイルも削除されていたため、戻せませんでした。"
         "要るときは、ログをもう一度変換して下さい。\r\n"
         "\r\n/logs/cq6.dup"},
        {"a kept file changed since the commit, and a file an older record cannot tell, beside a file put back",
         [] {
             CommitOutcome c = outcome("/logs/cq6.all", kRecord);
             c.put_back = {"/logs/cq6.dup"};
             // The kept file was altered, so the box labels it as the file set aside and no longer
             // as the file from before the conversion. Neither it nor the output is touched, and
             // the user is asked to compare them.
             c.kept_changed = {{"/logs/cq6_hn.csv", "/logs/cq6_hn.csv.abcdefghijkl.kept"}};
             // Here the record cannot show whether the output is the earlier file or later work,
             // so the box says it is unknown and gives no advice to convert.
             c.cannot_tell = {"/logs/cq6_cn.csv"};
             return Recovery{{c}, {}};
         }(),
         "前回の変換（/logs/cq6.all）が途中で止まっていました。\r\n"
         "次のファイルは変換前のファイルに戻してあります。変換の結果が要るときは、ログをもう一度変換して下さい。\r\n"
         "\r\n/logs/cq6.dup\r\n"
         "\r\n次のファイルは、取っておいた変換前のファイルが変換の後に書き換えられていたため、元に戻さずにそのままに"
         "しました。書き換えられたファイルは、取っておいた名前のままそのそばに残してあります。確かめて、要らないものを"
         "削除して下さい。\r\n"
         "\r\n/logs/cq6_hn.csv\r\n"
         "\u3000取っておいたファイル：/logs/cq6_hn.csv.abcdefghijkl.kept\r\n"
         "\r\n次のファイルは、取っておいた変換前のファイルがもうないため、そのままにしました。以前の版の記録なので、"
         "このファイルが変換前のファイルか、変換の後に書き込まれたものかは分かりません。確かめて下さい。\r\n"
         "\r\n/logs/cq6_cn.csv"},
        {"put back in a copy standing at the recorded folder's path",
         [] {
             CommitOutcome c = outcome("/logs/cq6.all", kRecord);
             c.put_back = {"/logs/cq6_hn.csv"};
             // The path matches but the folder itself is another one, so the warning names one
             // place. The moved folder above needs two, because there the path differs as well.
             c.copy_at_path = {"/logs"};
             return Recovery{{c}, {}};
         }(),
         "前回の変換（/logs/cq6.all）が途中で止まっていました。\r\n"
         "次のファイルは変換前のファイルに戻してあります。変換の結果が要るときは、ログをもう一度変換して下さい。\r\n"
         "\r\n/logs/cq6_hn.csv\r\n"
         "\r\n記録にあるフォルダの場所で元に戻しましたが、そこにあるフォルダは記録にあるフォルダそのものではなく、"
         "写したものか、つなぎ直したドライブです。記録にあるフォルダが別の名前でまだあるときは、その中の"
         "ファイルは元に戻していないので、確かめて下さい。\r\n"
         "\r\n\u3000戻した場所：/logs"},
        {"standing where no kept file is there to be named (a folder made again)",
         [] {
             CommitOutcome c = outcome("/logs/cq6.all", kRecord);
             // The final true separates two meanings of an empty kept path: this file had an
             // earlier version that cannot be found now, while the next one, without the flag, had
             // none.
             c.not_put_back = {{"/logs/cq6_hn.csv", "", StandingWhy::Away, 0, {}, true},
                               {"/logs/cq6_cn.csv", "", StandingWhy::Away, 0}};
             return Recovery{{c}, {}};
         }(),
         std::string("前回の変換（/logs/cq6.all）が途中で止まっていました。\r\n"
                     "次のファイルを変換前の状態に戻そうとしましたが、戻せませんでした。\r\n"
                     "\r\n/logs/cq6_hn.csv\r\n\u3000理由：") +
             kAway +
             "\r\n\u3000（取っておいた変換前のファイルは、今は見つかりません）\r\n"
             "\r\n/logs/cq6_cn.csv\r\n\u3000理由：" +
             kAway +
             "\r\n\u3000（変換前にはなかったファイルです）\r\n"
             "\r\nフォルダが使えるようになれば、次の起動か変換のときに元に戻します。"
             "それまでは、これらのファイルを書き込む変換はできません。\r\n"
             "元に戻さなくてよいときは、次の記録ファイルを削除して下さい。削除すると何も元に戻しません。\r\n"
             "\r\n/p/Work/Wavecart_commit.0000000003.abcdefghijkl.jnl"},
        {"records whose file lines cannot be read: the outputs its log line names, or none; one waiting for it",
         [] {
             CommitOutcome c = outcome("/logs/a.all", kRecord);
             // later_file is left empty because the later record's file lines are lost. The box
             // then says it is unknown whether the two conversions share a file, and the older one
             // waits all the same.
             c.not_put_back = {{"/logs/a_hn.csv", "/logs/a_hn.csv.abcdefghijkl.kept", StandingWhy::LaterWaits, 0,
                                "/p/Work/Wavecart_commit.0000000004.aaaaaaaaaaaa.jnl"}};
             // The last list holds the outputs taken from the record's log line. The box
             // introduces them with other words than recorded files, since the file lines
             // themselves could not be read.
             DamagedRecord lines_lost{"/p/Work/Wavecart_commit.0000000004.aaaaaaaaaaaa.jnl", DamagedRecord::NotWhole, 0,
                                      "/logs/cq6.all", {}, {"/logs/cq6_hn.csv", "/logs/cq6_cn.csv"}};
             // With both lists empty, the box says it cannot tell which files the record is about.
             DamagedRecord nothing{"/p/Work/Wavecart_commit.0000000005.bbbbbbbbbbbb.jnl", DamagedRecord::NotWhole, 0,
                                   "", {}, {}};
             return Recovery{{c}, {lines_lost, nothing}};
         }(),
         "前回の変換（/logs/a.all）が途中で止まっていました。\r\n"
         "次のファイルは、まだ変換前の状態に戻していません。"
         "後に止まった変換の記録が読めないため、この変換と同じファイルを書き換えたかどうか分かりません。"
         "記録は新しいものから順に元に戻すため、その記録が片付くのを待っています"
         "（/p/Work/Wavecart_commit.0000000004.aaaaaaaaaaaa.jnl）。\r\n"
         "\r\n/logs/a_hn.csv\r\n"
         "\u3000変換前のファイル：/logs/a_hn.csv.abcdefghijkl.kept\r\n" +
         kLaterWaitsEnd +
         kWayOutKept +
         "\r\n/p/Work/Wavecart_commit.0000000003.abcdefghijkl.jnl\r\n" +
         kDamagedHead +
         "\r\n/p/Work/Wavecart_commit.0000000004.aaaaaaaaaaaa.jnl\r\n"
         "\u3000理由：記録が壊れています（一部が欠けているか、書き換えられています）\r\n"
         "\u3000ログ：/logs/cq6.all\r\n"
         "\u3000ファイルの行が読めません。ログの行にある、この変換が書き換えるファイル：\r\n"
         "\u3000\u3000/logs/cq6_hn.csv\r\n"
         "\u3000\u3000/logs/cq6_cn.csv\r\n"
         "\r\n/p/Work/Wavecart_commit.0000000005.bbbbbbbbbbbb.jnl\r\n"
         "\u3000理由：記録が壊れています（一部が欠けているか、書き換えられています）\r\n"
         "\u3000ファイルの行が読めないため、どのファイルの記録か分かりません。\r\n" +
         kDamagedEnd},
        {"a record resolved with nothing to tell", Recovery{{outcome("/logs/cq6.all", kRecord)}, {}}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Context c;
        tell_recovery(c.st, row.r);
        if (row.box.empty()) {
            EXPECT_TRUE(c.ui.boxes.empty());
        } else {
            // The text is compared before the count is asserted, so a wrong number of boxes still
            // shows up as readable text. The assertion then guards the access to boxes[0].
            EXPECT_EQ(c.box(), row.box);
            ASSERT_EQ(c.ui.boxes.size(), 1u);
            EXPECT_EQ(c.ui.boxes[0].icon, vbExclamation);
            EXPECT_EQ(c.ui.boxes[0].title, kProgramTitle);
        }
        // The trace log is kept exactly when there was something to tell; the last row leaves the
        // flag unset.
        EXPECT_EQ(c.st.keep_trace_log, !row.box.empty());
    }
}

// Why a record is not acted on, for each reason: its own words in the box.
TEST(RecoveryBox, EachReasonARecordIsNotUsedHasItsWords) {
    const struct {
        DamagedRecord::Why why;
        int error_number;
        const char* reason;
    } rows[] = {
        {DamagedRecord::Unreadable, EIO, "読み込めません（ディスクの読み書きに失敗しました（入出力エラー））"},
        {DamagedRecord::NotWhole, 0, "記録が壊れています（一部が欠けているか、書き換えられています）"},
        {DamagedRecord::OldVersion, 0, "以前の版の記録で、ファイルが変換のものか確かめられません"},
        {DamagedRecord::NotOwned, 0, "ほかのユーザーの記録か、ふつうのファイルではありません"},
        {DamagedRecord::OthersMayWrite, 0, "ほかのユーザーも書き換えられる記録です"},
        {DamagedRecord::PathNotNormal, 0,
         "ファイルの場所が、ルートからの完全な形で書かれていません（相対パスか、「.」や「..」を含んでいます）"},
        {DamagedRecord::NotInItsFolder, 0, "記録にあるどのフォルダにもないファイルが書かれています"},
        {DamagedRecord::NoIdentity, 0, "削除するファイルに、変換が書いたものか確かめる情報がありません"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        Context c;
        // Every row has the same log and file, so just the reason differs between the boxes.
        tell_recovery(c.st, Recovery{{}, {DamagedRecord{kRecord, row.why, row.error_number, "/logs/a.all", {"/logs/a.dup"}, {}}}});
        // A search for one block is enough, as the table above compares the head and end word for
        // word. The block starts at a line break, so the record's path must stand on its own line.
        EXPECT_NE(c.box().find(std::string("\r\n") + kRecord + "\r\n\u3000理由：" + row.reason +
                               "\r\n\u3000ログ：/logs/a.all\r\n\u3000記録にあるファイル：\r\n\u3000\u3000/logs/a.dup\r\n"),
                  std::string::npos)
            << c.box();
        // The trace gives path and reason on a single line, in the same words as the box. This
        // comes last because trace() closes the log.
        EXPECT_NE(c.trace().find(std::string("使えない変換の記録 ：\u3000") + kRecord + " ：\u3000" + row.reason),
                  std::string::npos);
    }
}

// A Convert tells, before it converts, the records its recovery resolved and those that stand
// and name a file it writes; one that stands elsewhere, or a damaged one, was told at the start
// and stops nothing. The trace log keeps them all.
TEST(RecoveryBox, AConvertTellsWhatItResolvedAndWhatStandsInItsWay) {
    CommitOutcome resolved = outcome("/logs/a.all", "/p/Work/Wavecart_commit.0000000001.aaaaaaaaaaaa.jnl");
    // Files put back and an empty not_put_back make this one resolved.
    resolved.put_back = {"/logs/a_hn.csv"};
    CommitOutcome in_the_way = outcome("/logs/b.all", "/p/Work/Wavecart_commit.0000000002.bbbbbbbbbbbb.jnl");
    in_the_way.not_put_back = {{"/logs/b_hn.csv", "/logs/b_hn.csv.bbbbbbbbbbbb.kept", StandingWhy::Refused, EROFS}};
    // The targets are compared with the Convert's outputs. The standing files alone would not show
    // that the record is in the way, so a test outcome has to fill both.
    in_the_way.targets = {"/logs/b_hn.csv"};
    CommitOutcome elsewhere = outcome("/media/c.all", "/p/Work/Wavecart_commit.0000000003.cccccccccccc.jnl");
    elsewhere.not_put_back = {{"/media/c_hn.csv", "/media/c_hn.csv.cccccccccccc.kept", StandingWhy::Away, 0}};
    elsewhere.targets = {"/media/c_hn.csv"};
    // The damaged record has no log and no files, and neither box below mentions it.
    const Recovery r{{resolved, in_the_way, elsewhere}, {DamagedRecord{kRecord, DamagedRecord::NotWhole, 0, "", {}, {}}}};

    const std::string resolved_text =
        "前回の変換（/logs/a.all）が途中で止まっていました。\r\n"
        "次のファイルは変換前のファイルに戻してあります。変換の結果が要るときは、ログをもう一度変換して下さい。\r\n"
        "\r\n/logs/a_hn.csv";
    // The same recovery is told to two Converts. One writes /logs/b_hn.csv, which a standing
    // record names; the other writes /logs/d_hn.csv, which none does.
    for (const bool writes_b : {false, true}) {
        SCOPED_TRACE(writes_b ? "the Convert of b" : "the Convert of d");
        Context c;
        const std::vector<fs::path> outputs = {writes_b ? "/logs/b_hn.csv" : "/logs/d_hn.csv"};
        // The result says whether the Convert may go on: false when a standing record names one of
        // its outputs, true otherwise, even if a box on resolved records was shown.
        EXPECT_EQ(tell_convert_recovery(c.st, r, outputs), !writes_b);
        if (writes_b) {
            // Both commits share one box, parted by a blank line. The resolved one keeps its
            // advice to convert again, since the standing file belongs to another commit.
            EXPECT_EQ(c.box(), resolved_text +
                                   "\r\n\r\n前回の変換（/logs/b.all）が途中で止まっていました。\r\n"
                                   "次のファイルを変換前の状態に戻そうとしましたが、戻せませんでした。\r\n"
                                   "\r\n/logs/b_hn.csv\r\n"
                                   "\u3000理由：読み取り専用のドライブです\r\n"
                                   "\u3000変換前のファイル：/logs/b_hn.csv.bbbbbbbbbbbb.kept\r\n"
                                   "\r\nフォルダが使えるようになれば、次の起動か変換のときに元に戻します。"
                                   "それまでは、これらのファイルを書き込む変換はできません。\r\n" +
                                   kWayOutKept +
                                   "\r\n/p/Work/Wavecart_commit.0000000002.bbbbbbbbbbbb.jnl");
        } else {
            // The Convert of d is told of the resolved commit alone, though two others stand.
            EXPECT_EQ(c.box(), resolved_text);
        }
        EXPECT_TRUE(c.st.keep_trace_log);
        const std::string trace = c.trace();
        // The lines for b and c are expected in both passes, so the trace holds standing files the
        // box left out. The line for c stops before its reason and is checked that far.
        for (const char* line : {"途中で止まった変換のファイルを変換前に戻しました ：\u3000/logs/a_hn.csv",
                                 "変換前に戻せないファイル ：\u3000/logs/b_hn.csv ：\u3000読み取り専用のドライブです",
                                 "変換前に戻せないファイル ：\u3000/media/c_hn.csv ：\u3000"})
            EXPECT_NE(trace.find(line), std::string::npos) << line;
    }
    // Nothing resolved and nothing in the way: no box.
    Context c;
    // Its one target is /media/c_hn.csv and the Convert writes /logs/d_hn.csv, so there is nothing
    // to say and the Convert may go on.
    EXPECT_TRUE(tell_convert_recovery(c.st, Recovery{{elsewhere}, {}}, {"/logs/d_hn.csv"}));
    EXPECT_TRUE(c.ui.boxes.empty());
}

// A write refused inside the commit: the box names the output and its reason, the earlier files
// back and, when something stands, what does and how it is put back later; never the record.
TEST(RecoveryBox, AFailedWriteInsideTheCommitSaysWhichEarlierFilesAreBack) {
    // The refused output, the system's error number and the action that failed; the box takes its
    // first path and its reason from here.
    const WriteError failed("/logs/cq6_cn.csv", EROFS, FileAction::Replace);
    // Both boxes start with this. It replaces the opening on a previous conversion that stopped,
    // because here the running one was stopped.
    const std::string head = "ファイルに書き込めません。\r\n\r\n/logs/cq6_cn.csv\r\n\r\n読み取り専用のドライブです\r\n\r\n"
                             "このため、変換を止めました。\r\n";
    const std::string record = "/p/Work/Wavecart_commit.0000000006.abcdefghijkl.jnl";
    CommitOutcome back = outcome("/logs/cq6.all", record);
    back.put_back = {"/logs/cq6.dup", "/logs/cq6_hn.csv", "/logs/cq6_cn.csv"};
    back.removed = {"/logs/cq6.mng_rslt"};
    // Starts as a copy and is then cut down: one file back, none removed, one standing. What
    // differs between the two boxes comes from these lists alone, as the write error is the same.
    CommitOutcome stands = back;
    stands.put_back = {"/logs/cq6.dup"};
    stands.removed.clear();
    stands.not_put_back = {{"/logs/cq6_hn.csv", "/logs/cq6_hn.csv.abcdefghijkl.kept", StandingWhy::Refused, EROFS}};
    const struct {
        const char* what;
        CommitOutcome put_back;
        std::string box;
    } rows[] = {
        {"all back", back,
         head + "次のファイルは変換前のファイルに戻してあります。変換の結果が要るときは、ログをもう一度変換して下さい。\r\n"
                "\r\n/logs/cq6.dup\r\n"
                "\r\n/logs/cq6_hn.csv\r\n"
                "\r\n/logs/cq6_cn.csv\r\n"
                "\r\n次のファイルは途中で止まった変換が作ったものなので、削除しました。\r\n"
                "\r\n/logs/cq6.mng_rslt"},
        {"one stands", stands,
         head + "次のファイルは変換前のファイルに戻してあります。\r\n"
                "\r\n/logs/cq6.dup\r\n"
                "\r\n次のファイルを変換前の状態に戻そうとしましたが、戻せませんでした。\r\n"
                "\r\n/logs/cq6_hn.csv\r\n"
                "\u3000理由：読み取り専用のドライブです\r\n"
                "\u3000変換前のファイル：/logs/cq6_hn.csv.abcdefghijkl.kept\r\n"
                "\r\nフォルダが使えるようになれば、次の起動か変換のときに元に戻します。"
                "それまでは、これらのファイルを書き込む変換はできません。"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Context c;
        // Takes the error and the outcome of putting the files back, so the undoing has to be
        // finished before the box is made.
        report_commit_failed(c.st, failed, row.put_back);
        EXPECT_EQ(c.box(), row.box);
        EXPECT_TRUE(c.st.keep_trace_log);
        const std::string trace = c.trace();
        // The trace gets the write error as well as each checked file put back; /logs/cq6.dup is
        // back in both rows, so one line serves for both.
        EXPECT_NE(trace.find("書き込みエラー ：\u3000/logs/cq6_cn.csv ：\u3000読み取り専用のドライブです"), std::string::npos);
        EXPECT_NE(trace.find("途中で止まった変換のファイルを変換前に戻しました ：\u3000/logs/cq6.dup"), std::string::npos);
    }
}

// A resolved record waiting to be told goes only once its box was shown; a standing one stays.
TEST(RecoveryBox, AResolvedRecordGoesOnlyAfterItsBox) {
    Context c;
    const fs::path work = c.tmp / "Work";
    // This test works on real files, unlike the others, so the folder for the records has to
    // exist.
    fs::create_directories(work);
    CommitOutcome resolved = outcome("/logs/a.all", work / "Wavecart_commit.0000000001.aaaaaaaaaaaa.jnl");
    resolved.put_back = {"/logs/a_hn.csv"};
    CommitOutcome standing = outcome("/logs/b.all", work / "Wavecart_commit.0000000002.bbbbbbbbbbbb.jnl");
    standing.not_put_back = {{"/logs/b_hn.csv", "", StandingWhy::Away, 0}};
    // The name a resolved record waits under until it has been told. The test creates the file
    // under this name and not under resolved.record.
    const fs::path undone = undone_name(resolved.record);
    test::write_file(undone, "told when shown");
    // The standing record keeps its own name, as it is still needed to put its files back later.
    test::write_file(standing.record, "stands");
    // Lets the box note whether the waiting record is still on disk at that moment.
    c.ui.watched = undone;
    tell_recovery(c.st, Recovery{{resolved, standing}, {}});
    // One entry, and it is true: both commits were told in a single box, and the record was there
    // while it was shown. Deleting it earlier could leave the user untold if the program stopped
    // before the box.
    EXPECT_EQ(c.ui.there_at_box, std::vector<bool>{true});
    EXPECT_FALSE(fs::exists(undone));
    // Deleting this one would lose the way to put /logs/b_hn.csv back, so being told is not enough
    // to remove it.
    EXPECT_TRUE(fs::exists(standing.record));
}

}  // namespace
