/*
 * Recognises a zLog text log from its extension letter and first bytes, then makes it the current
 * input. check_zlog_text only reads the file; open_zlog_text turns its answer or exception into an
 * outcome and touches st.input once the first line and the contact lines have passed. The new
 * fields go into st.input before Disp_in_name, which is handed the whole AppState.
 */
#include "core/input/zlog_text_open.h"

#include "core/input/zlog_layout.h"
#include "core/input/zlog_text.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace wavecart {

std::string check_zlog_text(const fs::path& path) {
    const std::string name = path.filename().string();
    const size_t dot = name.rfind('.');
    // A name without a dot, or ending in one, yields '\0', which matches neither branch below and
    // so gives no type.
    const char letter = dot == std::string::npos || dot + 1 >= name.size() ? '\0' : name[dot + 1];
    // Only the start of the first line matters.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw fs::filesystem_error("cannot open file", path, std::error_code(errno, std::generic_category()));
    char buf[64];
    const size_t got = std::fread(buf, 1, sizeof buf, f);
    const bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) throw fs::filesystem_error("cannot read file", path, std::make_error_code(std::errc::io_error));
    std::string_view first(buf, got);
    first = first.substr(0, first.find_first_of("\r\n"));
    // substr clamps to the line's length, so a line shorter than the expected start compares
    // unequal rather than throwing.
    if (letter == 'a' || letter == 'A') return first.substr(0, kAllBannerStart.size()) == kAllBannerStart ? "all" : "";
    if (letter == 't' || letter == 'T') return first.substr(0, kTxtHeaderStart.size()) == kTxtHeaderStart ? "txt" : "";
    return {};
}

ZlogTextOpenResult open_zlog_text(AppState& st, const fs::path& chosen) {
    ZlogTextOpenResult r;
    std::string type;
    try {
        type = check_zlog_text(chosen);
    } catch (const std::exception&) {
        r.outcome = OpenOutcome::Unreadable;
        r.label = kAskForInputFile;
        return r;
    }
    if (type.empty()) {
        r.outcome = OpenOutcome::WrongFormat;
        r.label = kNotZlogText;
        return r;
    }
    // A contact line the reader would refuse refuses the file now, before it becomes the input.
    check_zlog_text_lines(chosen, type == "all");
    // Everything that can fail is done on a copy, so a failure leaves the input as it was.
    InputDescription previous = st.input;
    try {
        st.input.in_name = chosen;
        st.input.f_type = type;
        st.input.cbr_txt_flag = false;
        st.input.cont_name_h.clear();
        r.shown = Disp_in_name(st);
    } catch (const std::exception&) {
        // The fields were set in place, so the saved copy has to go back whole.
        st.input = previous;
        r = ZlogTextOpenResult{};
        r.outcome = OpenOutcome::Unreadable;
        r.label = kAskForInputFile;
        return r;
    }
    r.outcome = OpenOutcome::Opened;
    r.year_box_enabled = type == "txt";
    if (st.input.in_rec_count == 0) r.message = kNoContactsMessage;
    return r;
}

}  // namespace wavecart
