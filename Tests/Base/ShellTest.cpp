/*
 * Runs real system programs through Shell's static calls and checks what comes back: captured
 * text, exit status, the started and timedOut flags, and the success of an admin script. Short sh
 * scripts play the awkward programs, so the tests need a POSIX system with those tools at the
 * paths named. Failures are read from the returned values.
 */
#include "Core/Base/Shell.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

TEST(Shell, RunsAndCapturesOutput) {
    EXPECT_EQ(Shell::run("/bin/echo", {"hello", "world"}), "hello world\n");
    ShellResult missing = Shell::runFull("/no/such/tool", {});
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.output, "");
    EXPECT_EQ(Shell::exitCode("/bin/sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(Shell::exitCode("/no/such/tool", {}), -1);
    // Several hundred kilobytes arrive whole.
    QString big = Shell::run("/bin/sh", {"-c", "head -c 600000 /dev/zero | tr '\\0' x"});
    EXPECT_EQ(big.size(), 600000);
}

TEST(Shell, StandardErrorDroppedOrInterleaved) {
    const QStringList script = {"-c", "echo out1; echo err1 >&2; echo out2"};
    EXPECT_EQ(Shell::run("/bin/sh", script, false), "out1\nout2\n");
    EXPECT_EQ(Shell::run("/bin/sh", script, true), "out1\nerr1\nout2\n");
}

TEST(Shell, TimeoutReturnsPartialOutputAndSaysSo) {
    QElapsedTimer t;
    t.start();
    ShellResult r = Shell::runFull("/bin/sh", {"-c", "echo early; sleep 30"}, false, 0.5);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(r.output, "early\n");
    // Far below the 30 seconds of the sleep, so passing shows that the call did not wait for the
    // script to end.
    EXPECT_LT(t.elapsed(), 10000);

    // A program that ignores the termination signal is killed after the grace period.
    t.restart();
    r = Shell::runFull("/bin/sh", {"-c", "trap '' TERM; echo stubborn; while :; do sleep 0.1; done"}, false,
                       0.5);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.output, "stubborn\n");
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(Shell::exitCode("/bin/sh", {"-c", "sleep 30"}, 0.3), -1);
}

TEST(Shell, InvalidUtf8IsDecodedLossily) {
    // The doubled backslashes hand printf its octal escapes, and it emits the bytes 0xFF and 0xFE,
    // which never occur in valid UTF-8.
    QString s = Shell::run("/usr/bin/printf", {"ok\\377\\376end"});
    EXPECT_TRUE(s.startsWith("ok"));
    EXPECT_TRUE(s.endsWith("end"));
    EXPECT_TRUE(s.contains(QChar::ReplacementCharacter));
}

TEST(Shell, AdminScriptTakesHostileValuesAsData) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.txt");
    const QStringList noPrompt = {"/usr/bin/env"};
    const QString hostile = "a'b\"c\\d$(touch pwned);e`id`\nline2 $HOME";
    // The script reaches its values only as the quoted parameters $1 and $2. Pasted into its text
    // instead, $(touch pwned) would run and leave the file looked for below.
    EXPECT_TRUE(Shell::runAsAdmin("printf '%s' \"$1\" > \"$2\"", {hostile, out}, noPrompt));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), hostile);
    EXPECT_FALSE(QFile::exists("pwned"));
    EXPECT_FALSE(Shell::runAsAdmin("exit 4", {}, noPrompt));
    EXPECT_TRUE(Shell::runAsAdmin("false; true", {}, noPrompt));
}
