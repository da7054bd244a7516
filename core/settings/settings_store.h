// What the settings readers and writers, the window-position store and the phrase files
// work on: the program folder, every setting, the file selection, the position file as
// loaded, and where the settings module found the reference masters. The run's state
// builds on it.
#pragma once
#include "core/frame/program_context.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace wavecart {

struct SettingsStore : ProgramContext {
    explicit SettingsStore(Ui& ui_) : ProgramContext(ui_) {}

    std::filesystem::path strPath;  // the program folder
    Settings settings;
    IniState ini_state;  // the settings file selected last and what the file read last said
    // The window-position file as start-up loaded it; each position save or restore puts a
    // fresh instance here.
    std::unique_ptr<CIniFile> m_ini;

    std::filesystem::path dxcc_mas_file;  // the country master (strPath/dxcc_mas.txt when present)
    std::filesystem::path prov_mas_path;  // default folder of the province masters (strPath/Prov/)

    // Settings files whose save failed and was told, each with the command that told it
    // (ini::report_save_failure).
    std::map<std::string, long> save_failures_told;
};

}  // namespace wavecart
