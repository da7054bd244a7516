/*
 * Splits an open dialog's filter text into descriptions with masks, and maps a message box's
 * button set to its Esc answer.
 */
#include "core/frame/ui.h"

namespace wavecart {

std::vector<DialogFilter> parse_dialog_filter(const std::string& filter) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (pos < filter.size()) {
        size_t bar = filter.find('|', pos);
        if (bar == std::string::npos) bar = filter.size();
        pieces.push_back(filter.substr(pos, bar - pos));
        pos = bar + 1;
    }
    std::vector<DialogFilter> out;
    // Pieces are taken in pairs, so a last description without a pattern is dropped: "Text|*.txt;
    // *.csv|All" gives one filter with the masks "*.txt" and "*.csv".
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        DialogFilter f;
        f.description = pieces[i];
        const std::string& p = pieces[i + 1];
        size_t s = 0;
        // With `s` at the end one more empty mask is cut and dropped; then `s` passes the size and
        // the loop ends.
        while (s <= p.size()) {
            size_t semi = p.find(';', s);
            if (semi == std::string::npos) semi = p.size();
            std::string mask = p.substr(s, semi - s);
            while (!mask.empty() && mask.front() == ' ') mask.erase(0, 1);
            while (!mask.empty() && mask.back() == ' ') mask.pop_back();
            if (!mask.empty()) f.masks.push_back(mask);
            s = semi + 1;
        }
        out.push_back(std::move(f));
    }
    return out;
}

std::optional<MsgAnswer> escape_answer(int buttons) {
    switch (buttons) {
        case vbOKCancel:
        case vbYesNoCancel:
        case vbRetryCancel: return vbCancel;
        case vbYesNo:
        case vbAbortRetryIgnore: return std::nullopt;
        default: return vbOK;
    }
}

int ShowOpenDialog(Ui& ui, OpenDialogInfo& info) { return ui.open_file_dialog(info); }

}  // namespace wavecart
