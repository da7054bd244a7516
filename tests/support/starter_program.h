// The program's windows on a freshly laid starter program folder (scripts/lay-program-folder.sh),
// for window tests that run the whole start-up. The folder is laid once per test program;
// each Program gets a copy whose configuration names the copy, and its own HOME.
#pragma once
#include "core/frame/paths.h"
#include "core/run/startup.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "ui/frame/startup_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace wavecart::test {

inline fs::path source_root() { return fs::path(WAVECART_TEST_FIXTURES).parent_path().parent_path(); }

struct Program {
    TempDir tmp;
    TempDir home;
    std::string saved_home;
    fs::path P;
    std::string Pt;
    ScriptedUi ui;
    AppState st{ui};
    Forms forms{st};

    Program() {
        static TempDir laid;
        static const std::string laid_text = [] {
            const std::string cmd = "bash '" + (source_root() / "scripts" / "lay-program-folder.sh").string() + "' '" +
                                    laid.path().string() + "'";
            EXPECT_EQ(std::system(cmd.c_str()), 0);
            return dir_text(fs::canonical(laid.path()));
        }();
        fs::copy(laid.path(), tmp.path(), fs::copy_options::recursive);
        P = fs::canonical(tmp.path());
        Pt = dir_text(P);
        std::string cfg = read_file(P / "Wavecart_cfg.ini");
        for (size_t at; (at = cfg.find(laid_text)) != std::string::npos;) cfg.replace(at, laid_text.size(), Pt);
        write_file(P / "Wavecart_cfg.ini", cfg);
        if (const char* h = std::getenv("HOME")) saved_home = h;
        setenv("HOME", home.path().c_str(), 1);
        connect_windows(forms);
    }
    ~Program() {
        setenv("HOME", saved_home.c_str(), 1);
        Forms::destroy_unloaded();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the start-up; false when the program ended.
    bool start() {
        try {
            Main(st, P);
            return true;
        } catch (const ProgramEnded&) {
            return false;
        }
    }
    template <class W>
    bool visible() const {
        W* w = forms.find<W>();
        return w && w->isVisible();
    }
    // Replaces the first `from` of the configuration file by `to`.
    void set_config(const std::string& from, const std::string& to) {
        std::string cfg = read_file(P / "Wavecart_cfg.ini");
        const size_t at = cfg.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        cfg.replace(at, from.size(), to);
        write_file(P / "Wavecart_cfg.ini", cfg);
    }
};

}  // namespace wavecart::test
