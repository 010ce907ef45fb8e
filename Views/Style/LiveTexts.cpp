/*
 * Brings a QML property map into line with a plain map of values, level by level, keeping the
 * nested map objects so that bindings to them stay attached.
 */
#include "Views/Style/LiveTexts.h"

#include <QQmlPropertyMap>

void LiveTexts::follow(QQmlPropertyMap& shown, const QVariantMap& values) {
    // Keys that went are blanked, not removed, so a binding that still names one is told and reads
    // undefined.
    for (const QString& key : shown.keys())
        if (!values.contains(key)) shown.insert(key, QVariant());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().metaType().id() != QMetaType::QVariantMap) {
            shown.insert(it.key(), it.value());
            continue;
        }
        // An inner map from an earlier call is reused. A new one is made only when the key is new
        // or held a plain value, and `shown` owns it as its parent.
        auto* inner = qobject_cast<QQmlPropertyMap*>(shown.value(it.key()).value<QObject*>());
        if (!inner) {
            inner = new QQmlPropertyMap(&shown);
            shown.insert(it.key(), QVariant::fromValue<QObject*>(inner));
        }
        follow(*inner, it.value().toMap());
    }
}
