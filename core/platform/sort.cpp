/*
 * Turns key options into a SortOptions, cuts a text into lines and puts them out again in key
 * order. Each line becomes a small record holding offsets into the text plus the first bytes of
 * the first key as an integer, so most of the work moves records and not strings. Comparison looks
 * at that integer first and goes to the text only on a tie. File input and output wrap around this
 * in-memory sort, and the outermost call turns a nonzero code into an exception.
 */
#include "core/platform/sort.h"

#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace wavecart {

namespace {

// Reads digits from pos and leaves pos on the first byte that is not one; no digit at all is a
// failure.
bool parse_number(const std::string& s, size_t& pos, size_t& value) {
    size_t start = pos;
    value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + static_cast<size_t>(s[pos] - '0');
        // Checked after each digit, so a parsed number is at most 1073741824 and the sum start - 1
        // + length in compare_key cannot wrap.
        if (value > (1u << 30)) return false;
        ++pos;
    }
    return pos > start;
}

struct Line {
    uint64_t prefix;  // first 8 bytes of the first key, big-endian, missing bytes as 0
    uint64_t offset;  // of the line's text in the input
    uint32_t length;  // of the text, without the line end
    uint32_t end_length;  // bytes of the line end (0, 1 or 2)
};

// Packing the first byte highest makes integer order equal to unsigned byte order. With key 1:2
// the line "ABC" gives 0x4142000000000000. key.start must be at least 1, or the subtraction wraps.
uint64_t key_prefix(const char* text, size_t len, const SortKey& key) {
    uint64_t v = 0;
    size_t from = key.start - 1;
    size_t take = std::min<size_t>(8, key.length);
    for (size_t i = 0; i < 8; ++i) {
        unsigned char b = 0;
        if (i < take && from + i < len) b = static_cast<unsigned char>(text[from + i]);
        v = (v << 8) | b;
    }
    return v;
}

// Compares one key of two lines: bytes in the range, then the shorter one first.
int compare_key(const char* a, size_t alen, const char* b, size_t blen, const SortKey& key, size_t skip) {
    // skip leaves out leading key bytes that the caller has already found equal.
    size_t from = key.start - 1 + skip;
    size_t end = key.start - 1 + key.length;
    size_t aend = std::min(alen, end), bend = std::min(blen, end);
    // A line that ends before the range has zero bytes here; without the test the unsigned
    // subtraction would wrap. For key 3:4 a line of 4 bytes gives 4 - 2 = 2, a line of 1 byte
    // gives 0.
    size_t an = aend > from ? aend - from : 0;
    size_t bn = bend > from ? bend - from : 0;
    size_t n = std::min(an, bn);
    if (n) {
        int c = std::memcmp(a + from, b + from, n);
        if (c) return c;
    }
    return an < bn ? -1 : (an > bn ? 1 : 0);
}

}  // namespace

// Starts from fresh options, so nothing of an earlier parse survives. "/k(5:3) /r" gives one key
// with start 5 and length 3, descending. A /r must be followed by a blank or the end of the text,
// while a /k(...) may be followed directly by the next option.
bool parse_sort_options(const std::string& s, SortOptions& opt, std::string& error) {
    opt = SortOptions{};
    size_t pos = 0;
    while (pos < s.size()) {
        char c = s[pos];
        if (c == ' ' || c == '\t') {
            ++pos;
        } else if (c == '/' && pos + 1 < s.size() && (s[pos + 1] == 'r' || s[pos + 1] == 'R') &&
                   (pos + 2 == s.size() || s[pos + 2] == ' ' || s[pos + 2] == '\t')) {
            opt.descending = true;
            pos += 2;
        } else if (c == '/' && pos + 2 < s.size() && (s[pos + 1] == 'k' || s[pos + 1] == 'K') && s[pos + 2] == '(') {
            pos += 3;
            SortKey key;
            // The order of the tests matters: pos is checked against the size before s[pos] is
            // read, and ++pos steps over the colon before the length is parsed.
            if (!parse_number(s, pos, key.start) || pos >= s.size() || s[pos] != ':' ||
                !parse_number(s, ++pos, key.length) || pos >= s.size() || s[pos] != ')' || key.start < 1 ||
                key.length < 1) {
                error = "bad key option";
                return false;
            }
            ++pos;
            opt.keys.push_back(key);
        } else {
            error = std::string("unknown option at: ") + s.substr(pos);
            return false;
        }
    }
    // sort_text takes keys.front() without a check, so an empty key list has to stop here.
    if (opt.keys.empty()) {
        error = "no key";
        return false;
    }
    return true;
}

std::string sort_command_text(const std::string& options, const std::filesystem::path& input,
                              const std::filesystem::path& output) {
    return options + "  '" + input.generic_string() + "'  '" + output.generic_string() + "'";
}

// Needs at least one key in opt. The records point into text by offset, and the result is built
// only after sorting. An empty text gives an empty result.
std::string sort_text(const std::string& text, const SortOptions& opt) {
    std::vector<Line> lines;
    lines.reserve(text.size() / 40 + 1);
    const char* base = text.data();
    const SortKey& first = opt.keys.front();
    size_t pos = 0;
    while (pos < text.size()) {
        const void* nl = std::memchr(base + pos, '\n', text.size() - pos);
        size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - base) : text.size();
        size_t content_end = end;
        uint32_t end_len = nl ? 1 : 0;
        // The test content_end > pos keeps an empty line from looking at the byte before its own
        // start. A '\r' counts as part of the line end only in front of '\n'.
        if (nl && content_end > pos && base[content_end - 1] == '\r') {
            --content_end;
            end_len = 2;
        }
        size_t len = content_end - pos;
        lines.push_back(Line{key_prefix(base + pos, len, first), pos, static_cast<uint32_t>(len), end_len});
        pos = nl ? end + 1 : text.size();
    }

    auto less = [&](const Line& a, const Line& b) {
        int c = 0;
        if (a.prefix != b.prefix) {
            c = a.prefix < b.prefix ? -1 : 1;
        } else {
            const char* ta = base + a.offset;
            const char* tb = base + b.offset;
            // Equal prefixes settle up to 8 bytes of the first key. With key 1:12 the comparison
            // goes on at byte 9; with key 1:5 nothing is left and the next key decides.
            size_t skip = std::min<size_t>(8, first.length);
            c = compare_key(ta, a.length, tb, b.length, first, skip);
            for (size_t k = 1; c == 0 && k < opt.keys.size(); ++k)
                c = compare_key(ta, a.length, tb, b.length, opt.keys[k], 0);
        }
        // Descending turns the sign round instead of reversing the result, so lines with equal
        // keys keep their input order in both directions.
        return opt.descending ? c > 0 : c < 0;
    };
    std::stable_sort(lines.begin(), lines.end(), less);

    std::string out;
    out.reserve(text.size() + 2);
    for (const Line& l : lines) {
        out.append(base + l.offset, l.length);
        // A last line without a line end may land in the middle after sorting, where it would run
        // into its neighbour, so it gets one.
        if (l.end_length) out.append(base + l.offset + l.length, l.end_length);
        else out.append("\r\n");
    }
    return out;
}

// The input is read whole and closed before the output is written, so both may name the same file.
// Code 1 means bad options, 2 an input that could not be opened or read.
int ksort(const std::string& options, const std::filesystem::path& input, const std::filesystem::path& output,
          std::string& message) {
    SortOptions opt;
    if (!parse_sort_options(options, opt, message)) return 1;

    std::FILE* in = std::fopen(input.c_str(), "rb");
    if (!in) {
        message = "cannot open input: " + input.string();
        return 2;
    }
    std::string text;
    char buf[1 << 16];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, got);
    // fread returns 0 at the end and on an error alike; ferror tells them apart and must be asked
    // before fclose.
    bool read_error = std::ferror(in);
    std::fclose(in);
    if (read_error) {
        message = "cannot read input: " + input.string();
        return 2;
    }

    write_file_atomic(output, sort_text(text, opt), Flush::RunWork);
    message = "sorted";
    return 0;
}

void sort_(TraceLog& trace, const std::string& options, const std::filesystem::path& input,
           const std::filesystem::path& output) {
    trace.line("Public Sub sort_()");
    std::string message;
    const int rc = ksort(options, input, output, message);
    if (rc != 0)
        throw AppFault(kErrExternal, "sort failed (" + std::to_string(rc) + "): " + message + " : " +
                                         sort_command_text(options, input, output));
}

}  // namespace wavecart
