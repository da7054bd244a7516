// Loads the main window on a program folder and saves a picture of it, taken with Qt's own
// grab. Message boxes are not shown: their texts go to the standard error and the first
// button answers. Usage: window_shot <program folder> <out.png>
#include "core/run/app_state.h"
#include "core/settings/ini.h"
#include "ui/form.h"
#include "ui/mainwindow/wavecart.h"

#include <QApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

class ShotUi : public wavecart::Ui {
public:
    int msgbox(const std::string& text, int buttons, int, const std::string& title) override {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
        switch (buttons) {
            case wavecart::vbYesNo:
            case wavecart::vbYesNoCancel: return wavecart::vbYes;
            case wavecart::vbRetryCancel: return wavecart::vbRetry;
            case wavecart::vbAbortRetryIgnore: return wavecart::vbAbort;
            default: return wavecart::vbOK;
        }
    }
    int open_file_dialog(wavecart::OpenDialogInfo&) override { return 0; }
    void status(const std::string&, int) override {}
    void progress_range(long) override {}
    void progress(long) override {}
    void do_events() override { QApplication::processEvents(); }

protected:
    void do_end_program(int code) override { std::exit(code); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_shot <program folder> <out.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ShotUi ui;
    wavecart::AppState st(ui);
    st.strPath = std::filesystem::path(argv[1]) / "";
    st.drive_path = st.strPath / "Work" / "";
    // As start-up does: a missing saved set is made with its defaults, then the saved set and
    // the configuration are read.
    if (!std::filesystem::exists(st.strPath / wavecart::ini::kNewFile)) {
        wavecart::ini::make_Wavecart_cfg_ini(st);
        wavecart::ini::ini_write_cfg(st);
        wavecart::ini::make_Wavecart_new_ini(st);
    }
    wavecart::ini::ini_read_new(st);
    wavecart::ini::ini_read_cfg(st);

    wavecart::Forms forms(st);
    auto* w = forms.get<wavecart::Wavecart>();
    w->show();
    w->resize(w->sizeHint());
    // The first picture shows the start-up pages; the others the remaining tab pages.
    const QString out = QString::fromLocal8Bit(argv[2]);
    for (int page = 0; page < 4; ++page) {
        if (page > 0) {
            w->SSTab1->setCurrentIndex(std::min(page, 2));
            w->SSTab2->setCurrentIndex(page);
        }
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        const QPixmap shot = w->grab();
        QString name = out;
        if (page > 0) name.replace(QRegularExpression("\\.png$"), QString("-%1.png").arg(page));
        if (!shot.save(name, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", name.toLocal8Bit().constData());
            return 1;
        }
        std::printf("%s %dx%d\n", name.toLocal8Bit().constData(), shot.width(), shot.height());
    }
    return 0;
}
