/*
 * Builds the text lines of two fixed-column layouts by joining values that were each brought to an
 * exact byte width. Nothing tracks the current column, so the widths and the literal blanks
 * between them must add up to the columns the readers cut at. The memo comes last because it alone
 * has no fixed width.
 */
#include "core/input/zlog_layout.h"

#include "core/frame/bytes.h"

#include <vector>

namespace wavecart {

namespace {

// A value as it goes into its column: a line end inside it would break the line, so it
// becomes a blank; outer blanks are dropped.
std::string field(std::string_view text) {
    std::string out(Trim(text));
    // Replacing single bytes is harmless to double-byte text, as no CP932 trail byte is below
    // 0x40.
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return std::string(Trim(out));
}

// The memo is written as it is, but never with a line end inside.
std::string memo_field(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

}  // namespace

std::string fit_left(std::string_view text, size_t width) {
    // The cut can come out shorter than `width`: two double-byte characters in three bytes leave
    // one character, and the resize adds a blank.
    std::string out = text.size() <= width ? std::string(text) : MidB_ansi(text, 1, static_cast<long>(width));
    out.resize(width, ' ');
    return out;
}

std::string fit_right(std::string_view text, size_t width) {
    std::string_view tail = text;
    if (text.size() > width) {
        // The first character boundary from which the rest fits.
        size_t i = 0;
        while (i < text.size() && text.size() - i > width) i += char_len_at(text, i);
        tail = text.substr(i < text.size() ? i : text.size());
    }
    // The tail is never longer than `width` here, so the unsigned subtraction cannot wrap.
    std::string out(width - tail.size(), ' ');
    out.append(tail);
    return out;
}

std::string two_digits(std::string_view text) {
    // Without this return an empty text would become "0", and size minus 2 below would wrap and
    // make substr throw.
    if (text.empty()) return {};
    std::string t = "0" + std::string(text);
    return t.substr(t.size() - 2);
}

std::string all_date(std::string_view year, std::string_view month, std::string_view day) {
    return fit_left(Trim(year), 4) + "/" + fit_left(two_digits(Trim(month)), 2) + "/" +
           fit_left(two_digits(Trim(day)), 2);
}

std::string format_all_line(const AllRecord& r) {
    auto mult = [](std::string_view m) {
        // Cleaned before the test, so a value of blanks alone also becomes "-".
        std::string v = field(m);
        return v.empty() ? std::string("-") : v;
    };
    std::string out;
    out.reserve(96 + r.memo.size());
    out += fit_left(field(r.date), 10);
    out += ' ';
    out += fit_left(field(r.time), 5);
    out += ' ';
    // From here on no blank separates the fields; only the widths keep them apart. The call fills
    // 18 to 30, so the next field starts at 31.
    out += fit_left(field(r.call), 13);
    out += fit_left(field(r.rst_sent), 4);
    out += fit_left(field(r.sent), 8);
    out += fit_left(field(r.rst_rcvd), 4);
    out += fit_left(field(r.rcvd), 8);
    out += fit_left(mult(r.mult1), 6);
    out += fit_left(mult(r.mult2), 6);
    out += fit_left(field(r.band), 5);
    out += fit_left(field(r.mode), 5);
    out += fit_left(field(r.points), 3);
    out += memo_field(r.memo);
    return out;
}

std::string format_txt_line(const TxtRecord& r) {
    std::string mult = field(r.mult);
    if (mult == "-") mult.clear();  // the mark of "no multiplier"
    std::string out;
    out.reserve(88 + r.memo.size());
    out += fit_right(field(r.month), 3);
    out += "  ";
    out += fit_right(field(r.day), 2);
    out += ' ';
    out += fit_left(field(r.time), 4);
    out += ' ';
    out += fit_left(field(r.call), 11);
    out += fit_right(field(r.rst_sent), 3);
    out += fit_left(field(r.sent), 10);
    out += fit_right(field(r.rst_rcvd), 3);
    out += fit_left(field(r.rcvd), 8);
    // Right alignment keeps the end of a long value: "1234567890" is written as "34567890" here,
    // but as "12345678" in the received column before it.
    out += fit_right(mult, 8);
    out += fit_right(field(r.band), 6);
    out += "  ";
    out += fit_left(field(r.mode), 4);
    out += fit_left(field(r.points), 4);
    out += memo_field(r.memo);
    return out;
}

}  // namespace wavecart
