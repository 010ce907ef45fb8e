#include "Platform/SMC/HwmonFanWriter.h"

#include "Platform/Kernel/Roots.h"
#include "Platform/SMC/SMCKeys.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

using Platform::readNumber;

bool writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    // An attribute file exists already; never create one.
    if (!f.exists() || !f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    return f.write(text) == text.size();
}

} // namespace

int Platform::hwmonDutyFor(double rpm, double minRpm, double maxRpm) {
    if (!std::isfinite(rpm) || !std::isfinite(minRpm) || !std::isfinite(maxRpm) || maxRpm <= minRpm ||
        maxRpm <= 0)
        return -1;
    // The duty is the speed's share of the maximum: a fan's duty 0 stops it, so its minimum speed
    // must not map there.
    const double f = std::clamp(rpm, std::max(minRpm, 0.0), maxRpm) / maxRpm;
    return int(std::lround(f * 255));
}

bool Platform::applyHwmonFanWrite(const HwmonFanWrite& w) {
    if (w.channel < 1 || w.hwmonDir.isEmpty() || !std::isfinite(w.value)) return false;
    const QString base = w.hwmonDir + "/";
    const QString n = QString::number(w.channel);
    if (w.suffix == QLatin1String(SMCKeys::Fan::kMode))
        return writeText(base + "pwm" + n + "_enable", w.value != 0 ? "1\n" : "2\n");
    if (w.suffix == QLatin1String(SMCKeys::Fan::kTarget)) {
        double lo = 0, hi = 0;
        if (!readNumber(base + "fan" + n + "_min", &lo) || !readNumber(base + "fan" + n + "_max", &hi))
            return false;
        const int duty = hwmonDutyFor(w.value, lo, hi);
        if (duty < 0) return false;
        return writeText(base + "pwm" + n, QByteArray::number(duty) + "\n");
    }
    return false;
}
