#include "Core/SystemTools/MacInfoPage.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Fans/HardwarePages.h"
#include "Core/Monitor/SystemInfo.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Platform/Kernel/LinuxSystemInfo.h"
#include "Platform/Kernel/Roots.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QSysInfo>
#include <QThreadPool>
#include <QTimer>
#include <pwd.h>
#include <unistd.h>

namespace {
// The first comma-separated part of the gecos field is the full name: "Full Name,Room 1,555" gives
// "Full Name". An empty one falls back to the login name, and a user id without an account entry
// gives an empty text.
QString userFullName() {
    if (const passwd* pw = ::getpwuid(::getuid())) {
        const QString gecos = QString::fromLocal8Bit(pw->pw_gecos).section(',', 0, 0).trimmed();
        return gecos.isEmpty() ? QString::fromLocal8Bit(pw->pw_name) : gecos;
    }
    return {};
}

// Takes a fresh copy from the shared monitor on each call. What the monitor does not have stays an
// empty optional, which is how statusRows and copyText know to leave its line out.
MacInfoPage::Facts monitorFacts() {
    const SystemMonitor& m = SystemMonitor::shared();
    MacInfoPage::Facts f;
    if (const std::optional<VolumeInfo> v = m.rootVolume())
        f.rootVolume =
            MacInfoPage::Facts::Volume{v->name, v->total, v->availableImportant, v->reservedText()};
    if (m.battery().present)
        f.battery = MacInfoPage::Facts::Battery{m.battery().maxCapacity, m.battery().designCapacity,
                                                m.battery().cycleCount};
    if (!m.ssds().isEmpty())
        f.ssd = MacInfoPage::Facts::Drive{m.ssds().first().model, m.ssds().first().percentageUsed};
    f.uptime = SystemInfo::uptime();
    f.userName = userFullName();
    return f;
}

QString dmi(const char* name) {
    return Platform::readLine(Platform::sysPath(QStringLiteral("class/dmi/id/") + name)).trimmed();
}

// The key and value shape is shared by the displays in specsMap and by the status rows.
QVariantMap row(const QString& key, const QString& value) {
    return {{"key", key}, {"value", value}};
}
} // namespace

MacInfoPage::MacInfoPage(QObject* parent) : MacInfoPage(Options{}, parent) {}

MacInfoPage::MacInfoPage(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    if (!m_options.read) m_options.read = [] { return MacInfoReader::read(); };
    // Only the default facts follow the monitor's signals. When a caller supplies its own
    // function, nothing in this class emits statusChanged, so the caller has to.
    if (!m_options.facts) {
        m_options.facts = &monitorFacts;
        SystemMonitor& m = SystemMonitor::shared();
        // The three signals can share one list because their member pointer types are the same;
        // one with other parameters would not compile here.
        for (auto signal :
             {&SystemMonitor::volumesChanged, &SystemMonitor::batteryChanged, &SystemMonitor::ssdsChanged})
            connect(&m, signal, this, &MacInfoPage::statusChanged);
    }
    // The defaults for copying and opening links do nothing, so a caller that wants either has to
    // supply it.
    if (!m_options.copy) m_options.copy = [](const QString&) {};
    if (!m_options.openUrl) m_options.openUrl = [](const QString&) {};
    if (!m_options.background)
        m_options.background = [](std::function<void()> work) {
            QThreadPool::globalInstance()->start(std::move(work));
        };
    if (!m_options.osLine)
        m_options.osLine = [] {
            return SystemInfo::osVersion() + " (" +
                   SystemInfo::sysctlString(Platform::SysctlNames::kOsVersion) + ")";
        };
    // Has to follow the default above, as an empty function cannot be called. The text is taken
    // once because osLine is a constant property.
    m_osLine = m_options.osLine();
}

void MacInfoPage::start() {
    // Repeated calls are harmless: a read that is running or finished is not started again.
    if (m_specs || m_reading) return;
    m_reading = true;
    // The page may be destroyed while the read runs, so the work holds a guarded pointer and its
    // own copy of the read function. The pointer is tested on the main thread, after the hop, and
    // the worker does not touch the page.
    QPointer<MacInfoPage> self(this);
    m_options.background([self, read = m_options.read] {
        const MacSpecs specs = read();
        SerialQueue::onMain([self, specs] {
            if (self) self->applySpecs(specs);
        });
    });
}

void MacInfoPage::applySpecs(const MacSpecs& specs) {
    m_specs = specs;
    // Cleared with the specs already set, so start still refuses a second read.
    m_reading = false;
    emit changed();
}

QString MacInfoPage::title() const {
    return m_specs ? m_specs->marketingName : QStringLiteral("Computer");
}

QVariantMap MacInfoPage::specsMap() const {
    if (!m_specs) return {};
    const MacSpecs& s = *m_specs;
    QVariantList displays;
    for (const auto& [name, detail] : s.displays)
        displays << row(name, detail);
    return {{"model", s.modelID.isEmpty() ? s.marketingName : s.marketingName + " · " + s.modelID},
            {"chip", s.chip},
            {"cores", s.cores},
            {"memory", s.memory},
            {"gpus", s.gpus},
            {"serial", s.serial},
            {"bootROM", s.bootROM},
            {"displays", displays}};
}

// The name comes from the first non-empty PRETTY_HOSTNAME in machine-info, then from the system's
// host name, then from a fixed word.
QString MacInfoPage::hostName() const {
    for (const QByteArray& line : Platform::readFile("/etc/machine-info", 65536).split('\n')) {
        if (!line.startsWith("PRETTY_HOSTNAME=")) continue;
        // 16 is the length of "PRETTY_HOSTNAME=".
        QString v = QString::fromUtf8(line.mid(16)).trimmed();
        // Quotes come off only as a matching pair, and the size test keeps a lone quote from being
        // taken for both ends.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        if (!v.isEmpty()) return v;
    }
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("Computer") : host;
}

QString MacInfoPage::computerSymbol() const {
    // SMBIOS chassis types of portables: laptop, notebook, hand-held, sub-notebook, tablet,
    // convertible, detachable, and the portable itself.
    static const QList<int> portable = {8, 9, 10, 14, 30, 31, 32};
    // Text that is no number converts to 0, which is not in the list, so an unreadable chassis
    // type shows as a desktop.
    return portable.contains(dmi("chassis_type").toInt()) ? QStringLiteral("laptopcomputer")
                                                          : QStringLiteral("desktopcomputer");
}

bool MacInfoPage::appleHardware() const {
    return Platform::isAppleHardware();
}

double MacInfoPage::batteryHealth(const Facts::Battery& b) {
    // Keeps a missing design capacity from dividing by zero. Otherwise 4500 of 5000 gives 0.9, and
    // 5200 of 5000 is capped at 1.
    if (b.designCapacity < 1) return 0;
    return std::min(1.0, double(b.maxCapacity) / double(b.designCapacity));
}

QVariantList MacInfoPage::statusRows() const {
    // One snapshot serves all the rows, so they describe the same moment.
    const Facts f = m_options.facts();
    QVariantList rows;
    rows << row("Uptime", Fmt::hours(f.uptime / 3600));
    // Uptime is in seconds and is subtracted from the current time as whole milliseconds: 90.5
    // becomes 90500.
    const QDateTime restart = QDateTime::currentDateTime().addMSecs(-qint64(f.uptime * 1000));
    rows << row("Last restart", QLocale().toString(restart, QLocale::ShortFormat));
    if (f.rootVolume)
        rows << row("Startup disk",
                    // A volume without a label is known by its mount point, which says nothing here.
                    (f.rootVolume->name.isEmpty() || f.rootVolume->name == QLatin1String("/")
                         ? QString()
                         : f.rootVolume->name + " · ") +
                        Fmt::bytes(f.rootVolume->availableImportant, 1) + " free of " +
                        Fmt::bytes(f.rootVolume->total, 1) +
                        (f.rootVolume->reserved.isEmpty() ? QString() : " · " + f.rootVolume->reserved));
    if (f.battery)
        rows << row("Battery", Fmt::percentDown(batteryHealth(*f.battery)) + " health · " +
                                   QString::number(f.battery->cycleCount) + " cycles");
    if (f.ssd)
        rows << row("SSD", f.ssd->model + " · " +
                               Fmt::percent(HardwarePages::lifeLeft(f.ssd->percentageUsed), 0) +
                               " life left");
    rows << row("User", f.userName);
    return rows;
}

QString MacInfoPage::copyText(const MacSpecs& s, const QString& osLine, const Facts& f) {
    // A fact that was not read is left out rather than copied as an empty label.
    QStringList lines{s.modelID.isEmpty() ? s.marketingName : s.marketingName + " (" + s.modelID + ")",
                      s.chip};
    if (!s.memory.isEmpty()) lines << "Memory: " + s.memory;
    for (const QString& g : s.gpus)
        lines << "Graphics: " + g;
    lines << osLine;
    // Drops the empty entries, so an unknown chip or system line leaves no blank line in the copy.
    lines.removeAll(QString());
    if (f.rootVolume)
        lines << "Storage: " + Fmt::bytes(f.rootVolume->total, 1) + " (" +
                     Fmt::bytes(f.rootVolume->availableImportant, 1) + " free)";
    if (f.battery)
        lines << "Battery: " + Fmt::percentDown(batteryHealth(*f.battery)) + " health, " +
                     QString::number(f.battery->cycleCount) + " cycles";
    return lines.join('\n');
}

void MacInfoPage::copySpecs() {
    if (!m_specs) return;
    // The specifications are those stored at load, while the facts are asked for at the moment of
    // the press.
    m_options.copy(copyText(*m_specs, m_osLine, m_options.facts()));
    // Set before the signal, since copied is announced through changed and its readers look at
    // once.
    m_copied = true;
    emit changed();
    // Each press ends its own "Copied!" moment; the first pending end clears it.
    QTimer::singleShot(m_options.copiedMs, this, [this] {
        m_copied = false;
        emit changed();
    });
}

void MacInfoPage::checkCoverage() {
    // The serial is copied before the page opens. With no serial the copy function is not called,
    // and the page opens all the same.
    if (m_specs && !m_specs->serial.isEmpty()) m_options.copy(m_specs->serial);
    m_options.openUrl(QStringLiteral("https://checkcoverage.apple.com/"));
}

void MacInfoPage::openSupport() {
    m_options.openUrl(QStringLiteral("https://support.apple.com/mac"));
}

// Hides the characters but keeps the length from four upwards: a serial of 12 gives 12 bullets,
// one of 2 gives 4. An empty one gives a dash, so nothing known looks different from something
// hidden.
QString MacInfoPage::mask(const QString& serial) {
    return serial.isEmpty() ? QStringLiteral("—")
                            : QString(std::max<qsizetype>(4, serial.size()), QChar(0x2022));
}
