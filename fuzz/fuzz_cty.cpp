// The country-table build on any country file, conversion table and logbook entity table,
// then look-ups of every line after the first NUL-free part: input is
//   <cty.dat bytes> \x01 <cty_conv.txt bytes> \x01 <dxcc_mas.txt bytes> \x01 <calls, one a line>
// A bad file may only be an InputError; look-ups may not crash, and a built table answers
// the full calls of its own "cty_mastL.txt".
#include "core/run/app_state.h"
#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/records.h"
#include "core/frame/silent_ui.h"
#include "core/frame/text_lines.h"
#include "core/pipeline/country.h"
#include "core/pipeline/country_split.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path& folder() {
    static const wavecart::fuzz::OwnFolder dir("fuzz-cty");
    static const bool made = std::filesystem::create_directories(dir.path() / "Work");
    (void)made;
    return dir.path();
}

std::string_view next_part(std::string_view& rest) {
    const size_t cut = rest.find('\x01');
    std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wavecart;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view cty = next_part(rest);
    const std::string_view conv = next_part(rest);
    const std::string_view dxcc = next_part(rest);
    const std::string_view calls = rest;

    static SilentUi ui(vbOK, SilentUi::OnEnd::Abort);
    AppState st(ui);
    st.strPath = folder();
    st.drive_path = folder() / "Work";
    st.dxcc_mas_file = folder() / "dxcc_mas.txt";
    write_file_atomic(folder() / "cty.dat", cty);
    write_file_atomic(folder() / "cty_conv.txt", conv);
    write_file_atomic(folder() / "dxcc_mas.txt", dxcc);
    CountryTables t;
    try {
        build_country_tables(st, t);
    } catch (const InputError&) {
        return 0;
    }
    // Every record of cty_mastL.txt is answered by the full-call table.
    const std::string mast_l = read_whole_file(folder() / "cty_mastL.txt");
    RecordReader r(mast_l);
    std::vector<std::string> v;
    while (r.next(v)) {
        if (v.size() != 4) std::abort();
        std::string key;
        for (char c : v[0])
            if (c != '=') key += c;
        bool found = false;
        const std::string_view k = Trim(key);
        if (k.find('/') == std::string_view::npos) {
            (void)entity_by_full_call(t, k, found);
            if (!found) std::abort();
        }
    }
    TextLines lines(calls);
    std::string_view call;
    long count = 0;
    while (lines.next(call)) {
        const CallSplit s = split_call(call);
        std::string pfx = cty_conv_lookup(t, get_entity(t, s.lookup_call));
        (void)get_dxcc_mas(t, pfx);
        (void)get_dxcc_buro(t, pfx);
        (void)check_dxcc_prefix(t, call, count);
    }
    return 0;
}
