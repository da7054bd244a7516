// Whole work files for tests, through the conversion's own record reader and writer
// (each_sort_line, each_work_record, SortRecordWriter, WorkRecordWriter).
#pragma once
#include "core/frame/atomic_file.h"
#include "core/frame/paths.h"
#include "core/pipeline/work_records.h"
#include "core/pipeline/work_stream.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart::test {

// The callback drops the reader's second argument and copies just the parsed record, so the vector
// keeps the order in which each_sort_line reports them.
inline std::vector<SortRecord> sort_records(std::string_view text, const std::string& file) {
    std::vector<SortRecord> out;
    each_sort_line(text, file, [&](const SortRecord& r, std::string_view) { out.push_back(r); });
    return out;
}

// The loaded text is a temporary that lives until the inner call returns, which is long enough
// because the records are collected within that call.
inline std::vector<SortRecord> sort_records(const std::filesystem::path& path) {
    return sort_records(read_whole_file(path), path_text(path));
}

inline std::vector<WorkRecord> work_records(std::string_view text, WorkLayout layout, const std::string& file) {
    std::vector<WorkRecord> out;
    each_work_record(text, file, layout, [&](const WorkRecord& r) { out.push_back(r); });
    return out;
}

// Hands the path straight to the reader's path overload, where sort_records loads the text first.
inline std::vector<WorkRecord> work_records(const std::filesystem::path& path, WorkLayout layout) {
    std::vector<WorkRecord> out;
    each_work_record(path, layout, [&](const WorkRecord& r) { out.push_back(r); });
    return out;
}

inline void write_sort_file(const std::filesystem::path& path, const std::vector<SortRecord>& records) {
    SortRecordWriter w(path);
    for (const auto& r : records) w.write(r);
    // Commit comes after the last record, so an exception from write leaves without it. An empty
    // vector still commits.
    w.commit();
}

inline void write_work_file(const std::filesystem::path& path, const std::vector<WorkRecord>& records,
                            WorkLayout layout) {
    // Read the file back with this same layout.
    WorkRecordWriter w(path, layout);
    for (const auto& r : records) w.write(r);
    w.commit();
}

}  // namespace wavecart::test
