// The zLog ALL and TXT readers and the TXT/ALL converters on any bytes: every line is read
// as an ALL line and as a TXT line under options taken from the first byte, converted both
// ways and written back in the layouts, and (top bit of the first byte) the whole input is
// read as an ALL log and a TXT log into "zlog_1.txt" and converted into the other layout.
// Nothing may crash, a written line never holds a line end, and a log is refused (an
// InputError) alike by the opener's check, its reader and its converter.
#include "core/frame/silent_ui.h"
#include "core/run/app_state.h"
#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/text_lines.h"
#include "core/input/zlog_convert.h"
#include "core/input/zlog_layout.h"
#include "core/input/zlog_text.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void check_line(const std::string& line) {
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
}

const std::filesystem::path& folder() {
    static const wavecart::fuzz::OwnFolder dir("fuzz-zlog");
    return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wavecart;
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    ZlogTextOptions opt;
    opt.freq = flags & 1;
    opt.op_ticked = flags & 2;
    opt.want_op = flags & 4;
    opt.want_memo = flags & 8;
    opt.want_iota = flags & 16;
    opt.year = flags & 32 ? "2020" : "";

    TextLines lines(text);
    std::string_view line;
    Contact c;
    while (lines.next(line)) {
        read_all_line(line, opt, c);
        read_txt_line(line, opt, c);
        (void)get_freq_paren(line, c.qso_band);
        (void)get_op_name(line);
        (void)get_memo(MidB_ansi(line, 1 + flags % 90));
        const std::string all = format_all_line(txt_line_to_all(line, opt.year));
        const std::string txt = format_txt_line(all_line_to_txt(line));
        check_line(all);
        check_line(txt);
        if (all.size() < 79 || txt.size() < 72) std::abort();
    }

    // The whole input as a log of each kind (for half the inputs: the file work is slow):
    // the opener's line check, the reader and the converter agree on what they refuse.
    if (!(flags & 128)) return 0;
    wavecart::SilentUi ui(wavecart::vbOK, wavecart::SilentUi::OnEnd::Abort);
    AppState st(ui);
    st.drive_path = folder();
    st.settings.Check17 = opt.freq ? "1" : "0";
    st.settings.Check02 = opt.op_ticked ? "1" : "0";
    st.settings.YYYY = opt.year;
    st.reader.op_name_filter = flags & 64 ? "OP1" : "";
    int placed = 0;  // the items the layout's compaction finds in row 1
    if (opt.want_op) st.rmks.rows[0][placed++] = "OP";
    if (opt.want_memo) st.rmks.rows[0][placed++] = "memo";
    if (opt.want_iota) st.rmks.rows[0][placed++] = "IOTA";
    RmksStoredLists lists;
    st.rmks.compact(1, lists);
    for (const bool all : {true, false}) {
        const std::filesystem::path log = folder() / (all ? "in.all" : "in.txt");
        write_file_atomic(log, text);
        st.input.in_name = st.input.in_name_save = log;
        st.input.f_type = all ? "all" : "txt";
        std::string refused[3];
        try {
            check_zlog_text_lines(log, all);
        } catch (const InputError& e) {
            refused[0] = std::to_string(e.line()) + e.reason();
        }
        try {
            const ZlogReadResult r = all ? a_2_t(st) : t_2_t(st);
            if (r.written > r.contacts) std::abort();
        } catch (const InputError& e) {
            refused[1] = std::to_string(e.line()) + e.reason();
        }
        try {
            (void)(all ? zlog_all_2_zlog_txt(st) : zlog_txt_2_zlog_all(st));
        } catch (const InputError& e) {
            refused[2] = std::to_string(e.line()) + e.reason();
        }
        if (refused[0] != refused[1] || refused[0] != refused[2]) std::abort();
    }
    return 0;
}
