// The whole road of a Convert from a random intermediate log: the input's bytes after the
// first two are written as "zlog_1.txt", and the stages from the country split on run over
// it: the call split, the per-contact conversion, the sort and merge and the closing passes
// (swaps, post-pass, No-QSL character, final pass). The first two bytes choose options
// (sort key, split of multiple contacts, name and QTH masters, No-QSL rules, QSL marks, the
// manager master, the remarks layout). The web look-up stays off. The program folder (the
// small country, entity, manager, name and QTH tables of tests/fixtures/convert) is laid
// once. Bad input may stop the run with an InputError; nothing may crash, and a finished
// run leaves two outputs of logbook records.
#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/silent_ui.h"
#include "core/input/input_open.h"
#include "core/input/output_names.h"
#include "core/input/zlog1.h"
#include "core/pipeline/convert.h"
#include "core/run/startup.h"
#include "core/pipeline/country.h"
#include "core/pipeline/country_split.h"
#include "core/pipeline/entity_tables.h"
#include "core/pipeline/final_pass.h"
#include "core/pipeline/henkan_txt.h"
#include "core/pipeline/logbook_record.h"
#include "core/pipeline/masters.h"
#include "core/pipeline/no_qsl.h"
#include "core/pipeline/provinces.h"
#include "core/pipeline/remarks_builder.h"
#include "core/pipeline/sort_merge.h"
#include "core/settings/ini.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace wavecart;

// The build names the fixtures folder, so the target runs from any folder.
const fs::path kFixtures = fs::path(WAVECART_FIXTURES) / "convert";


// The program folder with its tables and settings files, and the entity tables built from
// them, once for the whole fuzzing run.
struct Folder {
    fuzz::OwnFolder own{"fuzz-convert"};
    fs::path prog = own.path();
    SilentUi ui{vbOK, SilentUi::OnEnd::Abort};
    AppState st{ui};
    EntityTables entity;
    MasterTables masters;

    Folder() {
        for (const char* d : {"Work", "Temp_Files", "Henkan_Result", "Prov", "Error_Log", "logs"})
            fs::create_directories(prog / d);
        for (const char* f : {"cty.dat", "cty_conv.txt", "dxcc_mas.txt", "MNG_Wavecart_full.txt", "name_mas.txt",
                              "qth_mas.txt", "ARDX.DAT", "ARRL10.DAT", "Wavecart.rmk1", "Wavecart.rmk2"})
            fs::copy_file(kFixtures / f, prog / f);
        set_program_folders(st, prog);
        ini::make_Wavecart_cfg_ini(st);
        Settings& s = st.settings;
        const std::string dir = utf8_to_cp932(dir_text(prog));
        s.zlog_dat_dir = s.name_mas_dir = s.qth_mas_dir = dir;
        s.mng_z_full_txt_dir = utf8_to_cp932(path_text(prog / "MNG_Wavecart_full.txt"));
        s.No_QSL_moji = "N";
        s.DXCC_mas_txt_55_use = "No";
        ini::ini_write_cfg(st);
        ini::make_Wavecart_new_ini(st);
        ini::ini_read_new(st);
        ini::ini_read_cfg(st);
        s.exe_rec = "1";
        build_entity_tables(st, entity);
        entity.cty_tables_ready = 1;
        st.input.in_name = prog / "logs" / "cq.all";  // names the outputs; its contacts are not read
        write_file_atomic(st.input.in_name, "zLog for Windows Version 2.8\r\n");
        st.input.f_type = "all";
        Disp_in_name(st);
    }
};

const char* bit(uint8_t v, int n) { return (v >> n) & 1 ? "1" : "0"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static Folder f;
    const uint8_t a = data[0], b = data[1];
    AppState& st = f.st;
    const InputDescription input = st.input;
    const Settings saved = st.settings;
    write_file_atomic(zlog1_path(st), std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));

    Settings& s = st.settings;
    s.Check17 = bit(a, 0);  // split of multiple contacts by band
    s.Check15 = bit(a, 1);  // names from the master
    s.Check29 = bit(a, 2);  // QTH from the master
    s.Check09 = bit(a, 3);  // No-QSL entities
    s.Check3 = bit(a, 4);
    s.Check4 = bit(a, 5);
    s.Check23 = bit(a, 6);
    s.Check16 = bit(a, 7);
    s.Option05 = std::to_string(b & 3);  // the manager source
    s.Check1 = bit(b, 2);
    s.Option7 = std::to_string(static_cast<int>((b >> 3) % 3) - 1);
    s.No_QSL_moji = (b & 0x20) ? "X" : "N";
    s.DXCC_mas_txt_55_use = (b & 0x40) ? "Yes" : "No";
    s.Check18 = "0";  // web off
    s.Option04 = "0";
    MainWindowBoxes boxes;
    boxes.Check9 = b & 0x80;
    boxes.Check13 = a & 0x80;
    ConvertOptions opt = take_convert_options(st, boxes);
    opt.sort_key_type = (a >> 4) % 5;
    opt.wakeru_flag = (b >> 5) & 1;
    opt.No_qsl_cty = "DL, k";

    ProgramContext& io = st;
    bool finished = false;
    try {
        bak_sep1(st, f.entity.country, opt.on(&Settings::Check17));
        st.input.out_name_ham_n = replace_extension_with(st.input.in_name, "_hn.csv");
        st.input.out_name_con_n = replace_extension_with(st.input.in_name, "_cn.csv");
        NoQslList no_qsl;
        if (opt.on(&Settings::Check09))
            no_qsl = no_qsl_cty_0(st.trace, opt.No_qsl_cty, [&](std::string_view e, long& count) {
                return check_dxcc_prefix(f.entity.country, e, count);
            });
        ProvinceTable provinces;
        HenkanTables ht{f.entity, f.masters, no_qsl, provinces};
        HenkanIo hio;
        Henkan_txt(st, opt, ht, hio);
        const StationCounts stations = ztoh_sort(io, st.drive_path, st.input.out_name_con0, sort_merge_options(opt));

        FinalPassFiles files{st.input.out_name_ham0, st.input.out_name_con0, st.input.out_name_ham,
                             st.input.out_name_con,  st.input.out_name_ham_n, st.input.out_name_con_n};
        const ClosingOptions co = closing_options(opt, f.entity.country);
        CommitGroup keep;
        const ResultCounts rc = closing_passes(io, files, st.drive_path, co, stations, keep);
        keep.commit();
        if (rc.shori_kazu < 0 || rc.fuku_kazu + rc.tan_kazu > rc.shori_kazu) std::abort();
        finished = true;
    } catch (const InputError&) {
        // Bad input stopped the run.
    } catch (const ConvertStopped&) {
        // A missing master stopped the run (its message was shown).
    }
    if (finished) {
        // Both outputs read back as logbook records (a broken record throws and ends the run).
        (void)read_logbook_file(st.input.out_name_ham_n);
        (void)read_logbook_file(st.input.out_name_con_n);
    }
    delete_run_work_files(st, st.input);
    st.input = input;
    st.settings = saved;
    return 0;
}
