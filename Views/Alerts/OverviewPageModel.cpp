/*
 * Gathers the latest samples of the system monitor into two property maps and a list model that
 * the overview page binds to. Each published sample leads to refresh, which rebuilds the health
 * assessment, the header and the cards, while changed process groups lead to refreshApps. Both do
 * nothing while no page is watching, so a page calls watch when it appears and unwatch when it
 * goes. Holding the process monitor is a separate pair of calls. The maps and the model live as
 * long as the object and are updated in place, so bindings to them stay valid.
 */
#include "OverviewPageModel.h"

#include "Core/Alerts/OverviewCards.h"
#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/SystemInfo.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Processes/KeyedListModel.h"
#include "Core/Processes/ProcessCells.h"
#include "Core/Processes/ProcessMonitor.h"
#include "Platform/Kernel/LinuxSystemInfo.h"
#include "Views/SharedForQml.h"
#include "Views/Style/LiveTexts.h"
#include "Views/Style/Theme.h"

#include <QJSEngine>
#include <QQmlPropertyMap>

namespace {
QVariantMap toned(const Toned& t) {
    return {{"text", t.text}, {"tone", t.tone}};
}
} // namespace

OverviewPageModel& OverviewPageModel::shared() {
    // Created on first use and never deleted, so it cannot be destroyed at exit ahead of something
    // that still refers to it. QML gets this same instance through create().
    static OverviewPageModel* bridge = new OverviewPageModel;
    return *bridge;
}

OverviewPageModel* OverviewPageModel::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

// The first function gives the key by which rows are matched from one update to the next, the app
// group's id. The second passes the row on as it is, and the names listed after it are the fields
// a row offers.
OverviewPageModel::OverviewPageModel(QObject* parent)
    : QObject(parent), m_headerMap(new QQmlPropertyMap(this)), m_cardsMap(new QQmlPropertyMap(this)),
      m_topApps(new KeyedList<QVariantMap, QString>(
          [](const QVariantMap& row) { return row.value("id").toString(); },
          [](const QVariantMap& row) { return row; }, {"name", "iconPath", "load", "memory"}, this)) {
    SystemMonitor& m = SystemMonitor::shared();
    connect(&m, &SystemMonitor::published, this, &OverviewPageModel::refresh);
    connect(m.processes(), &ProcessMonitor::groupsChanged, this, &OverviewPageModel::refreshApps);
    // The signal comes from the settings and not from the setter, so a change made anywhere in the
    // program reaches the page in the same way.
    Settings::shared().watch({QLatin1String(SettingKey::overviewStartCardDismissed)}, this,
                             [this] { emit startCardChanged(); });
    // Called directly, because refresh() would return at once with no watcher yet. The maps are
    // thus filled before the first page binds to them.
    build();
}

QObject* OverviewPageModel::headerMap() const {
    return m_headerMap;
}
QObject* OverviewPageModel::cardsMap() const {
    return m_cardsMap;
}
QObject* OverviewPageModel::topAppsModel() const {
    return m_topApps;
}

void OverviewPageModel::watch() {
    // Only the step from no watcher to one refreshes, since for later ones the data is already
    // being kept up to date. The count goes up first, because both refreshes return early when it
    // is 0.
    if (m_watchers++ > 0) return;
    refresh();
    refreshApps();
}

void OverviewPageModel::unwatch() {
    // An extra call is ignored. Were the count to reach -1, the next watch() would bring it to 0
    // and its refreshes would do nothing.
    if (m_watchers > 0) --m_watchers;
}

bool OverviewPageModel::startCardDismissed() const {
    return Settings::shared().boolean(SettingKey::overviewStartCardDismissed);
}

void OverviewPageModel::setStartCardDismissed(bool dismissed) {
    Settings::shared().set(SettingKey::overviewStartCardDismissed, dismissed);
}

bool OverviewPageModel::showScore() const {
    return Settings::shared().boolean(SettingKey::showScore);
}

QVariant OverviewPageModel::assessment() const {
    return QVariant::fromValue(m_assessment);
}

QColor OverviewPageModel::tone(const QString& name) const {
    const Theme& t = Theme::shared();
    if (name == QLatin1String("good")) return t.good();
    if (name == QLatin1String("warn")) return t.warn();
    if (name == QLatin1String("bad")) return t.bad();
    if (name == QLatin1String("secondary")) return t.secondaryLabel();
    if (name == QLatin1String("primary")) return t.label();
    // Any other name lands here, including "tertiary", which build() uses as the tint of an
    // unscored header.
    return t.tertiaryLabel();
}

QString OverviewPageModel::pointsText(const QVariant& check) const {
    // A variant that holds something else gives a default HealthCheck, so the call still returns a
    // text.
    return OverviewCards::pointsText(check.value<HealthCheck>());
}

QVariantMap OverviewPageModel::statusSymbol(const QString& status) const {
    static const QHash<QString, ReadingHealth> names = {{"normal", ReadingHealth::normal},
                                                        {"notable", ReadingHealth::notable},
                                                        {"action", ReadingHealth::action},
                                                        {"unavailable", ReadingHealth::unavailable},
                                                        {"pending", ReadingHealth::pending}};
    const OverviewCards::Symbol s =
        OverviewCards::statusSymbol(names.value(status, ReadingHealth::unavailable));
    return {{"name", s.name}, {"tone", s.tone}};
}

void OverviewPageModel::holdProcesses() {
    // Each call needs its releaseProcesses(). watch() does not do this, so watching alone puts no
    // hold on the process monitor.
    SystemMonitor::shared().processes()->retain();
}

void OverviewPageModel::releaseProcesses() {
    SystemMonitor::shared().processes()->release();
}

void OverviewPageModel::refreshApps() {
    // Only the overview shows them: while it is away the groups are left unread.
    if (m_watchers == 0) return;
    QList<QVariantMap> rows;
    const QList<AppGroup>& groups = SystemMonitor::shared().processes()->groups();
    // The choice is given the present row positions along with the new groups, so it can take
    // account of the list already on screen.
    for (const AppGroup& g : OverviewCards::topApps(groups, m_topApps->positions()))
        rows.append(QVariantMap{{"id", g.id},
                                {"name", g.name},
                                {"iconPath", g.iconPath.value_or(QString())},
                                {"load", OverviewCards::loadText(g.cpu)},
                                {"memory", ProcessCells::memoryText(g)}});
    m_topApps->update(rows);
    // Once groups have been seen this stays true, even if a later pass finds none, so appsChanged
    // is sent at most once. It follows the update, so the rows are in place when the signal
    // arrives.
    const bool sampled = m_appsSampled || !groups.isEmpty();
    if (sampled == m_appsSampled) return;
    m_appsSampled = sampled;
    emit appsChanged();
}

void OverviewPageModel::refresh() {
    if (m_watchers == 0) return;
    // The old assessment is copied because build() overwrites it. The signal is sent only when the
    // two differ, while the maps are brought up to date on every pass.
    const HealthAssessment assessment = m_assessment;
    build();
    if (!(m_assessment == assessment)) emit assessmentChanged();
}

void OverviewPageModel::build() {
    using namespace OverviewCards;
    const SystemMonitor& m = SystemMonitor::shared();
    // Has to come first, as the score, pill, symbol and tint below are all taken from it.
    m_assessment = HealthAssessment::fromMonitor(m);

    // These are read once and kept while the program runs, since build() is repeated for every
    // published sample.
    static const QString host = hostName();
    static const QString brand = processorBrand(SystemInfo::sysctlString(Platform::SysctlNames::kCpuBrand));
    static const QString os = SystemInfo::osVersion();
    const std::optional<QString> coverage = m_assessment.coverageLine();
    // The score is given twice, as a fraction and as text: 87 becomes 0.87 and "87". Without a
    // score they are 0.0 and a dash. The coverage line has a stand-by text for as long as the
    // assessment offers none.
    QVariantMap header{
        {"name", host},
        {"hardware", brand + " · " + Fmt::mem(m.memory().total) + " RAM · " + os},
        {"coverage", coverage.value_or(QStringLiteral("Checking your computer…"))},
        {"uptime", Fmt::hours(SystemInfo::uptime() / 3600)},
        {"score", m_assessment.score ? double(*m_assessment.score) / 100 : 0.0},
        {"scoreLabel", m_assessment.score ? QString::number(*m_assessment.score) : QStringLiteral("—")},
        {"scoreTone", scoreTone(m_assessment.score)},
        {"pill", toned(attentionPill(m_assessment))}};
    const Symbol sym = attentionSymbol(m_assessment);
    // An assessment that is ready but has neither a score nor a concern gives no verdict, so it
    // gets a neutral tint instead of the tone of its worst finding.
    const bool unscored = m_assessment.ready && !m_assessment.score && m_assessment.concerns().isEmpty();
    header.insert("symbol", QVariantMap{{"name", sym.name}, {"tone", sym.tone}});
    header.insert("tint", unscored ? QStringLiteral("tertiary") : toneOf(m_assessment.worst()));
    // The existing map is updated and not replaced, because QML holds the object that headerMap()
    // returned.
    LiveTexts::follow(*m_headerMap, header);

    QVariantMap cards;
    const CPUSample& cpu = m.cpu();
    cards["cpu"] = QVariantMap{{"total", Fmt::percent(cpu.total, 0)},
                               {"user", Fmt::percent(cpu.user, 0)},
                               {"system", Fmt::percent(cpu.system, 0)}};
    const MemorySample& mem = m.memory();
    cards["memory"] = QVariantMap{{"used", Fmt::mem(mem.used)},
                                  {"total", Fmt::mem(mem.total)},
                                  {"pressure", toned(pressureBadge(mem.pressureKnown, mem.pressure))}};
    cards["network"] = QVariantMap{{"down", Fmt::rate(m.netDown())}, {"up", Fmt::rate(m.netUp())}};
    // The read and write rates are filled in even without a root volume. The page has to look at
    // "present" before it uses the sizes.
    QVariantMap storageCard{
        {"present", false}, {"read", Fmt::rate(m.diskRead())}, {"write", Fmt::rate(m.diskWrite())}};
    if (auto v = m.rootVolume()) {
        const StorageBar bar = storage(*v);
        // Inserting a whole map replaces keys that are already there, so "present" turns from
        // false to true.
        storageCard.insert({{"present", true},
                            {"free", Fmt::bytes(v->availableImportant, 1)},
                            {"total", Fmt::bytes(v->total, 1)},
                            {"capacity", bar.capacity},
                            {"reserved", v->reservedText()},
                            {"used", bar.used},
                            {"purgeable", bar.purgeable},
                            {"tone", bar.tone}});
    }
    cards["storage"] = storageCard;
    const BatteryInfo& b = m.battery();
    // All the fields are filled even on a machine without a battery, so "present" alone tells
    // whether they mean anything.
    cards["battery"] = QVariantMap{{"present", b.present},
                                   {"percent", Fmt::percent(b.percent, 0)},
                                   {"status", batteryStatus(b)},
                                   {"symbol", b.isCharging ? "battery.100.bolt" : "battery.75"},
                                   {"health", toned(batteryHealth(b))},
                                   {"cycles", QString::number(b.cycleCount)},
                                   {"power", batteryPower(b)}};
    QVariantMap ssdCard{{"present", !m.ssds().isEmpty()}};
    // first() needs a non-empty list. With several drives the card shows the first one only.
    if (!m.ssds().isEmpty()) {
        const SSDInfo& d = m.ssds().first();
        ssdCard.insert({{"life", Fmt::percent(ssdLifeLeft(d.percentageUsed), 0)},
                        {"verdict", d.verdict().title},
                        {"tone", ssdTone(d.percentageUsed, d.criticalWarning)},
                        {"temp", Fmt::temp(d.temperature, 0)},
                        {"written", Fmt::bytes(d.bytesWritten, 1)},
                        {"powerOn", Fmt::hours(d.powerOnHours)}});
    }
    cards["ssd"] = ssdCard;
    const SensorSnapshot& s = m.sensors();
    QVariantList fans;
    for (const Fan& f : s.fans)
        fans.append(QVariantMap{{"name", fanName(f, s.fans)}, {"speed", fanSpeed(f.rpm)}});
    // Sensors can be present without a processor temperature. Then "hasCpu" is false and "cpu",
    // "band" and "tone" are missing, while an unknown graphics temperature is an empty text.
    QVariantMap thermal{{"present", !s.sensors.isEmpty()},
                        {"hasCpu", bool(s.cpuTemp)},
                        {"gpu", s.gpuTemp ? Fmt::temp(*s.gpuTemp, 0) : QString()},
                        {"fans", fans}};
    if (s.cpuTemp) {
        const Toned band = temperatureBand(*s.cpuTemp);
        thermal.insert({{"cpu", Fmt::temp(*s.cpuTemp, 0)}, {"band", band.text}, {"tone", band.tone}});
    }
    cards["thermal"] = thermal;
    // Holds one entry for each GPU in the order of m.gpus(), because the index that chosenGPU
    // returns is used on that list. An unknown load counts as -1, below any real one: an unknown
    // GPU and one at 0.12 give -1 and 0.12.
    QList<double> util;
    for (const GPUInfo& g : m.gpus())
        util << (g.loadKnown ? g.utilization : -1); // a GPU that reports its load is chosen first
    QVariantMap gpu{{"present", !util.isEmpty()}};
    if (!util.isEmpty()) {
        const GPUInfo& g = m.gpus()[chosenGPU(util)];
        // An unknown load is shown as a dash, so the -1 used for choosing never reaches the page.
        gpu.insert({{"percent", g.loadKnown ? Fmt::percent(g.utilization, 0) : QStringLiteral("—")},
                    {"name", g.name}});
    }
    cards["gpu"] = gpu;
    // Every card has its entry on each pass. Missing hardware is told by "present" being false and
    // not by a missing key, so the page's bindings always find their card.
    LiveTexts::follow(*m_cardsMap, cards);
}
