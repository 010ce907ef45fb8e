/*
 * Answers the sidebar's questions from section names, settings and the monitor's readings, and
 * tells QML when to ask again. Setting changes arrive through settingChanged, new readings through
 * liveStateChanged, and each has its own counter and signal. Folding a group only writes the
 * setting; collapsedChanged is emitted when the settings report that key.
 */
#include "App/ShellBridge.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/Settings.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Navigation/Section.h"
#include "Core/Navigation/SidebarBadge.h"
#include "Views/Style/Theme.h"

#include <QFile>
#include <QJSEngine>

namespace {
std::optional<Section> named(const QString& name) {
    return Section::fromCaseName(name);
}

// The screen's file in the QML module, when this build has it.
QString screenPath(Section s) {
    return ModuleFiles::exists(s.screen()) ? s.screen() : QString();
}

// The readings the badge table looks at, from the monitor's published state.
BadgeInputs badgeInputs() {
    const SystemMonitor& m = SystemMonitor::shared();
    BadgeInputs in;
    in.cpuTotal = m.cpu().total;
    for (const GPUInfo& g : m.gpus())
        in.gpuUtilization << g.utilization;
    in.cpuTemp = m.sensors().cpuTemp;
    in.netDown = m.netDown();
    in.batteryPresent = m.battery().present;
    in.batteryPercent = m.battery().percent;
    if (auto root = m.rootVolume()) in.rootAvailableImportant = root->availableImportant;
    // first() needs a non-empty list, so without an SSD the field keeps its default.
    if (!m.ssds().isEmpty()) in.firstSsdPercentageUsed = m.ssds().first().percentageUsed;
    return in;
}
} // namespace

ShellBridge& ShellBridge::shared() {
    // Never deleted, so the bridge outlives any QML engine that uses it.
    static ShellBridge* bridge = new ShellBridge(AppNavigation::shared());
    return *bridge;
}

ShellBridge* ShellBridge::create(QQmlEngine*, QJSEngine*) {
    // Without this the engine would own the object its factory returns and delete the shared
    // bridge with itself.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

// The key is taken at construction, so the first unrelated setting to change is not mistaken for a
// sidebar change.
ShellBridge::ShellBridge(AppNavigation& nav, QObject* parent)
    : QObject(parent), m_nav(nav), m_sidebarKey(SidebarList::changeKey()) {
    connect(&Settings::shared(), &Settings::changed, this, &ShellBridge::settingChanged);
}

void ShellBridge::settingChanged(const QString& key) {
    if (key == "sidebar.collapsed") emit collapsedChanged();
    const QString now = SidebarList::changeKey();
    if (now == m_sidebarKey) return;
    // Key and counter are updated before the signal, so a handler that reads them sees the new
    // state.
    m_sidebarKey = now;
    ++m_sidebarVersion;
    emit sidebarVersionChanged();
}

QString ShellBridge::collapsed() const {
    QVariant v = Settings::shared().object("sidebar.collapsed");
    // Only a missing value brings the default set; a stored empty text is returned as it is.
    return v.isValid() ? Settings::toText(v) : SidebarCollapse::defaultRaw();
}

void ShellBridge::setCollapsed(const QString& raw) {
    Settings::shared().set("sidebar.collapsed", raw);
}

QColor ShellBridge::accent() const {
    return Theme::shared().accent();
}

// The unnamed version is unused here: passing it makes a QML binding depend on the counter and run
// again when it rises.
QVariantList ShellBridge::sidebarRows(int, const QString& collapsedRaw) const {
    const QStringList folded = SidebarList::read(collapsedRaw);
    QVariantList rows;
    for (const Section::Group& g : Section::visibleGroups()) {
        const bool shut = folded.contains(g.title);
        rows << QVariantMap{{"kind", "header"}, {"title", g.title}, {"collapsed", shut}};
        // An open group of three sections gives four entries, a folded one just its header.
        if (shut) continue;
        for (Section s : g.members)
            rows << QVariantMap{{"kind", "row"},
                                {"name", s.caseName()},
                                {"title", s.rawValue()},
                                {"symbol", s.symbol()},
                                {"group", g.title}};
    }
    return rows;
}

QVariantMap ShellBridge::badge(const QString& name, int) const {
    auto s = named(name);
    if (!s) return {};
    // Readings are collected anew on each call, so no badge is cached between revisions.
    const SidebarBadge b = SidebarBadge::of(*s, badgeInputs());
    if (b.isEmpty()) return {};
    auto colour = SidebarBadge::colour(b.tone, Theme::shared().dark());
    return {{"text", b.text}, {"symbol", b.symbol}, {"color", colour ? colour->hex() : QString()}};
}

QUrl ShellBridge::screenUrl(const QString& name) const {
    auto s = named(name);
    const QString p = s ? screenPath(*s) : QString();
    // An unknown name and a section without a screen file both end at the placeholder.
    return ModuleFiles::url(p.isEmpty() ? QStringLiteral("Navigation/PlaceholderView") : p);
}

bool ShellBridge::hasScreen(const QString& name) const {
    auto s = named(name);
    return s && !screenPath(*s).isEmpty();
}

QString ShellBridge::title(const QString& name) const {
    auto s = named(name);
    return s ? s->rawValue() : QString();
}

QString ShellBridge::symbol(const QString& name) const {
    auto s = named(name);
    return s ? s->symbol() : QString();
}

void ShellBridge::toggleGroup(const QString& group) {
    // With nothing stored, the toggle starts from the default set and the result is stored.
    setCollapsed(SidebarCollapse::toggling(collapsed(), group));
}

void ShellBridge::expandGroupOf(const QString& name) {
    auto s = named(name);
    if (!s) return;
    if (auto g = SidebarCollapse::groupOf(*s)) setCollapsed(SidebarCollapse::expanding(collapsed(), *g));
}

void ShellBridge::openMain(const QString& name) {
    emit openMainRequested(name);
}

// The bridge does not watch the monitor itself: its owner must call this after new readings, or
// badges stay as they were.
void ShellBridge::liveStateChanged() {
    ++m_liveRevision;
    emit liveRevisionChanged();
}
