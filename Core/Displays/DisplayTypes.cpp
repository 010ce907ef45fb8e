/*
 * Builds the text keys that tell modes apart: 1920x1080 HiDPI at 59.94 Hz has the id
 * "1920x1080@60h" and the size key "1920x1080h".
 */
#include "Core/Displays/DisplayTypes.h"

#include <cmath>

QString DisplayMode::id() const {
    // std::lround rounds halves away from zero.
    return QStringLiteral("%1x%2@%3%4")
        .arg(width)
        .arg(height)
        .arg(std::lround(refresh))
        .arg(isHiDPI() ? QStringLiteral("h") : QString());
}

QString DisplayMode::sizeKey() const {
    return QStringLiteral("%1x%2%3").arg(width).arg(height).arg(isHiDPI() ? QStringLiteral("h") : QString());
}
