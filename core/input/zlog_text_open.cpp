#include "core/input/zlog_text_open.h"

#include "core/input/text_lines.h"
#include "core/input/zlog_layout.h"
#include "core/input/zlog_text.h"

namespace wavecart {

std::string check_zlog_text(const fs::path& path) {
    const std::string name = path.filename().string();
    const size_t dot = name.rfind('.');
    const char letter = dot == std::string::npos || dot + 1 >= name.size() ? '\0' : name[dot + 1];
    TextLines lines(path);
    std::string_view first;
    if (!lines.next(first)) first = {};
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
        r.label = kChooseInput;
        return r;
    }
    if (type.empty()) {
        r.outcome = OpenOutcome::WrongFormat;
        r.label = kNotZlogText;
        return r;
    }
    // Everything that can fail is done on a copy, so a failure leaves the input as it was.
    InputDescription previous = st.input;
    try {
        st.input.in_name = chosen;
        st.input.f_type = type;
        st.input.cbr_txt_flag = false;
        st.input.cont_name_h.clear();
        r.shown = Disp_in_name(st);
    } catch (const std::exception&) {
        st.input = previous;
        r = ZlogTextOpenResult{};
        r.outcome = OpenOutcome::Unreadable;
        r.label = kChooseInput;
        return r;
    }
    r.outcome = OpenOutcome::Opened;
    r.year_box_enabled = type == "txt";
    if (st.input.in_rec_count == 0) r.message = kNoContactsMessage;
    return r;
}

}  // namespace wavecart
