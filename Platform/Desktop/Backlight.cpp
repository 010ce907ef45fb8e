/*
 * Picks one backlight from sysfs and sets its level. preferredBacklight reads each device's
 * numbers and keeps the best-ranked one; setBacklight scales a level by that device's maximum,
 * then writes the file or, when the file cannot be opened for writing, sends the value to the
 * login manager.
 */
#include "Platform/Desktop/Backlight.h"

#include "Platform/Kernel/Roots.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace Platform {
namespace {
int kindRank(const QString& type) {
    if (type == QLatin1String("firmware")) return 0;
    if (type == QLatin1String("platform")) return 1;
    if (type == QLatin1String("raw")) return 2;
    return 3;
}
} // namespace

std::optional<BacklightDevice> preferredBacklight() {
    const QString root = sysPath("class/backlight");
    std::optional<BacklightDevice> best;
    int bestRank = 99;
    const QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        BacklightDevice d{name, root + "/" + name, 0, 0};
        // Without a positive maximum a level has no scale, so such a device is passed over.
        if (!readNumber(d.path + "/max_brightness", &d.max) || d.max <= 0) continue;
        if (!readNumber(d.path + "/actual_brightness", &d.actual)) continue;
        const int rank = kindRank(readLine(d.path + "/type"));
        // Strictly less: of two raw devices the one sorted first by name stays.
        if (rank < bestRank) {
            best = d;
            bestRank = rank;
        }
    }
    return best;
}

quint32 backlightRaw(double level, double max) {
    // With a maximum of 255, level 0.5 gives 127.5 and rounds to 128; level 0 is raised to 1
    // below.
    const double raw = std::round(std::clamp(level, 0.0, 1.0) * max);
    return quint32(std::max(1.0, raw));
}

bool setBacklight(const BacklightDevice& device, double level) {
    const quint32 raw = backlightRaw(level, device.max);
    QFile f(device.path + "/brightness");
    if (QFileInfo(f).isWritable() && f.open(QIODevice::WriteOnly)) {
        const QByteArray text = QByteArray::number(raw) + "\n";
        return f.write(text) == text.size();
    }
    // The caller's own session may set its seat's backlight without root.
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
                                       "org.freedesktop.login1.Session", "SetBrightness");
    // The argument types make up the D-Bus signature, so raw has to stay an unsigned 32-bit
    // number.
    call << QStringLiteral("backlight") << device.name << raw;
    // Sent, never waited for: a login manager that does not answer must not hold the slider.
    QDBusConnection bus = QDBusConnection::systemBus();
    return bus.isConnected() && bus.send(call);
}
} // namespace Platform
