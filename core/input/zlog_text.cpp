#include "core/input/zlog_text.h"

#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/mapped_file.h"
#include "core/frame/text_lines.h"
#include "core/input/log_file.h"
#include "core/input/zlog_layout.h"

#include <array>
#include <cstdio>
#include <optional>

namespace wavecart {

namespace {

constexpr long kAllMemoColumn = 80;
// The TXT layout's memo column 73, on the normalised line.
constexpr long kTxtMemoColumn = 72;
// The first byte of the mode column: 72 on an ALL line, 64 on a normalised TXT line.
constexpr size_t kAllModeColumn = 72;
constexpr size_t kTxtModeColumn = 64;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Search for a needle whose first byte is below 0x40 ("(", ")", "%", "-"): such a byte is
// neither a lead nor a trail byte of CP932, so every plain match starts on a character
// boundary and a plain byte search is exact.
size_t find_low(std::string_view s, std::string_view needle, size_t from = 0) {
    return s.find(needle, from);
}
bool has_low(std::string_view s, std::string_view needle) { return s.find(needle) != std::string_view::npos; }

// The number of lines of a text as the line counter gives it: its line ends (CR LF, LF or
// CR) plus one.
long line_count(std::string_view t) {
    long n = 1;
    for (size_t p = t.find('\n'); p != std::string_view::npos; p = t.find('\n', p + 1)) ++n;
    for (size_t p = t.find('\r'); p != std::string_view::npos; p = t.find('\r', p + 1))
        if (p + 1 >= t.size() || t[p + 1] != '\n') ++n;
    return n;
}

}  // namespace

std::string get_memo(std::string_view memo_part) {
    std::string part(memo_part);
    if (has_low(part, "-DUPE-")) part = replace_cp932(part, "-DUPE-", "");
    // Only the text after the last "%%" mark remains.
    size_t last = std::string::npos;
    for (size_t p = find_low(part, "%%"); p != std::string::npos; p = find_low(part, "%%", p + 1)) last = p;
    if (last != std::string::npos) part = std::string(Trim(std::string_view(part).substr(last + 2)));
    const size_t open = find_low(part, "(");
    if (open != std::string::npos) {
        const size_t close = find_low(part, ")", open + 1);
        if (close != std::string::npos) part = part.substr(0, open) + " " + part.substr(close + 1);
    }
    return std::string(Trim(part));
}

namespace {

// Byte-column cuts of one line. Lines are mostly single-byte text, so the cut is a plain
// substring up to the first double-byte character and the character-aware cut after it.
class Columns {
public:
    explicit Columns(std::string_view s) : s_(s) {
        first_lead_ = s.size();
        for (size_t i = 0; i < s.size(); ++i)
            if (is_lead_byte(static_cast<unsigned char>(s[i]))) {
                first_lead_ = i;
                break;
            }
    }
    // `len` bytes from column `start` (1-based).
    std::string_view cut(long start, long len) {
        const size_t b = static_cast<size_t>(start - 1);
        if (b + static_cast<size_t>(len) <= first_lead_) {
            if (b >= s_.size()) return {};
            return s_.substr(b, static_cast<size_t>(len));
        }
        scratch_ = MidB_ansi(s_, start, len);
        return scratch_;
    }
    std::string_view rest(long start) {
        const size_t b = static_cast<size_t>(start - 1);
        if (first_lead_ == s_.size() || b < first_lead_) return b >= s_.size() ? std::string_view{} : s_.substr(b);
        scratch_ = MidB_ansi(s_, start);
        return scratch_;
    }

private:
    std::string_view s_;
    size_t first_lead_;
    std::string scratch_;
};

// The text before the first blank.
std::string_view first_word(std::string_view s) {
    size_t b = s.find(' ');
    return b == std::string_view::npos ? s : s.substr(0, b);
}

// The mode of a 3-byte mode cut; when it holds "PSK", the 4 or 5 bytes of the column tell
// PSK31 from PSK63.
std::string mode_of(std::string_view three, std::string_view wider) {
    std::string mode(Trim(three));
    if (contains_cp932(mode, "PSK")) {
        if (contains_cp932(wider, "PSK3")) return "PSK31";
        if (contains_cp932(wider, "PSK6")) return "PSK63";
    }
    return mode;
}

// Frequency, operator and memo of a contact, as the options ask; `memo_part` is the line
// from its memo column on.
void take_extras(std::string_view line, std::string_view memo_part, const ZlogTextOptions& opt, Contact& c) {
    if ((opt.op_ticked && has_low(line, "%")) || opt.want_op) c.qso_op = get_op_name(line);
    else c.qso_op.clear();
    if (opt.freq && has_low(line, "(")) c.qso_freq = get_freq_paren(line, c.qso_band);
    else c.qso_freq.clear();
    if (opt.want_memo) c.qso_memo = get_memo(memo_part);
    else c.qso_memo.clear();
}

// The IOTA reference of a received exchange: the leftmost continent code and the three
// characters after it (a dash after the code is skipped), as "AS-007"; "" without a code.
std::string iota_of(std::string_view rcvd) {
    static constexpr std::array<std::string_view, 7> kContinents{"AF", "EU", "AS", "OC", "NA", "SA", "AN"};
    size_t best = std::string_view::npos;
    for (auto code : kContinents) {
        size_t p = find_cp932(rcvd, code);
        if (p < best) best = p;
    }
    if (best == std::string_view::npos) return {};
    std::string_view after = rcvd.substr(best + 2);
    if (!after.empty() && after[0] == '-') after.remove_prefix(1);
    return std::string(rcvd.substr(best, 2)) + "-" + MidB_ansi(after, 1, 3);
}

// Reads the contacts of a zLog text log into "zlog_1.txt": the first line is skipped,
// blank lines hold no contact.
template <class ReadLine>
ZlogReadResult read_log(AppState& st, const fs::path& path, bool all, ReadLine read_line) {
    st.ui.status("  入力ファイル読み込み中", 2);
    std::optional<MappedFile> file;
    map_log_file(file, path);
    st.ui.progress_range(line_count(file->text()) + 2);
    st.counters.rec_cnt = 0;
    TextLines lines(file->text());
    ZlogReadResult result;
    Zlog1Writer writer(st, operator_filter(st));
    Contact c;
    std::string_view line;
    lines.next(line);  // the banner or header
    while (lines.next(line)) {
        if (is_blank_line(line)) continue;
        check_zlog_line(line, all, path, lines.number());
        if (!read_line(line, c)) continue;
        ++result.contacts;
        if (writer.write(c)) ++result.written;
        st.ui.progress(st.counters.rec_cnt);
        ++st.counters.rec_cnt;
    }
    writer.commit();
    st.ui.progress(0);
    if (result.contacts == 0) result.message = kNoContactsMessage;
    else st.settings.YYYY = c.YYYY;  // the contest year follows the log
    return result;
}

// Puts in_name back to the saved input however the reader ends.
struct RestoreInName {
    InputDescription& in;
    ~RestoreInName() { in.in_name = in.in_name_save; }
};

}  // namespace

ZlogTextOptions zlog_text_options(const AppState& st) {
    ZlogTextOptions o;
    const RemarksLayout& r = st.rmks;
    o.freq = st.settings.Check17 == "1";
    o.op_ticked = st.settings.Check02 == "1";
    o.want_op = r.placed("OP") || r.placed("OP %");
    o.want_memo = r.placed("memo") || r.placed("memo=");
    o.want_iota = r.placed("IOTA");
    o.year = std::string(Trim(st.settings.YYYY));
    return o;
}

std::string get_freq_paren(std::string_view line, std::string_view band) {
    if (has_low(line, "(0)")) return std::string(Trim(band));
    const size_t open = find_low(line, "(");
    if (open == std::string_view::npos) return {};
    const size_t close = find_low(line, ")", open + 1);
    if (close == std::string_view::npos) return {};
    const std::string_view s = Trim(line.substr(open + 1, close - open - 1));
    size_t digits = 0, points = 0;
    for (char ch : s) {
        if (is_digit(ch)) ++digits;
        else if (ch == '.') ++points;
        else return {};
    }
    if (digits == 0 || points > 1) return {};
    if (points == 1) {
        // Already in MHz; a point at either end is no number.
        if (s.front() == '.' || s.back() == '.') return {};
        return std::string(s);
    }
    if (s.size() < 4 || s.size() > 7) return {};
    return std::string(s.substr(0, s.size() - 3)) + "." + std::string(s.substr(s.size() - 3));
}

std::string get_op_name(std::string_view line) {
    const std::string_view l = TrimAtNull(line);
    const size_t first = find_low(l, "%");
    if (first == std::string_view::npos) return {};
    const std::string_view rest = Trim(first + 2 <= l.size() ? l.substr(first + 2) : std::string_view{});
    const size_t close = find_low(rest, "%");
    if (close == std::string_view::npos) return {};
    return std::string(Trim(rest.substr(0, close)));
}


bool is_blank_line(std::string_view line) {
    for (char ch : line)
        if (ch != ' ' && ch != '\t' && ch != '\x1a') return false;
    return true;
}

std::string zlog_line_fault(std::string_view line, bool all) {
    // A control byte is no text of a log: a binary or damaged file. A tab stays, as text
    // like a blank, and no byte of a double-byte character is below 0x40.
    for (const char ch : line) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b != 0x7F) continue;
        if (b == '\t') continue;
        if (b == 0) return "NUL 文字があります";
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", b);
        return std::string("制御文字 (") + code + ") があります";
    }
    const size_t reach = all ? line.size() : normalise_txt_line(line).size() - 20;
    const size_t mode_column = all ? kAllModeColumn : kTxtModeColumn;
    if (reach < mode_column)
        return "行が短く、バンドとモードの欄まで届いていません (" + std::to_string(line.size()) + " バイト)";
    return {};
}

void check_zlog_line(std::string_view line, bool all, const fs::path& path, long number) {
    const std::string fault = zlog_line_fault(line, all);
    if (!fault.empty()) throw InputError(path_text(path), number, fault);
}

void check_zlog_text_lines(const fs::path& path, bool all) {
    std::optional<MappedFile> file;
    map_log_file(file, path);
    TextLines lines(file->text());
    std::string_view line;
    lines.next(line);  // the banner or header
    while (lines.next(line))
        if (!is_blank_line(line)) check_zlog_line(line, all, path, lines.number());
}

bool read_all_line(std::string_view line, const ZlogTextOptions& opt, Contact& c) {
    if (is_blank_line(line)) return false;
    // 20 blanks appended, so that every column before the memo exists.
    thread_local std::string wk;
    wk.assign(line);
    wk.append(20, ' ');
    Columns col(wk);
    c.YYYY.assign(Trim(col.cut(1, 4)));
    c.qso_month.assign(Trim(col.cut(6, 2)));
    c.qso_day.assign(Trim(col.cut(9, 2)));
    c.qso_time.assign(col.cut(12, 2));
    c.qso_time.append(col.cut(15, 2));
    c.qso_call.assign(col.cut(18, 13));
    c.qso_his.assign(col.cut(31, 3));
    c.qso_my.assign(col.cut(43, 3));
    c.qso_rcvd.assign(first_word(Trim(col.cut(47, 8))));
    c.qso_band.assign(Trim(col.cut(67, 5)));
    {
        std::string three(col.cut(72, 3));
        c.qso_mode = mode_of(three, col.cut(72, 5));
    }
    take_extras(line, col.rest(kAllMemoColumn), opt, c);
    return true;
}

std::string normalise_txt_line(std::string_view line) {
    std::string_view t = Trim(line);
    std::string out;
    out.reserve(t.size() + 21);
    if (first_word(t).size() == 1) out += '0';
    out.append(t);
    out.append(20, ' ');
    return out;
}

bool read_txt_line(std::string_view line, const ZlogTextOptions& opt, Contact& c) {
    if (is_blank_line(line)) return false;
    const std::string wk = normalise_txt_line(line);
    Columns col(wk);
    c.YYYY = opt.year;
    c.qso_month = two_digits(Trim(col.cut(1, 2)));
    c.qso_day = two_digits(Trim(col.cut(5, 2)));
    c.qso_time.assign(Trim(col.cut(8, 4)));
    c.qso_call.assign(col.cut(13, 11));
    c.qso_his.assign(Trim(col.cut(24, 3)));
    c.qso_my.assign(Trim(col.cut(37, 3)));
    c.qso_rcvd.assign(first_word(Trim(col.cut(40, 8))));
    c.qso_band.assign(Trim(col.cut(56, 6)));
    {
        std::string three(col.cut(64, 3));
        c.qso_mode = mode_of(three, col.cut(64, 4));
    }
    take_extras(wk, col.rest(kTxtMemoColumn), opt, c);
    if (opt.want_iota) {
        c.qso_rcvd = iota_of(c.qso_rcvd);
        c.qso_memo = std::string(Trim(c.qso_rcvd + " " + c.qso_memo));
    }
    return true;
}

ZlogReadResult a_2_t(AppState& st) {
    st.trace.line("Private sub a_2_t()");
    RestoreInName restore{st.input};
    if (st.input.f_type == "lg8") st.input.in_name = st.input.ctestwin_out_name;
    const fs::path path = st.input.in_name;
    const ZlogTextOptions opt = zlog_text_options(st);
    ZlogReadResult r = read_log(st, path, true, [&](std::string_view line, Contact& c) {
        return read_all_line(line, opt, c);
    });
    gfDeleteFile(st.drive_path / "zlog_0.txt");
    gfDeleteFile(st.drive_path / "zlog_01.txt");
    return r;
}

ZlogReadResult t_2_t(AppState& st) {
    st.trace.line("Private sub t_2_t()");
    const ZlogTextOptions opt = zlog_text_options(st);
    const std::string year = st.settings.YYYY;
    ZlogReadResult r = read_log(st, st.input.in_name, false, [&](std::string_view line, Contact& c) {
        return read_txt_line(line, opt, c);
    });
    st.settings.YYYY = year;  // the year box is the source here, not the log
    return r;
}

ZlogReadResult read_zlog_text(AppState& st) {
    return st.input.kind == "A" ? a_2_t(st) : t_2_t(st);
}

}  // namespace wavecart
