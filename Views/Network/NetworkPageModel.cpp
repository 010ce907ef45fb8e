/*
 * Owns the Network page's cards and decides when each is refreshed. Change signals from the
 * monitor, history, latency, connections, names, theme and settings all go through schedule, which
 * merges them into one queued refreshAll. Interface and connection details are read on a worker
 * thread and kept here, so cards can be redrawn without a new reading. User choices such as range,
 * sort and filter refresh only the card they affect. appear and disappear bracket the time in
 * which the samplers are retained and the timers run.
 */
#include "NetworkPageModel.h"

#include "NetworkAppsCard.h"
#include "NetworkConnectionsCard.h"
#include "NetworkDebugLine.h"
#include "NetworkDetailsCard.h"
#include "NetworkQualityCard.h"
#include "NetworkTrafficCard.h"
#include "NetworkUsageCard.h"

#include "Core/Base/Settings.h"
#include "Core/History/HistoryStore.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Network/AppIdentity.h"
#include "Core/Network/AppNetTracker.h"
#include "Core/Network/ConnectionSampler.h"
#include "Core/Network/LatencyMonitor.h"
#include "Core/Network/NetConnectionDetails.h"
#include "Core/Network/NetDebug.h"
#include "Core/Network/NetInterfaces.h"
#include "Core/Network/NetworkPage.h"
#include "Core/Network/ReverseDNS.h"
#include "Core/Processes/AppNetworkMonitor.h"
#include "Platform/Tools/Offline.h"
#include "Views/Style/Theme.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>

using namespace NetworkPage;

// The two readings start as empty objects, not null, because refreshAll dereferences them before
// the first background read has landed.
NetworkPageModel::NetworkPageModel(QObject* parent)
    : QObject(parent), m_monitor(SystemMonitor::shared()),
      m_detailsRead(std::make_unique<NetGlobalDetails>()),
      m_interfaces(std::make_unique<QList<NetInterface>>()), m_traffic(new NetworkTrafficCard(this)),
      m_detailsCard(new NetworkDetailsCard(this)), m_quality(new NetworkQualityCard(this)),
      m_connections(new NetworkConnectionsCard(this)), m_usage(new NetworkUsageCard(this)),
      m_apps(new NetworkAppsCard(this)) {
    Settings& s = Settings::shared();
    // Range, tab and sort are held as ints that serve both as the enum's value and as the position
    // in allRanges, allTabs or allSorts, so the order of those lists must match the enums.
    m_range = int(initialRange(s.string(QLatin1String(SettingKey::netRange))));
    m_appTab = int(initialTab(s.string(QLatin1String(SettingKey::netTab))));
    m_macRevealed = s.boolean(QLatin1String(SettingKey::netReveal));
    m_showLocal = s.boolean(QLatin1String(SettingKey::netLocal));
    m_scrollToBottom = s.string(QLatin1String(SettingKey::netScroll)).toLower() == QLatin1String("bottom");

    m_ingest.setInterval(2000);
    m_details.setInterval(15000);
    m_details.setObjectName(QStringLiteral("detailsCycle"));
    // Makes the named timer findable as a child of the model. As a member it is destroyed before
    // the QObject base deletes its children, and it leaves the child list then, so it isn't
    // deleted twice.
    m_details.setParent(this);
    m_ingest.setTimerType(Qt::CoarseTimer);
    m_details.setTimerType(Qt::CoarseTimer);
    connect(&m_ingest, &QTimer::timeout, this, [this] {
        // The app monitor can be absent, so it is looked up again at each tick.
        if (m_monitor.appNetwork()) AppNetTracker::shared().ingest(m_monitor.appNetwork()->apps());
    });
    connect(&m_details, &QTimer::timeout, this, &NetworkPageModel::detailsCycle);

    connect(&m_monitor, &SystemMonitor::published, this, &NetworkPageModel::schedule);
    connect(&HistoryStore::shared(), &HistoryStore::pointsChanged, this, &NetworkPageModel::schedule);
    LatencyMonitor& latency = LatencyMonitor::shared();
    connect(&latency, &LatencyMonitor::gatewayChanged, this, &NetworkPageModel::schedule);
    connect(&latency, &LatencyMonitor::internetChanged, this, &NetworkPageModel::schedule);
    connect(&latency, &LatencyMonitor::gatewayHostChanged, this, &NetworkPageModel::schedule);
    connect(&ConnectionSampler::shared(), &ConnectionSampler::connectionsChanged, this,
            &NetworkPageModel::schedule);
    connect(&ReverseDNS::shared(), &ReverseDNS::namesChanged, this, &NetworkPageModel::schedule);
    if (AppNetworkMonitor* apps = m_monitor.appNetwork())
        connect(apps, &AppNetworkMonitor::appsChanged, this, &NetworkPageModel::schedule);
    connect(&Theme::shared(), &Theme::changed, this, &NetworkPageModel::schedule);
    s.watch(QStringList{SettingKey::privacyPublicIP} + SettingKey::units(), this, [this] { schedule(); });
    // Fills the cards at construction, so they hold content before appear is called.
    refreshAll();
}

// A model destroyed while its page is showing still gives back what it retained; after an earlier
// disappear this does nothing.
NetworkPageModel::~NetworkPageModel() {
    disappear();
}

// The flag makes repeated calls harmless and keeps each retain matched by one release in
// disappear.
void NetworkPageModel::appear() {
    if (m_appeared) return;
    m_appeared = true;
    if (AppNetworkMonitor* apps = m_monitor.appNetwork()) apps->retain();
    ConnectionSampler::shared().retain();
    LatencyMonitor::shared().retain();
    // Read at once, since the details timer first fires only after 15 seconds.
    refreshDetails();
    NetDebug::printIfEnabled();
    m_ingest.start();
    m_details.start();
}

void NetworkPageModel::disappear() {
    if (!m_appeared) return;
    m_appeared = false;
    m_ingest.stop();
    m_details.stop();
    if (AppNetworkMonitor* apps = m_monitor.appNetwork()) apps->release();
    ConnectionSampler::shared().release();
    LatencyMonitor::shared().release();
}

void NetworkPageModel::detailsCycle() {
    refreshDetails();
    // The whole dump comes once per opening; each cycle adds one line.
    if (Settings::shared().boolean(QLatin1String(SettingKey::netDebug)))
        NetworkDebugLine::print(m_monitor, range());
}

// The readings are taken on a pool thread so that the interface doesn't wait for them. The worker
// only carries the guarded pointer along; it is dereferenced back on the application's thread.
void NetworkPageModel::refreshDetails() {
    QPointer<NetworkPageModel> self(this);
    QThreadPool::globalInstance()->start([self] {
        NetGlobalDetails details = NetConnectionDetails::read();
        QList<NetInterface> interfaces = NetInterfaces::read();
        // Queued to the application object and not to the model, which may be gone by the time the
        // reading is done.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, details = std::move(details), interfaces = std::move(interfaces)] {
                // The model may have been destroyed during the read; the result is then dropped.
                if (!self) return;
                *self->m_detailsRead = details;
                *self->m_interfaces = interfaces;
                // From here on, refreshAll tells the usage card that its interfaces come from a
                // real reading and not from the empty starting list.
                self->m_usageRead = true;
                self->m_detailsCard->refresh(*self->m_detailsRead, *self->m_interfaces, self->m_macRevealed);
                self->m_usage->refresh(*self->m_interfaces, true);
            },
            Qt::QueuedConnection);
    });
}

// --- state -------------------------------------------------------------------------------------

QString NetworkPageModel::range() const {
    return rawValue(allRanges[m_range]);
}
// An unknown name or the current range changes nothing and sends no signal.
void NetworkPageModel::setRange(const QString& raw) {
    if (auto r = trafficRangeFromRaw(raw); r && int(*r) != m_range) {
        m_range = int(*r);
        emit stateChanged();
        m_traffic->refresh(m_monitor, m_range);
    }
}
QStringList NetworkPageModel::ranges() const {
    QStringList out;
    for (TrafficRange r : allRanges)
        out << rawValue(r);
    return out;
}
QString NetworkPageModel::appTab() const {
    return rawValue(allTabs[m_appTab]);
}
// No card is refreshed here: the apps card already holds the rows for now, today and the week.
void NetworkPageModel::setAppTab(const QString& raw) {
    if (auto t = appTabFromRaw(raw); t && int(*t) != m_appTab) {
        m_appTab = int(*t);
        emit stateChanged();
    }
}
QStringList NetworkPageModel::appTabs() const {
    QStringList out;
    for (AppTab t : allTabs)
        out << rawValue(t);
    return out;
}
QString NetworkPageModel::appSort() const {
    return rawValue(allSorts[m_appSort]);
}
// Choosing the current column flips its direction, and a new column starts with sortUp off.
// Picking another column and then picking it again therefore gives off, then on. Unknown names are
// ignored.
void NetworkPageModel::sortBy(const QString& column) {
    const std::optional<AppSort> s = appSortFromRaw(column);
    if (!s) return;
    if (int(*s) == m_appSort) {
        m_appSortUp = !m_appSortUp;
    } else {
        m_appSort = int(*s);
        m_appSortUp = false;
    }
    emit stateChanged();
    m_apps->refresh(m_monitor, m_appSort, m_appSortUp);
}
void NetworkPageModel::setShowLocal(bool on) {
    if (on == m_showLocal) return;
    m_showLocal = on;
    emit stateChanged();
    m_connections->refresh(m_showLocal, m_filter);
}
void NetworkPageModel::setFilter(const QString& text) {
    if (text == m_filter) return;
    m_filter = text;
    emit stateChanged();
    m_connections->refresh(m_showLocal, m_filter);
}
// Redraws from the stored reading, so revealing or masking the address needs no new system read.
void NetworkPageModel::setMacRevealed(bool on) {
    if (on == m_macRevealed) return;
    m_macRevealed = on;
    emit stateChanged();
    m_detailsCard->refresh(*m_detailsRead, *m_interfaces, m_macRevealed);
}

// --- figures -----------------------------------------------------------------------------------

void NetworkPageModel::schedule() {
    if (m_pending) return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so a change that arrives while it runs queues another
            // one instead of being lost.
            m_pending = false;
            refreshAll();
        },
        Qt::QueuedConnection);
}

// Works from the readings already held; only refreshDetails fetches new interface data. The cards
// don't depend on each other's results here.
void NetworkPageModel::refreshAll() {
    m_traffic->refresh(m_monitor, m_range);
    m_usage->refresh(*m_interfaces, m_usageRead);
    m_quality->refresh();
    m_apps->refresh(m_monitor, m_appSort, m_appSortUp);
    m_connections->refresh(m_showLocal, m_filter);
    m_detailsCard->refresh(*m_detailsRead, *m_interfaces, m_macRevealed);
}
