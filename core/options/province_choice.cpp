/*
 * Guesses a contest from the input's file name, looks it up in a table and turns the entry into a
 * master file path. The three functions form a chain: the CP932 contest name from the first is the
 * exact key of the second, whose hit feeds the third. Each returns nothing when it finds no match,
 * so the chain can stop early.
 */
#include "core/options/province_choice.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/records.h"

#include <array>
#include <utility>

namespace wavecart {

std::optional<ContestGuess> guess_contest_from_name(const std::string& file_name) {
    static const std::array<std::pair<const char*, const char*>, 22> kFragments = {{
        {"REF", "REFコンテスト(DX)"},
        {"PAC", "PACC (DX)"},
        {"PA", "PACC (DX)"},
        {"RSGB", "RSGB 7MHz (DX)"},
        {"SP", "ＳＰＤＸコンテスト"},
        {"UR", "URDXコンテスト(DX)"},
        {"YO", "YO DX"},
        {"RAC", "RAC"},
        {"HA", "HADXコンテスト(DX)"},
        {"ARR", "ARRL 10m Contest"},
        {"ARD", "ARRL 10m Contest"},
        {"CT", "CT DAY"},
        {"OK", "ＯＫ／ＯＭＤＸコンテスト（ＤＸ）"},
        {"UA", "RussianDXコンテスト"},
        {"RUS", "RussianDXコンテスト"},
        {"HB", "Helvetia DXコンテスト"},
        {"ARI", "ARI Int DXコンテスト"},
        {"UBA", "UBA Contest"},
        {"UK", "Ukrainian DX DIGI Contest"},
        {"EA", "EA Contest"},
        {"XE", "XE Contest"},
        {"IOTA", "IOTA Contest"},
    }};
    const std::string upper = upper_cp932(file_name);
    // Order decides, as short fragments match anywhere in the name: "SPAIN.LOG" holds both PA and
    // SP and gives PACC, because PA comes first.
    for (const auto& [fragment, contest] : kFragments) {
        if (contains_cp932(upper, fragment))
            return ContestGuess{utf8_to_cp932(contest), std::string(fragment) == "IOTA"};
    }
    return std::nullopt;
}

std::optional<ContestTableHit> read_cont_name_zlo(const std::filesystem::path& table, const std::string& cont_name_h) {
    const std::string text = read_whole_file(table);
    RecordReader reader(text);
    std::vector<std::string> fields;
    bool header = true;
    while (reader.next(fields)) {
        if (header) {
            header = false;
            continue;
        }
        // A record with only a name is still a hit, with an empty master name for which
        // master_path_for returns nothing.
        if (!fields.empty() && fields[0] == cont_name_h)
            return ContestTableHit{fields.size() > 1 ? fields[1] : std::string()};
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> master_path_for(const ContestTableHit& hit,
                                                     const std::filesystem::path& prov_mas_path,
                                                     const std::filesystem::path& dat_dir) {
    // The folding can also alter second bytes of CP932 characters, so `lower` serves the two tests
    // only and the path is built from the untouched name.
    std::string lower = hit.master_name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The table holds CP932 text; paths are UTF-8.
    const std::filesystem::path name(cp932_to_utf8(hit.master_name));
    // Containing the text is enough: "A.MAS.DAT" counts as .mas because that test comes first.
    if (contains_cp932(lower, ".mas")) return prov_mas_path / name;
    if (contains_cp932(lower, ".dat")) return dat_dir / name;
    return std::nullopt;
}

}  // namespace wavecart
