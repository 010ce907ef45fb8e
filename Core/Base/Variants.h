#pragma once
// Loose-typed values from property tables and settings.
#include <QVariant>

namespace Variants {
// True for every integer and floating type (not for Booleans or texts).
inline bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}
} // namespace Variants
