// The program's own help and version: printed and done before any window, tray icon or display.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {
struct Outcome {
    bool finished = false;
    int code = -1;
    QString out;
};

Outcome run(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With none of these set, help and version have to come out without a display to connect to.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RURODIDA_EXE), args);
    Outcome r;
    r.finished = p.waitForFinished(10000);
    // A program still running after ten seconds is killed and waited for, so that the process
    // object is not destroyed while it runs; callers must check finished first, as the exit code
    // then says nothing about the flag.
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.code = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return r;
}
} // namespace

TEST(LaunchHelpTest, PrintsTheLaunchKeysAndTheVersionAndExits) {
    for (const char* flag : {"--help", "-help"}) {
        const Outcome r = run({flag});
        ASSERT_TRUE(r.finished) << flag << " started the application";
        EXPECT_EQ(r.code, 0) << flag;
        for (const char* key :
             {"-section", "-launch.section", "-snapshot", "-snapshotHeight", "-snapshotDelay", "-scan",
              "-runCheckup", "-openPopover", "-browserSelect", "processes"})
            EXPECT_TRUE(r.out.contains(QLatin1String(key))) << flag << " lacks " << key;
    }
    const Outcome v = run({"--version"});
    ASSERT_TRUE(v.finished);
    EXPECT_EQ(v.code, 0);
    // An exact comparison, so a further line on standard output fails it too.
    EXPECT_EQ(v.out, "Rurodida 0.1\n");
}
