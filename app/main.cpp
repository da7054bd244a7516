// Wavecart: turns a finished contest log into the logbook's import files.
#include "core/frame/app_state.h"
#include "ui/qt_ui.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    wavecart::QtUi ui;
    wavecart::AppState state(ui);
    ui.attach_trace(&state.trace);

    QMainWindow window;
    window.setObjectName("Wavecart");
    window.setWindowTitle("Wavecart 5.44");
    window.setCentralWidget(new QLabel(QStringLiteral("Wavecart")));
    window.resize(800, 600);
    window.show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}
