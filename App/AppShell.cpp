/*
 * Answers QML's questions about sections by turning a case name into a Section on each call, and
 * passes the rest to shared state: the folded groups live in the settings, the colours in Theme. A
 * setter here stores the value and emits nothing itself; collapsedChanged comes from the settings
 * watch, so a change made elsewhere reaches QML by the same path. Badges are refreshed on request:
 * liveStateChanged tells the sidebar model, which was given a function that reads the monitor,
 * keep-awake and the alert engine.
 */
#include "App/AppShell.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Alerts/AlertEngine.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Navigation/Section.h"
#include "Core/Toggles/KeepAwake.h"
#include "Views/SharedForQml.h"
#include "Views/Style/Theme.h"

#include <QJSEngine>

namespace {
std::optional<Section> named(const QString& name) {
    return Section::fromCaseName(name);
}

// The screen's file in the QML module, when this build has it.
QString screenPath(Section s) {
    return ModuleFiles::exists(s.screen()) ? s.screen() : QString();
}

} // namespace

AppShell& AppShell::shared() {
    // Made on first use and never deleted, so C++ and QML hold the same object for the whole run.
    static AppShell* bridge = new AppShell(AppNavigation::shared());
    return *bridge;
}

AppShell* AppShell::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

AppShell::AppShell(AppNavigation& nav, QObject* parent)
    : QObject(parent), m_nav(nav),
      m_sidebar({[] {
                     BadgeInputs in = SidebarBadge::inputsFrom(SystemMonitor::shared());
                     in.keepAwakeActive = KeepAwake::shared().active();
                     in.strained = AlertEngine::shared().strained();
                     return in;
                 },
                 Theme::shared().dark()}) {
    Settings::shared().watch({SettingKey::sidebarCollapsed}, this, [this] { emit collapsedChanged(); });
    // A theme change is not forwarded to QML directly; accent is read again when the model's
    // version moves.
    connect(&m_sidebar, &SidebarModel::versionChanged, this, &AppShell::accentChanged);
    connect(&Theme::shared(), &Theme::changed, this, [this] { m_sidebar.setDark(Theme::shared().dark()); });
}

QString AppShell::collapsed() const {
    return SidebarModel::collapsedRaw();
}

void AppShell::setCollapsed(const QString& raw) {
    Settings::shared().set(SettingKey::sidebarCollapsed, raw);
}

QColor AppShell::accent() const {
    return Theme::shared().accent();
}

QUrl AppShell::screenUrl(const QString& name) const {
    auto s = named(name);
    // An unknown name and a section without a built screen both leave the path empty, so both end
    // at the placeholder.
    const QString p = s ? screenPath(*s) : QString();
    return ModuleFiles::url(p.isEmpty() ? QStringLiteral("Navigation/PlaceholderView") : p);
}

bool AppShell::hasScreen(const QString& name) const {
    auto s = named(name);
    return s && !screenPath(*s).isEmpty();
}

QString AppShell::title(const QString& name) const {
    auto s = named(name);
    return s ? s->rawValue() : QString();
}

QString AppShell::symbol(const QString& name) const {
    auto s = named(name);
    return s ? s->symbol() : QString();
}

void AppShell::toggleGroup(const QString& group) {
    setCollapsed(SidebarCollapse::toggling(collapsed(), group));
}

void AppShell::expandGroupOf(const QString& name) {
    auto s = named(name);
    if (!s) return;
    // A section that belongs to no group leaves the stored setting untouched.
    if (auto g = SidebarCollapse::groupOf(*s)) setCollapsed(SidebarCollapse::expanding(collapsed(), *g));
}

void AppShell::openMain(const QString& name) {
    emit openMainRequested(name);
}

void AppShell::liveStateChanged() {
    m_sidebar.refreshBadges();
}
