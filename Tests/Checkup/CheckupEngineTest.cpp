/*
 * Drives the checkup engine through whole runs and checks its steps, progress, report and saved
 * file. The fixture supplies a monitor that the tests feed by hand, temporary files, and a
 * benchmark that only stores its callback, so a test can hold a run at the disk-speed step and
 * release it with an answer of its choice. A run starts its steps once the monitor has published a
 * reading or the wait for one has expired. Runs finish asynchronously, so tests wait on a
 * condition, and options are set before the engine that uses them is built.
 */
#include "Core/Checkup/CheckupEngine.h"
#include "Core/Base/Settings.h"
#include "Core/Bluetooth/BTDevice.h"
#include "Core/Checkup/CheckupSteps.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/WiFi/WiFiInfo.h"
#include "Tests/Support/Wait.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// A fresh engine over a monitor, a settings file and a report file of its own.
class Engine : public ::testing::Test {
protected:
    // Declared first and therefore destroyed last, so the folder outlives the settings object
    // whose file is in it.
    QTemporaryDir dir;
    SystemMonitor monitor;
    std::unique_ptr<Settings> settings;
    CheckupEngine::Options options;
    // The benchmark's answer, held until the test gives it.
    std::function<void(std::optional<Checkup::DiskSpeed>)> pendingBenchmark;
    bool benchmarkBusy = false;

    void SetUp() override {
        settings = std::make_unique<Settings>(dir.filePath("settings.json"));
        options.file = dir.filePath("last-checkup.json");
        options.settings = settings.get();
        options.monitor = &monitor;
        options.benchmarkWaitMs = 5000;
        // Reads the flag at the moment of the call, so a test can change it after SetUp.
        options.benchmark.running = [this] { return benchmarkBusy; };
        // Starts nothing and only keeps the callback. The two checks run for every benchmark in
        // these tests: it must measure the root volume with a size of 1024.
        options.benchmark.run = [this](const QString& volume, int size, auto done) {
            EXPECT_EQ(volume, "/");
            EXPECT_EQ(size, 1024);
            pendingBenchmark = std::move(done);
        };
        options.benchmark.verdictDetail = [](const Checkup::DiskSpeed&) { return QString("Fast enough."); };
    }
    void firstReading() {
        // A healthy computer without a battery or temperature sensors: memory is known and the
        // root volume is half free. The expected groups and the full score in the tests below rest
        // on this.
        SystemMonitor::Readings r;
        r.memory.measured = r.memory.pressureKnown = r.memory.swapKnown = true;
        VolumeInfo root;
        root.isRoot = true;
        root.total = 100e9;
        root.availableImportant = 50e9;
        r.volumes = QList<VolumeInfo>{root};
        monitor.publish(r);
    }
    // The default limit is twice the benchmark wait of 5000 ms, so a run that has to sit out that
    // wait can still finish in time.
    static ::testing::AssertionResult waitFor(const std::function<bool()>& done, int ms = 10000) {
        return Wait::until(done, ms);
    }
    static QStringList titles(const CheckupReport& r) {
        QStringList out;
        for (const CheckGroup& g : r.groups)
            out << g.title;
        return out;
    }
    // Gives null when no item has the title, which the tests use to prove that an item is absent.
    // The pointer leads into the report passed in and is valid only as long as that report is.
    static const CheckItem* item(const CheckupReport& r, const QString& title) {
        for (const CheckGroup& g : r.groups)
            for (const CheckItem& i : g.items)
                if (i.title == title) return &i;
        return nullptr;
    }
};
} // namespace

TEST_F(Engine, RunPublishesEveryStepThenTheReport) {
    firstReading();
    // The reader is made on the main thread when the run is accepted, and read on the queue.
    bool madeOnMain = false;
    options.specs = [&] {
        madeOnMain = QThread::currentThread() == qApp->thread();
        return []() -> std::optional<Checkup::MacSpecs> {
            return Checkup::MacSpecs{"Box Pro", "", "", "", "SER"};
        };
    };
    CheckupEngine engine(options);
    QList<QPair<QString, double>> seen;
    QObject::connect(&engine, &CheckupEngine::progressChanged,
                     [&] { seen << qMakePair(engine.step(), engine.progress()); });
    QStringList steps;
    QObject::connect(&engine, &CheckupEngine::stepChanged, [&] { steps << engine.step(); });
    QSignalSpy reports(&engine, &CheckupEngine::reportChanged);
    engine.run();
    engine.run(); // the second call while running does nothing
    EXPECT_TRUE(engine.running());
    // Once the callback is there the run stands at the disk-speed step, so the step and progress
    // read next cannot move on.
    ASSERT_TRUE(waitFor([&] { return bool(pendingBenchmark); }));
    EXPECT_EQ(engine.step(), "Measuring disk speed (about 10 seconds)…");
    // Four of nine steps are done while the fifth is under way.
    EXPECT_DOUBLE_EQ(engine.progress(), 4.0 / 9);
    // The write speed comes first and the read speed second, the reverse of the order in the
    // report's text.
    pendingBenchmark(Checkup::DiskSpeed{900, 1400});
    ASSERT_TRUE(waitFor([&] { return !engine.running(); }));

    EXPECT_EQ(reports.count(), 1);
    EXPECT_TRUE(engine.step().isEmpty());
    EXPECT_EQ(engine.progress(), 1);
    // From 0, each step's fraction once; the finished run stays at 1.
    ASSERT_EQ(seen.size(), 9);
    for (int i = 1; i <= 9; ++i)
        EXPECT_DOUBLE_EQ(seen[i - 1].second, double(i) / 9) << i;
    // The three names must follow one another directly, so no other step may be announced between
    // the SSD, the disk test and stability.
    EXPECT_EQ(steps.indexOf("Measuring disk speed (about 10 seconds)…"),
              steps.indexOf("Checking the SSD…") + 1);
    EXPECT_EQ(steps.indexOf("Checking stability (crashes & panics)…"),
              steps.indexOf("Checking the SSD…") + 2);
    ASSERT_TRUE(engine.report());
    // No battery and no temperature sensors: seven groups.
    EXPECT_EQ(titles(*engine.report()),
              (QStringList{"This Computer", "Ownership & locks", "Storage", "Stability", "Performance",
                           "Security", "Backup & connectivity"}));
    // Index 2 is "Storage" in the list of titles just checked, and the disk speed is its last
    // item.
    const CheckItem& speed = engine.report()->groups[2].items.last();
    EXPECT_EQ(speed.title, "Disk speed");
    EXPECT_EQ(speed.value, "Read 1400 MB/s · Write 900 MB/s");
    EXPECT_EQ(speed.detail, "Fast enough.");
    EXPECT_EQ(engine.report()->macName, "Computer");
    EXPECT_TRUE(madeOnMain);
    // Without a model identifier the model is the name alone.
    EXPECT_EQ(engine.report()->model, "Box Pro");
    EXPECT_EQ(engine.report()->serial, "SER");

    QFile saved(options.file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(CheckupReport::fromJson(QJsonDocument::fromJson(saved.readAll()).object()), engine.report());
    // A new engine on the same file has the report as soon as it is built, without a run.
    CheckupEngine reloaded(options);
    EXPECT_EQ(reloaded.report(), engine.report());
}

TEST_F(Engine, AbsentSourcesReadNotChecked) {
    firstReading();
    // Only the file, the settings and the monitor are given; every other source stays empty.
    CheckupEngine::Options bare;
    bare.file = options.file;
    bare.settings = settings.get();
    bare.monitor = &monitor;
    CheckupEngine engine(bare);
    engine.run();
    ASSERT_TRUE(waitFor([&] { return engine.hasReport(); }));
    for (const char* title :
         {"Model", "Serial number", "System", "Company management (MDM)", "User accounts", "Disk speed",
          "Kernel panics (last 90 days)", "App crashes (last 90 days)", "Uptime", "Background items",
          "Security settings", "Adware & suspicious items", "Backups", "Wi-Fi", "Bluetooth"}) {
        const CheckItem* i = item(*engine.report(), title);
        ASSERT_NE(i, nullptr) << title;
        EXPECT_EQ(i->value, "Not checked") << title;
        EXPECT_EQ(i->status, CheckItem::Status::info) << title;
    }
    // Unchecked items have the status info and take nothing off the score, so missing sources
    // alone leave it at 100.
    EXPECT_EQ(engine.report()->score(), 100);
}

TEST_F(Engine, ABusyOrSilentBenchmarkNeverHoldsTheRun) {
    firstReading();
    benchmarkBusy = true;
    CheckupEngine busy(options);
    busy.run();
    ASSERT_TRUE(waitFor([&] { return busy.hasReport(); }));
    // A benchmark that is already busy leaves no item at all, whereas an engine without a
    // benchmark lists the disk speed as "Not checked".
    EXPECT_EQ(item(*busy.report(), "Disk speed"), nullptr);

    benchmarkBusy = false;
    options.benchmarkWaitMs = 100;
    CheckupEngine silent(options);
    silent.run();
    ASSERT_TRUE(waitFor([&] { return silent.hasReport(); }));
    EXPECT_EQ(item(*silent.report(), "Disk speed"), nullptr);

    // A refused or failed benchmark answers with nothing.
    options.benchmarkWaitMs = 5000;
    // The run before left its callback here. Without clearing it, the wait below would end at once
    // and the answer would go to the wrong engine.
    pendingBenchmark = nullptr;
    CheckupEngine failed(options);
    failed.setIncludeSpeedTest(true);
    failed.run();
    ASSERT_TRUE(waitFor([&] { return bool(pendingBenchmark); }));
    pendingBenchmark(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return failed.hasReport(); }));
    EXPECT_EQ(item(*failed.report(), "Disk speed"), nullptr);

    CheckupEngine without(options);
    without.setIncludeSpeedTest(false);
    QStringList steps;
    QObject::connect(&without, &CheckupEngine::stepChanged, [&] { steps << without.step(); });
    without.run();
    ASSERT_TRUE(waitFor([&] { return without.hasReport(); }));
    EXPECT_EQ(item(*without.report(), "Disk speed"), nullptr);
    EXPECT_FALSE(steps.contains("Measuring disk speed (about 10 seconds)…"));
}

// Any program can open a link: a checkup one started writes its disk test file only after a yes;
// one the person started from the window never asks.
TEST_F(Engine, ACheckupALinkStartedAsksBeforeItsDiskTest) {
    firstReading();
    std::function<void(bool)> answer;
    int asked = 0;
    // Keeps the question open until the test answers it, just as the benchmark is held.
    options.benchmark.confirm = [&](std::function<void(bool)> a) {
        ++asked;
        answer = std::move(a);
    };
    struct Case {
        bool yes;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        // Both callbacks are cleared in each round, so that the waits below see only what this
        // round's engine sets.
        pendingBenchmark = nullptr;
        answer = nullptr;
        options.file = dir.filePath(c.yes ? "yes.json" : "no.json"); // each run's own report
        CheckupEngine engine(options);
        engine.runAskingBeforeDiskTest();
        ASSERT_TRUE(waitFor([&] { return bool(answer); }));
        EXPECT_EQ(engine.step(), "Waiting for your answer about the disk speed test…");
        EXPECT_FALSE(pendingBenchmark) << "nothing is written before the answer";
        answer(c.yes);
        if (c.yes) {
            ASSERT_TRUE(waitFor([&] { return bool(pendingBenchmark); }));
            pendingBenchmark(Checkup::DiskSpeed{2000, 3000});
        }
        ASSERT_TRUE(waitFor([&] { return engine.hasReport(); }));
        const CheckItem* disk = item(*engine.report(), "Disk speed");
        // The item must be there in both cases: a declined test is listed as not checked and not
        // left out.
        ASSERT_NE(disk, nullptr);
        if (c.yes)
            EXPECT_NE(disk->detail, CheckupSteps::notCheckedDetail());
        else
            EXPECT_EQ(disk->detail, CheckupSteps::notCheckedDetail()) << "declined, so not checked";
    }
    EXPECT_EQ(asked, 2);

    // From the window: no question.
    pendingBenchmark = nullptr;
    options.file = dir.filePath("clicked.json");
    CheckupEngine clicked(options);
    clicked.run();
    ASSERT_TRUE(waitFor([&] { return bool(pendingBenchmark); }));
    pendingBenchmark(Checkup::DiskSpeed{2000, 3000});
    ASSERT_TRUE(waitFor([&] { return clicked.hasReport(); }));
    // The confirm function is still set, so an unchanged count shows that a plain run does not
    // call it.
    EXPECT_EQ(asked, 2);

    // Nobody to ask: the test is not run.
    options.benchmark.confirm = nullptr;
    pendingBenchmark = nullptr;
    options.file = dir.filePath("unasked.json");
    CheckupEngine unasked(options);
    unasked.runAskingBeforeDiskTest();
    ASSERT_TRUE(waitFor([&] { return unasked.hasReport(); }));
    EXPECT_FALSE(pendingBenchmark);
    ASSERT_NE(item(*unasked.report(), "Disk speed"), nullptr);
    EXPECT_EQ(item(*unasked.report(), "Disk speed")->detail, CheckupSteps::notCheckedDetail());
}

TEST_F(Engine, AVerdictGivenDuringARunIsKept) {
    firstReading();
    CheckupEngine engine(options);
    engine.setManualTest("Display", true);
    engine.run();
    ASSERT_TRUE(waitFor([&] { return bool(pendingBenchmark); }));
    // The held benchmark guarantees that this verdict arrives in the middle of the run. The report
    // must therefore take in verdicts given after the start as well as the earlier one.
    engine.setManualTest("Camera", false);
    pendingBenchmark(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return engine.hasReport(); }));
    EXPECT_EQ(engine.report()->manualTests, (QMap<QString, bool>{{"Camera", false}, {"Display", true}}));
}

TEST_F(Engine, ARunBeforeTheFirstReadingWaitsForIt) {
    options.benchmark = {};
    CheckupEngine engine(options);
    engine.run();
    // The engine counts as running while it waits for the monitor, but no step is announced until
    // a reading comes.
    EXPECT_TRUE(engine.running());
    ASSERT_TRUE(Wait::idle());
    EXPECT_TRUE(engine.step().isEmpty());
    SystemMonitor::Readings r;
    // The earlier tests have no battery and no battery group, so finding that group shows that the
    // run judged this very reading.
    r.battery.present = true;
    r.battery.designCapacity = 5000;
    r.battery.maxCapacity = 4500;
    monitor.publish(r);
    ASSERT_TRUE(waitFor([&] { return engine.hasReport(); }));
    EXPECT_TRUE(titles(*engine.report()).contains("Battery"));

    // The wait is capped: the run then judges what the monitor holds.
    SystemMonitor quiet;
    options.monitor = &quiet;
    options.monitorWaitMs = 100;
    // An engine loads the saved report when it is built, so with the old file hasReport would be
    // true before this run had finished.
    options.file = dir.filePath("other.json");
    CheckupEngine capped(options);
    capped.run();
    ASSERT_TRUE(waitFor([&] { return capped.hasReport(); }));
}

TEST_F(Engine, VerdictsGoToSettingsAndTheSavedReport) {
    firstReading();
    CheckupEngine engine(options);
    engine.setManualTest("Camera", false);
    EXPECT_EQ(settings->object("inspection.results").toMap(), (QVariantMap{{"Camera", false}}));
    EXPECT_FALSE(QFile::exists(options.file)); // no report, no file
    // Clearing a verdict that was never given adds no entry for it.
    engine.setManualTest("Ports", std::nullopt);
    EXPECT_EQ(settings->object("inspection.results").toMap(), (QVariantMap{{"Camera", false}}));

    options.benchmark = {};
    // The fixture's benchmark does not answer by itself, so the speed test is switched off to let
    // the run finish without it.
    engine.setIncludeSpeedTest(false);
    engine.run();
    ASSERT_TRUE(waitFor([&] { return engine.hasReport(); }));
    const int before = engine.report()->score();
    engine.setManualTest("Display", false);
    // Camera had already failed before the run, so the 12 points are the cost of the failed
    // Display alone, taken off without a new run.
    EXPECT_EQ(engine.report()->score(), before - 12);
    CheckupEngine reread(options);
    // Read from the file by a new engine, which shows that a verdict given after the run is saved
    // into the existing report.
    EXPECT_EQ(reread.report()->manualTests, (QMap<QString, bool>{{"Camera", false}, {"Display", false}}));
    EXPECT_EQ(reread.manualTests(), reread.report()->manualTests);

    engine.resetManualTests();
    EXPECT_FALSE(settings->contains("inspection.results"));
    // The reset reaches the saved report too: it still exists, but without verdicts.
    EXPECT_TRUE(CheckupEngine(options).report()->manualTests.isEmpty());

    // A stored value of the wrong shape gives no verdicts.
    settings->set("inspection.results", QVariantMap{{"Camera", "yes"}});
    EXPECT_TRUE(CheckupEngine(options).manualTests().isEmpty());
}

TEST_F(Engine, AnUndecodableFileIsKeptAsideAndGivesNoReport) {
    // Both texts are valid JSON, so it is the decoding of the report that must refuse them. The
    // first has an item with the status "error", and the second has no manualTests.
    const QByteArray bad[] = {
        R"({"date":1,"macName":"m","model":"","serial":"","groups":[{"title":"t","symbol":"s","items":[
            {"id":"6F1E0B59-3A5C-4C0B-9D67-3E0F7C1B2A10","title":"x","value":"","detail":"","status":"error"}]}],
            "manualTests":{}})",
        R"({"date":1,"macName":"m","model":"","serial":"","groups":[]})",
    };
    for (const QByteArray& bytes : bad) {
        // Removes the copy set aside in the round before, so that the check below can only find
        // this round's.
        QFile::remove(options.file + ".corrupt");
        QFile f(options.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        CheckupEngine engine(options);
        EXPECT_FALSE(engine.hasReport());
        EXPECT_TRUE(QFile::exists(options.file + ".corrupt"));
        // The bad file is moved and not copied, which leaves its name free for the next report.
        EXPECT_FALSE(QFile::exists(options.file));
    }
}
