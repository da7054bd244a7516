/*
 * Turns ADIF text into contacts for the intermediate log. AdifScanner cuts the text into tags,
 * AdifRecordReader gathers the table's fields up to an <EOR>, and adif_contact reshapes such a
 * record into a Contact. The opener's check looks for one telling field, sets the input state and
 * counts the records; the later conversion maps the file named there, runs the same reader and
 * writes the contacts out. Tags and values are views into the text, so the text must outlive
 * scanner and reader.
 */
#include "core/input/adif.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/paths.h"
#include "core/input/cabrillo.h"
#include "core/input/log_file.h"
#include "core/input/reports.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace wavecart {

namespace {

inline char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// `upper` must already be in capitals; only `name` is folded before comparing.
bool equals_upper(std::string_view name, std::string_view upper) {
    if (name.size() != upper.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (upper_ascii(name[i]) != upper[i]) return false;
    return true;
}

// Characters that may stand in a field name: printable ASCII but for "<", ">", ":", ",",
// "{" and "}".
constexpr std::array<bool, 256> kNameChars = [] {
    std::array<bool, 256> t{};
    for (int c = '!'; c < 0x7F; ++c) t[c] = true;
    for (char c : {'<', '>', ':', ',', '{', '}'}) t[static_cast<unsigned char>(c)] = false;
    return t;
}();

inline bool name_char(unsigned char c) { return kNameChars[c]; }

// 1-based line of a byte offset (line ends CR LF, LF or CR).
long line_at(std::string_view text, size_t offset) {
    long line = 1;
    const size_t end = std::min(offset, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n')
            ++line;
        else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            ++line;
    }
    return line;
}

// `dst` := `v` with the single-byte letters upper-cased (double-byte characters kept).
void assign_upper(std::string& dst, std::string_view v) {
    dst.assign(v);
    for (size_t i = 0; i < dst.size();) {
        const unsigned char c = static_cast<unsigned char>(dst[i]);
        // The second byte of a double-byte character can have the value of a small ASCII letter;
        // folding it would turn the character into another one, so both bytes are stepped over.
        if (is_lead_byte(c) && i + 1 < dst.size()) {
            i += 2;
            continue;
        }
        dst[i] = upper_ascii(dst[i]);
        ++i;
    }
}

// The fields of the record table, in AdifRecord order.
constexpr std::string_view kNames[] = {"CALL", "QSO_DATE", "TIME_ON",  "BAND", "FREQ",
                                       "RST_SENT", "RST_RCVD", "STX",  "SRX",  "RCVD",
                                       "APP_WRITELOG_RCVD", "MODE"};

// The order must match kNames: one index from field_index picks the name, the string here and the
// bit in the reader's `seen`.
std::string* slot(AdifRecord& r, size_t i) {
    std::string* slots[] = {&r.CALL, &r.QSO_DATE, &r.TIME_ON, &r.BAND, &r.FREQ, &r.RST_SENT,
                            &r.RST_RCVD, &r.STX, &r.SRX, &r.RCVD, &r.APP_WRITELOG_RCVD, &r.MODE};
    return slots[i];
}

// The index of a table field's name, or -1.
int field_index(std::string_view name) {
    // The shortest table names, STX and SRX, have 3 letters and the longest, APP_WRITELOG_RCVD,
    // has 17; a longer name added to kNames needs a wider range here.
    if (name.size() < 3 || name.size() > 17) return -1;
    const char first = upper_ascii(name[0]);
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i][0] == first && equals_upper(name, kNames[i])) return static_cast<int>(i);
    return -1;
}

struct BandFreq {
    std::string_view band;
    std::string_view freq;
};

// The frequency text of a band when the record gives no frequency.
constexpr BandFreq kBandFreq[] = {
    {"160M", "1.9"}, {"160", "1.9"}, {"80M", "3.5"},  {"80", "3.5"},  {"40M", "7"},     {"40", "7"},
    {"30M", "10"},   {"30", "10"},   {"20M", "14"},   {"20", "14"},   {"17M", "18"},    {"17", "18"},
    {"15M", "21"},   {"15", "21"},   {"12M", "24"},   {"12", "24"},   {"10M", "28"},    {"10", "28"},
    {"6", "50"},     {"6M", "50"},   {"2M", "144"},   {"70CM", "430"}, {"23CM", "1200"}, {"13CM", "2400"},
    {"6CM", "5600"}, {"3CM", "10G"},
};

// The first `n` bytes.
std::string left(std::string_view s, size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

}  // namespace

// Each pass starts at the next "<" and either returns a tag or steps one byte past that "<" and
// tries again. The end of the text is a true return with kind End; false is kept for a value that
// runs past the end.
bool AdifScanner::next(Tag& tag, std::string& error) {
    const size_t size = text_.size();
    while (pos_ < size) {
        size_t lt = pos_;
        if (text_[lt] != '<') {  // a tag mostly follows the value before at once
            const void* hit = std::memchr(text_.data() + pos_, '<', size - pos_);
            if (!hit) break;
            lt = static_cast<const char*>(hit) - text_.data();
        }
        size_t i = lt + 1;
        while (i < size && name_char(static_cast<unsigned char>(text_[i]))) ++i;
        const std::string_view name = text_.substr(lt + 1, i - lt - 1);
        // Resuming just after the "<" rather than after the name lets a real tag close behind be
        // found: in "<a <CALL:4>JA1X" the first "<" is skipped and CALL is read.
        if (name.empty() || i >= size || (text_[i] != '>' && text_[i] != ':')) {
            pos_ = lt + 1;  // a "<" that opens no tag
            continue;
        }
        tag.offset = lt;
        tag.name = name;
        if (text_[i] == '>') {
            pos_ = i + 1;
            tag.value = {};
            tag.length = 0;
            if (equals_upper(name, "EOR"))
                tag.kind = Eor;
            else if (equals_upper(name, "EOH"))
                tag.kind = Eoh;
            else
                tag.kind = Field;  // a field without a length has no value
            return true;
        }
        // ":" length [":" type] ">"
        size_t j = i + 1;
        size_t length = 0;
        bool digits = false, too_long = false;
        while (j < size && text_[j] >= '0' && text_[j] <= '9') {
            // Tested before the next digit is added, so the number cannot wrap round to a small
            // one. In a 50-byte text "99999" stops growing at 99, and the third digit sets
            // too_long.
            if (length > size) too_long = true;  // longer than any text; stop growing
            else length = length * 10 + static_cast<size_t>(text_[j] - '0');
            digits = true;
            ++j;
        }
        // The type letter is stepped over and not reported; it may also be empty.
        if (j < size && text_[j] == ':') {
            ++j;
            while (j < size && name_char(static_cast<unsigned char>(text_[j]))) ++j;
        }
        if (!digits || j >= size || text_[j] != '>') {
            pos_ = lt + 1;
            continue;
        }
        const size_t start = j + 1;
        // Kind and length are set before the range check, because on failure the caller still
        // reads them to choose its message.
        tag.kind = Field;
        tag.length = too_long ? SIZE_MAX : length;
        // Compared with the bytes left, not as start + length, which could overflow; `start` is at
        // most `size` because the ">" lies inside the text.
        if (too_long || length > size - start) {
            error = "ADIF の項目 <" + std::string(name) + "> の値がファイルの終わりを越えています";
            pos_ = size;
            return false;
        }
        tag.value = text_.substr(start, length);
        // Jumps over the value by its byte count, so a "<" inside a value is never taken for a
        // tag.
        pos_ = start + length;
        return true;
    }
    pos_ = size;
    tag.kind = End;
    tag.offset = size;
    return true;
}

// Collects fields into `r` until an <EOR> closes a record that had at least one. Fields outside
// the table are not stored but still count as content, so a record made of them alone is returned
// with empty strings.
bool AdifRecordReader::next(AdifRecord& r) {
    unsigned seen = 0;  // table fields this record already has
    bool any = false;
    AdifScanner::Tag tag;
    std::string error;
    auto clear = [&] {
        for (size_t i = 0; i < std::size(kNames); ++i) slot(r, i)->clear();
        seen = 0;
        any = false;
    };
    // A field of the table whose stated length passes the limit, refused by its length
    // alone: before its value is looked at, and also when the value would run past the end.
    auto refuse_long_value = [&] {
        // A stated length beyond the text arrives as SIZE_MAX and is caught here too.
        if (tag.kind == AdifScanner::Field && tag.length > kAdifMaxValueBytes && field_index(tag.name) >= 0)
            throw InputError(file_, line_at(text_, tag.offset),
                             "ADIF の項目 <" + std::string(tag.name) + "> の値が長すぎます（" +
                                 std::to_string(kAdifMaxValueBytes) + " バイトまでです）");
    };
    clear();
    for (;;) {
        if (!scan_.next(tag, error)) {
            // Comes first so that an overlong table field is reported as too long even when it
            // also runs past the end; other failures keep the scanner's message.
            refuse_long_value();
            throw InputError(file_, line_at(text_, tag.offset), error);
        }
        switch (tag.kind) {
        case AdifScanner::Field: {
            // Remembers where the record began, for the message about a missing <EOR>.
            if (!any) record_offset_ = tag.offset;
            any = true;
            refuse_long_value();
            const int k = field_index(tag.name);
            // The first occurrence wins even when its value is empty; later ones are ignored,
            // though their length has been checked above.
            if (k >= 0 && !(seen & (1u << k))) {
                if (tag.value.find('\0') != std::string_view::npos)
                    throw InputError(file_, line_at(text_, tag.offset),
                                     "ADIF の項目 <" + std::string(tag.name) + "> の値に NUL 文字があります");
                seen |= 1u << k;
                assign_upper(*slot(r, k), tag.value);
            }
            break;
        }
        case AdifScanner::Eoh:
            // Fields gathered so far belonged to the header and are dropped. An <EOH> after the
            // first, or after an <EOR>, changes nothing, so it cannot wipe a record half read.
            if (!header_done_) {  // what came before was the header
                header_done_ = true;
                clear();
            }
            break;
        case AdifScanner::Eor:
            header_done_ = true;  // records without a header, or after it
            if (any) return true;
            break;
        case AdifScanner::End:
            if (any)
                throw InputError(file_, line_at(text_, record_offset_), "ADIF の最後のレコードに <EOR> がありません");
            return false;
        }
    }
}

// Expects the reader's upper-cased values; the mode and band comparisons below rely on that.
Contact adif_contact(const AdifRecord& r) {
    Contact c;
    c.qso_call = std::string(Trim(r.CALL));
    const std::string_view date = r.QSO_DATE;
    c.YYYY = left(date, 4);
    // substr throws when its start lies past the end, hence the size test. "20240615" gives year
    // "2024", month "06" and, from its last two characters, day "15".
    c.qso_month = date.size() > 4 ? std::string(date.substr(4, 2)) : std::string();
    c.qso_day = std::string(date.substr(date.size() - std::min<size_t>(2, date.size())));
    c.qso_time = left(r.TIME_ON, 4);

    if (r.MODE == "RTTY")
        c.qso_mode = "RTY";
    else if (r.MODE == "SSTV")
        c.qso_mode = "STV";
    else
        c.qso_mode = r.MODE;

    // The report alone, cut to its length in the contact's mode.
    const size_t cut = report_length(c.qso_mode);
    c.qso_his = left(Trim(r.RST_SENT), cut);
    c.qso_my = left(Trim(r.RST_RCVD), cut);

    // The first of the three that is not empty is taken, before trimming, so a value of blanks
    // still hides the ones after it.
    const std::string& rcvd = !r.APP_WRITELOG_RCVD.empty() ? r.APP_WRITELOG_RCVD
                              : !r.RCVD.empty()            ? r.RCVD
                                                           : r.SRX;
    c.qso_rcvd = std::string(Trim(rcvd));

    std::string freq = r.FREQ;
    // Only a missing frequency is filled from the band: BAND "40M" gives "7". A band not in the
    // table leaves it empty.
    if (freq.empty())
        for (const auto& b : kBandFreq)
            if (r.BAND == b.band) {
                freq = b.freq;
                break;
            }
    // Band and frequency both receive the same text; the copy must come before the move.
    c.qso_band = freq;
    c.qso_freq = std::move(freq);
    return c;
}

long count_in_name_adi(const AppState& st, std::string_view text) {
    if (st.input.f_type != "adi") return 0;
    // The file name is left empty because an InputError is swallowed below and its message never
    // shown.
    AdifRecordReader reader(text, std::string());
    AdifRecord r;
    long n = 0;
    try {
        while (reader.next(r)) ++n;
    } catch (const InputError&) {
    }
    return n;
}

OpenCheck FileOpen_adi_check(AppState& st, const std::filesystem::path& chosen) {
    // Cleared before the file is read, so it stays cleared even when the check fails.
    st.input.cbr_txt_flag = false;
    OpenCheck r;
    std::string text;
    try {
        text = read_whole_file(chosen);
    } catch (const std::filesystem::filesystem_error&) {
        r.message = kAskForInputFile;
        return r;
    }
    AdifScanner scan(text);
    AdifScanner::Tag tag;
    std::string error;
    bool found = false;
    // A scanner error ends the search like the end of the text does, so a file broken before its
    // first RST_SENT counts as not ADIF.
    while (scan.next(tag, error) && tag.kind != AdifScanner::End)
        if (tag.kind == AdifScanner::Field && equals_upper(tag.name, "RST_SENT")) {
            found = true;
            break;
        }
    if (!found) {
        r.outcome = OpenCheck::WrongFormat;
        r.message = kNotAdifText;
        st.input.in_name = std::filesystem::path(r.message);
        return r;
    }
    st.input.in_name = chosen;
    st.input.in_name_save = chosen;
    // Must be set before count_in_name_adi, which returns 0 for other types.
    st.input.f_type = "adi";
    st.trace.line("   count_in_name_adi");
    r.outcome = OpenCheck::Passed;
    r.count = count_in_name_adi(st, text);
    r.count_caption = count_caption(r.count);
    return r;
}

ReadResult henkan_adi_2_t(AppState& st) {
    st.trace.line("Private sub henkan_adi_2_t()");
    const std::filesystem::path path = st.input.in_name;
    std::optional<MappedFile> file;
    map_log_file(file, path);
    // Records go to the writer as they are read, but commit comes only after the last one; an
    // InputError from the reader leaves this function before it.
    Zlog1Writer out(st, std::nullopt);
    AdifRecordReader reader(file->text(), path_text(path));
    AdifRecord r;
    ReadResult result;
    std::string year;
    while (reader.next(r)) {
        ++result.contacts;
        const Contact c = adif_contact(r);
        // Undated records leave the year alone, and the setting changes only after the commit, so
        // a failed run keeps the old year.
        if (!c.YYYY.empty()) year = c.YYYY;
        if (out.write(c)) ++result.written;
    }
    out.commit();
    if (!year.empty()) st.settings.YYYY = year;  // the contest year of the last dated record
    return result;
}

}  // namespace wavecart
