// Record-at-a-time passes over the "_h0.csv"/"_c0.csv" work files, on the work records'
// one reader and writer: a pass holds one record at a time, never the whole file's records.
#pragma once
#include "core/frame/atomic_file.h"
#include "core/frame/mapped_file.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/frame/text_lines.h"
#include "core/pipeline/work_records.h"

#include <filesystem>
#include <string>
#include <vector>

namespace wavecart {

// Hands each record of the text (read from `file`) or of the file to `fn(WorkRecord&)`, in file order. Blank lines are
// skipped; a record with the wrong item count is an InputError naming the file and line.
template <class Fn>
void each_work_record(std::string_view text, const std::string& file, WorkLayout layout, Fn fn) {
    RecordReader reader(text);
    WorkRecord r;  // one record's storage serves every line
    while (read_work_record(reader, r, layout, file)) fn(r);
}

template <class Fn>
void each_work_record(const std::filesystem::path& path, WorkLayout layout, Fn fn) {
    const MappedFile text(path);
    each_work_record(text.text(), path_text(path), layout, fn);
}

// Hands each record of a "Sort-in.csv" file to `fn(SortRecord&, std::string_view line)`
// with the line it stands on (the work files hold one record per line), in file order.
template <class Fn>
void each_sort_line(std::string_view text, const std::string& file, Fn fn) {
    TextLines lines(text);
    std::string_view line;
    SortRecord r;  // one record's storage serves every line
    while (lines.next(line))
        if (read_sort_line(line, r, file, lines.number())) fn(r, line);
}

}  // namespace wavecart
