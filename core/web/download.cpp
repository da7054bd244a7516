/*
 * Reads the archive name from the index page, downloads the archive or a state list, and unpacks
 * cty.dat. get_cty_dat_name leaves the link and the name in st.download; download_cty_archive
 * turns the link into the address and the name into the target file. Archive and state lists both
 * go through download_checked, which keeps the body in memory until a shape function accepts it.
 * UnZip_cty_zip gets the name as an argument and expects the archive to lie in st.strPath already.
 * Download failures travel back as text in the result, while unpacking reports in a message box.
 */
#include "core/web/download.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/text_lines.h"
#include "core/platform/archive.h"
#include "core/platform/page_fetch.h"
#include "core/run/required_files.h"
#include "core/web/web_address.h"

#include <cstdio>
#include <system_error>

namespace wavecart {

namespace {

constexpr const char* kNoAddress = "アドレスが設定されていません";

// The error_code form of remove does not throw for a file that is missing or cannot be deleted;
// the callers go on either way.
void remove_quietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

bool starts_with_nocase(std::string_view text, std::string_view head) {
    // The size test comes first, so a text shorter than the head is no match.
    return text.size() >= head.size() && equals_nocase(text.substr(0, head.size()), head);
}

}  // namespace

// ---------------------------------------------------------------- names from the index page

bool is_cty_zip_name(std::string_view name) {
    constexpr std::string_view head = "cty-", tail = ".zip";
    // Head and tail take 8 bytes, so "cty-.zip" is refused here. The test also keeps the two from
    // overlapping and the middle length below from going under zero.
    if (name.size() <= head.size() + tail.size()) return false;
    if (name.substr(0, head.size()) != head || name.substr(name.size() - tail.size()) != tail) return false;
    // With digits only in the middle, no path separator or ".." can get in, which matters because
    // the name is joined to the program folder. For "cty-3401.zip" the loop sees "3401".
    for (char c : name.substr(head.size(), name.size() - head.size() - tail.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

CtyScanResult scan_cty_index_page(std::string_view page) {
    CtyScanResult r;
    TextLines lines(page);
    std::string_view raw;
    while (lines.next(raw)) {
        // The quotes go before the tests, so the markers match whether or not the page quotes its
        // href values.
        std::string line = replace_cp932(raw, "\"", "");
        if (!contains_cp932(line, ".zip>") || !contains_cp932(line, "<a href=download/cty-")) continue;
        // A line <dt><a href="download/cty-3401.zip">cty.zip</a></dt> is down to
        // download/cty-3401.zip after these steps. Other text on the line stays in the link and
        // makes the name test below fail.
        line = replace_cp932(line, "\t", "");
        line = replace_cp932(line, "<dt><a href=", "");
        line = replace_cp932(line, ">cty.zip</a></dt>", "");
        const std::string link(Trim(line));
        constexpr std::string_view folder = "download/";
        // A link that does not start with the folder gives an empty name, which is_cty_zip_name
        // refuses.
        const std::string name = link.substr(0, folder.size()) == folder ? link.substr(folder.size()) : std::string();
        if (is_cty_zip_name(name)) {
            r.kind = CtyScan::Found;
            r.link = link;
            r.name = name;
        } else {
            r.kind = CtyScan::Refused;
            r.left = link;
        }
        // The first marker line decides, even when it is refused; later lines are not tried.
        return r;
    }
    return r;
}

ScrapeResult get_cty_dat_name(AppState& st, const FetchPump& pump) {
    st.trace.line("Public Sub get_cty_dat_name()");
    // The empty result means Offline with no message; st.download keeps what it held.
    if (st.settings.inet_flag != "OK") return {};
    const std::string url = cty_index_address(st.settings);
    if (url.empty()) return {ScrapeResult::Failed, kNoAddress};
    const fs::path html = st.strPath / "cty_dat.html";
    remove_quietly(html);
    const FetchResult fetched = fetch_url(url, html, {}, pump);
    std::string page;
    if (fetched.ok()) {
        // A filesystem_error while reading leaves `page` empty, so it is reported below as an
        // empty page.
        try {
            page = read_whole_file(html);
        } catch (const fs::filesystem_error&) {
        }
    }
    // The bytes are in memory by now, so the file is deleted ahead of the returns below and stays
    // behind on none of them.
    remove_quietly(html);
    if (!fetched.ok()) {
        st.trace.line("get_cty_dat_name: " + url + " " + fetched.reason);
        return {ScrapeResult::Failed, "ページを取得できません（" + fetched.reason + "）"};
    }
    if (page.empty()) return {ScrapeResult::Failed, "ページが空です"};
    const CtyScanResult scan = scan_cty_index_page(page);
    switch (scan.kind) {
        case CtyScan::Found:
            // Link and name are set together and only for Found. The other outcomes leave the
            // earlier pair, which download_cty_archive may still use.
            st.download.cty_zip_link = scan.link;
            st.download.cty_zip_name = scan.name;
            return {ScrapeResult::Found, {}};
        case CtyScan::Refused:
            // The rest of the line is CP932 as the page sent it, while trace and message take
            // UTF-8.
            st.trace.line("get_cty_dat_name: refused " + cp932_to_utf8(scan.left));
            return {ScrapeResult::Refused, "ページの書庫名を使いません：" + cp932_to_utf8(scan.left)};
        case CtyScan::NoMarker:
            break;
    }
    return {ScrapeResult::Failed, "ページに書庫名がありません"};
}

// ---------------------------------------------------------------- addresses

std::string cty_index_address(const Settings& s) { return service_address(s.cty_site_url, "cty/"); }

std::string cty_archive_address(const Settings& s, std::string_view link) {
    // The link "download/cty-3401.zip" gives the path "cty/download/cty-3401.zip" below the site's
    // base address.
    return service_address(s.cty_site_url, "cty/" + std::string(link));
}

std::string state_list_address(const Settings& s, std::string_view file) {
    return service_address(s.zlog_dx_url, "zlog/dx/" + std::string(file));
}

// ---------------------------------------------------------------- content shapes

bool looks_like_zip(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

bool looks_like_state_list(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) return false;
    TextLines lines(bytes);
    std::string_view title, name, codes;
    if (!lines.next(title) || !lines.next(name) || !lines.next(codes)) return false;
    // Refusing blank lines here also guarantees that the trimmed code line has a last character
    // for the back() calls below.
    for (std::string_view l : {title, name, codes}) {
        const std::string_view t = Trim(l);
        if (t.empty() || t.front() == '<') return false;
    }
    const std::string_view c = Trim(codes);
    if (c.back() != ';' && c.back() != ',') return false;
    // An error page that happens to start with text still carries its markup.
    TextLines all(bytes);
    std::string_view line;
    while (all.next(line)) {
        const std::string_view t = Trim(line);
        // Only the start of a trimmed line counts, in any letter case: a line "<HTML>" refuses the
        // body, a "<" further along a line does not.
        if (starts_with_nocase(t, "<html") || starts_with_nocase(t, "<!doctype") || starts_with_nocase(t, "<body"))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- downloads

ItemResult download_checked(const std::string& url, const fs::path& target, bool (*shape)(std::string_view),
                            const std::string& shape_failure, const FetchPump& pump) {
    if (url.empty()) return {false, kNoAddress};
    // The body is checked in memory; only a body of the right shape is written.
    std::string body;
    const FetchResult r = fetch_bytes(url, body, {}, pump);
    if (!r.ok()) return {false, r.reason};
    if (!shape(body)) return {false, shape_failure};
    try {
        // The target is resolved without regard to case, so an existing "ARDX.DAT" is replaced
        // instead of getting an "ARDX.dat" beside it. Only a WriteError becomes a failed item;
        // other exceptions from this step go on to the caller.
        write_file_atomic(resolve_nocase(target), body);
    } catch (const WriteError& e) {
        return {false, e.what()};
    }
    return {true, {}};
}

ItemResult download_cty_archive(AppState& st, const FetchPump& pump) {
    const ScrapeResult s = get_cty_dat_name(st, pump);
    // A page that names something else than an archive of the expected shape is not
    // followed, not even with a name read earlier.
    if (s.outcome == ScrapeResult::Refused) return {false, s.message};
    const DownloadNames& d = st.download;
    // After Failed or Offline a name from an earlier scan is still good enough to go on with.
    // Without one the item fails; Offline brings no message, hence the fallback text.
    if (d.cty_zip_name.empty()) return {false, s.message.empty() ? std::string("書庫名が分かりません") : s.message};
    return download_checked(cty_archive_address(st.settings, d.cty_zip_link), st.strPath / d.cty_zip_name, looks_like_zip,
                            "ZIP 書庫ではない内容のため使いません", pump);
}

ItemResult download_state_list(AppState& st, StateList which, const FetchPump& pump) {
    const bool ardx = which == StateList::Ardx;
    const std::string url = state_list_address(st.settings, ardx ? "ardx.dat" : "arrl10.dat");
    // download_checked tests the address too, but testing it here reports a missing address ahead
    // of a missing data folder.
    if (url.empty()) return {false, kNoAddress};
    if (Trim(st.settings.zlog_dat_dir).empty()) return {false, "zLog のデータフォルダが設定されていません"};
    const fs::path target = setting_path(st.settings.zlog_dat_dir) / (ardx ? "ARDX.dat" : "ARRL10.dat");
    return download_checked(url, target, looks_like_state_list,
                            std::string(ardx ? "ARDX" : "ARRL10") + ".DAT の形ではない内容のため使いません", pump);
}

// ---------------------------------------------------------------- unpacking

namespace {

std::string unzip_reason(const UnzipResult& r) {
    // There is no default case: a code not listed keeps `what` empty, and only the archive
    // reader's own reason would show.
    const char* what = "";
    switch (r.code) {
        case UnzipCode::Ok: return {};
        case UnzipCode::Unreadable: what = "書庫を読めません"; break;
        case UnzipCode::Unsafe: what = "危険な項目（\"..\"、絶対パス、リンク）を含む書庫は使いません"; break;
        case UnzipCode::NoMember: what = "書庫に cty.dat がありません"; break;
        case UnzipCode::NotRegular: what = "書庫の cty.dat が通常のファイルではありません"; break;
        case UnzipCode::TooLarge: what = "書庫の cty.dat が大きすぎます"; break;
        case UnzipCode::WriteFailed: what = "cty.dat を書き込めません"; break;
    }
    return r.reason.empty() ? std::string(what) : std::string(what) + "（" + r.reason + "）";
}

}  // namespace

bool UnZip_cty_zip(AppState& st, std::string_view archive_name) {
    st.trace.line("Public Sub UnZip_cty_zip()");
    UnzipResult r;
    const std::string name(Trim(archive_name));
    // The name comes from the caller and is joined to the program folder, so it has to pass the
    // same test as a name read from the page.
    if (!is_cty_zip_name(name)) {
        // A refused name is reported under the Unreadable code although no archive was opened; the
        // reason text tells the two apart.
        r = {UnzipCode::Unreadable, name.empty() ? "書庫名がありません" : "書庫名が不正です: " + cp932_to_utf8(name)};
    } else {
        r = unzip_member(st.strPath / name, "cty.dat", cty_dat_folder(st) / "cty.dat");
    }
    if (!r.ok()) {
        char hex[16];
        // The number shown is the enum's own value, so reordering UnzipCode would change the codes
        // users see. The buffer has room for the 8 hex digits of a 32-bit value.
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(r.code));
        const std::string reason = unzip_reason(r);
        st.trace.line("UnZip_cty_zip: " + reason);
        st.ui.msgbox(std::string("cty.dat の解凍・コピーに失敗しました。Error Code:0x") + hex + "\r\n" + reason, vbOKOnly,
                     vbCritical, "Failed");
        return false;
    }
    st.ui.msgbox("cty.dat の解凍・コピーに成功しました。", vbOKOnly, vbInformation, "Succeeded!!");
    return true;
}

}  // namespace wavecart
