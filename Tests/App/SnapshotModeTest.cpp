#include "App/SnapshotMode.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(SnapshotMode, TimingFollowsTheLaunchValues) {
    using Timing = SnapshotMode::Timing;
    struct Case {
        QStringList args;
        Timing expected;
    } cases[] = {
        {{}, {std::nullopt, 3.0}},
        {{"-snapshotHeight", "2000"}, {2000, 4.5}},
        // Only a height above 200 grows the window and lengthens the wait.
        {{"-snapshotHeight", "200"}, {std::nullopt, 3.0}},
        {{"-snapshotHeight", "150"}, {std::nullopt, 3.0}},
        {{"-snapshotDelay", "10"}, {std::nullopt, 10.0}},
        // Too short a wait is raised to half a second; so is one that is not a number.
        {{"-snapshotDelay", "0.1"}, {std::nullopt, 0.5}},
        {{"-snapshotDelay", "soon"}, {std::nullopt, 0.5}},
        {{"-snapshotHeight", "2000", "-snapshotDelay", "1"}, {2000, 1.0}},
        // Numbers beyond what a timer or a window takes are held to an hour and 16,384 points.
        {{"-snapshotDelay", "1e308"}, {std::nullopt, 3600.0}},
        {{"-snapshotDelay", "nan"}, {std::nullopt, 0.5}},
        {{"-snapshotHeight", "3e9"}, {16384, 4.5}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        Settings settings(dir.filePath("settings.json"));
        settings.setArguments(QStringList{"Rurodida"} + c.args);
        const Timing t = SnapshotMode::timing(settings);
        EXPECT_EQ(t, c.expected) << c.args.join(' ').toStdString() << ": height " << t.height.value_or(-1)
                                 << ", wait " << t.waitSeconds;
    }
}
