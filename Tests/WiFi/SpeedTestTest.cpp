// The speed test's reading of a summary, its rate text and verdict, one run at a time, and the
// kept list of results (30 at most, a bad stored element skipped, never the whole list lost).
#include "Core/WiFi/SpeedTest.h"
#include "Core/Base/JsonStore.h"
#include "Core/Base/Settings.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QtPrint.h"
#include "Tests/Support/Wait.h"

#include <QFile>

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

namespace {
// A fixed UTC instant stands in for the clock, so a result's date can be compared exactly and a
// later one made with addSecs.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// The fixture drives a SpeedTest by hand. Its measure function only notes the server and parks the
// callback, so a run against a server stays in progress until answer() delivers a summary. The
// functions read the fields when they are called, so a test may change the clock or the tool's
// report between runs. They hold a pointer to the fixture, so an engine made from options() must
// not outlive it.
class SpeedTestEngine : public ::testing::Test {
protected:
    SpeedTest::Options options() {
        SpeedTest::Options o;
        o.settings = &settings;
        o.now = [this] { return now; };
        o.measure = [this](const QString& server, std::function<void(const QByteArray&)> done) {
            servers.append(server);
            pending = std::move(done);
        };
        // This may be called off the main thread, hence the atomic counter. toolReport has no such
        // protection, so a test changes it only while no run is in progress.
        o.tool = [this] {
            ++toolRuns;
            return toolReport;
        };
        return o;
    }
    // The stored callback is emptied before it is called, so a second answer() without a new run
    // throws std::bad_function_call instead of finishing the same run twice.
    void answer(const QByteArray& summary) { std::exchange(pending, {})(summary); }

    QTemporaryDir dir;
    // The path comes from dir, so dir has to be declared first: members are initialised in the
    // order of their declaration.
    Settings settings{dir.filePath("settings.json")};
    QDateTime now = kNow;
    QStringList servers;
    std::function<void(const QByteArray&)> pending;
    std::atomic<int> toolRuns{0};
    QByteArray toolReport;
};

// A file that can't be opened reads as empty text, which the parser refuses, so a missing fixture
// shows as a failed assertion.
QByteArray fixtureText(const QString& name) {
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(SpeedTestParse, SummaryFieldsAndTheirFallbacks) {
    const auto r = SpeedTest::parse(
        R"({"dl_throughput":94500000,"ul_throughput":21000000,"responsiveness":812,"base_rtt":18.5,"other":1})",
        "Home", kNow);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (SpeedResult{kNow, 94.5e6, 21e6, 812, 18.5, "Home"}));
    // 94.5 gives 94 while the tool report's 94.512 further down gives 95: rounding is to the
    // nearest whole number, and this exact half goes down.
    EXPECT_EQ(SpeedTest::mbps(r->download), "94 Mbps");
    EXPECT_EQ(SpeedTest::verdict(*r), "Great for 4K streaming, video calls and working from home.");

    struct Case {
        const char* json;
        std::optional<double> download, upload, responsiveness;
    };
    // An empty download marks input that must give no result at all. One rate above 0 is enough
    // for a result: with the download given as text it counts as 0, and the upload of 2e6 still
    // carries the result. A numeric responsiveness of 500 wins over dl_responsiveness of 300, but
    // the text "500" is passed over and 300 is used.
    const Case cases[] = {
        {R"({"dl_throughput":1e6,"dl_responsiveness":300})", 1e6, 0, 300},
        {R"({"dl_throughput":1e6,"dl_responsiveness":300,"responsiveness":500})", 1e6, 0, 500},
        {R"({"dl_throughput":1e6,"dl_responsiveness":300,"responsiveness":"500"})", 1e6, 0, 300},
        {R"({"dl_throughput":"94500000","ul_throughput":2e6})", 0, 2e6, 0},
        {R"({"dl_throughput":"94500000"})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"dl_throughput":0,"ul_throughput":0})", std::nullopt, std::nullopt, std::nullopt},
        {R"([1,2])", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"not json", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = SpeedTest::parse(c.json, "", kNow);
        ASSERT_EQ(got.has_value(), c.download.has_value()) << c.json;
        // The assertion above made both sides agree, so from here on the expected values are set
        // and can be dereferenced.
        if (!got) continue;
        EXPECT_EQ(got->download, *c.download) << c.json;
        EXPECT_EQ(got->upload, *c.upload) << c.json;
        EXPECT_EQ(got->responsiveness, *c.responsiveness) << c.json;
    }
}

TEST(SpeedTestParse, RateTextAndVerdictBounds) {
    // The unit is chosen from the unrounded rate: one bit per second short of 1e9 still reads in
    // Mbps, though it rounds to 1000.
    EXPECT_EQ(SpeedTest::mbps(999'999'999), "1000 Mbps");
    EXPECT_EQ(SpeedTest::mbps(1e9), "1.00 Gbps");
    EXPECT_EQ(SpeedTest::mbps(1.25e9), "1.25 Gbps");
    struct Case {
        double download;
        const char* starts;
    };
    // Each bound belongs to the better verdict: 200e6 is "Fast enough" and one bit per second less
    // is "Great". The same holds at 50e6 and 5e6.
    const Case cases[] = {
        {200e6, "Fast enough"}, {199'999'999, "Great"}, {50e6, "Great"},     {49'999'999, "Fine"},
        {15e6, "Fine"},         {5e6, "Basic"},         {4'999'999, "Slow"}, {0, "Slow"}};
    // Only the opening words are compared, so the rest of a verdict can be reworded without
    // touching this table.
    for (const Case& c : cases)
        EXPECT_TRUE(SpeedTest::verdictFor(c.download).startsWith(c.starts)) << c.download;
}

TEST_F(SpeedTestEngine, OneRunAtATimeAndTheKeptListStopsAtThirty) {
    // A server in the settings makes the run go through measure and not through the system tool.
    settings.set("speedtest.server", "http://127.0.0.1:9/");
    SpeedTest t(options());
    t.run("Home");
    // A run asked for during another is dropped, not queued: one server call is noted and the one
    // result carries the first name.
    t.run("Other");
    EXPECT_EQ(servers, QStringList{"http://127.0.0.1:9/"});
    EXPECT_TRUE(t.running());
    answer(R"({"dl_throughput":5e7})");
    EXPECT_FALSE(t.running());
    ASSERT_EQ(t.results().size(), 1);
    EXPECT_EQ(t.results()[0].network, "Home");

    // With "Home" this makes 31 results, one over the limit. The download is only i bits per
    // second, since any rate above 0 counts as a result.
    for (int i = 1; i <= 30; ++i) {
        // The clock moves before each run, so every result has its own date and the newest is kNow
        // plus 30 seconds.
        now = kNow.addSecs(i);
        t.run("n" + QString::number(i));
        answer(QByteArray(R"({"dl_throughput":)") + QByteArray::number(i) + "}");
    }
    ASSERT_EQ(t.results().size(), 30);
    EXPECT_EQ(t.results().first().network, "n30");
    EXPECT_EQ(t.results().last().network, "n1"); // "Home", the oldest, went
    const QVariantList kept = settings.list("speedtest.results");
    ASSERT_EQ(kept.size(), 30);
    // The stored list has the newest result first as well, with its date as a number of reference
    // seconds.
    EXPECT_EQ(kept[0].toMap().value("date").toDouble(), JsonStore::toReferenceSeconds(kNow.addSecs(30)));
    // A second engine on the same settings must load an equal list, which checks that each
    // compared field survives being stored and read back.
    EXPECT_EQ(SpeedTest(options()).results(), t.results());

    // A failure leaves the list and the kept value as they were.
    t.run("x");
    // An object without any rate gives no result, so the run ends with the message and nothing is
    // added.
    answer("{}");
    EXPECT_EQ(t.error(), "The speed test couldn't finish. Check your internet connection.");
    EXPECT_EQ(t.results().size(), 30);
    EXPECT_EQ(settings.list("speedtest.results"), kept);
    // The next run clears the message as it starts.
    t.run("y");
    EXPECT_TRUE(t.error().isEmpty());
}

// speedtest-cli's report: bits per second and a ping in milliseconds, no responsiveness.
TEST(SpeedTestParse, TheSystemToolsReport) {
    const auto r = SpeedTest::parseTool(fixtureText("wifi/speedtest-cli.json"), "Home", kNow);
    ASSERT_TRUE(r);
    // The report has no responsiveness, so that field is 0, and the ping becomes the latency.
    EXPECT_EQ(*r, (SpeedResult{kNow, 94512345.67890123, 21034567.891234, 0, 18.532, "Home"}));
    EXPECT_EQ(SpeedTest::mbps(r->download), "95 Mbps");
    // A ping alone is no result, nor are two zero rates or a rate given as text. The plain
    // sentence at the end isn't JSON at all.
    for (const char* bad : {R"({"download":0,"upload":0,"ping":12})", R"({"download":"94512345"})",
                            R"({"ping":800})", "[]", "", "Cannot retrieve speedtest configuration"})
        EXPECT_FALSE(SpeedTest::parseTool(bad, "", kNow)) << bad;
    const auto uploadOnly = SpeedTest::parseTool(R"({"upload":1e6})", "", kNow);
    ASSERT_TRUE(uploadOnly);
    EXPECT_EQ(uploadOnly->download, 0);
}

// Without a server of the user's, a run is the system tool's, off the main thread, one at a time.
TEST_F(SpeedTestEngine, WithoutAServerTheSystemToolMeasures) {
    toolReport = fixtureText("wifi/speedtest-cli.json");
    SpeedTest t(options());
    EXPECT_TRUE(t.method().contains("speedtest-cli"));
    t.run("Home");
    t.run("Other");
    // The tool's answer can't have been taken in yet, so the run still counts as going and the
    // second request above was ignored.
    EXPECT_TRUE(t.running());
    EXPECT_TRUE(t.error().isEmpty());
    ASSERT_TRUE(Wait::until([&] { return !t.running(); }));
    EXPECT_TRUE(servers.isEmpty());
    EXPECT_EQ(toolRuns, 1);
    ASSERT_EQ(t.results().size(), 1);
    EXPECT_EQ(t.results()[0].network, "Home");
    EXPECT_EQ(t.results()[0].latency, 18.532);
    EXPECT_EQ(settings.list("speedtest.results").size(), 1);

    // The report may be changed now because the wait above saw the run end. Empty text makes the
    // next run fail, and the list keeps its one result.
    toolReport = "";
    t.run("Home");
    ASSERT_TRUE(Wait::until([&] { return !t.running(); }));
    EXPECT_EQ(t.error(), "The speed test couldn't finish. Check your internet connection.");
    EXPECT_EQ(t.results().size(), 1);

    // The setting is looked up anew for each run and by method(), so the same engine changes from
    // the tool to the server without being rebuilt. The tool's count stays at 2, one good run and
    // one failed.
    settings.set("speedtest.server", "http://127.0.0.1:9/");
    EXPECT_TRUE(t.method().contains("http://127.0.0.1:9/"));
    t.run("Home");
    EXPECT_EQ(servers, QStringList{"http://127.0.0.1:9/"});
    EXPECT_EQ(toolRuns, 2);
}

// The packaged tool is never run offline (it would reach the internet): the run fails at once.
TEST(SpeedTestTool, OfflineRunsNothing) {
    // Without the variable set to 1 the call could start the real tool and reach the internet, so
    // the test skips itself.
    if (qgetenv("RURODIDA_OFFLINE") != "1") GTEST_SKIP() << "run offline only";
    EXPECT_TRUE(SpeedTest::runSystemTool().isEmpty());
}

TEST_F(SpeedTestEngine, ABadStoredElementIsSkippedAndTheOthersKept) {
    const QVariantMap good{{"date", 800'000'000.0}, {"download", 1e6}, {"upload", 2e6},
                           {"responsiveness", 0.0}, {"latency", 12.0}, {"network", "Home"}};
    QVariantMap missing = good, text = good;
    missing.remove("latency");
    text["download"] = "fast";
    // Three of the five are dropped: one lacks a field, one isn't a map and one has text for a
    // rate. The two equal good ones both stay, so duplicates are not merged.
    settings.set("speedtest.results", QVariantList{missing, good, 7, text, good});
    SpeedTest t(options());
    ASSERT_EQ(t.results().size(), 2);
    EXPECT_EQ(t.results()[0],
              (SpeedResult{JsonStore::fromReferenceSeconds(800'000'000), 1e6, 2e6, 0, 12, "Home"}));
    settings.set("speedtest.server", "http://127.0.0.1:9/");
    t.run("Work");
    answer(R"({"dl_throughput":5e7})");
    // Saving writes the loaded list and not the stored one: two good results and the new one make
    // 3, and the bad elements are gone from the settings.
    EXPECT_EQ(settings.list("speedtest.results").size(), 3);
}
