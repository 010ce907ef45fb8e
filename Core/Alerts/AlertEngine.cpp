/*
 * Checks system readings against the user's alert rules and records and posts what crosses a
 * threshold. Each evaluate call takes one set of readings, runs the quick rules itself, hands the
 * slower ones to AlertSlowChecks and now and then asks for a process sample; evaluateApps judges
 * lists of app groups. Alerts raised here go through fire, which applies the cooldown, writes the
 * log and then decides whether to post. State kept between calls (last firing times, the start of
 * a hot spell, per-app counts and memory histories) turns single readings into conditions that
 * last.
 */
#include "Core/Alerts/AlertEngine.h"

#include "Core/Alerts/AlertSlowChecks.h"
#include "Core/Base/AppPaths.h"
#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Core/Base/Variants.h"
#include "Core/Bluetooth/BluetoothReader.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Network/PublicAddress.h"
#include "Core/Processes/ProcessMonitor.h"
#include "Core/Storage/FreeSpaceLog.h"
#include "Platform/Desktop/Notifier.h"

#include <QDBusConnection>
#include <cmath>

namespace {
constexpr double kGB = 1e9;
constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
constexpr double kDay = 86400;
constexpr double kHour = 3600;

QString onKey(const QString& rule) {
    return SettingKey::alertOn(rule);
}
QString thresholdKey(const QString& rule) {
    return SettingKey::alertThreshold(rule);
}

double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return double(from.msecsTo(to)) / 1000.0;
}

// Fills just the fields the caller left empty, so a caller can replace the clock, the log file or
// the posting function and keep the rest. The other methods rely on this and call the hooks
// without checking them.
AlertEngine::Options withDefaults(AlertEngine::Options o) {
    if (!o.settings) o.settings = &Settings::shared();
    // Universal time: the checks only measure spans, and a local time asks the zone's rules at
    // every reading and every span, twice a second; quiet hours take the local hour explicitly.
    if (!o.now) o.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (o.logFile.isEmpty()) o.logFile = AppPaths::dataFile("alerts.json");
    if (!o.hasBundle) o.hasBundle = [] { return QDBusConnection::sessionBus().isConnected(); };
    if (!o.post)
        o.post = [](const QString& t, const QString& b, const QString& r) {
            Notifier::shared().post(t, b, r);
        };
    if (!o.requestPermission) o.requestPermission = [] {};
    if (!o.freeSpaceTrend) o.freeSpaceTrend = [] { return FreeSpaceLog::shared().trendPerDay(); };
    if (!o.freeSpaceSentence)
        o.freeSpaceSentence = [](double free) { return FreeSpaceLog::shared().sentence(free); };
    // Translates the reader's devices into the alert's own device type, label and level for each
    // battery. The read is given a timeout of 5000 ms.
    if (!o.bluetooth)
        o.bluetooth = [] {
            BluetoothReader::Options bt;
            bt.timeoutMs = 5000;
            QList<AlertBTDevice> out;
            for (const ::BTDevice& d : BluetoothReader::read(bt).devices) {
                AlertBTDevice a{d.name, d.address, d.connected, {}};
                for (const BTBattery& b : d.batteries)
                    a.batteries.append({b.label, b.level});
                out.append(a);
            }
            return out;
        };
    if (!o.cores) o.cores = [] { return CPUScale::cores(); };
    if (o.publicAddressUrl.isEmpty()) o.publicAddressUrl = PublicAddress::serviceUrl;
    return o;
}
} // namespace

AlertEngine& AlertEngine::shared() {
    // Never deleted, so its destructor does not run at program exit.
    static AlertEngine* engine = new AlertEngine(Options{});
    return *engine;
}

// The options must be completed before the log and the slow checks are built, since both take
// their settings from m_options and not from the argument.
AlertEngine::AlertEngine(Options options, QObject* parent)
    : QObject(parent), m_options(withDefaults(std::move(options))), m_log(m_options.logFile),
      m_slow(std::make_unique<AlertSlowChecks>(static_cast<AlertSlowChecks::Host&>(*this), this,
                                               static_cast<const AlertSlowChecks::Sources&>(m_options))) {}

AlertEngine::~AlertEngine() = default;

QDateTime AlertEngine::now() const {
    return m_options.now();
}

bool AlertEngine::isOn(const QString& rule) const {
    return AlertRules::isOn(*m_options.settings, rule);
}

double AlertEngine::threshold(const QString& rule) const {
    return AlertRules::threshold(*m_options.settings, rule);
}

void AlertEngine::setOn(const QString& rule, bool on) {
    // Stored before the signal goes out, so that a listener asking isOn gets the new value.
    m_options.settings->set(onKey(rule), on);
    emit changed();
    if (on) requestPermission();
}

void AlertEngine::setThreshold(const QString& rule, double value) {
    m_options.settings->set(thresholdKey(rule), value);
    emit changed();
}

QString AlertEngine::thresholdText(const QString& rule) const {
    const AlertRule* r = AlertRules::find(rule);
    return r ? AlertRules::thresholdText(*r, threshold(rule)) : QString();
}

void AlertEngine::requestPermission() {
    // The freedesktop service asks no permission; the hook stays for platforms that do.
    if (m_options.hasBundle()) m_options.requestPermission();
}

bool AlertEngine::inQuietHours() const {
    const Settings& s = *m_options.settings;
    return AlertRules::quietAt(s.boolean(SettingKey::alertsQuiet), s.integer(SettingKey::alertsQuietFrom),
                               s.integer(SettingKey::alertsQuietTo), now().toLocalTime().time().hour());
}

void AlertEngine::sendTest() {
    // The forced alert skips the cooldown, so the test can be repeated at once. It is logged like
    // any other, and quiet hours still hold back its notification.
    requestPermission();
    fire("test", std::nullopt, "Rurodida alerts are working",
         "You'll be notified like this when something needs attention.", true);
}

void AlertEngine::fire(const QString& rule, const std::optional<QString>& key, const QString& title,
                       const QString& body, bool force) {
    // The key decides what shares a cooldown. Without one it is the whole rule; with one such as
    // "cpu-" plus an app's id, one busy app does not silence the alert for another.
    const QString k = key.value_or(rule);
    const QDateTime t = now();
    auto last = m_lastFired.constFind(k);
    if (!force && last != m_lastFired.constEnd() && secondsBetween(*last, t) < cooldown) return;
    // A stamp older than a day holds nothing back any more; dropping it keeps the per-app and
    // per-device keys from piling up.
    for (auto it = m_lastFired.begin(); it != m_lastFired.end();)
        it = secondsBetween(it.value(), t) > kDay ? m_lastFired.erase(it) : std::next(it);
    // Stamped and logged before the quiet-hours check: an alert raised in quiet hours still
    // appears in the history and starts its cooldown, though nothing is posted.
    m_lastFired.insert(k, t);

    m_log.add({QUuid::createUuid(), t, rule, title, body});
    emit eventsChanged();

    if (!m_options.hasBundle() || inQuietHours()) return;
    m_options.post(title, body, rule);
}

void AlertEngine::clearHistory() {
    m_log.clear();
    emit eventsChanged();
}

QVariantList AlertEngine::eventsList() const {
    return Variants::gadgetList(m_log.events());
}

// Copies what the rules need out of the monitor, so that the other evaluate works without one. The
// free space and the SSD stay empty when there is no root volume or no drive, and the rules for
// them are then skipped. Of several SSDs, the first alone is checked.
AlertEngine::Readings AlertEngine::readingsOf(const SystemMonitor& m) {
    Readings r;
    r.pressure = m.memory().pressure;
    r.swapUsed = m.memory().swapUsed;
    if (auto root = m.rootVolume()) r.rootFree = root->availableImportant;
    r.battery = m.battery();
    r.cpuTemp = m.sensors().cpuTemp;
    if (!m.ssds().isEmpty()) r.firstSsd = m.ssds().first();
    return r;
}

void AlertEngine::evaluate(SystemMonitor& monitor) {
    ProcessMonitor* processes = monitor.processes();
    evaluate(readingsOf(monitor), [processes] {
        if (processes) processes->backgroundSample();
    });
}

void AlertEngine::evaluate(const Readings& r, const std::function<void()>& backgroundSample) {
    const QDateTime t = now();
    // Built anew on each call. The first text kept wins, so the order of the checks below is a
    // ranking: memory, disk, CPU, SSD. It does not depend on the cooldown, so the strain stays
    // shown while repeated alerts are held back.
    std::optional<QString> strain;
    auto keepFirst = [&strain](const QString& text) {
        if (!strain) strain = text;
    };

    if (isOn("memoryPressure") && r.pressure >= 4) {
        keepFirst("Memory pressure is critical");
        fire("memoryPressure", std::nullopt, "Your computer is out of memory",
             "Memory pressure is critical. Quit apps you aren't using to speed things up.", false);
    }
    // Thresholds for swap and disk are in decimal gigabytes: a setting of 8 means 8,000,000,000
    // bytes.
    if (isOn("swap") && r.swapUsed > threshold("swap") * kGB)
        fire("swap", std::nullopt, "Heavy swap use",
             Fmt::bytes(r.swapUsed, 1) + " of memory has been moved to disk. Close heavy apps or tabs.",
             false);
    // Runs whether or not the low-disk rule is on, and also when the free space is unknown.
    m_slow->diskForecast(r.rootFree, t);
    if (isOn("lowDisk") && r.rootFree) {
        const double free = *r.rootFree;
        if (free < threshold("lowDisk") * kGB) {
            keepFirst("Startup disk is almost full");
            fire("lowDisk", std::nullopt, "Startup disk almost full",
                 "Only " + Fmt::bytes(free, 1) + " left. Open Rurodida → Storage to see what's using space.",
                 false);
        }
    }
    if (r.battery.present) {
        const BatteryInfo& b = r.battery;
        // The charge is a fraction and the threshold a percentage: 0.18 counts as 18 and fires at
        // a threshold of 20.
        if (isOn("batteryLow") && !b.isPluggedIn && threshold("batteryLow") >= 100 * b.percent) {
            // Without an estimate there is no time to give.
            const QString body = b.timeRemaining < 0
                                     ? QStringLiteral("Plug in soon.")
                                     : "About " + Fmt::duration(b.timeRemaining) + " left. Plug in soon.";
            fire("batteryLow", std::nullopt, "Battery at " + Fmt::percent(b.percent, 0), body, false);
        }
        if (isOn("batteryCharged") && b.isPluggedIn && 100 * b.percent >= threshold("batteryCharged"))
            fire("batteryCharged", std::nullopt,
                 "Battery at " + Fmt::percent(b.percent, 0) + " — you can unplug",
                 "Keeping a laptop at 100% all day wears the battery faster.", false);
    }
    if (isOn("cpuHot") && r.cpuTemp && *r.cpuTemp >= threshold("cpuHot")) {
        // Remembers when the hot spell began. The alert needs more than 120 seconds without a
        // break; one cooler or missing reading, or the rule being switched off, clears the time
        // and the wait starts over.
        if (!m_hotSince) m_hotSince = t;
        if (secondsBetween(*m_hotSince, t) > 120) {
            keepFirst("CPU is very hot");
            fire("cpuHot", std::nullopt,
                 "Your computer is running hot (" + QString::number(qint64(std::trunc(*r.cpuTemp))) + "°C)",
                 "It may slow down to cool itself. Check which apps are busy and keep the vents clear.",
                 false);
        }
    } else {
        m_hotSince.reset();
    }
    if (r.firstSsd) {
        const SSDInfo& d = *r.firstSsd;
        if (isOn("ssdHot") && d.temperature >= threshold("ssdHot"))
            fire("ssdHot", std::nullopt, "SSD is hot (" + QString::number(d.temperature) + "°C)",
                 "Heavy disk activity is heating the SSD.", false);
        if (isOn("ssdHealth") && (d.criticalWarning != 0 || d.mediaErrors > 0)) {
            keepFirst("SSD reports a problem");
            fire("ssdHealth", std::nullopt, "SSD health warning",
                 "Your SSD reports errors. Back up your computer now.", false);
        }
    }
    // Signals a change of text, including to or from no strain at all, and not every evaluation.
    if (strain != m_strained) {
        m_strained = strain;
        emit strainedChanged();
    }

    m_slow->run(t);
    // An invalid time means no sample has been asked for yet, so the first call with either app
    // rule on asks at once. After that, more than 30 seconds must pass, and with both rules off no
    // sampling is requested.
    if ((!m_lastProcessTick.isValid() || secondsBetween(m_lastProcessTick, t) > 30) &&
        (isOn("appCPU") || isOn("appMemoryGrowth"))) {
        m_lastProcessTick = t;
        if (backgroundSample) backgroundSample();
    }
}

void AlertEngine::setOnline(bool online) {
    m_slow->setOnline(online);
}

namespace {
// An app's name in an alert; when the sample has another app of that name (two scripts, two
// copies of one program), its PID says which one is meant.
std::function<QString(const AppGroup&)> alertNames(const QList<AppGroup>& groups) {
    QHash<QString, int> count;
    for (const AppGroup& g : groups)
        ++count[g.name];
    // The counts are captured by value, because the returned function outlives this local table.
    return [count](const AppGroup& g) {
        return count.value(g.name) > 1 ? g.name + " (PID " + QString::number(g.mainPid) + ")" : g.name;
    };
}
} // namespace

void AlertEngine::evaluateApps(const QList<AppGroup>& groups, double interval) {
    const QDateTime t = now();
    const auto nameOf = alertNames(groups);
    if (isOn("appCPU")) {
        const double limit = threshold("appCPU");
        // The number of consecutive high samples that make up five minutes: an interval of 30
        // seconds needs 10. The inner floor of 1 keeps a zero interval from dividing by zero, and
        // the outer one keeps an interval above 300 from needing no samples.
        const int needed = std::max(1, int(300.0 / std::max(1.0, interval)));
        const double cores = m_options.cores();
        QHash<QString, int> seen;
        for (const AppGroup& g : groups) {
            // Turns a share of the whole machine into a percentage of one core, the unit of the
            // threshold: 25 on 8 cores is 200.
            const double load = g.cpu * cores;
            // A group skipped here gets no entry in seen, so its run of high samples starts again
            // from zero.
            if (!g.iconPath && load <= limit) continue;
            int count = m_appHighCount.value(g.id, 0);
            if (load >= limit) {
                ++count;
                // Stays true for each further high sample; the cooldown in fire keeps that from
                // becoming a stream of alerts.
                if (count >= needed)
                    fire("appCPU", "cpu-" + g.id, nameOf(g) + " is keeping the CPU busy",
                         QString::number(qint64(std::trunc(load))) +
                             "% of one CPU core for over 5 minutes. Open Rurodida → Processes to quit it.",
                         false);
            } else {
                count = 0;
            }
            seen.insert(g.id, count);
        }
        // Replacing the whole table also forgets apps that are no longer in the sample.
        m_appHighCount = seen;
    }
    if (isOn("appMemoryGrowth")) {
        const double growthLimit = threshold("appMemoryGrowth") * kGiB;
        for (const AppGroup& g : groups) {
            const double m = g.memory;
            if (m <= 500'000'000) continue;
            auto& history = m_appMemory[g.id];
            // Samples are at least 25 seconds apart and none is older than an hour, which keeps
            // each history to about 144 entries however often this runs.
            if (history.isEmpty() || secondsBetween(history.last().first, t) > 25) history.append({t, m});
            while (!history.isEmpty() && secondsBetween(history.first().first, t) > kHour)
                history.removeFirst();
            if (history.isEmpty()) continue;
            double peak = 0;
            for (const auto& [when, bytes] : history)
                peak = std::max(peak, bytes);
            // Growth is measured from the oldest sample kept. With a threshold of 1, the limit is
            // 1,073,741,824 bytes: an app going from 800,000,000 to 2,000,000,000 has grown by
            // 1,200,000,000 and passes. It must also be at its highest level within the history,
            // so one that peaked and has since given memory back raises no alert.
            const double growth = m - history.first().second;
            if (growth > growthLimit && m >= peak)
                fire("appMemoryGrowth", "mem-" + g.id, nameOf(g) + " keeps using more memory",
                     "Up " + Fmt::mem(growth) + " in the last hour, now " + Fmt::mem(m) +
                         ". Restarting it will free the memory.",
                     false);
        }
        // An app gone for over an hour has no sample left that could count.
        for (auto it = m_appMemory.begin(); it != m_appMemory.end();)
            it = it.value().isEmpty() || secondsBetween(it.value().last().first, t) > kHour
                     ? m_appMemory.erase(it)
                     : std::next(it);
    }
}
