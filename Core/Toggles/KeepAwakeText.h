#pragma once
// The keep-awake's condition in words, as its screen and the popover say it.
#include "Core/Toggles/KeepAwake.h"

// "Until 15:30" (with the day when it is not today), "While Firefox runs", "Until you turn it
// off", "While downloading".
QString keepAwakeConditionText(const KeepAwakeCondition& c, const QDateTime& now);
