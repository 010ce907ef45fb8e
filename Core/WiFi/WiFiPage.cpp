#include "Core/WiFi/WiFiPage.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Core/WiFi/PasswordReveal.h"
#include "Core/WiFi/WiFiDebug.h"
#include "Core/WiFi/WiFiPageText.h"
#include "Core/WiFi/WiFiReader.h"
#include "Core/WiFi/WiFiSignalHistory.h"
#include "Platform/Desktop/DesktopSettings.h"

#include <QPointer>
#include <QThreadPool>
#include <cstdio>
#include <utility>

namespace {
// Link readings are D-Bus calls and at times a tool run: one queue, never the main thread.
SerialQueue& wifiQueue() {
    static SerialQueue q(QStringLiteral("rurodida.wifi"));
    return q;
}

void inBackground(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

QVariantList rows(const QList<WiFiPageText::Row>& list) {
    QVariantList out;
    for (const WiFiPageText::Row& r : list)
        out.append(QVariantMap{{"key", r.key}, {"value", r.value}, {"color", r.color}});
    return out;
}

QVariantMap savedMap(const SavedNetwork& n) {
    QVariantMap m{{"ssid", n.ssid},           {"security", n.security},
                  {"autoJoin", n.autoJoin},   {"hidden", n.hidden.value_or(false)},
                  {"isCurrent", n.isCurrent}, {"open", n.security.contains("Open")},
                  {"lastUsed", QString()},    {"lastUsedTip", QString()}};
    if (n.lastJoined) {
        m["lastUsed"] = "Last used " + Fmt::ago(*n.lastJoined);
        m["lastUsedTip"] = n.lastJoinedByMacOS
                               ? QStringLiteral("When the system last joined this network.")
                               : QStringLiteral("When Rurodida last saw this computer on this network.");
    }
    return m;
}

QVariantList loadList(const QList<ChannelLoad>& loads, int current, std::optional<int> suggestion) {
    QVariantList out;
    for (const ChannelLoad& l : loads)
        out.append(QVariantMap{{"channel", l.channel},
                               {"count", l.count},
                               {"color", WiFiPageText::barColor(l, current, suggestion)},
                               {"tipTitle", WiFiPageText::congestionTipTitle(l)},
                               {"tipValue", WiFiPageText::congestionTipValue(l)},
                               {"tipSecondary", WiFiPageText::congestionTipSecondary(l)}});
    return out;
}
} // namespace

WiFiPage::WiFiPage(QObject* parent) : WiFiPage(Options{}, parent) {}

WiFiPage::WiFiPage(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    if (!m_options.read) m_options.read = [] { return WiFiReader::shared().read(); };
    if (!m_options.interfaceName)
        m_options.interfaceName = [](const WiFiInfo& w) { return WiFiReader::shared().interfaceName(w); };
    if (!m_options.readSaved)
        m_options.readSaved = [](const QString& iface, const std::optional<QString>& ssid) {
            return WiFiSavedList::read(iface, ssid);
        };
    if (!m_options.scan) m_options.scan = [] { return WiFiScan::run(); };
    if (!m_options.remove)
        m_options.remove = [](const SavedNetwork& n, std::function<void(bool)> done) {
            WiFiSavedList::remove(n, std::move(done));
        };
    if (!m_options.recordLastSeen)
        m_options.recordLastSeen = [](const QString& ssid) { WiFiSavedList::LastSeen::record(ssid); };
    if (!m_options.passwordReveal) m_options.passwordReveal = &PasswordReveal::shared();
    if (!m_options.reveal)
        m_options.reveal = [engine = m_options.passwordReveal](const SavedNetwork& n, bool showQR) {
            engine->start(n.ssid, showQR, n.connections);
        };
    if (!m_options.locationStatus)
        m_options.locationStatus = [] { return WiFiReader::shared().location().authorizationStatus(); };
    if (!m_options.dump)
        m_options.dump = [] {
            if (!Settings::shared().boolean(QLatin1String(SettingKey::wifiDebug))) return;
            inBackground([] {
                const QByteArray text = WiFiDebug::dump().toUtf8();
                std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
                std::fputc('\n', stdout);
                std::fflush(stdout);
            });
        };
    if (!m_options.history) m_options.history = &WiFiSignalHistory::shared();
    connect(m_options.history, &WiFiSignalHistory::samplesChanged, this, &WiFiPage::historyChanged);
}

WiFiPage::~WiFiPage() = default;

int WiFiPage::locationStatus() const {
    return m_options.locationStatus();
}

bool WiFiPage::showLocationCard() const {
    return locationStatus() != Platform::LocationManager::kAuthorizedAlways;
}

bool WiFiPage::locationUndetermined() const {
    return locationStatus() == Platform::LocationManager::kNotDetermined;
}

QVariantMap WiFiPage::wifiMap() const {
    const WiFiInfo& w = m_wifi;
    return {{"available", w.available},
            {"poweredOn", w.poweredOn},
            {"ssid", w.ssid.value_or(QString())},
            {"interface", w.interface},
            {"rssi", w.rssi},
            {"bars", w.quality().bars},
            {"name", WiFiPageText::connectionName(w, locationStatus())},
            {"signalLine", WiFiPageText::signalLine(w)},
            {"advice", w.advice()},
            {"settingsButton", WiFiPageText::showsSettingsButton(w)},
            {"details", rows(WiFiPageText::detailRows(w))},
            {"metrics", rows(WiFiPageText::signalMetrics(w))}};
}

QVariantList WiFiPage::historyList() const {
    QVariantList out;
    for (const WiFiSignalHistory::Sample& s : m_options.history->samples())
        out.append(QVariantMap{{"date", s.date}, {"rssi", s.rssi}, {"noise", s.noise}});
    return out;
}

QVariantList WiFiPage::filteredList() const {
    QVariantList out;
    for (const SavedNetwork& n : WiFiPageText::filteredSaved(m_saved, m_search))
        out.append(savedMap(n));
    return out;
}

void WiFiPage::setSearch(const QString& s) {
    if (s == m_search) return;
    m_search = s;
    emit savedChanged();
}

QString WiFiPage::savedEmptyText() const {
    return WiFiPageText::savedEmptyText(m_savedLoading, m_search, m_wifi.service);
}

QVariantMap WiFiPage::removeTarget() const {
    if (!m_removeTarget) return {};
    return {{"ssid", m_removeTarget->ssid}, {"title", WiFiPageText::forgetTitle(m_removeTarget->ssid)}};
}

QVariantMap WiFiPage::revealTarget() const {
    return m_revealTarget ? savedMap(*m_revealTarget) : QVariantMap{};
}

QVariantMap WiFiPage::nearbyMap() const {
    const ChannelAdvice::Advice advice = ChannelAdvice::analyse(m_scan.networks, m_wifi);
    QVariantList bands;
    for (const QString& band : WiFiPageText::bandsToChart(m_scan.networks, m_wifi)) {
        const int current = m_wifi.band == band ? m_wifi.channel : 0;
        // The advice is for the current link's band.
        const int suggested = current > 0 ? advice.suggestion.value_or(0) : 0;
        const QList<ChannelLoad> loads = ChannelAdvice::loads(band, m_scan.networks, current, suggested);
        int total = 0;
        for (const ChannelLoad& l : loads)
            total += l.count;
        const WiFiPageText::BandDomain d = WiFiPageText::bandDomain(loads);
        bands.append(QVariantMap{{"band", band},
                                 {"total", WiFiPageText::plural(total, "network")},
                                 {"loads", loadList(loads, current, advice.suggestion)},
                                 {"current", current},
                                 {"suggestion", advice.suggestion.value_or(0)},
                                 {"lower", d.lower},
                                 {"upper", d.upper},
                                 {"caption", WiFiPageText::bandCaption(d, advice.suggestion.has_value())}});
    }
    QVariantList rowsOut;
    const bool namesShown = locationStatus() == Platform::LocationManager::kAuthorizedAlways;
    for (const NearbyNetwork& n : m_scan.networks.mid(0, 40)) {
        const bool hidden = !n.ssid || n.ssid->isEmpty();
        rowsOut.append(QVariantMap{{"id", n.id()},
                                   {"name", hidden ? QStringLiteral("Hidden network") : *n.ssid},
                                   {"hidden", hidden},
                                   {"hiddenPill", hidden && namesShown},
                                   {"rssi", n.rssi},
                                   {"fraction", WiFiPageText::strengthFraction(n.rssi)},
                                   {"strength", WiFiPageText::strengthColor(n.rssi)},
                                   {"channel", WiFiPageText::nearbyChannel(n)},
                                   {"security", n.security}});
    }
    const bool adviceShown = !m_scan.networks.isEmpty() || m_wifi.channel > 0;
    return {{"header", WiFiPageText::scanHeader(m_scan)},
            {"error", m_scan.error.value_or(QString())},
            {"empty", !m_scan.error && m_scan.networks.isEmpty() && !m_scanning},
            {"count", int(m_scan.networks.size())},
            {"adviceShown", adviceShown},
            {"level", WiFiPageText::levelColor(advice.level)},
            {"headline", advice.headline},
            {"detail", advice.detail},
            {"bands", bands},
            {"rows", rowsOut}};
}

void WiFiPage::start() {
    m_loadAfterReading = true;
    refresh();
    runScan();
    m_options.dump();
}

void WiFiPage::refresh() {
    // A tick that finds the last read still running is skipped, so reads never pile up.
    if (m_reading) return;
    m_reading = true;
    QPointer<WiFiPage> self = this;
    auto read = m_options.read;
    wifiQueue().async([self, read] {
        WiFiInfo reading = read();
        SerialQueue::onMain([self, reading] {
            if (!self) return;
            self->m_reading = false;
            self->applyReading(reading);
        });
    });
}

void WiFiPage::applyReading(const WiFiInfo& reading) {
    m_wifi = reading;
    m_options.history->append(reading.rssi, reading.noise);
    if (reading.ssid) m_options.recordLastSeen(*reading.ssid);
    emit wifiChanged();
    emit nearbyChanged();
    if (std::exchange(m_loadAfterReading, false)) loadSaved();
}

void WiFiPage::loadSaved() {
    const quint64 generation = ++m_loadsIssued;
    QPointer<WiFiPage> self = this;
    // Finding the interface may ask NetworkManager, which may be slow to answer or silent.
    inBackground([self, interfaceName = m_options.interfaceName, readSaved = m_options.readSaved,
                  reading = m_wifi, generation] {
        QList<SavedNetwork> list = readSaved(interfaceName(reading), reading.ssid);
        SerialQueue::onMain([self, list, generation] {
            if (self) self->applySaved(generation, list);
        });
    });
}

void WiFiPage::applySaved(quint64 generation, const QList<SavedNetwork>& list) {
    // A slow load that started before a forget must not bring the forgotten network back.
    if (generation < m_loadApplied) return;
    m_loadApplied = generation;
    m_saved = list;
    m_savedLoading = false;
    emit savedChanged();
}

void WiFiPage::runScan() {
    if (m_scanning) return;
    m_scanning = true;
    emit nearbyChanged();
    QPointer<WiFiPage> self = this;
    auto scan = m_options.scan;
    inBackground([self, scan] {
        WiFiScan::Result result = scan();
        SerialQueue::onMain([self, result] {
            if (self) self->applyScan(result);
        });
    });
}

void WiFiPage::applyScan(const WiFiScan::Result& result) {
    m_scan = result;
    m_scanning = false;
    emit nearbyChanged();
}

const SavedNetwork* WiFiPage::find(const QString& ssid) const {
    for (const SavedNetwork& n : m_saved)
        if (n.ssid == ssid) return &n;
    return nullptr;
}

void WiFiPage::askForget(const QString& ssid) {
    const SavedNetwork* n = find(ssid);
    if (!n || !m_removing.isEmpty()) return;
    m_removeTarget = *n;
    emit savedChanged();
}

void WiFiPage::cancelForget() {
    if (!m_removeTarget) return;
    m_removeTarget.reset();
    emit savedChanged();
}

void WiFiPage::confirmForget() {
    if (!m_removeTarget) return;
    const SavedNetwork network = *m_removeTarget;
    m_removeTarget.reset();
    m_removing = network.ssid;
    emit savedChanged();
    QPointer<WiFiPage> self = this;
    m_options.remove(network, [self, ssid = network.ssid](bool ok) {
        if (!self) return;
        self->m_removing.clear();
        self->m_notice = ok ? WiFiPageText::forgottenNotice(ssid) : WiFiPageText::refusedNotice(ssid);
        emit self->savedChanged();
        emit self->noticeChanged();
        if (ok) self->loadSaved();
    });
}

void WiFiPage::clearNotice() {
    if (m_notice.isEmpty()) return;
    m_notice.clear();
    emit noticeChanged();
}

void WiFiPage::reveal(const QString& ssid, bool showQR) {
    const SavedNetwork* n = find(ssid);
    if (!n) return;
    m_options.reveal(*n, showQR);
    m_revealTarget = *n;
    emit savedChanged();
}

void WiFiPage::closeReveal() {
    if (!m_revealTarget) return;
    m_revealTarget.reset();
    emit savedChanged();
}

void WiFiPage::openWiFiSettings() const {
    Platform::openDesktopSettings(QStringLiteral("wifi"));
}

// Nothing here withholds network names, so there is no location setting to open.
void WiFiPage::openLocationSettings() const {}

QString WiFiPage::responsivenessText(double rpm) const {
    return rpm > 0 ? WiFiPageText::responsiveness(rpm) : QString();
}

QString WiFiPage::latencyText(double ms) const {
    return WiFiPageText::latency(ms);
}
