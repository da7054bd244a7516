/*
 * Opens a CTESTWIN log by running an external converter and later makes the converter's output the
 * input. mnuOpen_Ctestwin writes the log's path to the ini file, clears away old output, runs the
 * converter, checks its result and reads the ini back. Only after all checks pass does it record
 * the log and the output's name in st.input. use_ctestwin_output relies on that recorded name when
 * Convert starts.
 */
#include "core/input/ctestwin.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/input/output_names.h"
#include "core/platform/child_process.h"
#include "core/settings/profile.h"

namespace wavecart {

namespace {

// The converter's output cannot be trusted.
LoggerOpenResult failed(AppState& st, const std::string& message) { return logger_open_failed(st, message); }

// Upper and lower case are alike, so "TEST.LG8" passes. The length test keeps the subtraction from
// wrapping round on names shorter than four bytes.
bool has_lg8_extension(const std::string& name) {
    return name.size() >= 4 && equals_nocase(std::string_view(name).substr(name.size() - 4), ".lg8");
}

// The converter's own words, trimmed, for the message.
std::string converter_words(const std::string& output) {
    std::string t(Trim(output));
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    // The leading newline sets the words on a line of their own below the error text; a silent
    // converter adds nothing.
    return t.empty() ? std::string() : "\n" + t;
}

}  // namespace

std::filesystem::path ctestwin2zlog_ini_path(const AppState& st) { return st.strPath / kCtestwinIni; }

bool ini_write_ctestwin2zlog(AppState& st) {
    const std::filesystem::path ini = ctestwin2zlog_ini_path(st);
    bool ok = WritePrivateProfileString(kCtestwinIni, kCtestwinInNameKey, Trim(st.input.ctestwin2zlog_in_name), ini);
    // The call stands before "&& ok" so that the second key is written even when the first failed;
    // the result is true only if both succeeded.
    ok = WritePrivateProfileString(kCtestwinIni, kCtestwinCountKey, Trim(st.input.qso_su_str), ini) && ok;
    return ok;
}

void ini_read_ctestwin2zlog(AppState& st) {
    const std::filesystem::path ini = ctestwin2zlog_ini_path(st);
    // Both fields are overwritten with what the file holds, so after a run they carry whatever the
    // converter left there.
    st.input.ctestwin2zlog_in_name =
        std::string(TrimAtNull(GetPrivateProfileString(kCtestwinIni, kCtestwinInNameKey, "", ini)));
    st.input.qso_su_str = std::string(TrimAtNull(GetPrivateProfileString(kCtestwinIni, kCtestwinCountKey, "", ini)));
}

LoggerOpenResult mnuOpen_Ctestwin(AppState& st, const std::optional<std::filesystem::path>& chosen,
                                  std::chrono::milliseconds timeout) {
    st.trace.line("Private sub mnuOpen_Ctestwin_Click()");
    LoggerOpenResult r;
    if (!chosen) {
        r.outcome = LoggerOpenResult::Outcome::Cancelled;
        r.convert_allowed = input_ready(st);
        return r;
    }
    st.trace.line("   in_name : " + path_text(*chosen));
    // A bare file name without a folder is refused in the same way as a wrong extension.
    if (!has_lg8_extension(chosen->filename().string()) || !chosen->has_parent_path()) {
        // The previous input stays as it was.
        r.outcome = LoggerOpenResult::Outcome::Refused;
        r.message = kCtestwinWrongName;
        r.convert_allowed = input_ready(st);
        return r;
    }

    std::string unheld;
    // The path must convert to CP932 without loss, since a replaced character would make it name a
    // different file. unheld receives the character that does not fit, for the message.
    const std::optional<std::string> in_name = utf8_to_cp932_exact(path_text(*chosen), unheld);
    if (!in_name)
        return failed(st, path_text(*chosen) + " : 「" + unheld +
                              "」は Shift-JIS で書けない文字です。この文字を含まないフォルダ名とファイル名にして下さい");
    st.input.ctestwin2zlog_in_name = *in_name;
    if (!ini_write_ctestwin2zlog(st))
        return failed(st, path_text(ctestwin2zlog_ini_path(st)) + " : 書き込めません");

    // An output left by an earlier run must not pass for this run's.
    const std::filesystem::path out = derive_output_names(*chosen, "lg8").ctestwin_out_name;
    std::error_code ec;
    // The error code is ignored on purpose: a missing file is fine, and the existence test that
    // follows catches one that could not be removed.
    std::filesystem::remove(out, ec);
    if (std::filesystem::exists(out)) return failed(st, path_text(out) + " : 前の変換結果を消せません");

    // When no name matches in either case, the plain path is used, so that the failed start can
    // name it in its message.
    const std::filesystem::path program =
        find_nocase(st.strPath, kCtestwinProgram).value_or(st.strPath / kCtestwinProgram);
    // No arguments are passed, because the converter takes the log's path from the ini file. The
    // callback lets the window handle its events.
    const ChildResult run = run_child(program, {}, st.strPath, timeout, [&st] { st.ui.do_events(); });
    if (!run.started) return failed(st, path_text(program) + " を起動できません : " + run.start_error);
    if (run.timed_out)
        return failed(st, path_text(program) + " が " + number_text(static_cast<double>(timeout.count()) / 1000.0) +
                              " 秒以内に終わらないので止めました");
    if (!run.succeeded()) {
        const std::string how = run.signal ? "シグナル " + std::to_string(run.signal) + " で"
                                           : "終了コード " + std::to_string(run.exit_code) + " で";
        return failed(st, path_text(program) + " が" + how + "失敗しました" + converter_words(run.output));
    }
    // A successful exit is not enough: without the output file there would be nothing for Convert
    // to read.
    if (!gfFileExists(out)) return failed(st, path_text(out) + " : 変換結果がありません");

    ini_read_ctestwin2zlog(st);
    // in_name is the .lg8 log itself for now, and use_ctestwin_output replaces it with the
    // converted file.
    st.input.in_name = *chosen;
    st.input.in_name_save = *chosen;
    st.input.ctestwin_out_name = out;
    st.input.f_type = "lg8";
    // This undoes the flag that an earlier Cabrillo opening may have set.
    st.input.cbr_txt_flag = false;
    r.outcome = LoggerOpenResult::Outcome::Opened;
    r.Label39 = cp932_to_utf8(st.input.qso_su_str) + " 件";
    r.convert_allowed = input_ready(st);
    return r;
}

void use_ctestwin_output(AppState& st) {
    const std::filesystem::path& out = st.input.ctestwin_out_name;
    // The file is tested again because it can disappear between opening and converting.
    if (out.empty() || !gfFileExists(out))
        throw InputError(path_text(out), 0, "CTESTWIN のログの変換結果がありません。ログを選び直して下さい");
    st.input.in_name = out;
    st.input.in_name_save = out;
    st.input.kind.assign(1, 'A');  // (a plain literal assignment trips a false GCC 12 warning)
}

}  // namespace wavecart
