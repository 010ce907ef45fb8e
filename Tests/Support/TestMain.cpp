// Test entry: every test process gets a fresh, empty home and XDG folders, so no test ever
// reads or writes the developer's own settings or data.
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#ifdef RURODIDA_GUI_TESTS
#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>
using TestApp = QApplication;
Q_IMPORT_QML_PLUGIN(RurodidaPlugin)
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

namespace {
int run(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + "/rurodida-test-XXXXXX");
    const QByteArray h = home.path().toUtf8();
    setenv("HOME", h.constData(), 1);
    for (auto [var, sub] : {std::pair{"XDG_CONFIG_HOME", "/.config"},
                            {"XDG_DATA_HOME", "/.local/share"},
                            {"XDG_CACHE_HOME", "/.cache"},
                            {"XDG_STATE_HOME", "/.local/state"}}) {
        QByteArray p = h + sub;
        QDir().mkpath(QString::fromUtf8(p));
        setenv(var, p.constData(), 1);
    }
    // The sound server a test reaches is one it started itself, never the developer's.
    setenv("PULSE_SERVER", ("unix:" + h + "/no-sound-server").constData(), 1);
    // Dates and numbers are checked in one fixed zone and language; tests that need another set it.
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    // Nothing a test starts may send a packet beyond loopback.
    setenv("RURODIDA_OFFLINE", "1", 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!getenv("RURODIDA_FIXTURES")) setenv("RURODIDA_FIXTURES", RURODIDA_FIXTURES_DIR, 1);
    if (!getenv("RURODIDA_BUILD")) setenv("RURODIDA_BUILD", RURODIDA_BUILD_DIR, 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Every key the program stores is declared in the settings table.
    Settings::undeclaredWrite = [](const QString& key) {
        ADD_FAILURE() << "the settings key \"" << key.toStdString() << "\" is written but not declared";
    };
    TestApp app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    return RUN_ALL_TESTS();
}
} // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv); // the home folder is gone once it returns
    // As the application does: shared engines whose workers may still be inside a reading would
    // have the library's cleanup at exit pulled from under them.
    std::fflush(nullptr);
    ::_exit(status);
}
