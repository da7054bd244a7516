// The province master chosen from the input's name: the contest guessed from fragments of
// the file name, and the master file the contest table "cont_name_zlo.cfg" names for it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace wavecart {

struct ContestGuess {
    std::string cont_name_h;  // CP932
    bool iota = false;        // the IOTA contest: no province can be taken
};

// The contest of the first fragment (in table order) found in the upper-cased file name,
// extension included; nothing when no fragment occurs.
std::optional<ContestGuess> guess_contest_from_name(const std::string& file_name_cp932);

// The note shown when the guessed contest is the IOTA contest (UTF-8).
inline constexpr const char* kIotaNoProvince = "Prov , Oblast 取得は不可能です｡";

struct ContestTableHit {
    std::string master_name;  // field 2: master file name without folder
};

// Looks `cont_name_h` up in the contest table (header line skipped; four comma-separated
// fields, quotes allowed); the first record whose field 1 equals it exactly.
std::optional<ContestTableHit> read_cont_name_zlo(const std::filesystem::path& table,
                                                  const std::string& cont_name_h);

// The master path a table hit names: ".mas" names lie in `prov_mas_path`, ".dat" names in
// `dat_dir` (compared without regard to case); nothing when the name holds neither.
std::optional<std::filesystem::path> master_path_for(const ContestTableHit& hit,
                                                     const std::filesystem::path& prov_mas_path,
                                                     const std::filesystem::path& dat_dir);

}  // namespace wavecart
