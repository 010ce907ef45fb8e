/*
 * Holds off sleep by keeping the descriptor of a login manager lock open, and closes it when the
 * chosen condition ends, the battery runs low or stop() is called. start() requests the lock
 * through runAway, took() receives the answer, and begin() switches the state on and starts the
 * timer, whose ticks run check(). m_wanted and m_taking carry a request across the wait, so
 * start() and stop() calls in that time neither ask twice nor leave a lock behind. Clock, battery,
 * download rate and process lookup come through Options and can be replaced.
 */
#include "Core/Toggles/KeepAwake.h"

#include "Core/Base/Settings.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Toggles/OffThread.h"
#include "Platform/Desktop/DesktopEntries.h"
#include "Platform/Desktop/IdleInhibitor.h"
#include "Platform/Kernel/Roots.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

KeepAwake& KeepAwake::shared() {
    // This instance is never deleted, so its destructor doesn't run; the kernel closes the
    // descriptor when the process ends, and that releases the lock.
    static KeepAwake* k = new KeepAwake;
    return *k;
}

KeepAwake::KeepAwake() : KeepAwake(Options{}) {}

KeepAwake::KeepAwake(Options o, QObject* parent) : QObject(parent), m_options(std::move(o)) {
    if (!m_options.takeInhibitor) m_options.takeInhibitor = &KeepAwake::logindInhibitor;
    if (!m_options.runAway)
        m_options.runAway = [this](std::function<Lock()> work, std::function<void(Lock)> done) {
            runOffThread<Lock>(this, std::move(work), std::move(done));
        };
    if (!m_options.now) m_options.now = [] { return QDateTime::currentDateTime(); };
    if (!m_options.appRunning) m_options.appRunning = &KeepAwake::processRunning;
    if (!m_options.downloadRate) m_options.downloadRate = [] { return SystemMonitor::shared().netDown(); };
    if (!m_options.battery) m_options.battery = [] { return SystemMonitor::shared().battery(); };
    if (!m_options.batteryFloorPercent)
        m_options.batteryFloorPercent = [] {
            return Settings::shared().value(SettingKey::keepawakeBatteryFloor).toDouble();
        };
    // A coarse timer may be off by up to 5%, about 750 ms at the default 15000 ms, which makes
    // little difference to these checks.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &KeepAwake::check);
}

KeepAwake::~KeepAwake() {
    release();
}

void KeepAwake::start(const Condition& c) {
    if (m_fd >= 0) return begin(c);
    m_wanted = c;
    // Two quick starts lead to one request: the second only replaces m_wanted. A stop() followed
    // by a start() during the wait also reuses the request under way.
    if (std::exchange(m_taking, true)) return; // the answer on its way starts the latest
    m_options.runAway(m_options.takeInhibitor, [this](Lock lock) { took(lock); });
}

void KeepAwake::took(const Lock& lock) {
    m_taking = false;
    if (!m_wanted) {
        // stop() was called during the wait. The lock was granted all the same, and left open it
        // would hold off sleep while nothing shows as on.
        if (lock.fd >= 0) ::close(lock.fd);
        return;
    }
    const Condition c = *std::exchange(m_wanted, std::nullopt);
    m_fd = lock.fd;
    // Without the lock nothing holds sleep off, so nothing is on.
    if (m_fd < 0) return setRefusal(lock.refusal.isEmpty() ? QString::fromLatin1(kRefused) : lock.refusal);
    begin(c);
}

void KeepAwake::setRefusal(const QString& refusal) {
    if (refusal == m_refusal) return;
    m_refusal = refusal;
    emit refusalChanged();
}

// Also replaces the condition of a keep-awake that is already on. The quiet count starts again and
// the timer begins a full new interval, but activeChanged is emitted only on the step from off to
// on, so a mere change of condition sends no such signal.
void KeepAwake::begin(const Condition& c) {
    setRefusal({});
    m_condition = c;
    m_quietChecks = 0;
    const bool was = m_active;
    m_active = true;
    m_timer.start(m_options.checkIntervalMs);
    if (!was) emit activeChanged();
}

void KeepAwake::startFor(int seconds) {
    start(Condition::until(m_options.now().addSecs(seconds)));
}

void KeepAwake::stop() {
    // Clearing m_wanted cancels a start that still waits for its lock. Further down, the lock is
    // released before activeChanged is emitted, so a slot that asks holdsInhibitor() already gets
    // false.
    m_wanted.reset();
    m_timer.stop();
    release();
    if (!m_active) return;
    m_active = false;
    emit activeChanged();
}

void KeepAwake::release() {
    if (m_fd >= 0) ::close(m_fd);
    // Reset so that a second release() can't close an unrelated file that has since been given the
    // same number.
    m_fd = -1;
}

// Call this once per check, because the download case counts as it runs. Rates of 80000, 20000,
// 90000, 10000 and 0 give counts of 0, 1, 0, 1 and 2, so the fifth check ends it. A time limit is
// noticed at the first check at or after its date, so it can end about one interval late.
bool KeepAwake::conditionEnded() {
    switch (m_condition.kind) {
    case Condition::Kind::until:
        return m_options.now() >= m_condition.date;
    case Condition::Kind::whileAppRuns:
        return !m_options.appRunning(m_condition.bundleID, m_condition.name);
    case Condition::Kind::whileDownloading:
        m_quietChecks = m_options.downloadRate() > kDownloadingBytesPerSecond ? 0 : m_quietChecks + 1;
        return m_quietChecks >= 2;
    case Condition::Kind::untilStopped:
        break;
    }
    return false;
}

namespace {
QString endedText(const KeepAwakeCondition& c) {
    switch (c.kind) {
    case KeepAwakeCondition::Kind::until:
        return QStringLiteral("The time you chose is up, so your computer may sleep again.");
    case KeepAwakeCondition::Kind::whileAppRuns:
        return c.name + " quit, so your computer may sleep again.";
    case KeepAwakeCondition::Kind::whileDownloading:
        return QStringLiteral("The download finished, so your computer may sleep again.");
    case KeepAwakeCondition::Kind::untilStopped:
        break;
    }
    return QStringLiteral("Your computer may sleep again.");
}
} // namespace

void KeepAwake::check() {
    if (!m_active) return;
    const BatteryInfo b = m_options.battery();
    const double floor = m_options.batteryFloorPercent();
    // b.percent is a fraction while the floor is in percent: 0.18 * 100 = 18 is below a floor of
    // 20, but a charge of exactly 20 is not. A floor of 0 turns the battery check off.
    const bool low = b.present && !b.isPluggedIn && floor > 0 && b.percent * 100 < floor;
    const bool ended = conditionEnded();
    if (ended || low) {
        // Copied because stop() emits activeChanged, and a slot could start another condition
        // before the text is made. If the battery is low and the condition has ended too, the
        // battery is given as the reason.
        const Condition c = m_condition;
        stop();
        emit endedByItself(low ? QStringLiteral("The battery is low, so your computer may sleep again.")
                               : endedText(c));
        return;
    }
}

KeepAwake::Lock KeepAwake::logindInhibitor() {
    QString error;
    const int fd =
        Platform::takeLogindLock(QStringLiteral("sleep:idle"), QStringLiteral("Rurodida"),
                                 QStringLiteral("Keep Awake is on"), QStringLiteral("block"), 5000, &error);
    if (fd >= 0) return {fd, {}};
    // No error name, or one of the two bus errors for a service name nobody owns, is reported as a
    // missing login manager; any other error is reported as a refusal.
    const bool absent = error.isEmpty() ||
                        error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    return {-1, QString::fromLatin1(absent ? kNoLoginManager : kRefused)};
}

bool KeepAwake::processRunning(const QString& bundleID, const QString& name) {
    const QDir proc(Platform::procRoot());
    // An app without a desktop entry is known by its main process.
    if (bundleID.startsWith(QLatin1String("pid:"))) return proc.exists(bundleID.mid(4));
    QStringList names;
    if (!name.isEmpty()) names << name;
    if (bundleID.endsWith(QLatin1String(".desktop")))
        if (const auto entry = Platform::desktopEntry(bundleID); entry && !entry->program.isEmpty())
            names << QFileInfo(entry->program).fileName();
    // With nothing to compare, the app counts as not running, which ends a whileAppRuns condition
    // at the next check.
    if (names.isEmpty()) return false;
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.isEmpty() || !pid.at(0).isDigit()) continue;
        const QString comm = Platform::readLine(proc.filePath(pid + "/comm"));
        const QByteArray cmd = Platform::readFile(proc.filePath(pid + "/cmdline"), 4096);
        // cmdline separates the arguments with NUL bytes, so /usr/bin/python3 followed by a script
        // gives python3. It is empty for kernel threads, hence the test on cmd below.
        const QString program = QFileInfo(QString::fromLocal8Bit(cmd.left(cmd.indexOf('\0')))).fileName();
        // For example, gnome-text-editor stands in comm as gnome-text-edit, so a name is cut to
        // the same length for that comparison, while the program's file name is compared in full.
        for (const QString& n : names)
            // The kernel keeps at most 15 bytes of a command name.
            if (comm == n.left(15) || (!cmd.isEmpty() && program == n)) return true;
    }
    return false;
}
