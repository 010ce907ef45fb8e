// The reminder's switch and threshold as the battery page reads and writes them.
#include "Core/Monitor/ChargeReminder.h"

#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Member order matters: settings opens a file inside dir, and reminder takes a pointer to settings
// and captures this to count permission requests. The four empty callbacks leave the reminder with
// nothing but Settings to read and write.
struct Reminder {
    QTemporaryDir dir;
    Settings settings{dir.filePath("settings.json")};
    int permissionAsks = 0;
    ChargeReminder reminder{ChargeReminder::Options{&settings, {}, {}, {}, {}, [this] { ++permissionAsks; }}};
};
} // namespace

TEST(ChargeReminder, ReadsTheRuleDefaultsThenWhatIsStored) {
    Reminder r;
    EXPECT_FALSE(r.reminder.isOn());
    EXPECT_DOUBLE_EQ(r.reminder.threshold(), 80);
    QSignalSpy changed(&r.reminder, &ChargeReminder::changed);
    // Set on the alerts page, below the page's own slider range.
    r.settings.set("alert.batteryCharged.threshold", 55);
    EXPECT_DOUBLE_EQ(r.reminder.threshold(), 55);
    EXPECT_GE(changed.count(), 1);
    r.settings.set("alert.other.threshold", 20);
    // Counted just before the next write, so switching another rule on must emit nothing.
    const auto seen = changed.count();
    r.settings.set("alert.other.on", true);
    EXPECT_EQ(changed.count(), seen);

    r.reminder.setThreshold(90);
    EXPECT_DOUBLE_EQ(r.settings.number("alert.batteryCharged.threshold"), 90);
}

TEST(ChargeReminder, SwitchingOnAsksForPermissionOnce) {
    Reminder r;
    r.reminder.setOn(true);
    EXPECT_TRUE(r.reminder.isOn());
    EXPECT_TRUE(r.settings.boolean("alert.batteryCharged.on"));
    EXPECT_EQ(r.permissionAsks, 1);
    // Only switching on asks, so the count stays at one after switching off.
    r.reminder.setOn(false);
    EXPECT_FALSE(r.reminder.isOn());
    EXPECT_EQ(r.permissionAsks, 1);
}

TEST(ChargeReminder, TheAlertEnginesCallsWinWhenHandedIn) {
    Reminder r;
    double stored = 70;
    int announced = 0;
    // Options are positional: settings, the switch getter, the threshold getter and setter, the
    // announcement, then the permission request, empty here.
    r.reminder.setOptions({&r.settings,
                           [] { return true; },
                           [&] { return stored; },
                           [&](double v) { stored = v; },
                           [&] { ++announced; },
                           {}});
    EXPECT_TRUE(r.reminder.isOn());
    r.reminder.setThreshold(95);
    EXPECT_DOUBLE_EQ(stored, 95);
    // With a setter handed in, the threshold goes to it alone and Settings gets no second copy.
    EXPECT_FALSE(r.settings.contains("alert.batteryCharged.threshold"));
    r.reminder.setOn(false);
    EXPECT_EQ(announced, 1);
}
