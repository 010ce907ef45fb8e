#pragma once
// Texts handed to QML a key at a time: each key of a map reads as a property of its own, and a
// map inside it as a map of its own, announced only when its value differs from the last one, so
// that a binding on one figure is re-read only when that figure changed.
#include <QVariantMap>

class QQmlPropertyMap;

namespace LiveTexts {
// The shown map takes the values' keys and values; keys that went read as nothing.
void follow(QQmlPropertyMap& shown, const QVariantMap& values);
} // namespace LiveTexts
