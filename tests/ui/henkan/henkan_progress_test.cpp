// The per-contact conversion on the main window: the status caption, the progress bar and
// the counter label move contact by contact and the bar is back at 0 at the end.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/clock.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/pipeline/henkan_txt.h"
#include "core/settings/ini.h"
#include "tests/support/files.h"
#include "ui/qt_ui.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace wavecart {
namespace {

using test::TempDir;

// The Qt seam with its boxes refused (none is expected) and a record of what the window
// shows at every step of the progress bar.
class RecordingUi : public QtUi {
public:
    struct Seen {
        QString caption;
        int bar;
        int bar_max;
        QString count;
    };
    int msgbox(const std::string& text, int, int, const std::string&) override {
        ADD_FAILURE() << "unexpected box: " << text;
        return vbOK;
    }
    void progress(long value) override {
        QtUi::progress(value);
        if (w) seen.push_back({w->lblShori->text(), w->ProgressBar1->value(), w->ProgressBar1->maximum(),
                               w->Label35->text()});
    }
    Wavecart* w = nullptr;
    std::vector<Seen> seen;

protected:
    void do_end_program(int code) override { throw ProgramEnded{code}; }
};

std::string zlog2_of(int contacts) {
    std::string out;
    for (int i = 0; i < contacts; ++i) {
        const std::string call = "QA1A" + std::string(1, char('A' + i % 26)) + std::string(1, char('A' + i / 26 % 26));
        append_record(out, {"QA", "210307", "0905", call, "599", "599", call, "", "14", "CW", "", "", "", "", "",
                            call, "", "", "25"});
    }
    return out;
}

TEST(HenkanProgress, CaptionBarAndCounterMoveContactByContact) {
    set_now(DateTime{2024, 3, 5, 10, 20, 30});
    TempDir dir;
    RecordingUi ui;
    AppState st(ui);
    fs::create_directories(dir.path() / "Work");
    st.strPath = dir.path() / "";
    st.data_path = st.strPath;
    st.drive_path = dir.path() / "Work" / "";
    ini::make_Wavecart_cfg_ini(st);
    ini::ini_write_cfg(st);
    ini::make_Wavecart_new_ini(st);
    ini::ini_read_new(st);
    ini::ini_read_cfg(st);
    Forms forms(st);
    Wavecart* w = forms.get<Wavecart>();
    ui.w = w;

    st.settings.mng_z_full_txt_dir = path_text(dir.path() / "MNG_Wavecart_full.txt");
    test::write_file(dir.path() / "MNG_Wavecart_full.txt", "header 1\r\nheader 2\r\n");
    const int n = 340;
    test::write_file(st.drive_path / "zlog_2.txt", zlog2_of(n));
    st.input.f_type = "all";
    st.input.in_name = dir.path() / "cq.all";
    st.input.out_name_ham0 = dir.path() / "cq_h0.csv";
    st.input.out_name_ham_n = dir.path() / "cq_hn.csv";
    ConvertOptions opt;
    opt.settings.Option04 = "0";
    opt.settings.Option05 = "0";
    opt.drive_path = st.drive_path;
    opt.QSL_Q = "J";
    opt.QSL_S = "*";
    MasterTables masters;
    NoQslList no_qsl;
    ProvinceTable provinces;
    HenkanTables tables{forms.entity_tables, masters, no_qsl, provinces};
    HenkanIo io;
    io.show_count = [w](const std::string& t) { w->Label35->setText(QString::fromStdString(t)); };
    Henkan_txt(st, opt, tables, io);

    ASSERT_EQ(ui.seen.size(), size_t(n) + 1);  // one step per contact, then back to 0
    const QString caption = QString::fromStdString(path_text(st.input.out_name_ham_n)) + QString::fromUtf8("  に変換中");
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(ui.seen[i].caption, caption);
        EXPECT_EQ(ui.seen[i].bar, i);
        EXPECT_EQ(ui.seen[i].bar_max, n + 3);
    }
    // The counter shows the contacts done before each step of the bar is taken.
    EXPECT_EQ(ui.seen[1].count, "   1 /  340");
    EXPECT_EQ(ui.seen[12].count, "  12 /  340");
    EXPECT_EQ(w->Label35->text(), " 340 /  340");
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    set_now(std::nullopt);
}

}  // namespace
}  // namespace wavecart
