// ctestwin2zlog: converts the CTESTWIN log named under "ctestwin2zlog_in_name" in
// "ctestwin2zlog.ini" into a zLog ALL file beside the log (its name with "_ctestwin2zlog.all"
// in place of its extension), then writes the number of contacts back under "qso_su_str".
// The settings file is looked for in the working folder, then beside this program.
// Exit code 0 when everything was written; otherwise 1, with the reason on the error output.
#include "core/frame/atomic_file.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/input/ctestwin.h"
#include "core/input/lg8.h"
#include "core/input/output_names.h"
#include "core/settings/profile.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using namespace wavecart;

namespace {

std::optional<fs::path> find_settings_file() {
    std::error_code ec;
    if (auto here = find_nocase(fs::current_path(ec), kCtestwinIni)) return here;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        if (auto beside = find_nocase(self.parent_path(), kCtestwinIni)) return beside;
    return std::nullopt;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "ctestwin2zlog: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main() {
    const std::optional<fs::path> ini = find_settings_file();
    if (!ini) return fail(std::string(kCtestwinIni) + " がありません");
    const std::string in_name = GetPrivateProfileString(kCtestwinIni, kCtestwinInNameKey, "", *ini);
    if (in_name.empty()) return fail(path_text(*ini) + " : " + kCtestwinInNameKey + " がありません");

    const fs::path log = resolve_nocase(path_from_cp932(in_name));
    const fs::path out = derive_output_names(log, "lg8").ctestwin_out_name;
    try {
        const std::vector<Lg8Contact> contacts = parse_lg8(read_whole_file(log), path_text(log));
        write_file_atomic(out, lg8_all_text(contacts));
        if (!WritePrivateProfileString(kCtestwinIni, kCtestwinCountKey, std::to_string(contacts.size()), *ini))
            return fail(path_text(*ini) + " : 書き込めません");
    } catch (const InputError& e) {
        return fail(e.file() + (e.line() > 0 ? " (" + std::to_string(e.line()) + " 件目)" : "") + " : " + e.reason());
    } catch (const fs::filesystem_error& e) {
        return fail(path_text(e.path1()) + " : " + e.code().message());
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return 0;
}
