#pragma once
// A scan-tree node's chart colour: the hue of its top-level position, fading with its depth.
#include "Core/Base/Palette.h"

namespace NodeColor {
Rgb color(int topIndex, int depth);
} // namespace NodeColor
