// A commit's record on any bytes (the work folder's files are outside input): reading never
// fails but by saying no, and a record it reads is written back to the same record.
#include "core/frame/commit_record.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wavecart;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CommitRecord r;
    if (!read_record(text, r)) return 0;
    for (const RecordEntry& e : r.entries)
        if (!e.target.is_absolute() || e.target.filename().empty()) std::abort();
    CommitRecord again;
    if (!read_record(record_text(r), again) || record_text(again) != record_text(r)) std::abort();
    return 0;
}
