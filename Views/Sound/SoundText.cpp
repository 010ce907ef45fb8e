/*
 * Turns a rate in hertz into a short kHz text.
 */
#include "SoundText.h"

#include <cmath>

QString SoundText::rate(double hertz) {
    // Written as a negation so that NaN gets the dash too.
    if (!(hertz > 0)) return QStringLiteral("—");
    const bool whole = std::fmod(hertz, 1000.0) == 0;
    return QString::asprintf(whole ? "%.0f kHz" : "%.1f kHz", hertz / 1000);
}
