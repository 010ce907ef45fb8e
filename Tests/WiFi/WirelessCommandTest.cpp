// The wireless tools' runner: status, both texts, the deadline, and children that misbehave.
#include "Core/WiFi/WirelessCommand.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(WirelessCommand, ReportsStatusAndBothTexts) {
    // The two streams are kept apart and the shell's own exit code comes back unchanged.
    const auto r = WirelessCommand::run("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, 10);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "out\n");
    EXPECT_EQ(r.err, "err\n");
    const auto onlyErr = WirelessCommand::run("/bin/sh", {"-c", "echo oops >&2"}, 10);
    EXPECT_EQ(onlyErr.out, "");
    EXPECT_EQ(onlyErr.err, "oops\n");
    EXPECT_EQ(onlyErr.status, 0);
    // Arguments arrive as they are: nothing is read by a shell on the way.
    EXPECT_EQ(WirelessCommand::run("/bin/echo", {"$(id) 'x' \"y\""}, 10).out, "$(id) 'x' \"y\"\n");
}

TEST(WirelessCommand, MissingProgramAndBadText) {
    const auto r = WirelessCommand::run("/nonexistent/tool", {}, 10);
    // A program that cannot be started is told apart from one that failed by the status -1, with
    // the reason in err.
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "couldn't run /nonexistent/tool");
    // printf itself turns the escapes into the bytes FF and FE, which never occur in UTF-8. The
    // text is dropped, but the status still reports success.
    const auto bad = WirelessCommand::run("/usr/bin/printf", {"\\377\\376"}, 10);
    EXPECT_EQ(bad.status, 0);
    EXPECT_EQ(bad.out, ""); // not UTF-8
}

TEST(WirelessCommand, AMegabyteOnStandardErrorDoesNotStall) {
    WirelessCommand c;
    // A megabyte is more than a pipe holds, so the child blocks unless standard error is drained
    // while it runs. It can print "done" only after all of it has been taken.
    ASSERT_TRUE(c.launch("/bin/sh", {"-c", "head -c 1048576 /dev/zero | tr '\\0' x >&2; echo done"}));
    const auto o = c.wait(30);
    EXPECT_FALSE(o.timedOut);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "done\n");
    EXPECT_EQ(o.err.size(), 1048576);
}

TEST(WirelessCommand, TheDeadlineStopsTheChildEvenWhenItIgnoresTheRequest) {
    WirelessCommand polite;
    ASSERT_TRUE(polite.launch("/bin/sleep", {"30"}));
    auto o = polite.wait(0.2);
    EXPECT_TRUE(o.timedOut);
    // For a child ended by a signal the status is the signal's number, here SIGTERM.
    EXPECT_EQ(o.status, 15);

    WirelessCommand stubborn;
    // The shell ignores SIGTERM and loops for ever, so only SIGKILL ends it. What it printed
    // before that must still be returned.
    ASSERT_TRUE(stubborn.launch("/bin/sh", {"-c", "trap '' TERM; echo ready; while :; do sleep 0.1; done"}));
    o = stubborn.wait(0.2);
    EXPECT_TRUE(o.timedOut);
    EXPECT_EQ(o.status, 9); // killed after the grace period
    EXPECT_EQ(o.out, "ready\n");

    WirelessCommand quick;
    ASSERT_TRUE(quick.launch("/bin/true", {}));
    o = quick.wait(10);
    EXPECT_FALSE(o.timedOut);
    EXPECT_EQ(o.status, 0);
}
