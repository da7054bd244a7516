// Wavecart: turns a finished contest log into the logbook's import files.
#include "core/run/app_state.h"
#include "core/frame/end_signals.h"
#include "core/frame/errors.h"
#include "core/run/startup.h"
#include "ui/form.h"
#include "ui/frame/qt_japanese.h"
#include "ui/frame/startup_windows.h"
#include "ui/qt_ui.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The whole interface is Japanese: Qt's own buttons follow whatever the locale.
    wavecart::install_qt_japanese(app);

    wavecart::QtUi ui;
    wavecart::AppState state(ui);
    ui.attach_trace(&state.trace);
    // SIGTERM, SIGINT and SIGHUP end the program the way its stop command does.
    const int signal_fd = wavecart::install_end_signals();
    if (signal_fd >= 0) {
        auto* signal_watch = new QSocketNotifier(signal_fd, QSocketNotifier::Read, &app);
        QObject::connect(signal_watch, &QSocketNotifier::activated, &app,
                         [signal_fd, &ui] { wavecart::end_for_signal(signal_fd, ui); });
    }
    wavecart::Forms forms(state);
    wavecart::connect_windows(forms);
    // The program ends when its last window is unloaded (the main window's close box).
    forms.on_last_unloaded = [] { QApplication::quit(); };

    const std::filesystem::path program_folder = QCoreApplication::applicationDirPath().toStdString();
    QTimer::singleShot(0, &app, [&] {
        try {
            wavecart::Main(state, program_folder);
        } catch (const wavecart::ProgramEnded& e) {
            std::exit(e.code);
        } catch (const std::exception& e) {
            // Before the trace log stands nothing traps errors: report and stop.
            ui.msgbox(std::string("実行時エラー ：\u3000") + wavecart::error_description_of(e), wavecart::vbOKOnly,
                      wavecart::vbCritical, wavecart::kProgramTitle);
            std::exit(1);
        }
    });
    return app.exec();
}
