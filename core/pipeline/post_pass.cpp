/*
 * Makes the contacts of one station agree on their route mark, then cuts each record down to its
 * final remarks. FullCallSwap works in two phases: collect fills calls_ from one copy, and apply
 * only reads that set for the records of both copies, so the last collect must come before the
 * first apply. reduce_record chooses by the mark the swaps left and empties the variants apply
 * copies from, so it runs after them. count_marks must see a reduced record before
 * no_qsl_moji_record writes another character over its "N".
 */
#include "core/pipeline/post_pass.h"

#include "core/frame/bytes.h"
#include "core/pipeline/work_stream.h"

namespace wavecart {

std::string full_call(const WorkRecord& r) {
    if (r.portable.empty()) return r.base_call;
    if (!contains_cp932(r.rmks1, "$DX") && !contains_cp932(r.rmks2, "$DX")) return r.base_call + "/" + r.portable;
    return r.portable + "/" + r.base_call;
}

namespace {

// A remarks variant in which "@" stands alone as a word loses every "@".
void word_clean_up(std::string& variant) {
    // The words are cut at single blanks, the last one running to the end. "@ JA1ABC" holds "@" as
    // a word and becomes " JA1ABC"; "@JA1ABC" does not and stays as it is.
    std::string_view rest(variant);
    bool alone = false;
    while (true) {
        const size_t blank = rest.find(' ');
        if (Trim(rest.substr(0, blank)) == "@") alone = true;
        if (blank == std::string_view::npos) break;
        rest.remove_prefix(blank + 1);
    }
    if (alone) variant = replace_cp932(variant, "@", "");
}

void trim_calls(WorkRecord& r) {
    r.base_call = std::string(Trim(r.base_call));
    r.portable = std::string(Trim(r.portable));
}

void drop_leading_blanks(WorkRecord& r) {
    r.rmks1 = std::string(LTrim(r.rmks1));
    r.rmks2 = std::string(LTrim(r.rmks2));
}

bool begins_with(const std::string& s, char c) { return !s.empty() && s[0] == c; }

bool has_manager(const WorkRecord& r) {
    return contains_cp932(r.variant1, "@") || contains_cp932(r.variant2, "@");
}

void manager_route(WorkRecord& r) {
    if (!has_manager(r)) return;
    // Only the first character gives way, and it may be two bytes long in CP932. In an empty field
    // nothing is replaced and "M" is inserted.
    r.qsl.replace(0, r.qsl.empty() ? 0 : char_len_at(r.qsl, 0), "M");
    r.rmks1 = r.variant1;
    r.rmks2 = r.variant2;
}

}  // namespace

FullCallSwap::FullCallSwap(bool to_no_qsl, std::string QSL_Q, std::string QSL_S)
    : to_no_qsl_(to_no_qsl), QSL_Q_(std::move(QSL_Q)), QSL_S_(std::move(QSL_S)) {}

void FullCallSwap::collect(WorkRecord& r) {
    // The set is keyed by trimmed calls; apply trims the same way, or its look-up would miss the
    // station.
    trim_calls(r);
    if (to_no_qsl_) {
        word_clean_up(r.variant1);
        word_clean_up(r.variant2);
        if (begins_with(r.qsl, 'N')) calls_.insert(full_call(r));
    } else if (!begins_with(r.qsl, 'N')) {
        calls_.insert(full_call(r));
    }
}

void FullCallSwap::apply(WorkRecord& r, bool is_con) const {
    // A lone "@" must go before manager_route looks for one, else a contact without a manager
    // would be marked "M".
    word_clean_up(r.variant1);
    word_clean_up(r.variant2);
    trim_calls(r);
    if (calls_.count(full_call(r))) {
        if (to_no_qsl_) {
            r.qsl = "N  ";
            r.rmks1 = r.variant3;
            r.rmks2 = r.variant4;
        } else if (is_con) {
            // Output file 1's copy keeps the two characters after the route mark.
            r.qsl.replace(0, r.qsl.empty() ? 0 : char_len_at(r.qsl, 0), QSL_Q_);
            manager_route(r);
        } else {
            // Output file 2's copy gets the sent mark written anew.
            r.qsl = QSL_Q_ + QSL_S_ + " ";
            manager_route(r);
        }
    }
    drop_leading_blanks(r);
}

namespace {

// Rmks1 or Rmks2 after the choice: a manager mark with nothing after it goes.
void drop_empty_marks(std::string& rmks) {
    // The blank added at the end lets a closing "@" match too: "DX @" becomes "DX @ ", then "DX ".
    // Text without "@" returns here and gains no blank.
    if (!contains_cp932(rmks, "@")) return;
    rmks = replace_cp932(rmks + " ", "@ ", "");
}

}  // namespace

void reduce_record(WorkRecord& r, bool is_con, const PostPassOptions& opt) {
    const bool plain = begins_with(r.qsl, 'N') && !opt.Check23;
    r.rmks1 = plain ? r.variant3 : r.variant1;
    r.rmks2 = plain ? r.variant4 : r.variant2;
    if (is_con) drop_leading_blanks(r);
    drop_empty_marks(r.rmks1);
    drop_empty_marks(r.rmks2);
    if (opt.rmks_width_total == 0) {
        r.rmks1 = std::string(Trim(r.rmks1));
        r.rmks2 = std::string(Trim(r.rmks2));
    }
    // The 16-item form holds no variants.
    r.variant1.clear();
    r.variant2.clear();
    r.variant3.clear();
    r.variant4.clear();
}

void count_marks(NoQslCounts& c, const WorkRecord& r) {
    if (begins_with(r.qsl, 'N')) ++c.no_qsl_kazu;
    else if (begins_with(r.qsl, 'M')) ++c.mng_kazu;
}

void no_qsl_moji_record(WorkRecord& r, const std::string& No_QSL_moji) {
    if (!begins_with(r.qsl, 'N')) return;
    // The character after the "N" is kept and the rest is dropped: with "X" as the new character
    // "N* " becomes "X* ", and a bare "N" becomes "X ".
    const size_t second = char_len_at(r.qsl, 0);
    const std::string_view rest = std::string_view(r.qsl).substr(second);
    const std::string_view mark = rest.empty() ? rest : rest.substr(0, char_len_at(rest, 0));
    r.qsl = No_QSL_moji + std::string(mark) + " ";
}

}  // namespace wavecart
