// The downloads of the reference files: the country-file archive (its current name read from
// the country-file site's index page), its unpacking into cty.dat, and the zLog state lists
// ARDX.DAT and ARRL10.DAT. Each download goes to a temporary file and replaces the working
// file only when the server answered 2xx with the whole body and the content has the shape
// of the file it replaces; a name read from a page is used only when it is a plain archive
// name of the expected shape.
#pragma once
#include "core/run/app_state.h"

#include <functional>
#include <string>
#include <string_view>

namespace wavecart {

// Called while a fetch runs, so the window keeps answering.
using FetchPump = std::function<void()>;

// ---- names read from the index page ----

// "cty-" followed by one or more digits and ".zip", nothing else.
bool is_cty_zip_name(std::string_view name);

enum class CtyScan {
    Found,     // link and name are set
    NoMarker,  // no line holds ".zip>" and "<a href=download/cty-"
    Refused,   // the marker line leaves something that is not "download/cty-NNNN.zip"
};

struct CtyScanResult {
    CtyScan kind = CtyScan::NoMarker;
    std::string link;  // "download/cty-NNNN.zip" when found
    std::string name;  // "cty-NNNN.zip" when found
    std::string left;  // what the marker line left when refused (CP932)
};

// Reads the index page (CP932 bytes, lines ended by CR LF, LF or CR): every double quote
// removed, the first line holding both ".zip>" and "<a href=download/cty-" is taken, its Tabs,
// "<dt><a href=" and ">cty.zip</a></dt>" removed, blanks trimmed; that is the link, and the
// link without "download/" the name.
CtyScanResult scan_cty_index_page(std::string_view page);

// How reading the current archive name went; `message` (UTF-8) is for the item's status.
struct ScrapeResult {
    enum Outcome { Offline, Found, Failed, Refused } outcome = Offline;
    std::string message;
};

// Fetches the index page into "cty_dat.html" in the program folder, reads the archive name
// from it into st.download (kept as it was unless a good name is found) and deletes the page.
// Nothing happens while the internet option is off.
ScrapeResult get_cty_dat_name(AppState& st, const FetchPump& pump = {});

// ---- addresses ----

std::string cty_index_address(const Settings& s);
std::string cty_archive_address(const Settings& s, std::string_view link);
// "ardx.dat" or "arrl10.dat" under "zlog/dx/" of the contest logger's data page.
std::string state_list_address(const Settings& s, std::string_view file);

// ---- content shapes ----

// A ZIP archive: starts with "PK\x03\x04".
bool looks_like_zip(std::string_view bytes);
// A zLog state list: text without NUL bytes and without markup, whose first lines are a
// title, a name, and a code line ending in "," or ";".
bool looks_like_state_list(std::string_view bytes);

// ---- downloads ----

struct ItemResult {
    bool ok = false;
    std::string reason;  // UTF-8, why the item failed
};

// Fetches `url` and puts the body onto `target` (an existing file of that name in any letter
// case is the one replaced) when `shape` accepts it; `shape_failure` is the reason otherwise.
ItemResult download_checked(const std::string& url, const fs::path& target, bool (*shape)(std::string_view),
                            const std::string& shape_failure, const FetchPump& pump = {});

// The country-file item: reads the current name again, then fetches the archive into the
// program folder under that name.
ItemResult download_cty_archive(AppState& st, const FetchPump& pump = {});

// The state-list items: "ardx.dat" to "ARDX.dat", "arrl10.dat" to "ARRL10.dat" in the zLog
// data folder.
enum class StateList { Ardx, Arrl10 };
ItemResult download_state_list(AppState& st, StateList which, const FetchPump& pump = {});

// ---- unpacking ----

// Takes "cty.dat" out of the archive `archive_name` in the program folder and puts it into the
// country file's folder, replacing the old one whole; reports "Succeeded!!" or "Failed" with
// the error code in a message box. True on success.
bool UnZip_cty_zip(AppState& st, std::string_view archive_name);

}  // namespace wavecart
