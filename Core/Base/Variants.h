#pragma once
// Loose-typed values: those from property tables and settings, and the lists handed to QML.
#include <QList>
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

// A short list of Q_GADGET values as QML reads it: each value wrapped as it stands, in order.
template <typename T> QVariantList gadgetList(const QList<T>& list) {
    QVariantList out;
    out.reserve(list.size());
    for (const T& v : list)
        out.append(QVariant::fromValue(v));
    return out;
}
} // namespace Variants
