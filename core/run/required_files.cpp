/*
 * Checks that the files the program depends on are present, and turns what is missing into message
 * texts, window calls or the end of the program. The missing_ functions look files up or compose
 * text and change nothing; file_Chk_con_name and get_need_files1 use them inside guarded_as, show
 * the box and act on the answer. Path settings arrive as CP932 text and become a path for the
 * lookup and UTF-8 for the message. The last part holds the rules for the settings window's
 * fields, which judge the text given and, for files, the disk as well.
 */
#include "core/run/required_files.h"

#include "core/frame/bytes.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/settings/ini.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace wavecart {

namespace {

// A pointer, so it cannot be added to a string literal directly; a joined text has to start from a
// std::string.
constexpr const char* kCrLf = "\r\n";

// Runs a window callback if one is set; calling an empty std::function would throw
// std::bad_function_call.
void call(const std::function<void()>& f) {
    if (f) f();
}

std::string u(std::string_view cp932) { return cp932_to_utf8(cp932); }

// A link to a regular file counts, since is_regular_file follows links. An entry whose type cannot
// be read counts as not visible, and its error stays in the local `ec`, so it does not stop the
// caller's scan.
bool is_visible_file(const fs::directory_entry& e) {
    std::error_code ec;
    const std::string name = e.path().filename().string();
    return !name.empty() && name[0] != '.' && e.is_regular_file(ec) && !ec;
}

// One master or history file of the first start-up step.
struct MasterFile {
    fs::path folder;
    // Points at a string literal, as first_line and title do, so copies of the struct stay valid;
    // the c_str() of a temporary string would dangle.
    const char* name;
    bool own_copy;            // message B (a sample file beside the program) or A (a folder setting)
    std::string folder_text;  // message A: the folder setting as it stands (UTF-8)
    const char* first_line;
    const char* title;
};

std::string master_message(const MasterFile& f) {
    std::string text = std::string(f.first_line) + kCrLf + kCrLf;
    if (f.own_copy) {
        text += std::string("同梱されているサンプルファイルを") + kCrLf + kCrLf +
                "Wavecart．exe と同じフォルダにコピーして下さい。" + kCrLf + kCrLf + kCrLf;
    } else {
        text += std::string("同梱されているサンプルファイルまたは自己作成ファイルを") + kCrLf + kCrLf + f.folder_text +
                " フォルダにコピーして下さい。" + kCrLf + kCrLf + kCrLf;
    }
    return text;
}

// The master folder setting names a folder to look in: neither blank nor "not used".
bool master_in_use(const std::string& folder_setting) {
    // Only the blank test trims; the "not used" mark has to match the stored text exactly.
    return !Trim(folder_setting).empty() && folder_setting != SJ("使用しない");
}

std::string lower_ascii(std::string s) {
    // The cast to unsigned char is needed because UTF-8 bytes from 0x80 up can be negative as
    // char, which tolower does not accept.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Decodes one UTF-8 character at `i`; the number of its bytes in `len`.
char32_t decode_at(std::string_view s, size_t i, size_t& len) {
    const auto b = static_cast<unsigned char>(s[i]);
    // A byte past the end counts as 0, so a character cut off at the end never reads outside the
    // view, though `len` still gives its full length.
    auto cont = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) & 0x3F : 0; };
    if (b < 0x80) {
        len = 1;
        return b;
    }
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        return ((b & 0x1F) << 6) | cont(1);
    }
    if ((b & 0xF0) == 0xE0) {
        len = 3;
        return ((b & 0x0F) << 12) | (cont(1) << 6) | cont(2);
    }
    len = 4;
    return ((b & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
}

// The reverse of decode_at. U+3042 takes the three-byte branch: 0xE0 | 3, 0x80 | 1, 0x80 | 2,
// which is E3 81 82.
std::string encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

fs::path setting_path(std::string_view cp932) { return path_from_cp932(cp932); }

// An empty name counts as missing before the disk is asked. Otherwise find_nocase gives the path
// as it is spelled on disk, and that path must still pass gfFileExists.
bool file_present_nocase(const fs::path& folder, std::string_view name) {
    if (name.empty()) return false;
    auto hit = find_nocase(folder, name);
    return hit && gfFileExists(*hit);
}

// ---------------------------------------------------------------- masters and history files

namespace {

// The one description of each of these two masters, so the start-up check and the Convert show the
// same words. The folder setting goes in twice: as a path for the lookup and as UTF-8 for the
// message.
MasterFile person_master(const Settings& s, bool qth) {
    if (qth)
        return {setting_path(s.qth_mas_dir), "qth_mas.txt", false, u(s.qth_mas_dir),
                "[\u3000qth_mas．txt  ] がありません。", "\u3000\u3000qth_mas．txt がありません。"};
    return {setting_path(s.name_mas_dir), "name_mas.txt", false, u(s.name_mas_dir),
            "[\u3000name_mas．txt  ] がありません。", "\u3000\u3000name_mas．txt がありません。"};
}

}  // namespace

// Does not look at the disk: the caller must already have found the master missing.
BoxText missing_person_master_message(const Settings& s, bool qth) {
    const MasterFile f = person_master(s, qth);
    return BoxText{master_message(f), f.title};
}

// The order of the list decides which file is named when several are missing, because the search
// stops at the first one.
std::optional<BoxText> missing_master_message(const AppState& st) {
    const Settings& s = st.settings;
    std::vector<MasterFile> files;
    if (master_in_use(s.name_mas_dir)) files.push_back(person_master(s, false));
    if (master_in_use(s.qth_mas_dir)) files.push_back(person_master(s, true));
    files.push_back({st.data_path, "Wavecart_Rireki.cfg", true, {}, "[\u3000Wavecart_Rireki．cfg  ] がありません。",
                     "\u3000\u3000Wavecart_Ｒｉｒｅｋｉ．ｃｆｇ\u3000がありません。"});
    files.push_back({st.strPath, "cont_name_zlo.cfg", true, {}, "[\u3000cont_name_zlo．cfg  ] がありません。",
                     "\u3000\u3000ｃｏｎｔ_ｎａｍｅ_ｚｌｏ．ｃｆｇ\u3000がありません。"});
    files.push_back({st.strPath, "dxcc_mas.txt", true, {}, "[\u3000dxcc_mas．txt  ] がありません。",
                     "\u3000\u3000ｄｘｃｃ_ｍａｓ．ｔｘｔ\u3000がありません。"});
    for (const auto& f : files)
        if (!file_present_nocase(f.folder, f.name)) return BoxText{master_message(f), f.title};
    return std::nullopt;
}

// ---------------------------------------------------------------- reference files

MissingFiles missing_reference_files(const AppState& st) {
    struct Ref {
        fs::path folder;
        std::string folder_text;  // UTF-8, with its trailing "/"
        std::string name;         // UTF-8
    };
    // With no country master path the folder stays empty, which file_present_nocase takes as the
    // current folder.
    const std::string dxcc_dir = st.dxcc_mas_file.empty() ? std::string() : dir_text(st.dxcc_mas_file.parent_path());
    // The manager list is the file the setting names, under whatever name it has there.
    const std::string mng = path_text(path_from_cp932(Trim(st.settings.mng_z_full_txt_dir)));
    const std::string mng_dir = GetPathPart(mng, 1);
    const std::vector<Ref> refs = {
        {fs::path(dxcc_dir), dxcc_dir, "DXCC_MAS.TXT"},
        {fs::path(mng_dir), mng_dir, GetPathPart(mng, 2)},
        {st.data_path, dir_text(st.data_path), "Wavecart.rmk1"},
        {st.data_path, dir_text(st.data_path), "Wavecart.rmk2"},
    };
    MissingFiles m;
    // Unlike the masters' check, this one goes through the whole list, so one box names all the
    // missing files together.
    for (const auto& r : refs) {
        if (file_present_nocase(r.folder, r.name)) continue;
        ++m.count;
        m.text += "[  " + r.name + "  ]  がありません。" + kCrLf + r.folder_text + "\u3000に ｃｏｐｙ して下さい。" +
                  kCrLf + kCrLf;
    }
    // Leaves the text empty when nothing is missing; the closing hint about the settings window
    // belongs only under a real list.
    if (m.count == 0) return {};
    m.text += std::string(kCrLf) + kCrLf + "必要なら所在を［ 環境設定 ］にて変更して下さい。";
    return m;
}

// `count` stands outside the guarded body and is set before the box, so it can be returned once
// the body is done.
int file_Chk_con_name(AppState& st) {
    int count = 0;
    guarded_as(st, "Public Sub file_Chk_con_name()", "エラー発生  Public Sub file_Chk_con_name() ：\u3000", [&] {
        const MissingFiles m = missing_reference_files(st);
        count = m.count;
        if (count == 0) return;
        // The box comes up while the hidden main window is still loaded: with no window
        // loaded at all, the program would end while the box waits for its answer.
        const int answer = st.ui.msgbox(m.text, vbRetryCancel, vbCritical, kReferenceFilesTitle);
        call(st.windows.unload_Wavecart);
        // Any answer other than Retry ends the program, not just Cancel. The main window has been
        // unloaded by then for either answer.
        if (answer != vbRetry) st.ui.end_program(0);
        call(st.windows.unload_read_master);
        call(st.windows.show_frmConfig);
    });
    return count;
}

// ---------------------------------------------------------------- logbook database

fs::path mst_path_of(std::string_view hamlog_hdb_dir) {
    fs::path p = setting_path(hamlog_hdb_dir);
    // "/log/My.HDB" becomes "/log/My.mst": the new extension is always small letters, so the
    // companion file has to be looked up without regard to case.
    if (equals_nocase(p.extension().string(), ".hdb")) p.replace_extension(".mst");
    return p;
}

void file_Chk_use_file(AppState& st) {
    guarded_as(st, "Public Sub file_Chk_use_file()", "エラー発生  Public Sub file_Chk_use_file() ：\u3000", [&] {
        const std::string& hdb = st.settings.hamlog_hdb_dir;
        // For "/log/a.hdb" the two paths are a.hdb and a.mst, and the mark is set once for each
        // that is missing. With another extension both paths are the same and the test on `ext`
        // keeps the mark from being set, even when the file is missing.
        for (const fs::path& p : {setting_path(hdb), mst_path_of(hdb)}) {
            const std::string ext = lower_ascii(p.extension().string());
            if (!gfFileExists(resolve_nocase(p)) && (ext == ".hdb" || ext == ".mst")) call(st.windows.mark_hdb_missing);
        }
    });
}

void file_Chk_use_file_2(AppState& st) {
    guarded_as(st, "Public Sub file_Chk_use_file_2()", "エラー発生  Public Sub file_Chk_use_file_2() ：\u3000", [&] {
        // The mark comes first; the name is then shown whether or not the files were found.
        file_Chk_use_file(st);
        call(st.windows.disp_hdb_name);
    });
}

// ---------------------------------------------------------------- contest logger's files

fs::path cty_dat_folder(const AppState& st) { return st.strPath; }

MissingFiles missing_zlog_data_files(const AppState& st) {
    const std::string& dir = st.settings.zlog_dat_dir;
    struct Need {
        const char* name;
        const char* first_line;
        bool country_file;
    };
    static constexpr Need kNeeds[] = {{"cty.dat", "cty ．dat が有りません。", true},
                                      {"ardx.dat", "ardx ．dat が有りません。", false},
                                      {"arrl10.dat", "arrl10 ．dat が有りません。", false}};
    MissingFiles m;
    for (const auto& n : kNeeds) {
        // The same flag picks the folder searched here and the folder named in the message below,
        // so the user is sent to the place where the next check will look.
        const fs::path folder = n.country_file ? cty_dat_folder(st) : setting_path(dir);
        if (file_present_nocase(folder, n.name)) continue;
        ++m.count;
        const std::string folder_text = n.country_file ? dir_text(folder) : u(dir);
        m.text += std::string(n.first_line) + kCrLf + folder_text + "\u3000にコピーして下さい。" + kCrLf + kCrLf + kCrLf;
    }
    // An extra line break sets the list off from the question that the two text functions below
    // append to it.
    if (m.count > 0) m.text += kCrLf;
    return m;
}

// The Yes and No described here must agree with what get_need_files1 does: Yes opens the download
// window at once.
std::string need_files_download_text(const std::string& list) {
    return list + "「は\u3000い」\u3000：\u3000今直ぐにここからダウンロードする。" + kCrLf + kCrLf +
           "「いいえ」\u3000：\u3000後で自分でダウンロードする。" + kCrLf + kCrLf;
}

// Here Yes means restarting first, so get_need_files1 only turns the option on and ends the
// program.
std::string need_files_restart_text(const std::string& list) {
    return list + "後で自分で入手してから必要フォルダにコピー下さい。" + kCrLf + kCrLf +
           "常時接続しているインターネット環境があるようでしたら" + kCrLf + kCrLf +
           "Ｗａｖｅｃａｒｔ．ｅｘｅを再起動して、「環境設定」画面にて" + kCrLf + kCrLf +
           "「ＭＮＧ検索する為の常時接続しているインターネット環境がある」を" + kCrLf + kCrLf +
           "クリックしてレ点を付けて下さい。" + kCrLf + kCrLf + "「ダウンロード」画面から入手することも出来ます。" +
           kCrLf + kCrLf + kCrLf + "「は\u3000い」\u3000：\u3000再起動してからダウンロードする。" + kCrLf + kCrLf +
           "「いいえ」\u3000：\u3000後で自分でダウンロードする。" + kCrLf + kCrLf;
}

int get_need_files1(AppState& st) {
    int count = 0;
    guarded_as(st, "Public Sub get_need_files1()", "エラー発生  Public Sub get_need_files1() ：\u3000", [&] {
        const MissingFiles m = missing_zlog_data_files(st);
        count = m.count;
        if (count == 0) return;
        // Any value other than "OK" counts as the internet option being off.
        if (st.settings.inet_flag == "OK") {
            if (st.ui.msgbox(need_files_download_text(m.text), vbYesNo, vbCritical, kNeedFilesTitle) == vbYes) {
                call(st.windows.show_frmDownLoad_needed);
                // The only way on with a file missing: the download window is open and the main
                // window stays loaded.
                return;
            }
        } else if (st.ui.msgbox(need_files_restart_text(m.text), vbYesNo, vbCritical, kNeedFilesTitle) == vbYes) {
            st.settings.inet_flag = "OK";
            // Written before the program ends, so that the next start finds the option on and, if
            // files are still missing, offers the download directly.
            ini::ini_write_cfg(st);
            forced_end(st, 0);
        }
        // Asked before the main window goes: its unload, a way out the user may refuse, asks
        // nothing again then.
        settle_before_forced_end(st);
        call(st.windows.unload_Wavecart);
        forced_end(st, 0);
    });
    return count;
}

// ---------------------------------------------------------------- second start-up step

void set_reference_end_date(AppState& st) {
    Settings& s = st.settings;
    if (s.use_system_date_flag != 1 && !s.End_date.empty()) {
        // Turns yyyy/mm/dd or yyyy-mm-dd into yyyymmdd. A second run changes nothing, and
        // ref_end_date is not touched in this branch.
        std::erase_if(s.End_date, [](char c) { return c == '/' || c == '-'; });
    } else {
        // The clock is read once and the result copied, so the three fields cannot fall on
        // different days around midnight.
        st.main.today_yyyymmdd = format_yyyymmdd(now());
        s.End_date = st.main.today_yyyymmdd;
        st.main.ref_end_date = s.End_date;
    }
}

bool prov_same_dir(const AppState& st) {
    // Both sides go through dir_text so that they are compared in the same written form.
    return dir_text(st.prov_mas_path) == dir_text(setting_path(st.settings.Prov_mas_dat_dir));
}

// ---------------------------------------------------------------- settings window rules

bool is_blank(std::string_view text) { return Trim(text).empty(); }

bool pattern_finds_file(std::string_view text) {
    const std::string t(text);
    // The system ends a path at its first NUL, so a text with one inside would be looked up as a
    // shorter path.
    if (t.empty() || t.find('\0') != std::string::npos) return false;
    const size_t slash = t.rfind('/');
    const fs::path folder = slash == std::string::npos ? fs::path(".") : fs::path(t.substr(0, slash + 1));
    const std::string name = slash == std::string::npos ? t : t.substr(slash + 1);
    std::error_code ec;
    // A plain name needs no scan of the folder. The hidden-file test looks at the name found on
    // disk.
    if (name.find_first_of("*?") == std::string::npos && !name.empty()) {
        auto hit = find_nocase(folder, name);
        return hit && hit->filename().string()[0] != '.' && gfFileExists(*hit);
    }
    // A folder that cannot be opened sets `ec` and the loop does not run; an error while stepping
    // ends it too. Both give false, without an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!is_visible_file(*it)) continue;
        // An empty name comes from a text ending in "/", where the first visible file is enough.
        if (name.empty() || wildcard_match_nocase(name, it->path().filename().string())) return true;
    }
    return false;
}

bool field_passes(FieldRule rule, std::string_view text) {
    switch (rule) {
        case FieldRule::kNotBlank: return !is_blank(text);
        // The blank test comes first because pattern_finds_file does not trim: it would look for a
        // file whose name is made of blanks.
        case FieldRule::kFileFound: return !is_blank(text) && pattern_finds_file(text);
        case FieldRule::kFileFoundInFolder:
            // "/log/" passes when that folder holds a visible file; a bare "a.txt" fails even if
            // it is found in the current folder.
            return pattern_finds_file(text) && text.find('/') != std::string_view::npos;
    }
    return false;
}

std::string first_mark_character(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    // decode_at needs at least one byte to read.
    if (trimmed.empty()) return {};
    size_t len = 0;
    char32_t c = decode_at(trimmed, 0, len);
    // The full-width signs U+FF01 to U+FF5E lie in the same order as ASCII 0x21 to 0x7E, 0xFEE0
    // higher: U+FF21 becomes 0x41, "A". The full-width blank U+3000 lies outside that run and has
    // its own case.
    if (c >= 0xFF01 && c <= 0xFF5E)
        c -= 0xFEE0;
    else if (c == 0x3000)
        c = ' ';
    return encode(c);
}

std::string picked_folder(std::string_view path) {
    const std::string_view p = Trim(path);
    const size_t slash = p.rfind('/');
    // The last component is dropped even if it is itself a folder: "/log/data" gives "/log/",
    // while "/log/data/" stays whole. A path without "/" gives an empty text.
    return slash == std::string_view::npos ? std::string() : std::string(p.substr(0, slash + 1));
}

}  // namespace wavecart
