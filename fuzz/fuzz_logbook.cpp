// The logbook import files the grid editors open ("_hn.csv", "_cn.csv") on any bytes: the
// file is read as the editors read it, and when it reads, the records are saved as the
// editors save them and read back: the same records, a double quote inside a value saved as
// '. A file that is no logbook file may only be an InputError naming a line.
#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/pipeline/logbook_record.h"
#include "fuzz/support.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wavecart;
    static const fuzz::OwnFolder own("fuzz-logbook");
    const fs::path& dir = own.path();
    const fs::path file = dir / "cq_hn.csv";
    write_file_atomic(file, std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<LogbookRecord> records;
    try {
        records = read_logbook_file(file);
    } catch (const InputError& e) {
        if (e.line() < 1 || e.reason().empty()) std::abort();
        return 0;
    }
    write_logbook_file(file, records);
    const std::vector<LogbookRecord> back = read_logbook_file(file);
    if (back.size() != records.size()) std::abort();
    for (size_t i = 0; i < back.size(); ++i) {
        LogbookRecord expected = records[i];
        for (std::string* f : expected.fields()) std::replace(f->begin(), f->end(), '"', '\'');
        if (!(back[i] == expected)) std::abort();
    }
    return 0;
}
