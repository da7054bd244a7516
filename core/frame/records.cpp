#include "core/frame/records.h"

#include <algorithm>
#include <cstring>

namespace wavecart {

namespace {

// One value in double quotes, a quote inside it doubled or turned into '.
void append_quoted(std::string& out, std::string_view v, QuoteRule rule) {
    out += '"';
    for (size_t q; (q = v.find('"')) != std::string_view::npos; v.remove_prefix(q + 1)) {
        out.append(v.substr(0, q));
        if (rule == QuoteRule::Double) out += "\"\"";
        else out += '\'';
    }
    out.append(v);
    out += '"';
}

}  // namespace

void append_record_views(std::string& out, const std::string_view* values, size_t count, QuoteRule rule) {
    // Values without a double quote (the usual case) are copied in one pass that looks for
    // a quote as it goes; a value with one sends the record the long way.
    size_t need = count == 0 ? 2 : count * 3 + 1;
    for (size_t i = 0; i < count; ++i) need += values[i].size();
    const size_t start = out.size();
    out.resize(start + need);
    char* p = out.data() + start;
    for (size_t i = 0; i < count; ++i) {
        if (i) *p++ = ',';
        *p++ = '"';
        for (const char c : values[i]) {
            if (c == '"') {
                out.resize(start);
                for (size_t k = 0; k < count; ++k) {
                    if (k) out += ',';
                    append_quoted(out, values[k], rule);
                }
                out += "\r\n";
                return;
            }
            *p++ = c;
        }
        *p++ = '"';
    }
    *p++ = '\r';
    *p = '\n';
}

void append_record(std::string& out, const std::vector<std::string>& values, QuoteRule rule) {
    std::vector<std::string_view> views(values.begin(), values.end());
    append_record_views(out, views.data(), views.size(), rule);
}

void append_record(std::string& out, const std::vector<std::string>& values, const std::vector<bool>& quoted,
                   QuoteRule rule) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        const std::string& v = values[i];
        const bool quote = (i < quoted.size() && quoted[i]) || v.find_first_of(",\"\r\n") != std::string::npos;
        if (quote) append_quoted(out, v, rule);
        else out += v;
    }
    out += "\r\n";
}

namespace {

// Parses one record starting at `pos` into `values`, reusing its strings (and their
// storage) from the record before; stops after its line end. Counts the line ends it
// passes in `lines`.
// `slot(i)` gives the string value i goes into; returns the number of values.
template <class Slot>
size_t parse_at(std::string_view t, size_t& pos, long& lines, Slot slot) {
    size_t count = 0;
    const size_t n = t.size();
    while (true) {
        std::string& value = slot(count++);
        value.clear();
        // Leading blanks before a value.
        size_t p = pos;
        while (p < n && (t[p] == ' ' || t[p] == '\t')) ++p;
        if (p < n && t[p] == '"') {
            pos = p + 1;
            while (pos < n) {
                // The run up to the next quote goes in one piece; one scan finds its end and
                // counts the line ends in it (values are short: no call per value).
                size_t end = pos;
                for (; end < n; ++end) {
                    const char c = t[end];
                    if (static_cast<unsigned char>(c) > '"') continue;  // the usual byte: one test
                    if (c == '"') break;
                    if (c == '\n' || (c == '\r' && !(end + 1 < n && t[end + 1] == '\n'))) ++lines;
                }
                value.append(t.data() + pos, end - pos);
                pos = end;
                if (pos >= n) break;
                if (pos + 1 < n && t[pos + 1] == '"') {
                    value += '"';
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            // Anything between the closing quote and the next comma or line end is dropped.
            while (pos < n && t[pos] != ',' && t[pos] != '\r' && t[pos] != '\n') ++pos;
        } else {
            size_t start = pos;
            while (pos < n && t[pos] != ',' && t[pos] != '\r' && t[pos] != '\n') ++pos;
            std::string_view raw = t.substr(start, pos - start);
            size_t b = 0, e = raw.size();
            while (b < e && (raw[b] == ' ' || raw[b] == '\t')) ++b;
            while (e > b && (raw[e - 1] == ' ' || raw[e - 1] == '\t')) --e;
            value.assign(raw.data() + b, e - b);
        }
        if (pos < n && t[pos] == ',') {
            ++pos;
            continue;
        }
        if (pos < n && t[pos] == '\r') ++pos;
        if (pos < n && t[pos] == '\n') ++pos;
        ++lines;
        return count;
    }
}

void parse_at(std::string_view t, size_t& pos, long& lines, std::vector<std::string>& values) {
    const size_t count = parse_at(t, pos, lines, [&](size_t i) -> std::string& {
        if (i == values.size()) values.emplace_back();
        return values[i];
    });
    values.resize(count);
}

}  // namespace

std::vector<std::string> parse_record(std::string_view line) {
    size_t pos = 0;
    long lines = 0;
    std::vector<std::string> values;
    parse_at(line, pos, lines, values);
    return values;
}

void parse_record(std::string_view line, std::vector<std::string>& values) {
    size_t pos = 0;
    long lines = 0;
    parse_at(line, pos, lines, values);
}

size_t parse_record(std::string_view line, std::string* const* targets, size_t count) {
    size_t pos = 0;
    long lines = 0;
    std::string spare;
    return parse_at(line, pos, lines, [&](size_t i) -> std::string& { return i < count ? *targets[i] : spare; });
}

bool RecordReader::next(std::string* const* targets, size_t count, size_t& values) {
    if (pos_ >= text_.size()) return false;
    line_ = next_line_;
    long lines = 0;
    values = parse_at(text_, pos_, lines, [&](size_t i) -> std::string& { return i < count ? *targets[i] : spare_; });
    next_line_ += lines;
    return true;
}

bool RecordReader::next(std::vector<std::string>& values) {
    if (pos_ >= text_.size()) return false;
    line_ = next_line_;
    long lines = 0;
    parse_at(text_, pos_, lines, values);
    next_line_ += lines;
    return true;
}

}  // namespace wavecart
