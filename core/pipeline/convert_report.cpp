/*
 * Builds the plain-text account of one conversion and queues it with the run's other outputs.
 * Out_Henkan_Result picks the name, finds where output file 2 currently lies and has report_text
 * compose everything in memory from the options snapshot and the facts. The finished text then
 * goes into a file that the commit group takes over. Text is CP932 throughout, so UTF-8 pieces are
 * converted before they are appended.
 */
#include "core/pipeline/convert_report.h"

#include <algorithm>

#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/frame/bytes.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/frame/text_lines.h"

#include <algorithm>
#include <cstdio>

namespace wavecart {

namespace {

// The text cut to `n` characters and, when `pad`, filled with blanks to `n` characters.
std::string column(std::string_view text, size_t n, bool pad = true) {
    std::string out;
    size_t i = 0, k = 0;
    for (; i < text.size() && k < n; ++k) {
        const size_t len = char_len_at(text, i);
        out.append(text.substr(i, len));
        i += len;
    }
    // k stopped at n or at the end of the text, so n - k cannot wrap below zero. Both count
    // characters, not bytes: a double-byte character uses one place of the column.
    if (pad) out.append(n - k, ' ');
    return out;
}

// Steps by whole characters and compares only single-byte ones, so a double-byte character is
// copied intact.
std::string without(std::string_view text, char c) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t len = char_len_at(text, i);
        if (!(len == 1 && text[i] == c)) out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

std::string path_cp932(const std::filesystem::path& p) { return utf8_to_cp932(path_text(p)); }

// Every line of a text file, each followed by CR LF.
void copy_lines(std::string& out, const std::filesystem::path& file) {
    const std::string text = read_whole_file(file);
    TextLines lines(text);
    std::string_view l;
    while (lines.next(l)) {
        out.append(l);
        out.append("\r\n");
    }
}

// Members count from 0; -1 (nothing selected) or an index past the list matches no text and gives
// "".
const char* member_text(int member, std::initializer_list<const char*> texts) {
    int i = 0;
    for (const char* t : texts)
        if (i++ == member) return t;
    return "";
}

}  // namespace

std::string report_file_name(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& taken) {
    const DateTime t = now();
    char buf[40];
    // Two digits for each part: 5 March 2031, 07:08:09 gives "Henkan_310305_070809".
    std::snprintf(buf, sizeof buf, "Henkan_%02d%02d%02d_%02d%02d%02d", t.year % 100, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::string name = std::string(buf) + ".txt";
    // Compares whole paths, so `folder` must be written in the same form as the entries of
    // `taken`. Only that list is consulted, not the disk: a report already in the folder does not
    // lead to a suffix.
    for (int n = 2; std::find(taken.begin(), taken.end(), folder / name) != taken.end(); ++n)
        name = std::string(buf) + "_" + std::to_string(n) + ".txt";
    return name;
}

std::string report_table_line(std::string_view logbook_line) {
    // Quotes removed, then split at every comma: a comma inside a value shifts what follows.
    const std::string bare = without(logbook_line, '"');
    std::vector<std::string> f;
    std::string cur;
    for (size_t i = 0; i < bare.size();) {
        const size_t len = char_len_at(bare, i);
        if (len == 1 && bare[i] == ',') {
            f.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.append(bare, i, len);
        }
        i += len;
    }
    // The last field has no comma after it and is added here, even when empty, so `f` holds at
    // least one entry.
    f.push_back(std::move(cur));
    // Numbers fields from 1; a line with too few fields gives blanks in the table instead of a
    // read past the end. The views point into `f`, which must not change from here on.
    auto field = [&](size_t n) -> std::string_view { return n <= f.size() ? std::string_view(f[n - 1]) : ""; };
    std::string out;
    out += column(field(1), 14);
    // Removing the separators is what makes the value fit: "31/03/05" becomes "310305" and one
    // blank, filling the 7 places. The padding is also the gap between columns, so a value as wide
    // as its column touches the next one.
    out += column(without(field(2), '/'), 7);
    out += column(without(field(3), ':'), 6);
    out += column(field(6), 7);
    out += column(field(7), 4);
    out += column(field(10), 4);
    // This column gets a blank of its own, so a 19-character value still stands apart from the
    // last field, which starts at character 63 and is left unpadded.
    out += column(field(13), 19) + " ";
    out += column(field(14), 19, false);
    return out;
}

std::string report_text(AppState& st, const ConvertOptions& opt, const ReportFacts& facts,
                        const std::filesystem::path& out2_file) {
    std::string out;
    auto put = [&](std::string_view cp932) {
        out.append(cp932);
        out.append("\r\n");
    };
    // For UTF-8 literals; `put` appends bytes as they are, so UTF-8 passed to it directly would
    // end up unconverted in a CP932 file.
    auto put_u = [&](std::string_view utf8) { put(utf8_to_cp932(utf8)); };
    auto box = [&](const std::string Settings::*key) { return std::string(opt.on(key) ? "1" : "0"); };
    const Settings& s = opt.settings;

    st.trace.line("Private sub Out_Henkan_Result()_1");
    put_u("********  変換結果  ********");
    put("");
    put("======= Wavecart_cfg.ini ============");
    copy_lines(out, opt.strPath / "Wavecart_cfg.ini");
    st.trace.line("Private sub Out_Henkan_Result()_2");
    put("");
    put("======= Wavecart_new.ini ============");
    copy_lines(out, opt.strPath / "Wavecart_new.ini");
    put("================================");
    put("");
    put(SJ("入力ファイル ：") + path_cp932(facts.in_name));
    put(SJ("入 力 件 数　：") + utf8_to_cp932(facts.Label37));
    st.trace.line("Private sub Out_Henkan_Result()_3");
    put("");
    put_u(std::string("該当する局にはNo QSL 　： ") +
          member_text(opt.member(&Settings::Option04),
                      {"この機能は無視する", "Q S O   済みの局", "QSL発行済みの局", "QSL受領済みの局"}));
    // The folder is shown only when the logbook database is the reference source; otherwise the
    // label stands with nothing after it.
    put(SJ("参照する入力ファイル 　： ") + (opt.Option01_0 ? s.hamlog_hdb_dir : std::string()));
    put(SJ("同バンド　　　　　　 　： ") + box(&Settings::Check04));
    put(SJ("同モード 　　　　　　　： ") + box(&Settings::Check05));
    put(SJ("QSL MNG がいても　Ｎ　 ： ") + (opt.Check9 ? "1" : "0"));
    put(SJ("フル ・ コールで処理　 ： ") + box(&Settings::Check14));
    put(SJ("N --> J  　　　　　　　： ") + box(&Settings::Check3));
    put(SJ("J --> N 　　　　　　 　： ") + box(&Settings::Check4));
    put(SJ("JA のクラブ局はNo QSL　： ") + box(&Settings::Check10));
    put(SJ("指定ctyはNo QSL　　　　： ") + box(&Settings::Check09));
    put(SJ("指定ctyはNo QSL ( cty )： ") + opt.No_qsl_cty);
    put(SJ("Web よりMng 取得をする ： ") + box(&Settings::Check18));
    put_u(std::string("優先順  　　　　　　　 ： ") +
          member_text(opt.member(&Settings::Option10),
                      {"Web 検索のみ使用する", "MNG ファイルが空白の時は Web の方を優先する ",
                       "Web が空白の時はMNGファイルの方を優先する"}));
    put("");
    put(SJ("今回の処理数は　：　") + std::to_string(facts.in_rec_count));
    put(SJ("複数の局の数は　：　") + std::to_string(facts.fuku_kazu));
    put(SJ("単数の局の数は　：　") + std::to_string(facts.tan_kazu));
    put(SJ("複 ・単の合計数 ：　") + std::to_string(facts.tan_fuku_kazu));
    put(SJ("No QSL 局の数　 ：　") + std::to_string(facts.no_qsl_kazu));
    put(SJ("転送先 Ｍ の数 ：　") + std::to_string(facts.mng_kazu));
    put(SJ("Name 取得の数　 ：　") + std::to_string(facts.name_kazu));
    put("");
    put("");
    // Read once for both listings below; the line views point into this string, so it must outlive
    // both loops. The headings show the final name even when the bytes come from a temporary file.
    const std::string out2 = read_whole_file(out2_file);
    put(SJ("-------　") + path_cp932(facts.out_name_ham_n) + SJ("　------------"));
    {
        TextLines lines(out2);
        std::string_view l;
        while (lines.next(l)) put(report_table_line(l));
    }
    put("");
    put("");
    put(SJ("=======　") + path_cp932(facts.out_name_ham_n) + SJ("　============"));
    {
        TextLines lines(out2);
        std::string_view l;
        while (lines.next(l)) put(l);
    }
    put("================================");
    return out;
}

std::filesystem::path Out_Henkan_Result(AppState& st, const ConvertOptions& opt, const ReportFacts& facts,
                                        CommitGroup& keep, const std::vector<std::filesystem::path>& taken) {
    st.trace.line("Private sub Out_Henkan_Result()");
    // The name is checked against `taken` with an absolute, normalized folder, while the returned
    // path keeps the folder as the options give it.
    const std::filesystem::path path =
        opt.Henkan_Result_path / report_file_name(std::filesystem::absolute(opt.Henkan_Result_path).lexically_normal(), taken);
    // Output file 2 may still wait in the group under a temporary name. Reading its final name
    // then would find an earlier run's file or none.
    const AtomicFile* waiting = keep.find(facts.out_name_ham_n);
    // Composed before the folder and file are made, so a settings file that cannot be read ends
    // the call with neither created.
    const std::string text = report_text(st, opt, facts, waiting ? waiting->temporary() : facts.out_name_ham_n);
    // A folder that cannot be made (a file of that name in the way) is a write failure.
    make_folder(opt.Henkan_Result_path);
    AtomicFile file(path);
    file.write(text);
    // The group owns the file from here, and the path is returned before the group commits, so the
    // caller must not expect the new report under that name yet.
    keep.add(std::move(file));
    return path;
}

}  // namespace wavecart
