#pragma once
// The system-data sheet's measurement: runs the breakdown on a pool thread each time it is
// started and hands the list back only while this object (the open sheet) still exists.
#include "Core/Storage/SystemData.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class SystemDataMeasure : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool measuring READ measuring NOTIFY itemsChanged)
    // {title, symbol, hasSize, size, detail, verdict, safe, path}, largest first.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
public:
    using Source = std::function<QList<SystemDataItem>()>;
    explicit SystemDataMeasure(QObject* parent = nullptr);

    bool measuring() const { return m_measuring; }
    QVariantList items() const { return m_items; }
    Q_INVOKABLE void start();

    // What every sheet measures from now on; the breakdown of this machine when unset.
    static void setSource(Source source);

signals:
    void itemsChanged();

private:
    void take(const QList<SystemDataItem>& items);
    bool m_measuring = false;
    QVariantList m_items;
};
