/*
 * Groups the sound server's streams into one row per process, with streams that name no process
 * standing alone, and scales them by a gain kept in the settings. refresh() rebuilds the rows,
 * ends holds whose row is gone and applies saved gains; setGain() saves a gain and starts, changes
 * or ends the hold at once. A hold keeps the levels its streams had before the first change, so
 * that stop() can put them back. While the switch is off, gains are still saved but no stream is
 * scaled.
 */
#include "Core/Sound/AppVolumes.h"

#include "Core/Base/Settings.h"
#include "Core/Processes/AppResolver.h"
#include "Core/Sound/AudioDevices.h"
#include "Platform/Desktop/DesktopEntries.h"
#include "Platform/Desktop/SoundServer.h"
#include "Platform/Kernel/LinuxProcesses.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Marks the id of a stream without a process. A pid is a positive 32-bit signed number and never
// has this bit, so the two kinds of id can't collide.
constexpr quint32 kLoneStreamBit = 0x80000000u;

// Goes from pid to process, to the bundle that claims it, to its desktop entry. A gap at any step
// gives nullopt, and audioApps() then falls back on the stream's own properties.
std::optional<Platform::DesktopEntry> resolvedEntry(AppResolver& resolver, qint32 pid) {
    const auto process = Platform::ProcessTable().entry(pid);
    if (!process) return std::nullopt;
    const auto claims = resolver.resolve({*process});
    const auto claim = claims.value(pid);
    if (!claim.bundle) return std::nullopt;
    return Platform::desktopEntry(*claim.bundle);
}

QString entryName(const QString& bundleID) {
    for (const Platform::DesktopEntry& e : Platform::desktopEntries())
        if (e.id == bundleID) return e.name;
    return {};
}

// A gain of 1.005 counts as untouched and is not stored; 0.98 is a real gain.
bool isUnity(float g) {
    return std::fabs(g - 1.0f) < 0.01f;
}

// The server keeps levels in steps of its own, so a level read back is near, not equal, to the
// one written.
bool sameLevels(const QVector<double>& a, const QVector<double>& b) {
    // The sizes must be compared first: std::equal reads as many elements from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](double x, double y) { return std::fabs(x - y) < 1e-3; });
}

} // namespace

AppVolumes& AppVolumes::shared() {
    static AppVolumes instance;
    return instance;
}

AppVolumes::AppVolumes() : AppVolumes(Options{}) {}

// Fills every option left empty, so the other methods use them without checking.
AppVolumes::AppVolumes(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    if (!m_options.devices) m_options.devices = &AudioDevices::shared();
    if (!m_options.settings) m_options.settings = &Settings::shared();
    if (!m_options.ownPid) m_options.ownPid = QCoreApplication::applicationPid();
    if (!m_options.entryForPid) {
        // Shared, because std::function needs a callable it can copy; all lookups then go through
        // this one resolver.
        auto resolver = std::make_shared<AppResolver>();
        m_options.entryForPid = [resolver](qint32 pid) { return resolvedEntry(*resolver, pid); };
    }
    if (!m_options.runningName) m_options.runningName = entryName;
    // Nothing is applied yet, as the app list is still empty; saved gains take hold from the first
    // refresh().
    m_enabled = m_options.settings->boolean(enabledKey);
    // A stream that ends must end its hold at once, whether or not a screen refreshes.
    connect(m_options.devices, &AudioDevices::serverChanged, this, [this] {
        if (!m_holds.isEmpty()) refresh();
    });
}

AppVolumes::~AppVolumes() = default;

// Processes with the same key share one saved gain, though each has its own hold under its own id.
QString AppVolumes::key(const AudioApp& app) {
    return app.bundleID.isEmpty() ? app.name : app.bundleID;
}

// The first stream seen of a process decides the row's name and icon; later ones only add their
// index and can turn isPlaying on.
QVector<AudioApp> AppVolumes::audioApps() const {
    const Platform::SoundMirror mirror = m_options.devices->server().mirror();
    QVector<AudioApp> apps;
    QHash<qint32, int> byPid;
    QVector<const Platform::SoundStream*> firstStream;
    for (const Platform::SoundStream& s : mirror.streams) {
        bool ok = false;
        const qint32 pid = s.properties.value("application.process.id").toInt(&ok);
        if (ok && pid > 0 && pid == m_options.ownPid) continue;
        const bool hasPid = ok && pid > 0;
        if (hasPid && byPid.contains(pid)) {
            AudioApp& app = apps[byPid[pid]];
            app.streams << s.index;
            app.isPlaying = app.isPlaying || !s.corked;
            continue;
        }
        AudioApp app;
        app.pid = hasPid ? pid : 0;
        // A lone stream with index 4 gets 0x80000005, while process 1234 simply gets 1234.
        app.id = hasPid ? quint32(pid) : (kLoneStreamBit | (s.index + 1));
        app.streams << s.index;
        app.isPlaying = !s.corked;
        const auto entry = hasPid ? m_options.entryForPid(pid) : std::nullopt;
        app.bundleID = entry ? entry->id : s.properties.value("application.id");
        const QString firstName =
            entry && !entry->name.isEmpty() ? entry->name : s.properties.value("application.name");
        app.name = AudioAppNaming::name(firstName, app.bundleID, app.pid, m_options.runningName);
        app.icon = entry && !entry->icon.isEmpty() ? entry->icon
                                                   : s.properties.value("application.icon_name", "app");
        // The default above covers only a missing property; one that is present but empty is
        // caught here.
        if (app.icon.isEmpty()) app.icon = "app";
        if (entry) app.iconPath = entry->file;
        // The size before the append is the index the new row is about to get.
        if (hasPid) byPid.insert(pid, apps.size());
        apps << app;
    }
    // A silent app stays listed while it has a gain of its own.
    apps.erase(std::remove_if(apps.begin(), apps.end(),
                              [this](const AudioApp& a) {
                                  return !a.isPlaying &&
                                         !m_options.settings->contains(SettingKey::appVolumeGain(key(a)));
                              }),
               apps.end());
    // Rows with equal names keep the order their streams came in, so refresh() doesn't see a
    // change where only a tie was shuffled by sorting.
    std::stable_sort(apps.begin(), apps.end(), [](const AudioApp& a, const AudioApp& b) {
        if (a.isPlaying != b.isPlaying) return a.isPlaying;
        return a.name < b.name;
    });
    return apps;
}

QVariantList AppVolumes::appList() const {
    QVariantList out;
    for (const AudioApp& a : m_apps)
        out << QVariant::fromValue(a);
    return out;
}

void AppVolumes::setLastError(std::optional<QString> text) {
    m_lastError = std::move(text);
    emit lastErrorChanged();
}

// Switching off restores the levels but leaves the saved gains, so switching on again brings them
// back for the apps last listed.
void AppVolumes::setEnabled(bool on) {
    m_options.settings->set(enabledKey, on);
    m_enabled = on;
    emit enabledChanged();
    if (on)
        applySaved();
    else
        stopAll();
}

void AppVolumes::refresh() {
    const QVector<AudioApp> fresh = audioApps();
    if (fresh != m_apps) {
        m_apps = fresh;
        emit appsChanged();
    }
    // keys() returns a copy, which lets stop() erase from m_holds during the loop. The rows must
    // be replaced before this, since they decide which holds still have an app.
    for (const quint32 id : m_holds.keys())
        if (std::none_of(m_apps.begin(), m_apps.end(), [id](const AudioApp& a) { return a.id == id; }))
            stop(id);
    if (m_enabled) applySaved();
}

float AppVolumes::gain(const AudioApp& app) const {
    const QVariant v = m_options.settings->object(SettingKey::appVolumeGain(key(app)));
    const auto type = v.typeId();
    // Text such as "0.5" would convert to a number too, but is refused here and reads as gain 1.
    const bool number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong ||
                        type == QMetaType::UInt || type == QMetaType::ULongLong || type == QMetaType::Float;
    // An imported gain may hold anything; never amplify past what the slider offers.
    return number ? float(std::clamp(v.toDouble(), 0.0, 1.5)) : 1.0f;
}

void AppVolumes::setGain(const AudioApp& app, float g) {
    g = std::clamp(g, 0.0f, 1.5f);
    // No entry means gain 1, so going back to it removes the entry; a silent app then drops off
    // the list at the next refresh.
    if (isUnity(g))
        m_options.settings->remove(SettingKey::appVolumeGain(key(app)));
    else
        m_options.settings->set(SettingKey::appVolumeGain(key(app)), double(g));
    if (m_enabled) {
        if (isUnity(g))
            stop(app.id);
        else if (auto it = m_holds.find(app.id); it != m_holds.end()) {
            // The hold's base levels stay as they are; only the factor on them changes.
            it->gain = g;
            apply(app, *it);
        } else
            start(app, g);
    }
    emit changed();
}

void AppVolumes::applySaved() {
    for (const AudioApp& app : m_apps) {
        if (auto it = m_holds.find(app.id); it != m_holds.end()) {
            // New streams of a held app join at the same gain.
            apply(app, *it);
            continue;
        }
        if (const float x = gain(app); !isUnity(x)) start(app, x);
    }
}

void AppVolumes::start(const AudioApp& app, float g) {
    if (!m_options.devices->listening()) m_options.devices->start();
    // Cleared before apply(), so an error from this attempt isn't wiped.
    setLastError(std::nullopt);
    Hold& hold = m_holds[app.id];
    hold.gain = g;
    apply(app, hold);
}

// Levels are computed from the recorded base, never from the current level, so repeated calls
// don't compound: a base of 0.8 at gain 0.5 gives 0.4, and the next call finds 0.4 and skips the
// stream. A level that has drifted since is set to 0.4 again.
void AppVolumes::apply(const AudioApp& app, Hold& hold) {
    Platform::SoundServer& server = m_options.devices->server();
    const Platform::SoundMirror mirror = server.mirror();
    // Turns null when this object is destroyed, so an answer that comes later is dropped.
    QPointer<AppVolumes> self(this);
    for (const Platform::SoundStream& s : mirror.streams) {
        if (!app.streams.contains(s.index)) continue;
        // Recorded once, before the first change; recording again would take an already scaled
        // level for the original.
        if (!hold.base.contains(s.index)) {
            hold.base.insert(s.index, s.volumes);
            if (const QString id = s.properties.value("module-stream-restore.id"); !id.isEmpty())
                hold.restoreIds.insert(id);
        }
        QVector<double> volumes;
        for (double b : hold.base.value(s.index))
            volumes << b * hold.gain;
        if (sameLevels(volumes, s.volumes)) continue;
        server.setStreamVolume(s.index, volumes, [self](int status) {
            if (!self) return;
            self->setLastError(
                QString("The system didn't allow Rurodida to change this app's volume (error %1).")
                    .arg(status));
        });
    }
}

void AppVolumes::stop(quint32 appId) {
    const auto it = m_holds.find(appId);
    if (it == m_holds.end()) return;
    Platform::SoundServer& server = m_options.devices->server();
    const Platform::SoundMirror mirror = server.mirror();
    // Streams that have ended are no longer in the mirror and are passed over. The empty callback
    // means a failure here is not reported in lastError.
    for (const Platform::SoundStream& s : mirror.streams)
        if (it->base.contains(s.index)) server.setStreamVolume(s.index, it->base.value(s.index), {});
    // The server remembers the last level of each app; a lowered one must not outlive the hold.
    for (const QString& id : it->restoreIds)
        server.forgetStreamLevel(id);
    m_holds.erase(it);
}

void AppVolumes::stopAll() {
    if (m_holds.isEmpty()) return;
    for (const quint32 id : m_holds.keys())
        stop(id);
    // Quitting follows: the levels set back must reach the server before the connection closes.
    m_options.devices->server().flush();
}

void AppVolumes::outputChanged() {
    // Stream volumes follow their stream to the new device; only new streams need the gain.
    if (m_enabled) applySaved();
}
