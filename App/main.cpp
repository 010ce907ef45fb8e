// Program entry of the Rurodida application.
#include "Core/Prefs.h"
#include "Core/Settings.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Rurodida");
    QApplication::setQuitOnLastWindowClosed(false);
    Settings::shared().setArguments(app.arguments());
    Prefs::registerDefaults();

    QMainWindow window;
    window.setWindowTitle("Rurodida");
    window.resize(1120, 760);
    window.setCentralWidget(new QLabel("Rurodida"));
    window.show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}
