/*
 * Takes a speed measurement, turns its JSON text into a dated result and keeps the newest results
 * in the settings. A run uses the blocking command-line tool on a pool thread when the server
 * setting is blank, and the measure function with that server otherwise. Both paths come back to
 * finish on the main thread, which clears the running flag and then either sets the error or
 * stores the result. The constructor fills in the missing options and loads the kept results, so
 * it has to come before any run.
 */
#include "Core/WiFi/SpeedTest.h"

#include "Core/Base/JsonStore.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Core/Base/Shell.h"
#include "Core/WiFi/SpeedProbe.h"
#include "Platform/Tools/Offline.h"
#include "Platform/Tools/ToolPaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThreadPool>
#include <QVariantMap>
#include <cstdio>

namespace {
const QString kServerKey = SettingKey::speedtestServer;

// A missing key or a value of another type reads as 0, which a result takes as not measured.
double number(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toDouble() : 0;
}

// The six keys, with the date as the caller wants it (a date for QML, seconds when kept).
QVariantMap fields(const SpeedResult& r, const QVariant& date) {
    return {{"date", date},         {"download", r.download},
            {"upload", r.upload},   {"responsiveness", r.responsiveness},
            {"latency", r.latency}, {"network", r.network}};
}

// A reading with a throughput above 0 is a result, dated and named; anything else is none.
std::optional<SpeedResult> measured(SpeedResult r, const QString& network, const QDateTime& now) {
    // One direction is enough: download 0 with upload 5e6 is still a result.
    if (!(r.download > 0 || r.upload > 0)) return std::nullopt;
    r.date = now;
    r.network = network;
    return r;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}
} // namespace

SpeedTest& SpeedTest::shared() {
    // Created on first use and never deleted, so it is not torn down among the other statics at
    // exit.
    static SpeedTest* instance = new SpeedTest();
    return *instance;
}

SpeedTest::SpeedTest(QObject* parent) : SpeedTest(Options{}, parent) {}

SpeedTest::SpeedTest(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    if (!m_options.now) m_options.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_options.tool) m_options.tool = &SpeedTest::runSystemTool;
    if (!m_options.measure)
        m_options.measure = [this](const QString& server, std::function<void(const QByteArray&)> done) {
            // The probe is a child of this object, so it goes too if the test is destroyed during
            // a run.
            auto* probe = new SpeedProbe(this);
            probe->run(server, [probe, done = std::move(done)](const QByteArray& summary) {
                // Deferred, because this callback is called from inside the probe's own finish or
                // fail.
                probe->deleteLater();
                done(summary);
            });
        };
    m_results = decode(settings().object(SettingKey::speedtestResults));
    // The method text names the server, so a changed setting has to announce it again.
    settings().watch({kServerKey}, this, [this] { emit methodChanged(); });
}

QString SpeedTest::method() const {
    // Trimmed as in run, so a setting of spaces counts as no server in both places.
    const QString server = settings().string(kServerKey).trimmed();
    if (server.isEmpty())
        return QStringLiteral("Measures download, upload and latency with speedtest-cli against a nearby "
                              "Speedtest.net server.");
    return QStringLiteral("Measures download, upload and responsiveness against %1.").arg(server);
}

Settings& SpeedTest::settings() const {
    return m_options.settings ? *m_options.settings : Settings::shared();
}

QVariantList SpeedTest::resultList() const {
    QVariantList out;
    for (const SpeedResult& r : m_results)
        out.append(fields(r, r.date));
    return out;
}

void SpeedTest::setError(const QString& e) {
    if (m_error == e) return;
    m_error = e;
    emit errorChanged();
}

void SpeedTest::run(const QString& networkName) {
    // A call during a run is dropped without an error; finish is what lets the next one in.
    if (m_running) return;
    const QString server = settings().string(kServerKey).trimmed();
    m_running = true;
    emit runningChanged();
    setError(QString());
    // Either measurement can outlive this object, so both callbacks check the pointer before they
    // touch it.
    QPointer<SpeedTest> self(this);
    if (server.isEmpty()) {
        // The tool is copied into the task, so the worker reads no member; self is looked at only
        // back on the main thread.
        QThreadPool::globalInstance()->start([self, tool = m_options.tool, networkName] {
            const QByteArray report = tool();
            SerialQueue::onMain([self, report, networkName] {
                if (self) self->finish(parseTool(report, networkName, self->m_options.now()));
            });
        });
        return;
    }
    m_options.measure(server, [self, networkName](const QByteArray& summary) {
        if (self) self->finish(parse(summary, networkName, self->m_options.now()));
    });
}

QByteArray SpeedTest::runSystemTool() {
    // The empty report does not parse, so an offline run ends in finish with the error set.
    if (Platform::offline()) return {};
    return Shell::run(Platform::toolPath(QStringLiteral("/usr/bin/speedtest-cli")),
                      {QStringLiteral("--json"), QStringLiteral("--secure")}, false, kToolSeconds)
        .toUtf8();
}

void SpeedTest::finish(const std::optional<SpeedResult>& r) {
    m_running = false;
    emit runningChanged();
    // A failed run leaves the earlier results as they were and saves nothing.
    if (!r) {
        setError(QStringLiteral("The speed test couldn't finish. Check your internet connection."));
        return;
    }
    m_results.prepend(*r);
    // Newest first, so the oldest falls off the end: with 30 kept, a new one makes 31 and the last
    // is removed.
    while (m_results.size() > kKept)
        m_results.removeLast();
    emit resultsChanged();
    settings().set(SettingKey::speedtestResults, encode(m_results));
}

std::optional<SpeedResult> SpeedTest::parse(const QByteArray& json, const QString& network,
                                            const QDateTime& now) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Empty or malformed text gives a null document and ends here too, which is how a failed probe
    // is reported.
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    SpeedResult r;
    r.download = number(o, "dl_throughput");
    r.upload = number(o, "ul_throughput");
    // The fallback key is read only when the first holds no number. SpeedProbe writes 60000 /
    // median in ms, so a 50 ms median arrives as 1200.
    r.responsiveness =
        o.value("responsiveness").isDouble() ? number(o, "responsiveness") : number(o, "dl_responsiveness");
    r.latency = number(o, "base_rtt");
    return measured(r, network, now);
}

std::optional<SpeedResult> SpeedTest::parseTool(const QByteArray& json, const QString& network,
                                                const QDateTime& now) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    SpeedResult r;
    r.download = number(o, "download");
    r.upload = number(o, "upload");
    r.latency = number(o, "ping");
    return measured(r, network, now);
}

QVariantList SpeedTest::encode(const QList<SpeedResult>& results) {
    QVariantList out;
    for (const SpeedResult& r : results)
        out.append(fields(r, JsonStore::toReferenceSeconds(r.date)));
    return out;
}

QList<SpeedResult> SpeedTest::decode(const QVariant& stored) {
    QList<SpeedResult> out;
    // A setting that was never stored, or holds something else, gives an empty list.
    if (stored.typeId() != QMetaType::QVariantList) return out;
    for (const QVariant& v : stored.toList()) {
        if (v.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap m = v.toMap();
        // An absent key yields an invalid variant, which is no number, so an object lacking one of
        // these is skipped whole.
        const bool numbers = isNumber(m.value("date")) && isNumber(m.value("download")) &&
                             isNumber(m.value("upload")) && isNumber(m.value("responsiveness")) &&
                             isNumber(m.value("latency"));
        if (!numbers || m.value("network").typeId() != QMetaType::QString) continue;
        // Filled by position: the order must match the fields of SpeedResult, since swapped
        // doubles would still compile.
        out.append({JsonStore::fromReferenceSeconds(m.value("date").toDouble()),
                    m.value("download").toDouble(), m.value("upload").toDouble(),
                    m.value("responsiveness").toDouble(), m.value("latency").toDouble(),
                    m.value("network").toString()});
    }
    return out;
}

// The C library's rounding (half to even), which QString::asprintf does not share: 94.5 reads 94.
QString SpeedTest::mbps(double x) {
    char text[64];
    // The unit is chosen before rounding: 999.6e6 reads "1000 Mbps", while 1e9 reads "1.00 Gbps".
    if (x >= 1e9)
        std::snprintf(text, sizeof text, "%.2f Gbps", x / 1e9);
    else
        std::snprintf(text, sizeof text, "%.0f Mbps", x / 1e6);
    return QString::fromLatin1(text);
}

QString SpeedTest::verdictFor(double download) {
    // Tested from the fastest down, so each test needs just its lower bound: 49.9 Mbps misses 50
    // and gets the text for 15 and up.
    const double m = download / 1e6;
    if (m >= 200)
        return QStringLiteral(
            "Fast enough for anything — 4K streaming on several screens, big downloads, gaming.");
    if (m >= 50) return QStringLiteral("Great for 4K streaming, video calls and working from home.");
    if (m >= 15)
        return QStringLiteral("Fine for HD streaming and video calls. Large downloads will take a while.");
    if (m >= 5) return QStringLiteral("Basic: browsing and SD video. Video calls may struggle.");
    return QStringLiteral("Slow. Web pages and video will buffer.");
}

QString SpeedTest::verdict(const SpeedResult& r) {
    return verdictFor(r.download);
}
