/*
 * Keeps the wanted setting of each fan and exchanges requests with the fan helper on a serial
 * queue, so the caller does not wait for its answers except, briefly, at quit. A change is saved,
 * announced and passed to sync(), which either keeps a push timer and an activity hold going or
 * drops both and hands the fans back. Replies return through SerialQueue::onMain and check a
 * QPointer first, as the object may be gone by then. The queue's order matters: a release queued
 * after a push must reach the helper after it.
 */
#include "Core/Fans/FanControl.h"

#include "CSMC/CSMC.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Core/Base/Variants.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Platform/Desktop/FanHelperWire.h"
#include "Platform/Desktop/IdleInhibitor.h"
#include "Platform/SMC/SMCDrivers.h"
#include "Platform/SMC/SMCKeys.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QTimer>

#ifndef RURODIDA_INSTALL_PREFIX
#define RURODIDA_INSTALL_PREFIX "/usr/local"
#endif

namespace {
namespace W = Platform::FanHelperWire;

// How long the quit waits for the helper to take the fans back.
constexpr int kReleaseWaitMs = 1000;
} // namespace

FanControl& FanControl::shared() {
    // Lives as long as the process: the quit path releases the fans through it.
    static FanControl* instance = new FanControl;
    return *instance;
}

FanControl::FanControl(QObject* parent) : FanControl(Options{}, parent) {}

FanControl::FanControl(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)),
      m_queue(std::make_unique<SerialQueue>(QStringLiteral("rurodida.fans"))) {
    // The defaults are filled in before anything else, since loading the settings and looking for
    // the helper below both use m_options.
    if (!m_options.settings) m_options.settings = &Settings::shared();
    if (!m_options.sensors) m_options.sensors = [] { return SystemMonitor::shared().sensors(); };
    if (!m_options.send) m_options.send = [](const QJsonObject& r) { return FanHelperLink::send(r); };
    if (!m_options.smcRead)
        m_options.smcRead = [](const char* key, double* out) {
            return smc_read(Platform::smcConnection(), key, out) == 1;
        };
    if (!m_options.beginActivity)
        m_options.beginActivity = [] {
            return std::shared_ptr<void>(
                std::make_shared<Platform::IdleInhibitor>("Keeping the fan speed you set"));
        };
    if (m_options.helperCandidates.isEmpty()) {
        const QString name = QLatin1String(Platform::FanHelperPaths::kShippedName);
        m_options.helperCandidates = {QCoreApplication::applicationDirPath() + '/' + name,
                                      QStringLiteral(RURODIDA_INSTALL_PREFIX "/libexec/rurodida/") + name};
    }
    m_settings = FanSettings::load(*m_options.settings);
    // The starting point for noteInstalled(), which signals only a difference from this value.
    m_lastInstalled = helperInstalled();
}

FanControl::~FanControl() {
    // Exchanges still queued finish first; their replies find the object gone.
    m_queue.reset();
}

void FanControl::save() {
    FanSettings::save(*m_options.settings, m_settings);
}

FanControl::Setting FanControl::setting(int fan) const {
    return fan >= 0 && fan < m_settings.size() ? m_settings.at(fan) : Setting{};
}

void FanControl::update(int fan, const Setting& s) {
    if (fan < 0) return;
    // The list is indexed by fan number, so gaps are filled with defaults: setting fan 2 in an
    // empty list also creates entries for fans 0 and 1.
    while (m_settings.size() <= fan)
        m_settings.append(Setting{});
    m_settings[fan] = s;
    save();
    emit settingsChanged();
    sync();
}

void FanControl::resetAll() {
    for (Setting& s : m_settings)
        s = Setting{};
    save();
    emit settingsChanged();
    sync();
}

// One fan that is not automatic is enough. This answer decides whether the timer runs, whether the
// machine is held awake and whether quitting has anything to release.
bool FanControl::isControlling() const {
    for (const Setting& s : m_settings)
        if (s.mode != QLatin1String("auto")) return true;
    return false;
}

bool FanControl::pushTimerActive() const {
    return m_timer && m_timer->isActive();
}

void FanControl::sync() {
    if (isControlling()) {
        // True only on the change from all automatic to controlling, so the first setting is
        // pushed at once and does not wait for a tick.
        const bool starting = !m_timer;
        if (!m_timer) {
            m_timer = new QTimer(this);
            m_timer->setInterval(m_options.pushIntervalMs);
            connect(m_timer, &QTimer::timeout, this, &FanControl::push);
            m_timer->start();
        }
        if (!m_activity) m_activity = m_options.beginActivity();
        // A slider drag calls in here for every step; those changes ride on the next tick, so the
        // helper gets one state every 3 s, never a burst.
        if (starting) push();
        return;
    }
    delete m_timer;
    m_timer = nullptr;
    m_activity.reset();
    // The sender is copied so that the queued task does not need this object. The automatic
    // command goes out on each call with no fan controlled, even if no timer was running.
    const Sender send = m_options.send;
    m_queue->async([send] { send({{W::kCommand, W::kAuto}}); });
}

QJsonArray FanControl::entries(const SensorSnapshot& snapshot) const {
    return FanSettings::entries(m_settings, snapshot);
}

void FanControl::push() {
    // The request is built here, before queueing, so the task carries a fixed state and does not
    // read the settings from the queue.
    const QJsonObject request{{W::kCommand, W::kState}, {W::kFans, entries(m_options.sensors())}};
    const Sender send = m_options.send;
    QPointer<FanControl> self(this);
    m_queue->async([self, send, request] {
        // A reply of whatever content counts as reachable; only its absence does not.
        const bool answered = send(request).has_value();
        SerialQueue::onMain([self, answered] {
            if (!self) return;
            self->setReachable(answered);
            // Checking on each push notices a helper that was installed or removed from outside
            // while fans are controlled.
            self->noteInstalled();
            // An answer clears the message. Without one, control is checked again, because the
            // user may have gone back to automatic while the request was out and then needs no
            // warning.
            if (answered)
                self->setMessage(std::nullopt);
            else if (self->isControlling())
                self->setMessage(QString(self->helperInstalled() ? FanHelperLink::Text::notAnswering
                                                                 : FanHelperLink::Text::installFirst));
        });
    });
}

// Updates reachability and the installed state but leaves the message alone, so a probe without an
// answer raises no warning.
void FanControl::refreshStatus() {
    const Sender send = m_options.send;
    QPointer<FanControl> self(this);
    m_queue->async([self, send] {
        const bool answered = send({{W::kCommand, W::kStatus}}).has_value();
        SerialQueue::onMain([self, answered] {
            if (!self) return;
            self->setReachable(answered);
            self->noteInstalled();
        });
    });
}

bool FanControl::controlledByAnotherApp(int fan) const {
    // SMC keys have four characters, so a fan number that gives another length is answered with
    // false, as are a failed read and mode 0.
    const QByteArray key = Platform::SMCKeys::fanKey(fan, Platform::SMCKeys::Fan::kMode).toLatin1();
    double mode = 0;
    if (key.size() != 4 || !m_options.smcRead(key.constData(), &mode) || mode == 0) return false;
    // A fan in a non-zero mode is taken as this application's own only if it is set here and the
    // helper answers. Mode 1 on a fan left at auto is therefore another program's.
    return setting(fan).mode == QLatin1String("auto") || !m_helperReachable;
}

void FanControl::releaseNow() {
    // The timer goes first so that no further push is queued behind the release.
    delete m_timer;
    m_timer = nullptr;
    m_activity.reset();
    // With all fans automatic there is nothing to give back, and the quit does not wait. The saved
    // settings are not changed by a release.
    if (!isControlling()) return;
    // A push still out goes first, so nothing takes the fans again after this release. The quit
    // waits for the helper's answer a bounded time only: a helper that hangs must not hold it.
    auto answered = std::make_shared<QSemaphore>();
    const Sender send = m_options.send;
    // The task shares ownership of the semaphore, so an answer that comes after the wait has timed
    // out still has a valid one to release.
    m_queue->async([send, answered] {
        send({{W::kCommand, W::kAuto}});
        answered->release();
    });
    answered->tryAcquire(1, kReleaseWaitMs);
}

bool FanControl::helperInstalled() const {
    return FanHelperLink::installed(m_options.installRoot);
}

void FanControl::noteInstalled() {
    const bool now = helperInstalled();
    if (now == m_lastInstalled) return;
    m_lastInstalled = now;
    emit helperInstalledChanged();
}

void FanControl::install(Completion completion) {
    FanHelperLink::Install how;
    how.root = m_options.installRoot;
    how.shipped = FanHelperLink::shippedHelper(m_options.helperCandidates);
    // A digest given in the options wins even when it is empty, and the check below then refuses
    // to install.
    how.digest = m_options.digest.value_or(FanHelperLink::buildDigest());
    how.elevation = m_options.elevation;
    how.answerWaitMs = m_options.answerWaitMs;
    // Without the digest of its own build the application cannot tell its helper from another.
    if (how.shipped.isEmpty() || how.digest.isEmpty()) {
        // This completion runs before install() returns; the one below runs later, from the
        // queue's reply.
        completion(false, FanHelperLink::Text::missing);
        return;
    }
    const Sender send = m_options.send;
    QPointer<FanControl> self(this);
    m_queue->async([=] {
        const FanHelperLink::Outcome out = FanHelperLink::install(how, send);
        SerialQueue::onMain([=] {
            // If the object is gone, the completion is not called at all.
            if (!self) return;
            self->setReachable(out.answered);
            self->noteInstalled();
            // Success needs a helper that is both installed and answering. Installation alone is
            // enough to sync, so the wanted state is taken up even if the first probe got no
            // answer.
            completion(out.ok && out.answered, out.message);
            if (out.ok) self->sync();
        });
    });
}

void FanControl::uninstall(Completion completion) {
    // Every fan goes back to automatic first, even when the removal is then cancelled.
    resetAll();
    // resetAll() has already queued the automatic command, so it goes out before the removal,
    // while the helper can still be there to obey it.
    const QString root = m_options.installRoot;
    const QStringList elevation = m_options.elevation;
    const Sender send = m_options.send;
    QPointer<FanControl> self(this);
    m_queue->async([=] {
        const FanHelperLink::Outcome out = FanHelperLink::remove(root, elevation, send);
        SerialQueue::onMain([=] {
            if (!self) return;
            // Set even after a cancelled removal; the next answered push or status request turns
            // it back.
            self->setReachable(false);
            self->noteInstalled();
            completion(out.ok, out.message);
        });
    });
}

// Signals on each call, changed or not, unlike noteInstalled().
void FanControl::setReachable(bool reachable) {
    m_helperReachable = reachable;
    emit helperReachableChanged();
}

void FanControl::setMessage(const std::optional<QString>& message) {
    m_message = message;
    emit messageChanged();
}

QVariantList FanControl::settingsList() const {
    return Variants::gadgetList(m_settings);
}
