// Province masters: the program's own "*.mas" files ("code,name" lines) and the contest
// data files "*.dat" of the zLog contest logger (code lists and names). The table maps a
// received exchange to the district's full name, which the conversion appends to Rmks1 or
// Rmks2.
#pragma once
#include "core/frame/trace.h"
#include "core/pipeline/remarks_builder.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wavecart {

class ProvinceTable {
public:
    // Adds one entry at the end (the first entry of a code wins the look-up).
    void add(std::string code, std::string name);
    void clear();
    // The name of the first entry whose code equals `code` exactly; nullptr when none.
    const std::string* find(std::string_view code) const;
    size_t size() const { return codes_.size(); }
    const std::vector<std::string>& codes() const { return codes_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> codes_, names_;
    std::unordered_map<std::string, size_t> index_;
};

// Parsers of a master's whole text (CP932). A "*.mas" line without "," is skipped with a
// trace line naming its number.
ProvinceTable parse_prov_mas(std::string_view text, TraceLog& trace);
ProvinceTable parse_prov_dat(std::string_view text);

// The readers: the trace lines "Private sub read_prov_mas()" (or "read_prov_dat_all()")
// and "mas_dat_name ： " with the path, then the table. A file that cannot be read is an
// InputError naming it.
ProvinceTable read_prov_mas(TraceLog& trace, const std::filesystem::path& path);
ProvinceTable read_prov_dat_all(TraceLog& trace, const std::filesystem::path& path);

// Which reader a master path takes: the lower-cased path holding ".mas", else ".dat".
enum class ProvMasterKind { None, Mas, Dat };
ProvMasterKind prov_master_kind(const std::filesystem::path& path);
// Reads the master with the reader of its kind; an empty table for ProvMasterKind::None.
ProvinceTable read_prov_master(TraceLog& trace, const std::filesystem::path& path);

// What the per-contact look-up takes from the main window.
struct ProvLookupOptions {
    bool Check13 = false;  // the digits of the exchange count ("Rcvd の数字は有効")
    int column = 0;        // Option3: 1 for Rmks1, 2 for Rmks2, 0 neither
    std::string prefix;    // prov_prefix, or "" when Option4 member 2 (no prefix) is chosen
};

// The per-contact look-up: unless Check13, every digit 0-9 is removed from the received
// exchange; then it is trimmed (both in place). The first equal code's name, after the
// prefix, is appended to the chosen column of `r` (the column, one blank, the text,
// trimmed). True when a name was found.
bool get_prov_mas(const ProvinceTable& t, std::string& rcvd, const ProvLookupOptions& o, ContactRemarks& r);

}  // namespace wavecart
