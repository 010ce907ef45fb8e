// The Security Check and Backup screens' state: a run started later always wins over an older
// one that finishes after it, and the folder sizes read "…", "needs access" or a size.
#include "Tests/Support/Wait.h"
#include "Views/Security/BackupPageModel.h"
#include "Views/Security/SecurityPageModel.h"

#include <QSemaphore>
#include <QTest>
#include <gtest/gtest.h>

namespace {
SecurityCheck named(const QString& title, SecurityCheck::Status s) {
    SecurityCheck c;
    c.title = title;
    c.status = s;
    return c;
}

TEST(SecurityScreenTest, AnOlderRunNeverReplacesANewerOne) {
    // Gate and counter are shared pointers captured by value, so a run still in progress keeps
    // them alive even if a failed ASSERT leaves the test early.
    auto gate = std::make_shared<QSemaphore>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    SecurityPageModel screen([gate, calls] {
        // fetch_add returns the count from before the call, so exactly one run gets 0 and waits at
        // the gate.
        if (calls->fetch_add(1) == 0) {
            gate->acquire(); // the first run is slow
            return QList<SecurityCheck>{named("old", SecurityCheck::good)};
        }
        return QList<SecurityCheck>{named("new", SecurityCheck::warn), named("x", SecurityCheck::unknown)};
    });
    // The model counts as loading before the first reload, as there is nothing to show yet.
    EXPECT_TRUE(screen.loading());
    screen.reload();
    // The first run must have taken its number before the second starts; otherwise the newer run
    // could be the one held at the gate.
    ASSERT_TRUE(Wait::until([&] { return calls->load() == 1; }));
    screen.reload();
    ASSERT_TRUE(Wait::until([&] { return !screen.loading(); }));
    // The old run may finish only now, after the newer result is in place. Waiting for idle lets
    // its late answer arrive before the list is looked at.
    gate->release();
    ASSERT_TRUE(Wait::idle());
    ASSERT_EQ(screen.rawChecks().size(), 2);
    EXPECT_EQ(screen.rawChecks()[0].title, "new");
    EXPECT_EQ(screen.headline(), "1 thing to improve");
    EXPECT_EQ(screen.total(), 2);
    EXPECT_EQ(screen.passed(), 0);

    // Reloading shows "Checking…" over the list already there until the new one arrives.
    screen.reload();
    EXPECT_TRUE(screen.loading());
    EXPECT_EQ(screen.rawChecks().size(), 2);
    ASSERT_TRUE(Wait::until([&] { return !screen.loading(); }));
}

TEST(BackupScreenTest, FolderSizesAndLoadsInOrder) {
    auto gate = std::make_shared<QSemaphore>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    BackupPageModel::Sources sources;
    // The held answer is configured but has no date, which would be judged "stale"; later answers
    // are empty and judged "none". The final judgement therefore shows which run won.
    sources.status = [gate, calls] {
        BackupStatus s;
        if (calls->fetch_add(1) == 0) {
            gate->acquire();
            s.configured = true; // the old answer
            s.destinations = {{"Old", "", ""}};
        }
        return s;
    };
    sources.folders = [] {
        return QList<BackupInspector::Folder>{
            {"Documents", "doc.fill", "/d"}, {"Music", "music.note", "/m"}, {"Movies", "film.fill", "/v"}};
    };
    // -1 stands for a folder that cannot be read and 0 for an empty one, and the two must read
    // differently.
    sources.size = [](const QString& p) -> qint64 { return p == "/d" ? 2000 : p == "/m" ? -1 : 0; };
    sources.backupsProgram = [] { return QStringList(); };
    BackupPageModel screen(sources);
    EXPECT_EQ(screen.judgement(), "loading");
    // Reads the model anew at each call, so it can be polled while sizes come in.
    auto texts = [&] {
        QStringList out;
        for (const QVariant& v : screen.folders())
            out << v.toMap().value("sizeText").toString();
        return out;
    };
    EXPECT_EQ(texts(), (QStringList{"\u2026", "\u2026", "\u2026"}));
    screen.load();
    ASSERT_TRUE(Wait::until([&] { return calls->load() == 1; }));
    screen.load();
    ASSERT_TRUE(Wait::until([&] { return texts().last() != "\u2026"; }));
    gate->release();
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(screen.judgement(), "none");
    EXPECT_FALSE(screen.backupsApp());
    EXPECT_EQ(texts(), (QStringList{"2.0 KB", "needs access", "0 B"}));
    // Documents has the only positive size, 2000, and gets the full share. The unreadable folder's
    // -1 must give 0 and not a negative share.
    EXPECT_DOUBLE_EQ(screen.folders()[0].toMap().value("fraction").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(screen.folders()[1].toMap().value("fraction").toDouble(), 0.0);
}
} // namespace
