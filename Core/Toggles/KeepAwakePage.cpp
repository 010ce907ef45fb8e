/*
 * Presents the keep-awake controller to a screen: its state in words, the choice that is on, the
 * battery floor and a picker of running apps. Start and stop calls go to the KeepAwake object in
 * the options, whose signals come back as changed(). The process sampler is held only while the
 * picker is open, and the app list is refreshed only then. The controller can also be started from
 * elsewhere, so whether it is on and why is read from it each time.
 */
#include "Core/Toggles/KeepAwakePage.h"

#include "Core/Base/Settings.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Processes/ProcessMonitor.h"
#include "Core/Toggles/KeepAwakeText.h"

#include <QVariantMap>
#include <algorithm>

KeepAwakePage::KeepAwakePage(QObject* parent) : KeepAwakePage(Options{}, parent) {}

KeepAwakePage::KeepAwakePage(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // The page doesn't own the controller: its destructor leaves it alone, and the controller must
    // outlive the page, which calls it without a null check.
    if (!m_options.awake) m_options.awake = &KeepAwake::shared();
    if (!m_options.now) m_options.now = [] { return QDateTime::currentDateTime(); };
    if (!m_options.holdSampler) m_options.holdSampler = [] { SystemMonitor::shared().processes()->retain(); };
    if (!m_options.releaseSampler)
        m_options.releaseSampler = [] { SystemMonitor::shared().processes()->release(); };
    if (!m_options.groups)
        m_options.groups = [] {
            QList<App> out;
            for (const AppGroup& g : SystemMonitor::shared().processes()->groups())
                out << App{g.id, g.name};
            return out;
        };
    if (!m_options.onGroupsChanged)
        m_options.onGroupsChanged = [](QObject* receiver, std::function<void()> f) {
            // With the receiver as context, Qt drops the connection when the page is destroyed, so
            // the callback can't reach a deleted page.
            QObject::connect(SystemMonitor::shared().processes(), &ProcessMonitor::groupsChanged, receiver,
                             f);
        };
    if (!m_options.readFloor)
        m_options.readFloor = [] {
            return Settings::shared().value(SettingKey::keepawakeBatteryFloor).toInt();
        };
    if (!m_options.writeFloor)
        m_options.writeFloor = [](int v) { Settings::shared().set(SettingKey::keepawakeBatteryFloor, v); };
    connect(m_options.awake, &KeepAwake::activeChanged, this, &KeepAwakePage::changed);
    connect(m_options.awake, &KeepAwake::refusalChanged, this, &KeepAwakePage::changed);
    m_options.onGroupsChanged(this, [this] {
        if (!m_pickerOpen) return;
        m_apps = m_options.groups();
        emit appsChanged();
    });
}

KeepAwakePage::~KeepAwakePage() {
    // Balances the hold of a picker that is still open when the page goes away; without it the
    // sampler would stay retained.
    if (m_pickerOpen) m_options.releaseSampler();
}

bool KeepAwakePage::refused() const {
    return !active() && !m_options.awake->refusal().isEmpty();
}

bool KeepAwakePage::active() const {
    return m_options.awake->active();
}

QString KeepAwakePage::conditionText() const {
    if (!active()) {
        const QString refusal = m_options.awake->refusal();
        return refusal.isEmpty() ? QStringLiteral("Your computer can sleep as usual.") : refusal;
    }
    return keepAwakeConditionText(m_options.awake->condition(), m_options.now());
}

QVariantList KeepAwakePage::apps() const {
    // The sort works on a copy, so m_apps keeps the order groups() gave. Being stable, it also
    // leaves apps whose names differ only in case, or not at all, in that order.
    QList<App> sorted = m_apps;
    std::stable_sort(sorted.begin(), sorted.end(), [](const App& a, const App& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    QVariantList out;
    for (const App& a : sorted)
        out << QVariantMap{{"id", a.id}, {"name", a.name}};
    return out;
}

void KeepAwakePage::setAppChoice(const QString& id) {
    if (id == m_appChoice) return;
    m_appChoice = id;
    emit pickerChanged();
}

void KeepAwakePage::setBatteryFloor(int percent) {
    // Clamped before the comparison: 95 becomes 90, and if the floor is 90 already, nothing is
    // written or signalled. A floor of 0 switches off the battery test in KeepAwake::check.
    percent = std::clamp(percent, 0, 90);
    if (percent == batteryFloor()) return;
    m_options.writeFloor(percent);
    emit floorChanged();
}

QString KeepAwakePage::chosen() const {
    if (!active()) return {};
    const KeepAwakeCondition& c = m_options.awake->condition();
    switch (c.kind) {
    case KeepAwakeCondition::Kind::until:
        // The date matches only if this page set the time limit. After startFor(3600) the result
        // is "3600", while a limit set directly on the controller gives an empty string.
        return c.date == m_until ? QString::number(m_seconds) : QString();
    case KeepAwakeCondition::Kind::untilStopped:
        return QStringLiteral("forever");
    case KeepAwakeCondition::Kind::whileDownloading:
        return QStringLiteral("downloading");
    case KeepAwakeCondition::Kind::whileAppRuns:
        return QStringLiteral("app");
    }
    return {};
}

void KeepAwakePage::startFor(int seconds) {
    m_seconds = seconds;
    // Stored before start(), which can emit activeChanged within the call if the lock's answer
    // comes at once; chosen() then already compares with the new date.
    m_until = m_options.now().addSecs(seconds);
    m_options.awake->start(KeepAwakeCondition::until(m_until));
    // Emitted here as well because a controller that is already on takes the new condition without
    // sending activeChanged.
    emit changed();
}

void KeepAwakePage::startUntilStopped() {
    m_options.awake->start(KeepAwakeCondition::untilStopped());
    emit changed();
}

void KeepAwakePage::startWhileDownloading() {
    m_options.awake->start(KeepAwakeCondition::whileDownloading());
    emit changed();
}

void KeepAwakePage::openPicker() {
    if (m_pickerOpen) return;
    m_pickerOpen = true;
    // The guard above lets this run once per opening, and closePicker or the destructor releases
    // it once, so holds and releases stay paired.
    m_options.holdSampler();
    m_apps = m_options.groups();
    emit pickerChanged();
    emit appsChanged();
}

void KeepAwakePage::closePicker() {
    if (!m_pickerOpen) return;
    m_pickerOpen = false;
    m_options.releaseSampler();
    emit pickerChanged();
}

void KeepAwakePage::startWhileAppRuns() {
    const auto it =
        std::find_if(m_apps.cbegin(), m_apps.cend(), [this](const App& a) { return a.id == m_appChoice; });
    // A refresh replaces m_apps but keeps m_appChoice, so the chosen app may be gone by now.
    // Nothing starts then, and the picker stays open for another choice.
    if (it == m_apps.cend()) return;
    m_options.awake->start(KeepAwakeCondition::whileAppRuns(it->id, it->name));
    closePicker();
    emit changed();
}

void KeepAwakePage::stop() {
    // This also cancels a start that still waits for its lock, a case in which the controller
    // sends no activeChanged.
    m_options.awake->stop();
    emit changed();
}
