/*
 * Decides when the slow checks are due and what they report, and fires through the host.
 * `diskForecast` gets the free space from its caller, while `run` does the internet, public
 * address and Bluetooth checks in that order. The connection state comes in through `setOnline`,
 * from the path monitor or from outside, and the next `run` acts on it. The Bluetooth read runs on
 * a pool thread and comes back through the event loop; the public address arrives in a callback.
 */
#include "Core/Alerts/AlertSlowChecks.h"

#include "Core/Alerts/PathMonitor.h"
#include "Core/Base/Settings.h"
#include "Core/Bluetooth/DevicesPageRules.h"
#include "Core/Network/PublicAddress.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace {
double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return double(from.msecsTo(to)) / 1000.0;
}
} // namespace

AlertSlowChecks::AlertSlowChecks(Host& host, QObject* owner, Sources sources)
    : m_host(host), m_owner(owner), m_sources(std::move(sources)) {
    if (m_sources.watchPath) {
        m_path = std::make_unique<PathMonitor>();
        // With `owner` as the context, the connection ends when the owner is destroyed.
        QObject::connect(m_path.get(), &PathMonitor::updated, owner,
                         [this](bool online) { setOnline(online); });
        m_path->start();
    }
}

AlertSlowChecks::~AlertSlowChecks() = default;

void AlertSlowChecks::diskForecast(const std::optional<double>& rootFree, const QDateTime& t) {
    if (!m_host.isOn("diskForecast") || !rootFree) return;
    const double free = *rootFree;
    const std::optional<double> trend = m_sources.freeSpaceTrend();
    // The trend is in bytes per day and negative while the disk fills. A loss of up to 50 MB a day
    // is ignored, which also keeps the divisor below away from zero.
    if (!trend || *trend >= -50'000'000) return;
    // With 200 GB free and a trend of -20 GB a day this gives 10 days, which is inside a threshold
    // of 14.
    const double days = free / -*trend;
    // One forecast a day: the day's key, once stamped, holds until the date changes.
    const QString key = "diskForecast-" + t.toUTC().date().toString(Qt::ISODate);
    if (m_host.threshold("diskForecast") > days && !m_host.hasFired(key))
        m_host.fire("diskForecast", key, "Your disk is filling up",
                    m_sources.freeSpaceSentence(free) + " Open Rurodida → Storage to see what grew.", false);
}

void AlertSlowChecks::run(const QDateTime& t) {
    checkInternet(t);
    // The stamp is invalid until the first check, so that one runs without a wait; later ones need
    // more than 300 seconds between them.
    if (m_host.isOn("ipChanged") && m_online &&
        (!m_lastNetCheck.isValid() || secondsBetween(m_lastNetCheck, t) > 300)) {
        m_lastNetCheck = t;
        checkPublicIP();
    }
    checkBluetooth(t);
}

void AlertSlowChecks::checkInternet(const QDateTime& t) {
    if (!m_host.isOn("internetDown")) return;
    if (m_online) {
        // An outage shorter than 60 seconds, as these checks saw it, ends without a word.
        // `internetBack` keeps this notice's key apart from the loss.
        if (m_offlineSince && secondsBetween(*m_offlineSince, t) >= 60)
            m_host.fire("internetDown", QStringLiteral("internetBack"), "Back online",
                        "Your internet connection is working again.", true);
        m_offlineSince.reset();
        return;
    }
    // The outage counts from the first check that finds the connection gone. Later checks leave
    // the start alone, or the 60 seconds would never be reached.
    if (!m_offlineSince) m_offlineSince = t;
    if (secondsBetween(*m_offlineSince, t) >= 60)
        m_host.fire("internetDown", std::nullopt, "Internet connection lost",
                    "Your computer has been offline for over a minute. Check Wi-Fi or your router.", false);
}

void AlertSlowChecks::checkBluetooth(const QDateTime& t) {
    if (m_lastBTCheck.isValid() && secondsBetween(m_lastBTCheck, t) <= 600) return;
    if (!m_host.isOn("btLow")) return;
    // Stamped after the switch is tested, so time spent with the rule off does not count as a
    // check.
    m_lastBTCheck = t;
    // The owner outlives the checks, so while it lives they do.
    QPointer<QObject> engine = m_owner;
    // The worker gets its own copy of the reader and does not touch the checks from its thread;
    // `self` is used back on the main thread, after `engine` has been tested.
    auto read = m_sources.bluetooth;
    QThreadPool::globalInstance()->start([engine, read, self = this] {
        QList<AlertBTDevice> devices;
        for (const AlertBTDevice& d : read())
            if (d.connected) devices.append(d);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [engine, self, devices] {
                if (engine) self->bluetoothRead(devices);
            },
            Qt::QueuedConnection);
    });
}

void AlertSlowChecks::bluetoothRead(const QList<AlertBTDevice>& devices) {
    const double general = m_host.threshold("btLow");
    for (const AlertBTDevice& d : devices) {
        // A device without an address goes by its name, with a prefix that keeps the two kinds of
        // key apart.
        const QString key = d.address.isEmpty() ? "name:" + d.name : d.address.toLower();
        const int limit =
            DevicesPageRules::threshold(int(m_sources.settings->integer(SettingKey::btLow(key))), general);
        for (const AlertBTDevice::Battery& b : d.batteries) {
            // Level 0 means not read, so it must not count as empty. The limit itself counts as
            // low: with 15, a level of 15 fires and 16 does not.
            if (b.level <= 0 || b.level > limit) continue;
            // The label is part of the key, so two batteries of one device cool down separately.
            m_host.fire("btLow", "bt-" + key + "-" + b.label,
                        d.name + " battery at " + QString::number(b.level) + "%",
                        b.label == QLatin1String("Battery") ? QStringLiteral("Charge it soon.")
                                                            : b.label + " is running low. Charge it soon.",
                        false);
        }
    }
}

void AlertSlowChecks::checkPublicIP() {
    if (!m_sources.settings->boolean(SettingKey::privacyPublicIP)) return;
    if (!m_publicAddress) {
        PublicAddress::Options o;
        o.url = m_sources.publicAddressUrl;
        o.timeoutMs = m_sources.publicAddressTimeoutMs;
        m_publicAddress = std::make_unique<PublicAddress>(o);
    }
    m_publicAddress->fetch([this](std::optional<QString> address) {
        // A fetch without a result leaves the last address alone, so the next good one is still
        // compared with it.
        if (address) publicIPReceived(*address);
    });
}

void AlertSlowChecks::publicIPReceived(const QString& text) {
    // The first address is just the baseline. It is held in memory, so a new start learns it
    // afresh.
    if (m_lastIP && *m_lastIP != text)
        m_host.fire("ipChanged", std::nullopt, "Public IP changed",
                    *m_lastIP + " → " + text + ". If you use a VPN, check it's still connected.", true);
    m_lastIP = text;
}
