// The small files of the main window's options on any bytes; the first byte chooses which:
//   0  a remarks phrase file ("Wavecart.rmk1"): the phrase editor's read, then the rewrite
//      of the history after a Convert adds a phrase (sorted, each phrase once), read again;
//   1  the remarks layout history ("Wavecart_Rireki.cfg"): every record laid out on the
//      rows as the history window's choice does, its lists written back as a record that
//      must read back the same, and the file rewritten and appended to;
//   2  the contest table of the province choice ("cont_name_zlo.cfg"): the contest
//      guessed from a name taken from the input, and every contest of the table looked up
//      with the master path it names.
// Nothing may crash; a rewritten file reads back whole.
#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/records.h"
#include "core/options/layout_history.h"
#include "core/options/province_choice.h"
#include "core/options/remarks_layout.h"
#include "core/settings/remarks_history.h"
#include "core/settings/settings_store.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace wavecart;

void phrase_file(const fs::path& dir, std::string_view bytes) {
    const fs::path rmk1 = dir / "Wavecart.rmk1";
    const fs::path rmk2 = dir / "Wavecart.rmk2";
    write_file_atomic(rmk1, bytes);
    write_file_atomic(rmk2, bytes);
    const RmkList list = read_rmk_list(rmk1);
    if (!list.problem.empty() && !list.phrases.empty()) std::abort();

    fuzz::EndingUi ui;
    SettingsStore st(ui);
    st.strPath = dir;
    save_rmks2(st, list.phrases.empty() ? "QRP" : list.phrases.front(), "");
    // The rewritten file: a header, then phrases without blanks around them, each once.
    const std::vector<std::string> phrases = read_rmk_phrases(rmk1);
    for (size_t i = 0; i < phrases.size(); ++i) {
        if (phrases[i].empty() || phrases[i].front() == ' ' || phrases[i].back() == ' ') std::abort();
        if (i > 0 && phrases[i] == phrases[i - 1]) std::abort();
    }
}

void layout_history(const fs::path& dir, std::string_view bytes) {
    const fs::path path = dir / kHistoryFile;
    write_file_atomic(path, bytes);
    const HistoryRead h = read_layout_history(path);
    if (static_cast<long>(h.records.size() + h.bad_lines.size()) != h.record_lines) std::abort();
    for (const HistoryRecord& r : h.records) {
        RmksStoredLists lists = history_lists(r);
        RemarksLayout layout;
        layout.Disp_Rmks_cfg_bas(lists);
        if (!rmks_lists_well_formed(lists)) lists = rmks_rebuild_defaults();
        (void)layout.get_item_len(lists, r.fields[1]);
        // A layout saved under the record's name reads back as the same lists.
        const RmksStoredLists stored = history_lists(r);
        const auto again = parse_history_record(history_line(r.fields[0], stored));
        if (!again) std::abort();
        const RmksStoredLists back = history_lists(*again);
        if (back.Rmks1_cfg != stored.Rmks1_cfg || back.Rmks2_cfg != stored.Rmks2_cfg ||
            back.Rmks1_cfg_len != stored.Rmks1_cfg_len || back.Rmks2_cfg_len != stored.Rmks2_cfg_len)
            std::abort();
    }
    write_layout_history(path, h.records);
    if (read_layout_history(path).records.size() != h.records.size()) std::abort();
    append_layout_history(path, history_line("name", rmks_editor_defaults()));
    if (read_layout_history(path).records.size() != h.records.size() + 1) std::abort();
}

void contest_table(const fs::path& dir, std::string_view bytes) {
    const fs::path table = dir / "cont_name_zlo.cfg";
    write_file_atomic(table, bytes);
    // A file name from the input's first bytes, as a chosen log's name would be.
    if (const auto guess = guess_contest_from_name(std::string(bytes.substr(0, 24)))) {
        if (const auto hit = read_cont_name_zlo(table, guess->cont_name_h))
            (void)master_path_for(*hit, dir / "Prov", dir / "dat");
    }
    RecordReader reader(bytes);
    std::vector<std::string> fields;
    bool header = true;
    while (reader.next(fields)) {
        if (header || fields.empty()) {
            header = false;
            continue;
        }
        const auto hit = read_cont_name_zlo(table, fields[0]);
        if (!hit) std::abort();  // a contest of the table is found
        (void)master_path_for(*hit, dir / "Prov", dir / "dat");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const fuzz::OwnFolder own("fuzz-option-files");
    const fs::path& dir = own.path();
    fuzz::empty_folder(dir);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: phrase_file(dir, bytes); break;
        case 1: layout_history(dir, bytes); break;
        default: contest_table(dir, bytes); break;
    }
    return 0;
}
