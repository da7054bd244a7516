// A program folder laid for a whole Convert: the reference files of tests/fixtures/convert,
// the settings files, a logbook database with one earlier contact, and a log folder.
#pragma once
#include "core/run/app_state.h"
#include "tests/support/files.h"

#include <filesystem>
#include <string>

namespace wavecart::test {

class ConvertFolder {
public:
    ConvertFolder();
    const fs::path& prog() const { return prog_; }  // the program folder
    const fs::path& logs() const { return logs_; }  // the folder of the input logs
    // Points the state's folders at the program folder, lays the settings files (defaults,
    // then the paths of this folder) and reads them into st.settings.
    void lay(AppState& st);
    // Copies tests/fixtures/convert/<name> into the log folder and returns its path.
    fs::path log(const std::string& name) const;

private:
    TempDir dir_;
    fs::path prog_, logs_;
};

}  // namespace wavecart::test
