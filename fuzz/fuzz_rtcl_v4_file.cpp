// RTCL version 4 logs as whole files on any bytes. The first byte chooses the record size
// (4.0 or 4.30) and the reader options; the rest is the log. The opener's file test runs,
// and a file it takes goes the way Convert takes it (the work file "rtcl_tmp.txt", the ALL
// work file "zlog_01.txt" with its copy "_log2a.all", then the ALL reader into
// "zlog_1.txt") and the way the converter window takes it ("_log2z.txt", "_log2z.all").
// Bad input may only be refused by the file test or be an InputError; a run that finishes
// reads one contact per record it wrote.
#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/silent_ui.h"
#include "core/input/rtcl_v4.h"
#include "core/input/rtcl_zlog.h"
#include "core/input/zlog_text.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wavecart;
    if (size < 1) return 0;
    static const fuzz::OwnFolder own("fuzz-rtcl-v4");
    const fs::path& dir = own.path();
    fuzz::empty_folder(dir);
    const uint8_t options = data[0];
    const RtclV4Form form = (options & 1) ? RtclV4Form::From430 : RtclV4Form::Before430;
    const fs::path log = dir / "cq.log";
    write_file_atomic(log, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    SilentUi ui(vbOK, SilentUi::OnEnd::Abort);
    AppState st(ui);
    st.strPath = dir / "";
    st.drive_path = dir / "";
    st.settings.Check17 = (options & 2) ? "1" : "0";
    st.settings.Check02 = (options & 4) ? "1" : "0";
    st.reader.op_name_filter = (options & 8) ? "OP1" : "";
    int placed = 0;  // the items the layout's compaction finds in row 1
    if (options & 16) st.rmks.rows[0][placed++] = "OP";
    if (options & 32) st.rmks.rows[0][placed++] = "memo";
    RmksStoredLists lists;
    st.rmks.compact(1, lists);
    if (!rtcl_v4_open(st, log, form).taken) return 0;
    if (st.input.in_rec_count * static_cast<long>(rtcl_v4_record_size(form)) != static_cast<long>(size - 1))
        std::abort();

    try {
        const long records = form == RtclV4Form::From430 ? rtcl_to_tmp_430ato(st) : rtcl_to_tmp_430mae(st);
        if (records > st.input.in_rec_count) std::abort();
        (void)make_rtcl_log_to_zlog_txt(st, log, st.input.rtcl_tmp_name);
        (void)make_rtcl_log_to_zlog_all_window(st, log, st.input.rtcl_tmp_name);
        const long lines = make_rtcl_log_to_zlog_all(st);
        if (lines != records) std::abort();
        st.input.in_name_save = st.input.in_name;
        st.input.in_name = st.drive_path / "zlog_01.txt";
        st.input.kind = "A";
        const ZlogReadResult r = a_2_t(st);
        if (r.contacts != lines) std::abort();
    } catch (const InputError& e) {
        if (e.reason().empty()) std::abort();
    }
    return 0;
}
