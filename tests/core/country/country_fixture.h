// A program folder with a work folder and the small country fixtures laid into it.
#pragma once
#include "core/run/app_state.h"
#include "core/pipeline/country.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace wavecart::test {

struct CountryFolder {
    TempDir dir;
    ScriptedUi ui;
    AppState st{ui};
    CountryTables t;

    CountryFolder() {
        st.strPath = dir.path();
        st.drive_path = dir.path() / "Work";
        fs::create_directories(st.drive_path);
        for (const char* name : {"cty.dat", "cty_conv.txt", "dxcc_mas.txt"})
            fs::copy_file(fixture(std::string("country/") + name), dir.path() / name);
        st.dxcc_mas_file = dir.path() / "dxcc_mas.txt";
    }
    fs::path program(const std::string& name) const { return dir.path() / name; }
    fs::path work(const std::string& name) const { return st.drive_path / name; }
};

// Tables holding only the given short prefixes (prefix, primary), in that order.
inline CountryTables short_tables(const std::vector<std::pair<std::string, std::string>>& prefixes) {
    CountryTables t;
    for (const auto& [p, primary] : prefixes) {
        t.cty_prefix.push_back(p);
        t.cty_primary.push_back(primary);
        t.short_index.emplace(p, primary);
    }
    return t;
}

}  // namespace wavecart::test
