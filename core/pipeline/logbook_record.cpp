/*
 * Turns contact records into lines of quoted values and back. Both directions walk the members
 * through fields(), so its order decides which value lands in which column. The whole-file
 * functions loop over the single-record ones, and writing collects all the text before it touches
 * the disk.
 */
#include "core/pipeline/logbook_record.h"

#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/frame/text_lines.h"

namespace wavecart {

const std::array<const char*, LogbookRecord::kFields> kLogbookFieldNames = {
    "Call", "Date", "Time", "His", "My", "Freq", "Mode", "Code", "G・L", "QSL", "His Name", "QTH",
    "Remarks1", "Remarks2", "Flag"};

// Must list exactly kFields pointers: a shorter list would still compile and leave null pointers
// at the end, which the loops dereference. The overload below has to keep the same order.
std::array<const std::string*, LogbookRecord::kFields> LogbookRecord::fields() const {
    return {&Call, &Date, &Time, &His, &My, &Freq, &Mode, &Code, &GL, &QSL, &Name, &QTH, &Rmks1, &Rmks2, &Flag};
}

std::array<std::string*, LogbookRecord::kFields> LogbookRecord::fields() {
    return {&Call, &Date, &Time, &His, &My, &Freq, &Mode, &Code, &GL, &QSL, &Name, &QTH, &Rmks1, &Rmks2, &Flag};
}

void append_logbook_record(std::string& out, const LogbookRecord& r) {
    std::array<std::string_view, LogbookRecord::kFields> views;
    const auto f = r.fields();
    for (size_t i = 0; i < views.size(); ++i) views[i] = *f[i];
    append_record_views(out, views.data(), views.size(), QuoteRule::Apostrophe);
}

LogbookReader::LogbookReader(std::string_view text, std::string file) : lines_(text), file_(std::move(file)) {}

bool LogbookReader::next(LogbookRecord& r) {
    // One record per line: the logbook's files hold no line end inside a value.
    std::string_view line;
    if (!lines_.next(line)) return false;
    std::vector<std::string> values = parse_record(line);
    // Checked before anything is moved, so a bad line leaves r unchanged and the loop below stays
    // within the fifteen pointers.
    if (values.size() != LogbookRecord::kFields)
        throw InputError(file_, lines_.number(),
                         "項目の数が " + std::to_string(values.size()) + " です（15 項目が必要です）");
    auto f = r.fields();
    for (size_t i = 0; i < values.size(); ++i) *f[i] = std::move(values[i]);
    return true;
}

std::vector<LogbookRecord> read_logbook_file(const std::filesystem::path& path) {
    std::string text;
    try {
        text = read_whole_file(path);
    } catch (const std::filesystem::filesystem_error&) {
        throw InputError(path_text(path), 0, "ファイルを読み込めません");
    }
    std::vector<LogbookRecord> out;
    LogbookReader reader(text, path_text(path));
    // One record serves every line: push_back copies it, and next() then overwrites all its
    // fields.
    LogbookRecord r;
    while (reader.next(r)) out.push_back(r);
    return out;
}

void write_logbook_file(const std::filesystem::path& path, const std::vector<LogbookRecord>& records) {
    std::string text;
    text.reserve(records.size() * 96);
    for (const LogbookRecord& r : records) append_logbook_record(text, r);
    write_file_atomic(path, text);
}

}  // namespace wavecart
