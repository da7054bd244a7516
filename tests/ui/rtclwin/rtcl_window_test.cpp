// The RTCL version 4 converter window driven offscreen: the hand-over from the main window,
// choosing a log, making the zLog files, the viewers, the refusals, a log that cannot be
// read, Cancel, and the way back to the main window with an input that Convert can read.
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/input/input_open.h"
#include "core/input/rtcl_v4.h"
#include "core/input/rtcl_zlog.h"
#include "core/frame/text_lines.h"
#include "core/settings/ini.h"
#include "core/settings/window_pos.h"
#include "tests/support/files.h"
#include "tests/support/other_user.h"
#include "tests/support/rtcl_v4_log_writer.h"
#include "tests/support/scripted_ui.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_disp_rtcl.h"
#include "ui/dialogs/frm_rtcl_v4.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <cerrno>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace wavecart {
namespace {

using test::fixture;
using test::read_file;
using test::TempDir;
using test::write_file;

QString u(const char* s) { return QString::fromUtf8(s); }

// The rows a viewer must show for a file written by hand: its lines, in UTF-8.
QStringList lines_of(const fs::path& file) {
    const std::string text = read_file(file);
    TextLines lines(text);
    std::string_view line;
    QStringList rows;
    while (lines.next(line)) rows << qs(cp932_to_utf8(std::string(line)));
    return rows;
}

QStringList rows_of(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

long twips(int pixels, double dpi) { return std::lround(pixels * 1440.0 / dpi); }

// A program folder with a fresh saved set and a configuration whose RTCL folder is "logs/".
class RtclWindow : public testing::Test {
protected:
    void SetUp() override {
        set_now(DateTime{2024, 3, 5, 10, 20, 30});
        fs::create_directories(dir.path() / "Work");
        fs::create_directories(logs);
        AppState setup(ui);
        prepare(setup);
        ini::make_Wavecart_cfg_ini(setup);
        setup.settings.log_dir = utf8_to_cp932(path_text(logs) + "/");
        ini::ini_write_cfg(setup);
        ini::make_Wavecart_new_ini(setup);
        prepare(st);
        ini::ini_read_new(st);
        ini::ini_read_cfg(st);
    }
    void TearDown() override {
        EXPECT_TRUE(ui.answers.empty());
        EXPECT_TRUE(ui.dialogs.empty());
        set_now(std::nullopt);
    }

    void prepare(AppState& s) {
        s.strPath = dir.path() / "";
        s.data_path = s.strPath;
        s.drive_path = dir.path() / "Work" / "";
    }

    // The main window loaded, then its entry "RTCL 新 (ver 4.00 以降) zLog への変換".
    frmRTCL_v4* open_converter(QAction* Wavecart::*entry = &Wavecart::mnu_rtcl_new4_) {
        Wavecart* w = forms.get<Wavecart>();
        w->show();
        (w->*entry)->trigger();
        Forms::destroy_unloaded();
        return forms.find<frmRTCL_v4>();
    }

    fs::path v4_log(const std::string& name = "JA1V4.log") {
        const fs::path p = logs / name;
        test::write_rtcl_v4_log(p, test::golden_log_v4_records(), false);
        return p;
    }
    fs::path v430_log(const std::string& name = "JA1V430.log") {
        const fs::path p = logs / name;
        test::write_rtcl_v4_log(p, test::golden_log_v430_records(), true);
        return p;
    }

    void choose(QAction* command, const fs::path& file) {
        ui.choose_files({file.string()});
        command->trigger();
    }

    test::ScriptedUi ui;
    TempDir dir;
    fs::path logs = dir.path() / "logs";
    AppState st{ui};
    Forms forms{st};
};

// ---- the hand-over from the main window ----

class HandOver : public RtclWindow, public testing::WithParamInterface<QAction* Wavecart::*> {};

TEST_P(HandOver, TheMainWindowMakesWayForTheConverterWindowJustLoaded) {
    frmRTCL_v4* c = open_converter(GetParam());
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(forms.is_loaded<Wavecart>());
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->windowTitle(), " RTCL_v4");
    EXPECT_FALSE(c->cmdMake_txt->isEnabled());
    EXPECT_FALSE(c->cmdMake_all->isEnabled());
    EXPECT_FALSE(c->mnuInFile->isEnabled());
    EXPECT_FALSE(c->mnuOutFile_txt->isEnabled());
    EXPECT_FALSE(c->mnuOutFile_all->isEnabled());
    EXPECT_TRUE(c->lblInfo->text().isEmpty());
    EXPECT_TRUE(c->lblIn_name->text().isEmpty());
    EXPECT_EQ(c->Label1->text(), u("入力ファイル"));
    EXPECT_EQ(c->Label3->text(), u("出力ファイル"));
    EXPECT_EQ(c->cmdMake_txt->text(), u("zLog の txt 作成"));
    EXPECT_EQ(c->cmdMake_all->text(), u("zLog の all 作成"));
    EXPECT_EQ(c->mnuOpen_log->title(), u("開く log"));
    EXPECT_EQ(c->mnuVer_430mae->text(), u("ver 4.30 より前"));
    EXPECT_EQ(c->mnuVer_430ato->text(), u("ver 4.30 以後"));
    EXPECT_EQ(c->mnuDisp->title(), u("表示"));
    EXPECT_EQ(c->mnuBack->text(), u("戻る"));
}

INSTANTIATE_TEST_SUITE_P(BothEntries, HandOver,
                         testing::Values(&Wavecart::mnu_rtcl_new4_, &Wavecart::mnu_rtcl_new430_));

// ---- choosing a log ----

struct ChoiceCase {
    const char* what;
    bool from430;         // the command "ver 4.30 以後"
    std::string (*bytes)();
    const char* tag;
};

std::string v4_bytes() {
    std::string b;
    for (const auto& f : test::golden_log_v4_records()) b += test::rtcl_v4_record(f, false);
    return b;
}
std::string v430_bytes() {
    std::string b;
    for (const auto& f : test::golden_log_v430_records()) b += test::rtcl_v4_record(f, true);
    return b;
}
// A length that is a multiple of both record sizes.
std::string both_sizes() { return "0" + std::string(203 * 209 - 1, ' '); }

class Choice : public RtclWindow, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, AnAcceptedLogEnablesBothButtons) {
    const ChoiceCase& k = GetParam();
    frmRTCL_v4* c = open_converter();
    const fs::path log = logs / "JA1TEST.log";
    write_file(log, k.bytes());
    choose(k.from430 ? c->mnuVer_430ato : c->mnuVer_430mae, log);

    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(c->cmdMake_txt->isEnabled());
    EXPECT_TRUE(c->cmdMake_all->isEnabled());
    EXPECT_FALSE(c->mnuInFile->isEnabled());
    EXPECT_FALSE(c->mnuOutFile_txt->isEnabled());
    EXPECT_EQ(c->lblIn_name->text(), qs(ShortenPathN(path_text(log), 50)));
    EXPECT_EQ(fore(c->lblIn_name), QColor(0, 0, 255));
    EXPECT_EQ(st.input.in_name, log);
    EXPECT_EQ(st.input.f_type, k.tag);
    EXPECT_EQ(st.input.rtcl_tmp_name, logs / "tmp_log.csv");

    ASSERT_EQ(ui.dialogs_shown.size(), 1u);
    const OpenDialogInfo& d = ui.dialogs_shown[0];
    EXPECT_EQ(d.Filter, "RTCL テキストファイル( *.log )|*.log|");
    EXPECT_EQ(d.FilterIndex, 1);
    EXPECT_EQ(d.InitialDir, path_text(logs) + "/");
    std::string upper = path_text(logs) + "/";
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    EXPECT_EQ(d.DialogTitle, "\u3000" + upper +
                                 (k.from430 ? "\u3000のＲＴＣＬ ｖｅｒ ４．３０以降 の ＊．ｌｏｇ ファイルを  開く ...."
                                            : "\u3000のＲＴＣＬ ｖｅｒ ４．３ より前の ＊．ｌｏｇ ファイルを  開く ...."));
}

INSTANTIATE_TEST_SUITE_P(Logs, Choice,
                         testing::Values(ChoiceCase{"v4", false, v4_bytes, "log_430mae"},
                                         ChoiceCase{"v430", true, v430_bytes, "log_430ato"},
                                         ChoiceCase{"both", true, both_sizes, "log_430ato"}),
                         [](const auto& i) { return std::string(i.param.what); });

// ---- making the zLog files and viewing them ----

struct MakeCase {
    const char* what;
    bool from430;
    bool txt;
    const char* golden;      // written by hand from the layouts of the files
    const char* suffix;
    const char* caption_head;
};

class Make : public RtclWindow, public testing::WithParamInterface<MakeCase> {};

TEST_P(Make, TheViewerShowsTheHeaderAndOneRowPerContact) {
    const MakeCase& k = GetParam();
    frmRTCL_v4* c = open_converter();
    const fs::path log = k.from430 ? v430_log() : v4_log();
    choose(k.from430 ? c->mnuVer_430ato : c->mnuVer_430mae, log);
    (k.txt ? c->cmdMake_txt : c->cmdMake_all)->click();

    EXPECT_TRUE(ui.boxes.empty());
    const fs::path out = logs / ((k.from430 ? std::string("JA1V430") : std::string("JA1V4")) + k.suffix);
    EXPECT_EQ(read_file(out), read_file(fixture(k.golden)));
    EXPECT_EQ(c->lblOut_name->text(), qs(ShortenPathN(path_text(out), 50)));
    EXPECT_EQ(c->lblInfo->text(), u(k.txt ? "  zLog の txt 形式に変換終了" : "  zLog の all 形式に変換終了"));
    EXPECT_EQ(fore(c->lblInfo), QColor(0, 0, 255));
    EXPECT_EQ(k.txt ? st.input.out_name_log2z_txt : st.input.out_name_log2z_all, out);
    // The work file: beside the log for 4.30, in the program folder before.
    EXPECT_TRUE(fs::exists(k.from430 ? logs / "tmp_log.csv" : dir.path() / "rtcl_tmp.txt"));

    // Only the entry of the file made is enabled.
    QAction* entry = k.txt ? c->mnuOutFile_txt : c->mnuOutFile_all;
    QAction* other = k.txt ? c->mnuOutFile_all : c->mnuOutFile_txt;
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_FALSE(other->isEnabled());

    entry->trigger();
    ConverterViewer* v = k.txt ? static_cast<ConverterViewer*>(forms.find<frmDisp3>())
                               : static_cast<ConverterViewer*>(forms.find<frmDisp4>());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), u(k.caption_head) + qs(path_text(out)));
    EXPECT_EQ(rows_of(v->List1), lines_of(fixture(k.golden)));
    EXPECT_EQ(v->cmdOK->text(), u("戻\u3000る"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, Make,
    testing::Values(MakeCase{"v4_txt", false, true, "rtcl/v4_log2z.txt", "_log2z.txt", " 出力 TXT：\u3000"},
                    MakeCase{"v4_all", false, false, "rtcl/v4_log2z.all", "_log2z.all", " 出力 ALL：\u3000"},
                    MakeCase{"v430_txt", true, true, "rtcl/v430_log2z.txt", "_log2z.txt", " 出力 TXT：\u3000"},
                    MakeCase{"v430_all", true, false, "rtcl/v430_log2z.all", "_log2z.all", " 出力 ALL：\u3000"}),
    [](const auto& i) { return std::string(i.param.what); });

TEST_F(RtclWindow, BothFilesInEitherOrderAndAgain) {
    frmRTCL_v4* c = open_converter();
    choose(c->mnuVer_430mae, v4_log());
    c->cmdMake_all->click();
    c->cmdMake_txt->click();
    c->cmdMake_all->click();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(read_file(logs / "JA1V4_log2z.txt"), read_file(fixture("rtcl/v4_log2z.txt")));
    EXPECT_EQ(read_file(logs / "JA1V4_log2z.all"), read_file(fixture("rtcl/v4_log2z.all")));
    EXPECT_TRUE(c->mnuOutFile_txt->isEnabled());
    EXPECT_TRUE(c->mnuOutFile_all->isEnabled());
}

TEST_F(RtclWindow, AViewerAlreadyOpenIsBroughtForwardWithoutReadingAgain) {
    frmRTCL_v4* c = open_converter();
    choose(c->mnuVer_430mae, v4_log());
    c->cmdMake_txt->click();
    c->mnuOutFile_txt->trigger();
    auto* v = forms.find<frmDisp3>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->List1->count(), 3);
    write_file(logs / "JA1V4_log2z.txt", "one\r\ntwo\r\n");
    c->mnuOutFile_txt->trigger();
    EXPECT_EQ(forms.find<frmDisp3>(), v);
    EXPECT_EQ(v->List1->count(), 3);
}

TEST_F(RtclWindow, ClosingAViewerShowsTheConverterAndSavesItsPosition) {
    frmRTCL_v4* c = open_converter();
    choose(c->mnuVer_430ato, v430_log());
    c->cmdMake_all->click();
    c->mnuOutFile_all->trigger();
    auto* v = forms.find<frmDisp4>();
    ASSERT_NE(v, nullptr);
    c->hide();
    v->cmdOK->click();
    Forms::destroy_unloaded();
    EXPECT_FALSE(forms.is_loaded<frmDisp4>());
    EXPECT_TRUE(c->isVisible());
    EXPECT_NE(read_file(dir / "Wavecart_posi.ini").find("[Position_frmDisp4]\r\nWindowState=0\r\n"), std::string::npos);
}

// The display entries follow the log accepted last: each is enabled exactly when that log's
// file is there, and shows it; a viewer of the log before closes.
TEST_F(RtclWindow, TheDisplayEntriesShowTheFilesOfTheLogAcceptedLast) {
    frmRTCL_v4* c = open_converter();
    const fs::path first = v4_log("FIRST.log");
    choose(c->mnuVer_430mae, first);
    c->cmdMake_txt->click();
    c->cmdMake_all->click();
    c->mnuOutFile_txt->trigger();
    ASSERT_NE(forms.find<frmDisp3>(), nullptr);

    // Another log, beside which only a TXT file of an earlier session lies.
    const fs::path second = v430_log("SECOND.log");
    write_file(logs / "SECOND_log2z.txt", "earlier\r\n");
    choose(c->mnuVer_430ato, second);
    Forms::destroy_unloaded();
    EXPECT_EQ(forms.find<frmDisp3>(), nullptr);
    EXPECT_TRUE(c->mnuOutFile_txt->isEnabled());
    EXPECT_FALSE(c->mnuOutFile_all->isEnabled());
    c->mnuOutFile_txt->trigger();
    auto* v = forms.find<frmDisp3>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), u(" 出力 TXT：\u3000") + qs(path_text(logs / "SECOND_log2z.txt")));
    EXPECT_EQ(rows_of(v->List1), QStringList{"earlier"});

    // The first log again: both its files are there.
    choose(c->mnuVer_430mae, first);
    EXPECT_TRUE(c->mnuOutFile_txt->isEnabled());
    EXPECT_TRUE(c->mnuOutFile_all->isEnabled());
    c->mnuOutFile_all->trigger();
    auto* a = forms.find<frmDisp4>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->windowTitle(), u(" 出力 ALL：\u3000") + qs(path_text(logs / "FIRST_log2z.all")));
    EXPECT_TRUE(ui.boxes.empty());
}

// ---- refusals ----

struct RefusalCase {
    const char* what;
    bool from430;
    std::string (*bytes)();
    bool first;           // the first message, without the path
    const char* message;  // after the path for the second message
};

std::string wrong_first_byte() { return "1" + std::string(202, ' '); }
std::string empty_file() { return {}; }
std::string two_v4_records() { return "0" + std::string(2 * 203 - 1, ' '); }
std::string two_v430_records() { return "0" + std::string(2 * 209 - 1, ' '); }

class Refusal : public RtclWindow, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, AWrongFileIsRefusedAndTheLogAcceptedBeforeStaysTheInput) {
    const RefusalCase& k = GetParam();
    frmRTCL_v4* c = open_converter();
    const fs::path good = v4_log();
    choose(c->mnuVer_430mae, good);
    c->cmdMake_txt->click();
    const QString in_label = c->lblIn_name->text();

    const fs::path bad = logs / "BAD.log";
    write_file(bad, k.bytes());
    ui.answer(vbOK);
    choose(k.from430 ? c->mnuVer_430ato : c->mnuVer_430mae, bad);

    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string expected = k.first ? std::string(k.message) : path_text(bad) + k.message;
    EXPECT_EQ(ui.boxes[0].text, expected);
    EXPECT_EQ(ui.boxes[0].buttons, vbOKOnly);
    if (k.first) {
        EXPECT_TRUE(c->lblIn_name->text().isEmpty());
        EXPECT_TRUE(c->lblOut_name->text().isEmpty());
    } else {
        EXPECT_EQ(c->lblIn_name->text(), in_label);
    }
    // The buttons and the entry keep the state of the choice before.
    EXPECT_TRUE(c->cmdMake_txt->isEnabled());
    EXPECT_TRUE(c->cmdMake_all->isEnabled());
    EXPECT_TRUE(c->mnuOutFile_txt->isEnabled());
    // The refused file is not the input: the buttons still act on the accepted log.
    EXPECT_EQ(st.input.in_name, good);
    EXPECT_EQ(st.input.f_type, "log_430mae");
    c->cmdMake_all->click();
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(read_file(logs / "JA1V4_log2z.all"), read_file(fixture("rtcl/v4_log2z.all")));
    EXPECT_FALSE(fs::exists(logs / "BAD_log2z.all"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, Refusal,
    testing::Values(
        RefusalCase{"first_byte_before", false, wrong_first_byte, true,
                    "RTCL ver 4.30 より前のｌｏｇファイルではありません"},
        RefusalCase{"empty_from", true, empty_file, true, "RTCL ver 4.30 以降のｌｏｇファイルではありません"},
        RefusalCase{"v4_records_from", true, two_v4_records, false,
                    "\u3000は RTCL ver 4.30 以降のｌｏｇ ファイルではありません"},
        RefusalCase{"v430_records_before", false, two_v430_records, false,
                    "\u3000は RTCL ver 4.30 より前のｌｏｇ ファイルではありません"}),
    [](const auto& i) { return std::string(i.param.what); });

// A log the user may not read, or a folder picked in its place, is told in one box naming it
// and why; the window and the log accepted before stay as they were.
TEST_F(RtclWindow, ALogThatCannotBeReadIsToldAndTheLogAcceptedBeforeStaysTheInput) {
    frmRTCL_v4* c = open_converter();
    const fs::path good = v4_log();
    choose(c->mnuVer_430mae, good);
    c->cmdMake_txt->click();
    auto shown = [&] {
        return std::vector<std::string>{c->lblIn_name->text().toStdString(),
                                        c->lblOut_name->text().toStdString(),
                                        c->lblInfo->text().toStdString(),
                                        fore(c->lblIn_name).name().toStdString(),
                                        c->cmdMake_txt->isEnabled() ? "make on" : "make off",
                                        c->mnuOutFile_txt->isEnabled() ? "display on" : "display off",
                                        path_text(st.input.in_name),
                                        st.input.f_type};
    };
    const auto before = shown();

    const fs::path folder = logs / "FOLDER.log";
    fs::create_directories(folder);
    const fs::path locked = logs / "LOCKED.log";
    test::write_rtcl_v4_log(locked, test::golden_log_v4_records(), false);
    fs::permissions(locked, fs::perms::none);
    test::AsOtherUser::open_to_others(dir.path());
    test::AsOtherUser::open_to_others(logs);
    if (const std::string why = test::AsOtherUser::cannot_work_in(logs); !why.empty()) GTEST_SKIP() << why;
    const struct {
        const char* what;
        fs::path file;
        int error;
    } cases[] = {{"a folder", folder, EISDIR}, {"a file not permitted", locked, EACCES}};
    for (const auto& k : cases) {
        for (QAction* command : {c->mnuVer_430mae, c->mnuVer_430ato}) {
            SCOPED_TRACE(std::string(k.what) + ", " + command->text().toStdString());
            ui.boxes.clear();
            ui.answer(vbOK);
            {
                const test::AsOtherUser user;
                choose(command, k.file);
            }
            ui.answers.clear();
            EXPECT_EQ(shown(), before);
            EXPECT_EQ(ui.boxes.size(), 1u);
            if (ui.boxes.empty()) continue;
            EXPECT_NE(ui.boxes[0].text.find(path_text(k.file)), std::string::npos) << ui.boxes[0].text;
            EXPECT_NE(ui.boxes[0].text.find(file_failure_reason(k.error)), std::string::npos) << ui.boxes[0].text;
        }
    }
}

// A log gone, or made unreadable, after it was chosen is told at the make with the system's
// reason; nothing is written and the program goes on.
TEST_F(RtclWindow, ALogThatCannotBeReadAtTheMakeIsToldWithItsReasonAndTheProgramGoesOn) {
    frmRTCL_v4* c = open_converter();
    const struct {
        const char* what;
        int error;
    } cases[] = {{"gone", ENOENT}, {"not permitted", EACCES}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const fs::path log = v4_log();
        choose(c->mnuVer_430mae, log);
        const bool as_other_user = k.error == EACCES;
        if (as_other_user) {
            fs::permissions(log, fs::perms::none);
            test::AsOtherUser::open_to_others(dir.path());
            test::AsOtherUser::open_to_others(logs);
            if (const std::string why = test::AsOtherUser::cannot_work_in(logs); !why.empty()) GTEST_SKIP() << why;
        } else {
            fs::remove(log);
        }
        ui.boxes.clear();
        ui.answer(vbOK);
        {
            std::optional<test::AsOtherUser> user;
            if (as_other_user) user.emplace();
            c->cmdMake_txt->click();
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_NE(ui.boxes[0].text.find(path_text(log)), std::string::npos) << ui.boxes[0].text;
        EXPECT_NE(ui.boxes[0].text.find(file_failure_reason(k.error)), std::string::npos) << ui.boxes[0].text;
        EXPECT_FALSE(ui.ended);
        EXPECT_FALSE(c->mnuOutFile_txt->isEnabled());
        EXPECT_FALSE(fs::exists(logs / "JA1V4_log2z.txt"));
    }
}

// ---- Cancel ----

TEST_F(RtclWindow, CancelChangesNothing) {
    frmRTCL_v4* c = open_converter();
    // Before any choice: the window stays as it was loaded.
    ui.choose_files({});
    c->mnuVer_430ato->trigger();
    EXPECT_FALSE(c->cmdMake_txt->isEnabled());
    EXPECT_TRUE(c->lblIn_name->text().isEmpty());
    EXPECT_TRUE(st.input.in_name.empty());
    EXPECT_TRUE(st.input.f_type.empty());

    const fs::path log = v4_log();
    choose(c->mnuVer_430mae, log);
    c->cmdMake_txt->click();
    const QString in_label = c->lblIn_name->text(), out_label = c->lblOut_name->text(), info = c->lblInfo->text();
    const QColor info_colour = fore(c->lblInfo);
    for (QAction* command : {c->mnuVer_430mae, c->mnuVer_430ato}) {
        ui.choose_files({});
        command->trigger();
    }
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(c->lblIn_name->text(), in_label);
    EXPECT_EQ(c->lblOut_name->text(), out_label);
    EXPECT_EQ(c->lblInfo->text(), info);
    EXPECT_EQ(fore(c->lblInfo), info_colour);
    EXPECT_TRUE(c->cmdMake_txt->isEnabled());
    EXPECT_TRUE(c->mnuOutFile_txt->isEnabled());
    EXPECT_FALSE(c->mnuOutFile_all->isEnabled());
    EXPECT_EQ(st.input.in_name, log);
    EXPECT_EQ(st.input.f_type, "log_430mae");
}

// ---- back to the main window ----

enum class Leave { Back, CloseBox };

class Back : public RtclWindow, public testing::WithParamInterface<Leave> {
protected:
    void leave(frmRTCL_v4* c) {
        if (GetParam() == Leave::Back)
            c->mnuBack->trigger();
        else
            c->close();
        Forms::destroy_unloaded();
    }
};

TEST_P(Back, TheAcceptedLogIsAnInputConvertReads) {
    frmRTCL_v4* c = open_converter();
    const fs::path log = v4_log();
    choose(c->mnuVer_430mae, log);
    c->cmdMake_txt->click();
    c->mnuOutFile_txt->trigger();
    leave(c);

    EXPECT_FALSE(forms.is_loaded<frmRTCL_v4>());
    EXPECT_FALSE(forms.is_loaded<frmDisp3>());
    Wavecart* w = forms.find<Wavecart>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(ui.boxes.empty());

    // The input as the main window's own opener takes a version 4 log.
    const InputDescription& in = st.input;
    EXPECT_EQ(in.in_name, log);
    EXPECT_EQ(in.in_name_save, log);
    EXPECT_EQ(in.f_type, "log_v4");
    EXPECT_EQ(in.in_rec_count, 3);
    EXPECT_EQ(in.out_name_con_n, logs / "JA1V4_cn.csv");
    EXPECT_EQ(w->lblIn_name->text(), qs(ShortenPath40(path_text(log))));
    EXPECT_EQ(fore(w->lblIn_name), QColor(0, 0, 255));
    EXPECT_TRUE(w->cmdStart->isEnabled());

    // Convert's reading of a version 4 input by its type gives the log's contacts.
    ASSERT_EQ(in.f_type, "log_v4");
    rtcl_to_tmp_430mae(st);
    EXPECT_EQ(make_rtcl_log_to_zlog_all(st), 2);
    EXPECT_EQ(read_file(st.drive_path / "zlog_01.txt"), read_file(fixture("rtcl/v4_log2a.all")));

    const std::string posi = read_file(dir / "Wavecart_posi.ini");
    EXPECT_NE(posi.find("[Position_frmRTCL_v4]\r\nWindowState=0\r\n"), std::string::npos);
    EXPECT_NE(posi.find("[Position_frmDisp3]\r\nWindowState=0\r\n"), std::string::npos);
}

TEST_P(Back, AVersion430LogComesBackAsTheMainWindowsVersion430Type) {
    frmRTCL_v4* c = open_converter(&Wavecart::mnu_rtcl_new430_);
    const fs::path log = v430_log();
    choose(c->mnuVer_430ato, log);
    leave(c);
    EXPECT_EQ(st.input.f_type, "log_v430");
    EXPECT_EQ(st.input.in_rec_count, 4);
    rtcl_to_tmp_430ato(st);
    EXPECT_EQ(make_rtcl_log_to_zlog_all(st), 3);
    EXPECT_EQ(read_file(st.drive_path / "zlog_01.txt"), read_file(fixture("rtcl/v430_log2a.all")));
}

TEST_P(Back, WithoutAnAcceptedLogConvertStaysClosed) {
    frmRTCL_v4* c = open_converter();
    const fs::path bad = logs / "BAD.log";
    write_file(bad, wrong_first_byte());
    ui.answer(vbOK);
    choose(c->mnuVer_430mae, bad);
    leave(c);

    Wavecart* w = forms.find<Wavecart>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(st.input.in_name.empty());
    EXPECT_TRUE(st.input.f_type.empty());
    EXPECT_EQ(w->lblIn_name->text(), u("ﾒﾆｭｰより入力ﾌｧｲﾙを指定して下さい。"));
    EXPECT_FALSE(w->cmdStart->isEnabled());
}

TEST_P(Back, ARefusedFileLeavesTheEarlierInputWhole) {
    // An input chosen in the main window before the converter was opened.
    const fs::path all = logs / "JA1TEST.ALL";
    write_file(all, "zLog for Windows\r\n2024/03/05 10:00 JA1ABC 599 01 599 02 - - 7 CW 1\r\n");
    st.input.in_name = all;
    st.input.f_type = "all";
    Disp_in_name(st);
    const InputDescription before = st.input;

    frmRTCL_v4* c = open_converter();
    write_file(logs / "BAD.log", two_v430_records());
    ui.answer(vbOK);
    choose(c->mnuVer_430mae, logs / "BAD.log");
    leave(c);

    EXPECT_EQ(st.input.in_name, before.in_name);
    EXPECT_EQ(st.input.in_name_save, before.in_name_save);
    EXPECT_EQ(st.input.f_type, "all");
    EXPECT_EQ(st.input.in_rec_count, before.in_rec_count);
    EXPECT_EQ(st.input.out_name_con_n, before.out_name_con_n);
    EXPECT_EQ(st.input.rtcl_tmp_name, before.rtcl_tmp_name);
    EXPECT_TRUE(forms.find<Wavecart>()->cmdStart->isEnabled());
}

TEST_P(Back, ALogRemovedWhileTheWindowWasOpenIsNotTaken) {
    frmRTCL_v4* c = open_converter();
    const fs::path log = v4_log();
    choose(c->mnuVer_430mae, log);
    fs::remove(log);
    ui.answer(vbOK);
    leave(c);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(st.input.in_name.empty());
    EXPECT_TRUE(st.input.f_type.empty());
    EXPECT_FALSE(forms.find<Wavecart>()->cmdStart->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(BothWays, Back, testing::Values(Leave::Back, Leave::CloseBox),
                         [](const auto& i) { return i.param == Leave::Back ? "Back" : "CloseBox"; });

// ---- the viewers ----

TEST_F(RtclWindow, ViewerIsCutBackToItsLimitsAndPlacesItsButton) {
    auto* c = forms.get<frmRTCL_v4>();
    c->disp_name_txt = logs / "short.txt";
    write_file(c->disp_name_txt, "mon day\r\n");
    c->show();
    auto* v = forms.get<frmDisp3>();
    v->show();
    const double dx = v->logicalDpiX(), dy = v->logicalDpiY();
    v->resize(static_cast<int>(15000 * dx / 1440), static_cast<int>(9000 * dy / 1440));
    QApplication::processEvents();
    EXPECT_NEAR(twips(v->width(), dx), 13000, 15);
    EXPECT_NEAR(twips(v->height(), dy), 8145, 15);
    EXPECT_NEAR(twips(v->cmdOK->x(), dx), 13000 / 2 - 500, 30);
    EXPECT_EQ(v->cmdOK->y(), v->List1->height() + static_cast<int>(std::lround(60 * dy / 1440)));
    EXPECT_NEAR(twips(v->cmdOK->width(), dx), 1095, 15);
    EXPECT_NEAR(twips(v->cmdOK->height(), dy), 375, 15);

    // A smaller window keeps its size.
    v->resize(static_cast<int>(9000 * dx / 1440), static_cast<int>(6000 * dy / 1440));
    QApplication::processEvents();
    EXPECT_NEAR(twips(v->width(), dx), 9000, 15);
    EXPECT_NEAR(twips(v->height(), dy), 6000, 15);
}

TEST_F(RtclWindow, ALineWiderThanTheListGivesAHorizontalScrollBar) {
    auto* c = forms.get<frmRTCL_v4>();
    c->disp_name_txt = logs / "short.txt";
    c->disp_name_all = logs / "long.all";
    write_file(c->disp_name_txt, "mon day\r\nshort\r\n");
    write_file(c->disp_name_all, "zLog\r\n" + std::string(600, 'X') + "\r\n");
    c->show();
    auto* narrow = forms.get<frmDisp3>();
    auto* wide = forms.get<frmDisp4>();
    narrow->show();
    wide->show();
    QApplication::processEvents();
    EXPECT_EQ(narrow->List1->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(wide->List1->horizontalScrollBar()->maximum(), 0);
}

TEST_F(RtclWindow, AViewerOfAFileThatIsGoneShowsAnEmptyList) {
    auto* c = forms.get<frmRTCL_v4>();
    c->disp_name_txt = logs / "gone.txt";
    auto* v = forms.get<frmDisp3>();
    EXPECT_EQ(v->List1->count(), 0);
    EXPECT_EQ(v->windowTitle(), u(" 出力 TXT：\u3000") + qs(path_text(logs / "gone.txt")));
    EXPECT_TRUE(ui.boxes.empty());
}

// Each window comes back where it was left, from its own section.
TEST_F(RtclWindow, EachWindowRestoresItsOwnSection) {
    auto place = [&](const char* name, int left) {
        WindowPlacement p;
        p.left = left;
        p.top = 30;
        p.width = 500;
        p.height = 400;
        SavePos(st, name, p);
    };
    place("frmRTCL_v4", 20);
    place("frmDisp3", 60);
    place("frmDisp4", 80);
    const std::pair<Form*, int> windows[] = {
        {forms.get<frmRTCL_v4>(), 20}, {forms.get<frmDisp3>(), 60}, {forms.get<frmDisp4>(), 80}};
    for (const auto& [w, left] : windows) {
        EXPECT_EQ(w->geometry(), QRect(left, 30, 500, 400)) << w->objectName().toStdString();
    }
}

}  // namespace
}  // namespace wavecart
