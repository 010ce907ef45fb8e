#pragma once
// The analysis views' colours: ranked items take the chart series by rank.
#include "Core/Base/Palette.h"

#include <QColor>

namespace AnalysisColors {
inline QColor of(const Rgb& c) {
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a));
}
inline QColor rank(int rank) {
    const QList<Rgb>& s = Palette::series();
    return of(s[rank % int(s.size())]);
}
} // namespace AnalysisColors
