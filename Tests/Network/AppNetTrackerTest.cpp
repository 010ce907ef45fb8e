// Per-app traffic increments from the sampler's running totals, and the app that owns a process.
#include "Core/Network/AppNetTracker.h"
#include "Core/Network/AppIdentity.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

namespace {
AppTraffic totals(const QString& name, double down, double up) {
    AppTraffic a;
    a.name = name;
    a.totalDown = down;
    a.totalUp = up;
    return a;
}
} // namespace

TEST(AppNetTracker, RecordsWhatGrewSinceTheLastCall) {
    QList<QList<HistoryStore::AppTraffic>> recorded;
    AppNetTracker tracker([&](const QList<HistoryStore::AppTraffic>& t) { recorded << t; });
    struct Step {
        QList<AppTraffic> apps;
        QList<std::tuple<QString, double, double>> want;
    };
    const Step steps[] = {
        {{totals("Editor", 1000, 200), totals("Chat", 10, 10)}, {}}, // first sight: baselines only
        {{totals("Editor", 1500, 260), totals("Chat", 10, 5)},
         {{"Editor", 500, 60}}},           // Chat's upload went back
        {{totals("Editor", 300, 40)}, {}}, // counting anew
        {{totals("Editor", 400, 50), totals("Chat", 30, 5)}, {{"Editor", 100, 10}, {"Chat", 20, 0}}},
        {{}, {}},
    };
    for (const auto& s : steps) {
        tracker.ingest(s.apps);
        ASSERT_FALSE(recorded.isEmpty());
        QList<std::tuple<QString, double, double>> got;
        for (const auto& t : recorded.takeLast())
            got << std::tuple{t.name, t.down, t.up};
        EXPECT_EQ(got, s.want);
    }
    EXPECT_EQ(tracker.last().value("Chat"), (HistoryStore::NetTotals{30, 5}));
}

TEST(AppIdentity, NamesTheEntryThatOwnsTheProcess) {
    const QString entries = fixture("processes/applications");
    AppIdentity identity(
        {fixture("processes/proc"), [entries] { return Platform::desktopEntries({entries}); }});
    // In the app's own unit: the entry's name, the entry as bundle and icon.
    const auto editor = identity.identify(400, "editor");
    EXPECT_EQ(editor.name, "Example Editor");
    EXPECT_EQ(editor.bundle, entries + "/org.example.Editor.desktop");
    EXPECT_EQ(editor.iconPath, editor.bundle);
    // Outside units, the shown entry whose program and fixed arguments the process runs.
    EXPECT_EQ(identity.identify(430, "rmlint").name, "Shredder");
    // Outside any entry: the caller's name and the executable as icon path.
    const auto tool = identity.identify(431, "yes");
    EXPECT_EQ(tool, (AppIdentityInfo{"yes", std::nullopt, "/usr/bin/yes"}));
    // No process number, or no readable executable: the name alone.
    for (qint32 pid : {0, -4, 99999})
        EXPECT_EQ(identity.identify(pid, "x"), (AppIdentityInfo{"x", std::nullopt, std::nullopt})) << pid;
}
