#include "Core/Fans/FanControl.h"

#include "CSMC/CSMC.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Core/Base/Shell.h"
#include "Core/Base/Variants.h"
#include "Core/Fans/HardwarePages.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Platform/Desktop/FanHelperScripts.h"
#include "Platform/Desktop/FanHelperWire.h"
#include "Platform/Desktop/IdleInhibitor.h"
#include "Platform/SMC/SMCDrivers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifndef RURODIDA_INSTALL_PREFIX
#define RURODIDA_INSTALL_PREFIX "/usr/local"
#endif

namespace {
namespace W = Platform::FanHelperWire;

// How long the quit waits for the helper to take the fans back.
constexpr int kReleaseWaitMs = 1000;

struct Socket {
    int fd;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

namespace Text {
const char* const missing = "The fan helper is missing from this copy of Rurodida.";
const char* const installed = "Fan helper installed.";
const char* const notAnsweringYet = "Installed, but it isn't answering yet — try again in a moment.";
const char* const cancelled = "Cancelled — nothing was installed.";
const char* const mismatch =
    "This copy of the fan helper isn't the one Rurodida was built with — nothing was installed.";
const char* const partly = "The installation stopped partway, so the fan helper may not work. Install it "
                           "again, or remove it in Settings → Advanced.";
const char* const removed = "Fan helper removed. The system controls the fans.";
const char* const removeCancelled = "Cancelled.";
const char* const notAnswering = "The fan helper isn't answering. Fans stay under the system's control. Try "
                                 "reinstalling it in Settings → Advanced.";
const char* const installFirst =
    "Install the fan helper first — without it, the system keeps controlling the fans.";
} // namespace Text

QString digestStore;

QJsonObject autoEntry() {
    return {{W::kMode, W::kModeAuto}, {W::kRpm, 0}};
}

// The prompt's own failure first: "Cancelled" would blame the user for a missing pkexec.
QString promptFailure(const ShellResult& r, const char* nothingDone) {
    const QString problem = Shell::adminPromptProblem(r);
    return problem.isEmpty() ? QString() : QLatin1String(nothingDone) + QLatin1Char(' ') + problem;
}

QString installText(const ShellResult& r, bool answered) {
    using namespace Platform::FanHelperScripts;
    if (const QString failed = promptFailure(r, "Nothing was installed."); !failed.isEmpty()) return failed;
    if (!r.complete()) return Text::cancelled;
    switch (r.exitCode) {
    case installed:
        return answered ? Text::installed : Text::notAnsweringYet;
    case failedChanged:
        return Text::partly;
    case digestMismatch:
        return Text::mismatch;
    default:
        return Text::cancelled;
    }
}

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
    if (!m_options.settings) m_options.settings = &Settings::shared();
    if (!m_options.sensors) m_options.sensors = [] { return SystemMonitor::shared().sensors(); };
    if (!m_options.send) m_options.send = [](const QJsonObject& r) { return FanControl::send(r); };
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
    load();
    m_lastInstalled = helperInstalled();
}

FanControl::~FanControl() {
    // Exchanges still queued finish first; their replies find the object gone.
    m_queue.reset();
}

void FanControl::setBuildDigest(const QString& digest) {
    digestStore = digest;
}

QString FanControl::buildDigest() {
    return digestStore;
}

void FanControl::load() {
    const QVariant stored = m_options.settings->object(SettingKey::fansSettings);
    if (stored.typeId() != QMetaType::QVariantList) return;
    QList<Setting> list;
    for (const QVariant& v : stored.toList()) {
        const QVariantMap m = v.toMap();
        // Every field must be there; one bad entry makes the whole list unreadable.
        if (v.typeId() != QMetaType::QVariantMap || m.value("mode").typeId() != QMetaType::QString ||
            !Variants::isNumber(m.value("rpm")) || !Variants::isNumber(m.value("low")) ||
            !Variants::isNumber(m.value("high")))
            return;
        list.append({m.value("mode").toString(), m.value("rpm").toDouble(), m.value("low").toDouble(),
                     m.value("high").toDouble()});
    }
    m_settings = list;
}

void FanControl::save() {
    QVariantList list;
    for (const Setting& s : m_settings)
        list.append(QVariantMap{{"mode", s.mode}, {"rpm", s.rpm}, {"low", s.low}, {"high", s.high}});
    m_options.settings->set(SettingKey::fansSettings, list);
}

FanControl::Setting FanControl::setting(int fan) const {
    return fan >= 0 && fan < m_settings.size() ? m_settings.at(fan) : Setting{};
}

void FanControl::update(int fan, const Setting& s) {
    if (fan < 0) return;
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
    const Sender send = m_options.send;
    m_queue->async([send] { send({{W::kCommand, W::kAuto}}); });
}

double FanControl::curveSpeed(const Setting& s, double temp, double min, double max) {
    double f = 1;
    if (s.high > s.low) {
        f = (temp - s.low) / (s.high - s.low);
        if (!(f > 0)) f = 0; // negative or not a number
        if (f > 1) f = 1;
    }
    return min + (max - min) * f;
}

QJsonArray FanControl::entries(const SensorSnapshot& snapshot) const {
    // The helper's fan number is its position in this array and forms the fan's SMC keys, so a
    // fan keeps its own number even when a lower one is missing.
    int count = 0;
    for (const Fan& fan : snapshot.fans)
        count = std::max(count, fan.id + 1);
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(autoEntry());
    const double t = snapshot.cpuTemp.value_or(0);
    for (const Fan& fan : snapshot.fans) {
        if (fan.id < 0) continue;
        const Setting s = setting(fan.id);
        // A speed needs the fan's limits: without them the fan is left to the system.
        if (!HardwarePages::rangeKnown(fan.min, fan.max)) continue;
        if (s.mode == QLatin1String("fixed"))
            out[fan.id] = QJsonObject{{W::kMode, W::kModeFixed}, {W::kRpm, s.rpm}};
        else if (s.mode == QLatin1String("curve"))
            out[fan.id] =
                QJsonObject{{W::kMode, W::kModeFixed}, {W::kRpm, curveSpeed(s, t, fan.min, fan.max)}};
    }
    return out;
}

void FanControl::push() {
    const QJsonObject request{{W::kCommand, W::kState}, {W::kFans, entries(m_options.sensors())}};
    const Sender send = m_options.send;
    QPointer<FanControl> self(this);
    m_queue->async([self, send, request] {
        const bool answered = send(request).has_value();
        SerialQueue::onMain([self, answered] {
            if (!self) return;
            self->setReachable(answered);
            self->noteInstalled();
            if (answered)
                self->setMessage(std::nullopt);
            else if (self->isControlling())
                self->setMessage(QString(self->helperInstalled() ? Text::notAnswering : Text::installFirst));
        });
    });
}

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
    const QByteArray key = QStringLiteral("F%1Md").arg(fan).toLatin1();
    double mode = 0;
    if (key.size() != 4 || !m_options.smcRead(key.constData(), &mode) || mode == 0) return false;
    return setting(fan).mode == QLatin1String("auto") || !m_helperReachable;
}

void FanControl::releaseNow() {
    delete m_timer;
    m_timer = nullptr;
    m_activity.reset();
    if (!isControlling()) return;
    // A push still out goes first, so nothing takes the fans again after this release. The quit
    // waits for the helper's answer a bounded time only: a helper that hangs must not hold it.
    auto answered = std::make_shared<QSemaphore>();
    const Sender send = m_options.send;
    m_queue->async([send, answered] {
        send({{W::kCommand, W::kAuto}});
        answered->release();
    });
    answered->tryAcquire(1, kReleaseWaitMs);
}

bool FanControl::helperInstalled() const {
    const QString& root = m_options.installRoot;
    return QFileInfo::exists(root + Platform::FanHelperPaths::kInstalledHelper) &&
           QFileInfo::exists(root + Platform::FanHelperPaths::kUnitFile);
}

void FanControl::noteInstalled() {
    const bool now = helperInstalled();
    if (now == m_lastInstalled) return;
    m_lastInstalled = now;
    emit helperInstalledChanged();
}

QString FanControl::shippedHelper() const {
    for (const QString& candidate : m_options.helperCandidates) {
        const QFileInfo fi(candidate);
        if (fi.isFile() && fi.isExecutable()) return fi.absoluteFilePath();
    }
    return {};
}

void FanControl::install(Completion completion) {
    const QString shipped = shippedHelper();
    const QString digest = m_options.digest.value_or(buildDigest());
    // Without the digest of its own build the application cannot tell its helper from another.
    if (shipped.isEmpty() || digest.isEmpty()) {
        completion(false, Text::missing);
        return;
    }
    const QStringList parameters =
        Platform::FanHelperScripts::installParameters(m_options.installRoot, shipped, digest);
    const QStringList elevation = m_options.elevation;
    const Sender send = m_options.send;
    const int wait = m_options.answerWaitMs;
    QPointer<FanControl> self(this);
    m_queue->async([=] {
        const ShellResult r =
            Shell::runAsAdminFull(Platform::FanHelperScripts::installScript(), parameters, elevation);
        QThread::msleep(wait);
        const bool answered = send({{W::kCommand, W::kStatus}}).has_value();
        SerialQueue::onMain([=] {
            if (!self) return;
            self->setReachable(answered);
            self->noteInstalled();
            const bool ok = r.complete() && r.exitCode == Platform::FanHelperScripts::installed;
            completion(ok && answered, installText(r, answered));
            if (ok) self->sync();
        });
    });
}

void FanControl::uninstall(Completion completion) {
    // Every fan goes back to automatic first, even when the removal is then cancelled.
    resetAll();
    const QStringList parameters = Platform::FanHelperScripts::removeParameters(m_options.installRoot);
    const QStringList elevation = m_options.elevation;
    const Sender send = m_options.send;
    QPointer<FanControl> self(this);
    m_queue->async([=] {
        send({{W::kCommand, W::kAuto}});
        const ShellResult r =
            Shell::runAsAdminFull(Platform::FanHelperScripts::removeScript(), parameters, elevation);
        const bool ok = r.complete() && r.exitCode == 0;
        const QString failed = promptFailure(r, "Nothing was removed.");
        SerialQueue::onMain([=] {
            if (!self) return;
            self->setReachable(false);
            self->noteInstalled();
            completion(ok, ok                 ? QString::fromUtf8(Text::removed)
                           : failed.isEmpty() ? QString::fromUtf8(Text::removeCancelled)
                                              : failed);
        });
    });
}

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

std::optional<QJsonObject> FanControl::send(const QJsonObject& request) {
    return send(request, QString::fromLatin1(kSocketPath));
}

std::optional<QJsonObject> FanControl::send(const QJsonObject& request, const QString& socketPath) {
    Socket s{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (s.fd < 0) return std::nullopt;
    timeval tv{2, 0};
    ::setsockopt(s.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(s.fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

    const QByteArray path = socketPath.toUtf8();
    sockaddr_un addr;
    // An empty path would reach Linux's abstract namespace, where no helper listens. One too long
    // for the address is refused as the helper refuses it: shortened, it would name another file.
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr.sun_path) return std::nullopt;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    if (::connect(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return std::nullopt;

    QByteArray message = QJsonDocument(request).toJson(QJsonDocument::Compact);
    if (message.isEmpty()) return std::nullopt;
    message.append('\n');
    // A helper that closed first must fail this exchange, not end the application.
    if (::send(s.fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) != message.size())
        return std::nullopt;

    QByteArray reply;
    char chunk[4096];
    while (!reply.contains('\n')) {
        const ssize_t n = ::recv(s.fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        reply.append(chunk, n);
    }
    const qsizetype nl = reply.indexOf('\n');
    const QJsonDocument doc = QJsonDocument::fromJson(nl >= 0 ? reply.left(nl) : reply);
    if (!doc.isObject()) return std::nullopt;
    return doc.object();
}
