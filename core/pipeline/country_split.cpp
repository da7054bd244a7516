#include "core/pipeline/country_split.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/input/zlog1.h"
#include "core/pipeline/fixed_text.h"

#include <algorithm>
#include <memory>

namespace wavecart {

CallSplit split_call(std::string_view qso_call) {
    CallSplit s;
    const size_t first = qso_call.find('/');
    if (first == std::string_view::npos) {
        s.base_call = std::string(Trim(qso_call));
        s.lookup_call = std::string(Trim(qso_call));
        return s;
    }
    const std::string_view rest = qso_call.substr(first + 1);
    const std::string_view p1 = Trim(qso_call.substr(0, first));
    const std::string_view p2 = Trim(rest.substr(0, rest.find('/')));
    if (char_count(p2) > char_count(p1)) {
        s.base_call = p2;
        s.port = p1;
    } else {
        s.base_call = p1;
        s.port = p2;
    }
    const size_t last = qso_call.rfind('/');
    s.lookup_call = std::string(Trim(last != first ? qso_call.substr(0, last) : qso_call));
    return s;
}

std::string entity_of_call(const CountryTables& t, std::string_view qso_call, const CallSplit& split) {
    const std::string_view whole = Trim(qso_call);
    if (whole.size() != split.lookup_call.size()) {
        bool found = false;
        std::string entity = entity_by_full_call(t, whole, found);
        if (found) return entity;
    }
    return get_entity(t, split.lookup_call);
}

Zlog2Record Zlog2Record::from_values(const std::vector<std::string>& v) {
    Zlog2Record r;
    std::string* fields[] = {&r.qso_dxcc, &r.qso_date6, &r.qso_time,      &r.qso_call,  &r.qso_his,
                             &r.qso_my,   &r.qso_base_call, &r.qso_port, &r.qso_band_freq, &r.qso_mode,
                             &r.reserved, &r.dx_item,   &r.code,          &r.qth,       &r.state_name,
                             &r.qso_call2, &r.qso_op,   &r.qso_memo,      &r.qso_rcvd};
    for (size_t i = 0; i < kItems; ++i) *fields[i] = v.at(i);
    return r;
}

std::filesystem::path zlog2_path(const AppState& st) { return st.drive_path / "zlog_2.txt"; }

namespace {

InputError item_count_error(const std::filesystem::path& path, long line, size_t want, size_t got) {
    return InputError(path_text(path), line,
                      std::to_string(want) + " 個の項目があるべき行に " + std::to_string(got) + " 個の項目があります。");
}

// The line count of CountLines on a text in memory (a CR LF, a lone CR and a bare LF each
// end a line; the last line counts with or without its end), in a loop without branches
// that the compiler turns into vector code.
long count_lines(std::string_view text) {
    const size_t n = text.size();
    if (n == 0) return 1;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    long lines = 1 + (s[0] == '\r' || s[0] == '\n');
    for (size_t i = 1; i < n;) {
        const size_t stop = std::min(n, i + 4096);
        unsigned block = 0;
        for (; i < stop; ++i) block += (s[i] == '\r') | ((s[i] == '\n') & (s[i - 1] != '\r'));
        lines += block;
    }
    return lines;
}

}  // namespace

std::vector<Zlog2Record> read_zlog2(const std::filesystem::path& path) {
    const std::string text = read_whole_file(path);
    RecordReader reader(text);
    std::vector<Zlog2Record> out;
    std::vector<std::string> v;
    while (reader.next(v)) {
        if (v.size() == 1 && v[0].empty()) continue;  // a blank line
        if (v.size() != Zlog2Record::kItems) throw item_count_error(path, reader.line_number(), Zlog2Record::kItems, v.size());
        out.push_back(Zlog2Record::from_values(v));
    }
    return out;
}

namespace {

// Reads the records of an intermediate log. The program writes each of its lines as values
// in double quotes with no quote or line end inside them; such a line is split here where it
// stands, into views of the text, without copying a value. From the first line of any other
// form on, the shared record reader reads the rest, so that every text reads as it always
// has (the same values and the same line numbers).
class Zlog1Reader {
public:
    explicit Zlog1Reader(std::string_view text) : text_(text) {}

    // The next record's values, valid until the next call; false at the end of the text.
    bool next(std::vector<std::string_view>& values) {
        if (!rest_) {
            if (pos_ >= text_.size()) return false;
            if (plain(values)) return true;
            rest_ = std::make_unique<RecordReader>(text_.substr(pos_));
        }
        if (!rest_->next(owned_)) return false;
        values.assign(owned_.begin(), owned_.end());
        return true;
    }
    // 1-based number of the line the last record began on.
    long line_number() const { return rest_ ? lines_ + rest_->line_number() : lines_; }

private:
    // Splits the record at pos_ when its line has the plain form.
    bool plain(std::vector<std::string_view>& values) {
        const char* p = text_.data() + pos_;
        const char* const end = text_.data() + text_.size();
        values.clear();
        if (*p == '\r' || *p == '\n') {  // an empty line: one empty value
            if (*p == '\r' && !(p + 1 < end && p[1] == '\n')) return false;
            p += *p == '\r' ? 2 : 1;
            values.emplace_back();
            return finish(p);
        }
        if (*p != '"') return false;
        while (true) {
            const char* const start = ++p;
            while (p < end && *p != '"' && *p != '\r' && *p != '\n') ++p;
            if (p == end || *p != '"') return false;
            values.emplace_back(start, static_cast<size_t>(p - start));
            if (++p == end) break;
            if (*p == ',') {
                if (++p == end || *p != '"') return false;
                continue;
            }
            if (*p == '\n') {
                ++p;
                break;
            }
            if (*p == '\r' && p + 1 < end && p[1] == '\n') {
                p += 2;
                break;
            }
            return false;
        }
        return finish(p);
    }
    bool finish(const char* p) {
        pos_ = static_cast<size_t>(p - text_.data());
        ++lines_;
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    long lines_ = 0;  // lines read in the plain form
    std::unique_ptr<RecordReader> rest_;
    std::vector<std::string> owned_;
};

// Writes one record of quoted values at `p` as append_record_views writes it, when none of
// the values holds a double quote (the values of a split line seldom do): one pass copies
// the bytes and watches for a quote. False, with the room left undefined, on a quote.
bool put_plain_record(char*& p, const std::string_view* values, size_t count) {
    char* q = p;
    for (size_t i = 0; i < count; ++i) {
        if (i) *q++ = ',';
        *q++ = '"';
        for (const char c : values[i]) {
            if (c == '"') return false;
            *q++ = c;
        }
        *q++ = '"';
    }
    *q++ = '\r';
    *q++ = '\n';
    p = q;
    return true;
}

}  // namespace

long bak_sep1(AppState& st, const CountryTables& t, bool Check17) {
    st.trace.line("Private sub bak_sep1()");
    st.ui.status("  変\u3000換\u3000処\u3000理\u3000中．．．．．", 2);
    const auto in_path = zlog1_path(st);
    const auto out_path = zlog2_path(st);
    // The input is mapped once and its lines counted there; a file that is not a regular,
    // readable one goes the long way, which reports it as before.
    std::unique_ptr<const MappedFile> mapped;
    std::error_code ec;
    if (std::filesystem::is_regular_file(in_path, ec)) {
        try {
            mapped = std::make_unique<const MappedFile>(in_path);
        } catch (const std::filesystem::filesystem_error&) {
        }
    }
    st.ui.progress_range((mapped ? count_lines(mapped->text()) : CountLines(in_path)) + 4);
    if (!mapped) mapped = std::make_unique<const MappedFile>(in_path);
    const MappedFile& in = *mapped;
    AtomicFile file(out_path, Flush::RunWork);
    // Lines not yet handed to the file: out[0, used). The buffer is made once; each record
    // is written into room checked before it.
    constexpr size_t kPiece = 1 << 16;
    std::string out(2 * kPiece, '\0');
    size_t used = 0;
    std::string quoted;  // a record with a double quote, from the shared writer
    Zlog1Reader reader(in.text());
    std::vector<std::string_view> v;
    std::string date6, padded;
    long count = 0;
    while (reader.next(v)) {
        if (v.size() == 1 && v[0].empty()) continue;  // a blank line
        if (v.size() != 13) throw item_count_error(in_path, reader.line_number(), 13, v.size());
        const std::string_view YYYY = v[0];
        const std::string_view qso_call = v[4];
        const std::string_view qso_band = v[7];
        const std::string_view qso_freq = v[11];

        // The last two characters of the year, and of month and day with a "0" before them.
        date6.assign(right_chars(YYYY, 2));
        for (std::string_view md : {v[1], v[2]}) {
            padded.assign(1, '0');
            padded.append(md);
            date6.append(right_chars(padded, 2));
        }
        const std::string_view time = Trim(v[3]);
        const std::string_view band_freq = Trim(Check17 && !Trim(qso_freq).empty() ? qso_freq : qso_band);

        const CallSplit split = split_call(qso_call);
        std::string dxcc = cty_conv_lookup(t, entity_of_call(t, qso_call, split));
        const DxccEntry* entity = get_dxcc_mas(t, dxcc);
        const std::string_view code = entity ? Trim(entity->code) : std::string_view{};
        const std::string_view qth = entity ? Trim(entity->name) : std::string_view{};

        const std::string_view values[] = {dxcc,          date6,        time,         qso_call,  Trim(v[5]),
                                           v[6],          split.base_call, split.port, band_freq, v[8],
                                           "",            "",           code,         qth,       "",
                                           qso_call,      v[9],         v[10],        v[12]};
        size_t need = Zlog2Record::kItems * 3 + 1;
        for (std::string_view value : values) need += value.size();
        if (used + need > out.size()) out.resize(used + need);
        char* p = out.data() + used;
        if (put_plain_record(p, values, Zlog2Record::kItems)) {
            used = static_cast<size_t>(p - out.data());
        } else {
            quoted.clear();
            append_record_views(quoted, values, Zlog2Record::kItems);
            if (used + quoted.size() > out.size()) out.resize(used + quoted.size());
            std::copy(quoted.begin(), quoted.end(), out.begin() + static_cast<std::ptrdiff_t>(used));
            used += quoted.size();
        }
        if (used >= kPiece) {
            file.write(std::string_view(out).substr(0, used));
            used = 0;
        }
        ++count;
        st.ui.progress(count);
    }
    file.write(std::string_view(out).substr(0, used));
    file.commit();
    st.ui.progress(0);
    return count;
}

}  // namespace wavecart
