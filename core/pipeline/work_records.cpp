/*
 * Turns sort records and work records into quoted lines and back. Tables of member pointers give
 * the item order, and writing and reading go through the same tables, so the two directions cannot
 * drift apart. Appending gathers views of the members; reading hands the parser pointers to the
 * members themselves, then checks the item count. The writer classes append to the buffer of an
 * atomic file, which needs commit() at the end.
 */
#include "core/pipeline/work_records.h"

#include "core/frame/errors.h"
#include "core/frame/records.h"

#include <array>

namespace wavecart {

namespace {

// The members in item order; nullptr marks a reserved item, always empty.
using SortMember = std::string SortRecord::*;
// The position in this table is the item's place in the line, so reordering it changes the file
// format. A missing entry would still compile: the array's tail would be nullptr and count as
// reserved.
constexpr std::array<SortMember, SortRecord::kItems> kSortItems = {
    &SortRecord::base_call, &SortRecord::portable, &SortRecord::code,     nullptr,
    &SortRecord::band,      &SortRecord::mode,     &SortRecord::name,     &SortRecord::route,
    &SortRecord::gl,        nullptr,               &SortRecord::date,     &SortRecord::time,
    &SortRecord::rst_sent,  &SortRecord::rst_rcvd, &SortRecord::qth,      &SortRecord::rmks1,
    &SortRecord::rmks2,     &SortRecord::mng,      &SortRecord::variant1, &SortRecord::variant2,
    &SortRecord::variant3,  &SortRecord::variant4, &SortRecord::call,
};

using WorkMember = std::string WorkRecord::*;
constexpr std::array<WorkMember, 20> kWorkItems = {
    &WorkRecord::base_call, &WorkRecord::portable, &WorkRecord::date,     &WorkRecord::time,
    &WorkRecord::rst_sent,  &WorkRecord::rst_rcvd, &WorkRecord::band,     &WorkRecord::mode,
    &WorkRecord::code,      &WorkRecord::gl,       &WorkRecord::qsl,      &WorkRecord::name,
    &WorkRecord::qth,       &WorkRecord::rmks1,    &WorkRecord::rmks2,    &WorkRecord::variant1,
    &WorkRecord::variant2,  &WorkRecord::variant3, &WorkRecord::variant4, &WorkRecord::call,
};
// The order of kWorkItems without the four variants, which moves the call from index 19 to index
// 15.
constexpr std::array<WorkMember, 16> kChosenItems = {
    &WorkRecord::base_call, &WorkRecord::portable, &WorkRecord::date,  &WorkRecord::time,
    &WorkRecord::rst_sent,  &WorkRecord::rst_rcvd, &WorkRecord::band,  &WorkRecord::mode,
    &WorkRecord::code,      &WorkRecord::gl,       &WorkRecord::qsl,   &WorkRecord::name,
    &WorkRecord::qth,       &WorkRecord::rmks1,    &WorkRecord::rmks2, &WorkRecord::call,
};

// The pointer carries no length. Callers pair it with WorkRecord::items for the same layout;
// walking 20 entries of the 16-item table would run off its end.
const WorkMember* work_items(WorkLayout layout) {
    return layout == WorkLayout::WithVariants ? kWorkItems.data() : kChosenItems.data();
}

void check_count(size_t have, size_t want, const std::string& file, long line) {
    if (have != want)
        throw InputError(file, line,
                         "項目の数が " + std::to_string(have) + " 個です（" + std::to_string(want) + " 個のはずです）");
}

}  // namespace

void append_sort_record(std::string& out, const SortRecord& r) {
    // Views start out empty, so a reserved item that is skipped below is still written, as an
    // empty value. They point into `r` and are used up before the function returns.
    std::array<std::string_view, SortRecord::kItems> views;
    for (size_t i = 0; i < views.size(); ++i)
        if (kSortItems[i]) views[i] = r.*kSortItems[i];
    append_record_views(out, views.data(), views.size(), QuoteRule::Double);
}

void append_work_record(std::string& out, const WorkRecord& r, WorkLayout layout) {
    const size_t n = WorkRecord::items(layout);
    const WorkMember* members = work_items(layout);
    // Sized for the larger layout; with Chosen the last four entries stay unused, since `n` is
    // what is passed on.
    std::array<std::string_view, 20> views;
    for (size_t i = 0; i < n; ++i) views[i] = r.*members[i];
    append_record_views(out, views.data(), n, QuoteRule::Double);
}

void assign_sort_record(SortRecord& r, const std::vector<std::string>& values, const std::string& file, long line) {
    // Checked before the first assignment, so a line of the wrong length leaves `r` as it was.
    check_count(values.size(), SortRecord::kItems, file, line);
    for (size_t i = 0; i < SortRecord::kItems; ++i)
        if (kSortItems[i]) r.*kSortItems[i] = values[i];
}

// Parses directly into the members, before the count is known. After a false return or an error,
// `r` must not be taken for the previous record: its base call, for one, is already empty when
// false is returned.
bool read_sort_line(std::string_view line, SortRecord& r, const std::string& file, long line_number) {
    std::string reserved;  // items 4 and 10
    std::array<std::string*, SortRecord::kItems> targets;
    // Both reserved items share one throwaway string, so each of the 23 targets is a real string
    // and none needs a null test.
    for (size_t i = 0; i < SortRecord::kItems; ++i) targets[i] = kSortItems[i] ? &(r.*kSortItems[i]) : &reserved;
    const size_t values = parse_record(line, targets.data(), targets.size());
    // Has to come before the count check, which would reject a blank line as 1 item instead of 23.
    // A single value that is not empty does go on to that error.
    if (values == 1 && targets[0]->empty()) return false;  // a blank line
    check_count(values, SortRecord::kItems, file, line_number);
    return true;
}

bool read_work_record(RecordReader& reader, WorkRecord& r, WorkLayout layout, const std::string& file) {
    const size_t n = WorkRecord::items(layout);
    const WorkMember* members = work_items(layout);
    std::array<std::string*, 20> targets;
    for (size_t i = 0; i < n; ++i) targets[i] = &(r.*members[i]);
    size_t values = 0;
    // `r` is filled in place on every pass, so a skipped blank line has already overwritten its
    // first item; the next record then replaces it.
    while (reader.next(targets.data(), n, values)) {
        if (values == 1 && targets[0]->empty()) continue;  // a blank line
        check_count(values, n, file, reader.line_number());
        // No target points at the variants in this layout. Without the clearing, a record object
        // used before would carry its old variants into this one.
        if (layout == WorkLayout::Chosen) {  // the variants read back empty
            r.variant1.clear();
            r.variant2.clear();
            r.variant3.clear();
            r.variant4.clear();
        }
        return true;
    }
    return false;
}

// The buffer is tested for fullness after the whole line is in it. The count covers records handed
// over, whether or not commit() follows.
void SortRecordWriter::write(const SortRecord& r) {
    append_sort_record(file_.buffer(), r);
    ++written_;
    file_.flush_if_full();
}

void SortRecordWriter::commit() { file_.commit(); }

// The layout is fixed when the writer is built, so one file cannot mix 16-item and 20-item lines.
void WorkRecordWriter::write(const WorkRecord& r) {
    append_work_record(file_.buffer(), r, layout_);
    ++written_;
    file_.flush_if_full();
}

void WorkRecordWriter::commit() { file_.commit(); }

}  // namespace wavecart
