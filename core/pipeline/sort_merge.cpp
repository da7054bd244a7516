#include "core/pipeline/sort_merge.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/large_buffer.h"
#include "core/frame/mapped_file.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/input/rtcl_text.h"
#include "core/pipeline/work_stream.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace wavecart {

namespace fs = std::filesystem;

void sort_set_(SortChoice& choice, int option08_selected, int option02_selected) {
    choice.wakeru_flag = option08_selected == 0 ? 1 : 0;
    static constexpr int32_t kKeyType[] = {1, 2, 3, 4, 0};
    if (option02_selected >= 0 && option02_selected <= 4) choice.sort_key_type = kKeyType[option02_selected];
    choice.sort_set_flag = 1;
}

namespace {

size_t char_count(std::string_view s) { return static_cast<size_t>(char_count_cp932(s)); }

// Padded with blanks on the right to `n` characters, or cut to them.
std::string pad_cut(std::string_view s, size_t n) {
    std::string out(left_chars(s, n));
    const size_t have = char_count(out);
    if (have < n) out.append(n - have, ' ');
    return out;
}

// Padded with blanks on the right to at least `n` characters; never cut.
std::string pad_only(std::string_view s, size_t n) {
    std::string out(s);
    const size_t have = char_count(out);
    if (have < n) out.append(n - have, ' ');
    return out;
}

std::string band_part(const std::string& band, bool Check17) {
    std::string text;
    if (!Check17 && band.find('.') != std::string::npos) text = left_chars(band, 1);
    else text = std::string(Trim(band));
    return right_chars("00000000" + text, 9);
}

std::string mode_part(const std::string& mode) { return left_chars(mode + " ", 3); }

std::string manager_part(const SortRecord& r) {
    if (r.mng.empty()) return pad_cut(r.base_call, 7);
    const std::string_view rest = std::string_view(r.mng).substr(char_len_at(r.mng, 0));
    return pad_cut(Trim(rest), 7);
}

// Status caption and repaint.
void status(ProgramContext& io, const char* caption) {
    io.ui.status(caption, kStatusGreen);
    io.ui.do_events();
}

// One line of a keyed work file: the key, then the contact's items without the manager
// text (item 18), which served only to build the key.
void append_keyed(std::string& out, const std::string& key, const SortRecord& r) {
    const std::string_view v[] = {key,        r.base_call, r.portable, r.code,     "",         r.band,
                                  r.mode,     r.name,      r.route,    r.gl,       "",         r.date,
                                  r.time,     r.rst_sent,  r.rst_rcvd, r.qth,      r.rmks1,    r.rmks2,
                                  r.variant1, r.variant2,  r.variant3, r.variant4, r.call};
    append_record_views(out, v, std::size(v));
}

// A line of a file of sort records, with its contact's base call.
struct Line {
    std::string base_call;
    std::string_view text;
};

// The lines of a whole file of sort records; a record with the wrong item count is an
// InputError naming the file and line.
std::vector<Line> sort_lines(std::string_view text, const std::string& file) {
    std::vector<Line> out;
    out.reserve(text.size() / 128 + 1);
    // Only the base call is kept, so a line's values are checked but not taken into a record.
    TextLines lines(text);
    std::string_view line;
    std::vector<std::string> values;
    while (lines.next(line)) {
        parse_record(line, values);
        if (values.size() == 1 && values[0].empty()) continue;
        if (values.size() != SortRecord::kItems) {
            SortRecord r;
            assign_sort_record(r, values, file, lines.number());  // throws: the wrong item count
        }
        out.push_back({values[0], line});
    }
    return out;
}

void append_line(BufferedAtomicFile& out, std::string_view line) {
    out.buffer().append(line);
    out.buffer() += "\r\n";
    out.flush_if_full();
}

// Lines gathered out of file order are fetched this many lines ahead of their copying.
constexpr size_t kAhead = 8;

// Asks for the first bytes of a line (a work line spans a few cache lines).
inline void prefetch_line(const char* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
#else
    (void)p;
#endif
}

// A keyed contact: where its key stands in the keys, its line of the keyed work files in
// the keyed text and its "_c0.csv" line in the "_c0.csv" text.
struct Keyed {
    uint64_t prefix;  // the key's first 8 bytes, big-endian, missing bytes as 0: most comparisons end here
    size_t key_at, key_size;
    size_t keyed_at, keyed_size;
    size_t c0_at, c0_size;
};

// The keyed contacts of one group, sorted, with the texts their keys and lines stand in.
struct KeyedGroup {
    std::vector<Keyed> keyed;
    std::string keys;        // the keys in file order
    std::string keyed_text;  // the keyed lines in file order
    std::string c0_text;     // the "_c0.csv" lines in file order
};

// Appends the group's lines of `text` (where `at` and `size` place them) in key order.
void append_sorted(BufferedAtomicFile& out, const KeyedGroup& g, const std::string& text, size_t Keyed::*at,
                   size_t Keyed::*size) {
    for (size_t i = 0; i < g.keyed.size(); ++i) {
        // The lines are gathered out of file order: fetch a few ahead.
        if (i + kAhead < g.keyed.size()) prefetch_line(text.data() + g.keyed[i + kAhead].*at);
        out.buffer().append(text, g.keyed[i].*at, g.keyed[i].*size);
        out.flush_if_full();
    }
}

WorkRecord c0_record(const SortRecord& r, const std::string& qsl);
void c0_record_into(WorkRecord& w, const SortRecord& r, const std::string& qsl);

// Keys the contacts, writes them to `temp`, sorts them by key (stable) and writes the
// sorted lines to `uemp`.
KeyedGroup key_and_sort(const std::vector<const Line*>& lines, const SortMergeOptions& opt, size_t call_width,
                        const std::string& file, const fs::path& temp, const fs::path& uemp) {
    KeyedGroup g;
    g.keyed.reserve(lines.size());
    size_t bytes = 0;
    for (const Line* l : lines) bytes += l->text.size();
    reserve_large(g.keys, lines.size() * (call_width + 32));
    reserve_large(g.keyed_text, bytes + bytes / 2 + lines.size() * 64);
    reserve_large(g.c0_text, bytes + lines.size() * 16);
    WorkRecord w;
    std::string qsl;
    for (const Line* l : lines) {
        // Each line was checked when the file was read.
        each_sort_line(l->text, file, [&](const SortRecord& r, std::string_view) {
            Keyed k;
            const std::string key = sort_key(r, opt.sort_key_type, opt.Check17, call_width);
            k.prefix = 0;
            for (size_t i = 0; i < 8; ++i)
                k.prefix = (k.prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
            k.key_at = g.keys.size();
            k.key_size = key.size();
            g.keys += key;
            k.keyed_at = g.keyed_text.size();
            append_keyed(g.keyed_text, key, r);
            k.keyed_size = g.keyed_text.size() - k.keyed_at;
            qsl = c0_route(r.route, opt.QSL_Q);
            qsl += "  ";
            c0_record_into(w, r, qsl);
            k.c0_at = g.c0_text.size();
            append_work_record(g.c0_text, w, WorkLayout::WithVariants);
            k.c0_size = g.c0_text.size() - k.c0_at;
            g.keyed.push_back(k);
        });
    }
    write_file_atomic(temp, g.keyed_text, Flush::RunWork);
    const std::string_view keys = g.keys;
    std::stable_sort(g.keyed.begin(), g.keyed.end(), [keys](const Keyed& a, const Keyed& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return keys.substr(a.key_at, a.key_size) < keys.substr(b.key_at, b.key_size);
    });
    BufferedAtomicFile sorted(uemp, Flush::RunWork);
    append_sorted(sorted, g, g.keyed_text, &Keyed::keyed_at, &Keyed::keyed_size);
    sorted.commit();
    return g;
}

// The "_c0.csv" record of a sorted contact, into a record kept from contact to contact.
void c0_record_into(WorkRecord& w, const SortRecord& r, const std::string& qsl) {
    w.base_call = r.base_call;
    w.portable = r.portable;
    w.date = slash_date(r.date);
    w.time = colon_time(r.time);
    w.rst_sent = r.rst_sent;
    w.rst_rcvd = r.rst_rcvd;
    w.band = r.band;
    w.mode = r.mode;
    w.code = r.code;
    w.gl = r.gl;
    w.qsl = qsl;
    w.name = r.name;
    w.qth = r.qth;
    w.rmks1 = r.rmks1;
    w.rmks2 = r.rmks2;
    w.variant1 = r.variant1;
    w.variant2 = r.variant2;
    w.variant3 = r.variant3;
    w.variant4 = r.variant4;
    w.call = r.call;
}

WorkRecord c0_record(const SortRecord& r, const std::string& qsl) {
    WorkRecord w;
    c0_record_into(w, r, qsl);
    return w;
}

// Counts a run of contacts sorted by base call and hands each contact to `once` or
// `several` by its station.
template <class Once, class Several>
StationCounts split_stations(const std::vector<Line>& recs, Once once, Several several) {
    StationCounts c;
    c.sort_rec_kazu = static_cast<int64_t>(recs.size());
    for (size_t i = 0; i < recs.size();) {
        size_t j = i + 1;
        while (j < recs.size() && recs[j].base_call == recs[i].base_call) ++j;
        if (j - i == 1) {
            ++c.tan_rec_kazu;
            once(recs[i]);
        } else {
            c.fuku_rec_kazu += static_cast<int64_t>(j - i);
            for (size_t k = i; k < j; ++k) several(recs[k]);
        }
        i = j;
    }
    return c;
}

fs::path with_cn_name(const fs::path& out_name_con0) {
    std::string s = out_name_con0.string();
    const std::string tail = "_c0.csv";
    if (s.size() >= tail.size() && equals_nocase(std::string_view(s).substr(s.size() - tail.size()), tail))
        s.replace(s.size() - tail.size(), tail.size(), "_cn.csv");
    return fs::path(s);
}

}  // namespace

std::string slash_date(const std::string& d) {
    const std::string_view s(d);
    return left_chars(s, 2) + "/" + left_chars(s.substr(std::min<size_t>(2, s.size())), 2) + "/" + right_chars(s, 2);
}

std::string colon_time(const std::string& t) {
    return left_chars(t, 2) + ":" + right_chars(t, 3);
}

std::string c0_route(const std::string& route, const std::string& QSL_Q) {
    if (route != "J" && route != QSL_Q) return route;
    return QSL_Q.empty() ? " " : QSL_Q;
}

std::string sort_key(const SortRecord& r, int32_t type, bool Check17, size_t call_width) {
    const std::string band = band_part(r.band, Check17);
    const std::string mode = mode_part(r.mode);
    switch (type) {
        case 1: return pad_only(r.base_call, std::max<size_t>(14, call_width)) + band + mode + r.date + r.time;
        case 2: return pad_only(r.base_call, std::max<size_t>(14, call_width)) + r.date + r.time + band + mode;
        case 3: return manager_part(r) + pad_only(r.base_call, call_width) + band + mode + r.date + r.time;
        case 4: return manager_part(r) + pad_only(r.base_call, call_width) + r.date + r.time + band + mode;
        default: return {};
    }
}

namespace {

// The lines of "Sort-in.csv" sorted by base call (they stand in its mapping).
struct SortedIn {
    std::unique_ptr<MappedFile> file;
    std::vector<Line> lines;
};

// "Sort-in.csv" sorted by base call and written to "Sort-out.csv"; gives the sorted lines,
// which are the lines of "Sort-out.csv" in its order.
SortedIn sort_in_by_base_call(const fs::path& W) {
    const fs::path in = W / kSortInName;
    SortedIn sorted;
    sorted.file = std::make_unique<MappedFile>(in);
    const std::string_view text = sorted.file->text();
    sorted.lines = sort_lines(text, path_text(in));
    std::vector<Line>& lines = sorted.lines;
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.base_call < b.base_call; });
    BufferedAtomicFile out(W / kSortOutName, Flush::RunWork);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i + kAhead < lines.size()) prefetch_line(lines[i + kAhead].text.data());
        append_line(out, lines[i].text);
    }
    out.commit();
    return sorted;
}

// Splits the lines of "Sort-out.csv" into stations worked once and several times, keys,
// sorts and merges them into `out_name_con0` by the options.
StationCounts temp_sep(ProgramContext& io, const fs::path& W, const fs::path& out_name_con0,
                       const SortMergeOptions& opt, const std::vector<Line>& lines) {
    io.trace.line("Private sub temp_sep()");
    status(io, "　単／複　ＱＳＯに分割中");
    const std::string file = path_text(W / kSortOutName);
    std::vector<const Line*> once, several;
    const StationCounts counts = split_stations(
        lines, [&](const Line& l) { once.push_back(&l); }, [&](const Line& l) { several.push_back(&l); });
    size_t call_width = 0;
    for (const Line& l : lines) call_width = std::max(call_width, char_count(l.base_call));
    {
        BufferedAtomicFile s(W / "semp_s.csv", Flush::RunWork), d(W / "semp_d.csv", Flush::RunWork);
        for (const Line* l : once) append_line(s, l->text);
        for (const Line* l : several) append_line(d, l->text);
        s.commit();
        d.commit();
    }

    std::vector<KeyedGroup> groups;  // "_c0.csv" holds their lines one group after the other
    if (opt.wakeru_flag != 1) {
        io.trace.line("Private sub sort_wakenai_c()_1");
        status(io, "　最　終　処　理　中");
        std::vector<const Line*> all;
        all.reserve(once.size() + several.size());
        all.insert(all.end(), once.begin(), once.end());
        io.trace.line("Private sub sort_wakenai_c()_2");
        all.insert(all.end(), several.begin(), several.end());
        io.trace.line("Private sub sort_wakenai_c()_3_sort");
        groups.push_back(key_and_sort(all, opt, call_width, file, W / "temp_s.csv", W / "uemp_s.csv"));
        io.trace.line("Private sub sort_wakenai_c_4()");
    } else {
        io.trace.line("Private sub sort_wakeru_c()_1");
        status(io, "　最　終　処　理　中");
        io.trace.line("Private sub sort_wakeru_c()_2_sort");
        groups.push_back(key_and_sort(once, opt, call_width, file, W / "temp_s.csv", W / "uemp_s.csv"));
        io.trace.line("Private sub sort_wakeru_c()_3");
        io.trace.line("Private sub sort_wakeru_c()_4_sort");
        groups.push_back(key_and_sort(several, opt, call_width, file, W / "temp_d.csv", W / "uemp_d.csv"));
        io.trace.line("Private sub temp_marge()");
        status(io, (path_text(with_cn_name(out_name_con0)) + "  に変換中").c_str());
    }
    BufferedAtomicFile c0(out_name_con0, Flush::RunWork);
    for (const KeyedGroup& g : groups) append_sorted(c0, g, g.c0_text, &Keyed::c0_at, &Keyed::c0_size);
    c0.commit();
    return counts;
}

}  // namespace

void sort_by_base_call(ProgramContext& io, const fs::path& W) {
    (void)io;
    sort_in_by_base_call(W);
}

void Henkan_out_name_con(ProgramContext& io, const fs::path& W, const fs::path& out_name_con0, const SortMergeOptions& opt) {
    io.trace.line("Private sub Henkan_out_name_con()");
    const fs::path in = W / kSortInName;
    const std::string text = read_whole_file(in);
    WorkRecordWriter out(out_name_con0, WorkLayout::WithVariants);
    each_sort_line(text, path_text(in), [&](const SortRecord& r, std::string_view) {
        const std::string route = c0_route(r.route, opt.QSL_Q);
        WorkRecord w = c0_record(r, route + opt.QSL_S + " ");
        // A No-QSL contact loses its manager text (a text of blanks means no manager).
        if (route == "N" && !Trim(r.mng).empty()) {
            w.rmks1 = replace_cp932(w.rmks1, r.mng, "");
            w.rmks2 = replace_cp932(w.rmks2, r.mng, "");
        }
        out.write(w);
    });
    out.commit();
}

StationCounts count_tan_fuku(ProgramContext& io, const fs::path& W) {
    io.trace.line("Private sub count_tan_fuku()");
    status(io, "　単／複　カウント中");
    const fs::path in = W / kSortOutName;
    const std::string text = read_whole_file(in);
    return split_stations(sort_lines(text, path_text(in)), [](const Line&) {}, [](const Line&) {});
}

StationCounts ztoh_sort(ProgramContext& io, const fs::path& W, const fs::path& out_name_con0, const SortMergeOptions& opt) {
    io.trace.line("Private sub ztoh_conv()_sort");
    if (opt.sort_key_type == 0) {
        Henkan_out_name_con(io, W, out_name_con0, opt);
        io.trace.line("Private sub ztoh_conv()_sort");
        sort_by_base_call(io, W);
        return count_tan_fuku(io, W);
    }
    // The sorted lines go on in memory as well as to "Sort-out.csv".
    const SortedIn sorted = sort_in_by_base_call(W);
    return temp_sep(io, W, out_name_con0, opt, sorted.lines);
}

}  // namespace wavecart
