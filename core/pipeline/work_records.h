// The conversion's two work-file layouts: the sort record of "Sort-in.csv" (23 items) and
// the intermediate logbook record of the files ending in "_h0.csv" and "_c0.csv" (20 items
// until the No-QSL and manager post-pass chooses the remarks, 16 after it). Every pass
// writes and reads them through the functions here, on the shared quoted-record writer
// and reader: a double quote inside a value is doubled and never moves a field.
#pragma once
#include "core/frame/atomic_file.h"
#include "core/frame/records.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

// One line of "Sort-in.csv" (CP932 text). Items 4 and 10 of the line are reserved: always
// written empty, ignored when read.
struct SortRecord {
    std::string base_call;  // 1: base call, trimmed
    std::string portable;   // 2: portable part
    std::string code;       // 3: logbook code
    std::string band;       // 5: band or frequency
    std::string mode;       // 6: normalised mode
    std::string name;       // 7: operator's name
    std::string route;      // 8: route mark ("N", "M", "J", the default mark, a blank or the bureau mark)
    std::string gl;         // 9: grid locator
    std::string date;       // 11: "yymmdd"
    std::string time;       // 12: "hhmm" or "hh:mm" and the zone letter
    std::string rst_sent;   // 13
    std::string rst_rcvd;   // 14
    std::string qth;        // 15
    std::string rmks1;      // 16
    std::string rmks2;      // 17
    std::string mng;        // 18: the MNG text (blanks when no manager)
    std::string variant1;   // 19: Rmks1 without "@ "
    std::string variant2;   // 20: Rmks2 without "@ "
    std::string variant3;   // 21: Rmks1 built without the manager, without "@ "
    std::string variant4;   // 22: Rmks2 built without the manager, without "@ "
    std::string call;       // 23: the call as logged, trimmed

    static constexpr size_t kItems = 23;
    bool operator==(const SortRecord&) const = default;
};

// Which form of the "_h0.csv"/"_c0.csv" record a file holds.
enum class WorkLayout {
    WithVariants,  // 20 items: written by the per-contact conversion, read until the post-pass
    Chosen,        // 16 items: items 1 to 15 and the call, after the post-pass chose the remarks
};

// One line of "_h0.csv" or "_c0.csv" (CP932 text). In the 16-item form the four variants
// are not written and read back empty.
struct WorkRecord {
    std::string base_call;  // 1
    std::string portable;   // 2
    std::string date;       // 3: "yy/mm/dd"
    std::string time;       // 4: "hh:mm" and "J" or "U"
    std::string rst_sent;   // 5
    std::string rst_rcvd;   // 6
    std::string band;       // 7
    std::string mode;       // 8
    std::string code;       // 9
    std::string gl;         // 10
    std::string qsl;        // 11: route, sent and received marks (or the bureau mark)
    std::string name;       // 12
    std::string qth;        // 13
    std::string rmks1;      // 14
    std::string rmks2;      // 15
    std::string variant1;   // 16 (20-item form only)
    std::string variant2;   // 17
    std::string variant3;   // 18
    std::string variant4;   // 19
    std::string call;       // 20 (16 in the chosen form)

    static constexpr size_t items(WorkLayout layout) { return layout == WorkLayout::WithVariants ? 20 : 16; }
    bool operator==(const WorkRecord&) const = default;
};

// Appends one record line (CR LF ended) to `out`.
void append_sort_record(std::string& out, const SortRecord& r);
void append_work_record(std::string& out, const WorkRecord& r, WorkLayout layout);

// The values of one line into a record kept from line to line (its strings are assigned,
// their storage reused); an InputError naming `file` and `line` when the line does not hold
// exactly the layout's number of items.
void assign_sort_record(SortRecord& r, const std::vector<std::string>& values, const std::string& file, long line);
// The record of one line straight into `r`; false for a blank line, an InputError as
// above when the item count is wrong.
bool read_sort_line(std::string_view line, SortRecord& r, const std::string& file, long line_number);
// The next record of `reader` straight into `r` (blank lines skipped, the item count checked
// as above, `file` naming the text); false at the end of the text.
bool read_work_record(RecordReader& reader, WorkRecord& r, WorkLayout layout, const std::string& file);

// Writers of whole files: the file is replaced only at commit(), never left partial
// (rewriting a file in place is safe: the old file stays whole until the rename). They
// write the work files of one Convert (Flush::RunWork).
class SortRecordWriter {
public:
    explicit SortRecordWriter(const std::filesystem::path& path) : file_(path, Flush::RunWork) {}
    void write(const SortRecord& r);
    void commit();
    long written() const { return written_; }

private:
    BufferedAtomicFile file_;
    long written_ = 0;
};

class WorkRecordWriter {
public:
    WorkRecordWriter(const std::filesystem::path& path, WorkLayout layout)
        : file_(path, Flush::RunWork), layout_(layout) {}
    void write(const WorkRecord& r);
    void commit();
    long written() const { return written_; }

private:
    BufferedAtomicFile file_;
    WorkLayout layout_;
    long written_ = 0;
};

}  // namespace wavecart
