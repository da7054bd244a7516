#include "core/pipeline/country_split.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/input/zlog1.h"
#include "core/pipeline/fixed_text.h"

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

std::vector<std::string> Zlog2Record::values() const {
    return {qso_dxcc, qso_date6, qso_time, qso_call, qso_his, qso_my,    qso_base_call,
            qso_port, qso_band_freq, qso_mode, reserved, dx_item, code,  qth,
            state_name, qso_call2, qso_op, qso_memo, qso_rcvd};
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

long bak_sep1(AppState& st, const CountryTables& t, bool Check17) {
    st.trace.line("Private sub bak_sep1()");
    st.ui.status("  変\u3000換\u3000処\u3000理\u3000中．．．．．", 2);
    const auto in_path = zlog1_path(st);
    const auto out_path = zlog2_path(st);
    st.ui.progress_range(CountLines(in_path) + 4);

    const MappedFile in(in_path);
    AtomicFile file(out_path);
    std::string out;  // lines not yet handed to the file
    out.reserve(1 << 17);
    RecordReader reader(in.text());
    std::vector<std::string> v;
    long count = 0;
    while (reader.next(v)) {
        if (v.size() == 1 && v[0].empty()) continue;  // a blank line
        if (v.size() != 13) throw item_count_error(in_path, reader.line_number(), 13, v.size());
        const std::string& YYYY = v[0];
        const std::string& qso_call = v[4];
        const std::string& qso_band = v[7];
        const std::string& qso_freq = v[11];

        std::string date6 = std::string(right_chars(YYYY, 2)) + std::string(right_chars("0" + v[1], 2)) +
                            std::string(right_chars("0" + v[2], 2));
        const std::string_view time = Trim(v[3]);
        const std::string_view band_freq = Trim(Check17 && !Trim(qso_freq).empty() ? qso_freq : qso_band);

        const CallSplit split = split_call(qso_call);
        std::string dxcc = cty_conv_lookup(t, get_entity(t, split.lookup_call));
        const DxccData data = get_dxcc_mas(t, dxcc);

        const std::string_view values[] = {dxcc,          date6,        time,         qso_call,  Trim(v[5]),
                                           v[6],          split.base_call, split.port, band_freq, v[8],
                                           "",            "",           data.code,    data.name, "",
                                           qso_call,      v[9],         v[10],        v[12]};
        append_record_views(out, values, Zlog2Record::kItems);
        if (out.size() >= 1 << 16) {
            file.write(out);
            out.clear();
        }
        ++count;
        st.ui.progress(count);
    }
    file.write(out);
    file.commit();
    st.ui.progress(0);
    return count;
}

}  // namespace wavecart
