// A program folder with a fresh saved set and configuration, the clock fixed, and the main
// window loaded on it offscreen.
#pragma once
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/settings/ini.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace wavecart::test {

inline QString u(const char* s) { return QString::fromUtf8(s); }
inline std::string sj(const char* utf8) { return utf8_to_cp932(utf8); }

inline const QColor kBlue(0, 0, 255);
inline const QColor kBlack(0, 0, 0);
inline const QColor kGreen(0, 128, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kDarkRed(128, 0, 0);
inline const QColor kLightCyan(0, 255, 255);

class OptionsWindow : public testing::Test {
protected:
    void SetUp() override {
        set_now(DateTime{2024, 3, 5, 10, 20, 30});
        fs::create_directories(dir.path() / "Work");
        AppState setup(ui);
        prepare(setup);
        ini::make_Wavecart_cfg_ini(setup);
        ini::ini_write_cfg(setup);
        ini::make_Wavecart_new_ini(setup);
    }
    void TearDown() override { set_now(std::nullopt); }

    void prepare(AppState& s) {
        s.strPath = dir.path() / "";
        s.data_path = s.strPath;
        s.drive_path = dir.path() / "Work" / "";
        s.prov_mas_path = dir.path() / "Prov" / "";
    }

    // Changes keys of the saved set or the configuration before the window loads.
    template <class Edit>
    void edit_saved_set(Edit&& edit) {
        AppState s(ui);
        prepare(s);
        ini::ini_read_new(s);
        edit(s.settings);
        ini::ini_write_new(s);
    }
    template <class Edit>
    void edit_cfg(Edit&& edit) {
        AppState s(ui);
        prepare(s);
        ini::ini_read_cfg(s);
        edit(s.settings);
        ini::ini_write_cfg(s);
    }

    // What start-up has done, then the window's load.
    Wavecart* load() {
        prepare(st);
        ini::ini_read_new(st);
        ini::ini_read_cfg(st);
        return forms.get<Wavecart>();
    }

    fs::path work_copy() const { return dir.path() / "Wavecart.ini"; }
    fs::path saved_set() const { return dir.path() / "Wavecart_new.ini"; }
    void forget_settings_files() {
        fs::remove(work_copy());
        fs::remove(saved_set());
    }
    // The value of a key in the main section of a settings file, as the next start reads it.
    std::string stored(const fs::path& file, std::string Settings::*key) {
        AppState s(ui);
        prepare(s);
        if (file == saved_set())
            ini::ini_read_new(s);
        else
            ini::ini_read(s);
        return s.settings.*key;
    }

    ScriptedUi ui;
    TempDir dir;
    AppState st{ui};
    Forms forms{st};
};

}  // namespace wavecart::test
