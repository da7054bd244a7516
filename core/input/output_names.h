// Every name the program derives from the chosen input log: the output and work files of a
// conversion, the duplicate list, the manager look-up log and the log-to-log outputs. All lie
// in the input's own folder and are named after its base name.
#pragma once
#include "core/run/app_state.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace wavecart {

namespace fs = std::filesystem;

// The input path with its last extension (the last "." of the file name and what follows)
// replaced by `suffix`; a name without an extension gets the suffix appended. Only the file
// name is touched, never a folder. When the result would be the input itself (for example
// "cq.dup" with the suffix ".dup"), the suffix is appended to the whole file name instead.
fs::path replace_extension_with(const fs::path& input, std::string_view suffix);

struct DerivedNames {
    // Parts of the input path.
    std::string file_name;  // file name with extension
    std::string file_ext;   // extension without the dot ("" when none)
    fs::path file_dir;      // the input's folder
    fs::path out_dir;       // the input's whole folder (the same as file_dir)

    // Work and output files of a conversion.
    fs::path out_name_con0;  // "_c0.csv"
    fs::path out_name_ham0;  // "_h0.csv"
    fs::path out_name_con;   // "_c.csv"
    fs::path out_name_ham;   // "_h.csv"
    fs::path out_name_con_n;  // "_cn.csv", output file 1
    fs::path out_name_ham_n;  // "_hn.csv", output file 2
    fs::path dup_name;             // ".dup"
    fs::path Get_Mng_result_name;  // ".mng_rslt"

    // Log-to-log outputs.
    fs::path out_name_z2a;        // "_z2a.all"   binary zLog to ALL
    fs::path out_name_zt2a;       // "_zt2a.all"  TXT to ALL
    fs::path out_name_za2t;       // "_za2t.txt"  ALL to TXT; "_cbr2zlogt.txt" for Cabrillo input
    fs::path out_name_cbr2zlogt;  // "_cbr2zlogt.txt" Cabrillo to TXT
    fs::path out_name_l2z_txt;    // "_l2z.txt"   RTCL text log to TXT
    fs::path out_name_l2z_all;    // "_l2z.all"   RTCL text log to ALL
    fs::path out_name_log2a_all;  // "_log2a.all" RTCL version 4 log to ALL at Convert
    fs::path out_name_log2z_txt;  // "_log2z.txt" RTCL version 4 log to TXT
    fs::path out_name_log2z_all;  // "_log2z.all" RTCL version 4 log to ALL
    fs::path ctestwin_out_name;   // "_ctestwin2zlog.all" the CTESTWIN converter's output
};

// Every derived name of an input path and type (f_type: "all", "txt", "zlo", "cbr", ...).
DerivedNames derive_output_names(const fs::path& in_name, std::string_view f_type);

// Puts the derived names into the input description (out_dir, file parts, every output
// name it holds).
void apply_derived_names(InputDescription& input, const DerivedNames& d);

}  // namespace wavecart
