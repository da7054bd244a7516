/*
 * Writes and reads the intermediate contact file that links the log readers to the conversion.
 * Zlog1Writer filters contacts by operator, collects the quoted lines in memory and passes them on
 * in blocks; read_zlog1 parses them back into Contact objects. The field order in values(),
 * from_values() and write() must stay the same, since the file has no column names.
 */
#include "core/input/zlog1.h"

#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"

namespace wavecart {

std::vector<std::string> Contact::values() const {
    return {YYYY, qso_month, qso_day, qso_time, qso_call, qso_his, qso_my,
            qso_band, qso_mode, qso_op, qso_memo, qso_freq, qso_rcvd};
}

// at() throws on a list that is too short; values after the 13th are ignored.
Contact Contact::from_values(const std::vector<std::string>& v) {
    Contact c;
    c.YYYY = v.at(0);
    c.qso_month = v.at(1);
    c.qso_day = v.at(2);
    c.qso_time = v.at(3);
    c.qso_call = v.at(4);
    c.qso_his = v.at(5);
    c.qso_my = v.at(6);
    c.qso_band = v.at(7);
    c.qso_mode = v.at(8);
    c.qso_op = v.at(9);
    c.qso_memo = v.at(10);
    c.qso_freq = v.at(11);
    c.qso_rcvd = v.at(12);
    return c;
}

OperatorFilter operator_filter(const AppState& st) {
    OperatorFilter f;
    f.name = std::string(Trim(st.reader.op_name_filter));
    // A ticked option with a blank name leaves the filter off, so all contacts pass.
    f.active = st.settings.Check02 == "1" && !f.name.empty();
    return f;
}

std::filesystem::path zlog1_path(const AppState& st) { return st.drive_path / "zlog_1.txt"; }

// "zlog_1.txt" outlasts the Convert (the QSOBank export reads it afterwards): a lasting file.
Zlog1Writer::Zlog1Writer(AppState& st, std::optional<OperatorFilter> filter)
    : st_(st), filter_(std::move(filter)), file_(zlog1_path(st), Flush::Lasting) {}

bool Zlog1Writer::write(const Contact& c) {
    if (filter_ && !filter_->passes(c)) return false;
    const std::string_view values[] = {c.YYYY,     c.qso_month, c.qso_day, c.qso_time, c.qso_call,
                                       c.qso_his,  c.qso_my,    c.qso_band, c.qso_mode, c.qso_op,
                                       c.qso_memo, c.qso_freq,  c.qso_rcvd};
    append_record_views(line_, values, std::size(values), QuoteRule::Double);
    // Lines go to the file in blocks, not one write each.
    if (line_.size() >= 1 << 16) {
        file_.write(line_);
        line_.clear();
    }
    // Both counters rise when the line is buffered, so they do not show that the file has been
    // committed.
    ++written_;
    ++st_.counters.zlog1_rec_count;
    return true;
}

void Zlog1Writer::commit() {
    // Hands over the rest below the block size first; without this the last contacts would be
    // missing from the file.
    file_.write(line_);
    line_.clear();
    file_.commit();
}

std::vector<Contact> read_zlog1(const std::filesystem::path& path) {
    const std::string text = read_whole_file(path);
    RecordReader reader(text);
    std::vector<Contact> out;
    std::vector<std::string> values;
    while (reader.next(values)) {
        if (values.size() == 1 && values[0].empty()) continue;  // a blank line
        // Checked here so that the error names the file and line instead of from_values() failing
        // on a missing value.
        if (values.size() < 13)
            throw InputError(path_text(path), reader.line_number(), "13 個の項目がありません");
        out.push_back(Contact::from_values(values));
    }
    return out;
}

}  // namespace wavecart
