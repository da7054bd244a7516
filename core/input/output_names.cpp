/*
 * Derives the output paths from the input's path by swapping its last extension for a suffix,
 * staying in the input's folder. derive_output_names collects them in a DerivedNames through
 * replace_extension_with, and apply_derived_names then copies them into the input description.
 * This is path text work only, so no output has to exist yet.
 */
#include "core/input/output_names.h"

#include "core/frame/paths.h"

namespace wavecart {

namespace {

// The file name without its last extension (the whole name when it has none).
std::string base_of(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// Only the last extension goes: "a.b.log" with "_c.csv" gives "a.b_c.csv". An input "a.DUP" with
// ".dup" would give its own name again, so it becomes "a.DUP.dup" and the input is not
// overwritten.
fs::path replace_extension_with(const fs::path& input, std::string_view suffix) {
    const std::string name = input.filename().string();
    const fs::path dir = input.parent_path();
    std::string derived = base_of(name) + std::string(suffix);
    // Names are looked up without regard to case, so a name that differs only in case
    // would still be the input.
    if (equals_nocase(derived, name)) derived = name + std::string(suffix);
    return dir / derived;
}

DerivedNames derive_output_names(const fs::path& in_name, std::string_view f_type) {
    DerivedNames d;
    d.file_name = in_name.filename().string();
    size_t dot = d.file_name.rfind('.');
    // The extension is kept without its dot and in its own letter case; a name ending in a dot
    // gives an empty one, as does a name without a dot.
    d.file_ext = dot == std::string::npos ? std::string{} : d.file_name.substr(dot + 1);
    d.file_dir = in_name.parent_path();
    d.out_dir = d.file_dir;

    auto name = [&](std::string_view suffix) { return replace_extension_with(in_name, suffix); };
    d.out_name_con0 = name("_c0.csv");
    d.out_name_ham0 = name("_h0.csv");
    d.out_name_con = name("_c.csv");
    d.out_name_ham = name("_h.csv");
    d.out_name_con_n = name("_cn.csv");
    d.out_name_ham_n = name("_hn.csv");
    d.dup_name = name(".dup");
    d.Get_Mng_result_name = name(".mng_rslt");

    d.out_name_z2a = name("_z2a.all");
    d.out_name_zt2a = name("_zt2a.all");
    d.out_name_cbr2zlogt = name("_cbr2zlogt.txt");
    // For "cbr" this is the same path as out_name_cbr2zlogt, which must therefore be set before
    // this line.
    d.out_name_za2t = f_type == "cbr" ? d.out_name_cbr2zlogt : name("_za2t.txt");
    d.out_name_l2z_txt = name("_l2z.txt");
    d.out_name_l2z_all = name("_l2z.all");
    d.out_name_log2a_all = name("_log2a.all");
    d.out_name_log2z_txt = name("_log2z.txt");
    d.out_name_log2z_all = name("_log2z.all");
    d.ctestwin_out_name = name("_ctestwin2zlog.all");
    return d;
}

// Copies field by field, so a name added to DerivedNames reaches the description only when it gets
// a line here. out_name_cbr2zlogt is not copied itself; for "cbr" it arrives as out_name_za2t.
void apply_derived_names(InputDescription& in, const DerivedNames& d) {
    in.file_name = d.file_name;
    in.file_ext = d.file_ext;
    in.out_dir = d.out_dir;
    in.out_name_con0 = d.out_name_con0;
    in.out_name_ham0 = d.out_name_ham0;
    in.out_name_con = d.out_name_con;
    in.out_name_ham = d.out_name_ham;
    in.out_name_con_n = d.out_name_con_n;
    in.out_name_ham_n = d.out_name_ham_n;
    in.dup_name = d.dup_name;
    in.Get_Mng_result_name = d.Get_Mng_result_name;
    in.out_name_z2a = d.out_name_z2a;
    in.out_name_zt2a = d.out_name_zt2a;
    in.out_name_za2t = d.out_name_za2t;
    in.out_name_l2z_txt = d.out_name_l2z_txt;
    in.out_name_l2z_all = d.out_name_l2z_all;
    in.out_name_log2z_txt = d.out_name_log2z_txt;
    in.out_name_log2z_all = d.out_name_log2z_all;
    in.out_name_log2a_all = d.out_name_log2a_all;
    in.ctestwin_out_name = d.ctestwin_out_name;
}

}  // namespace wavecart
