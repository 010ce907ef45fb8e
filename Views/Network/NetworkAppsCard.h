#pragma once
// The Network page's per-app card: each app's live traffic in the page's sort order, and the
// apps that used the most over today and the last 7 days.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariant>

class SystemMonitor;

class NetworkAppsCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Network page makes its cards")
    // Live rows {name, iconPath, downFraction, upFraction, down, up, totalDown, totalUp}; daily
    // rows {name, fraction, total, split}.
    Q_PROPERTY(bool appsMeasuring READ appsMeasuring NOTIFY changed)
    // Measured, and no app has sent or received anything yet.
    Q_PROPERTY(bool appsIdle READ appsIdle NOTIFY changed)
    Q_PROPERTY(QVariantList nowRows READ nowRows NOTIFY changed)
    Q_PROPERTY(QVariantList todayRows READ todayRows NOTIFY changed)
    Q_PROPERTY(QVariantList weekRows READ weekRows NOTIFY changed)

public:
    explicit NetworkAppsCard(QObject* parent = nullptr) : QObject(parent) {}

    bool appsMeasuring() const { return m_appsMeasuring; }
    bool appsIdle() const { return !m_appsMeasuring && m_nowRows.isEmpty(); }
    QVariantList nowRows() const { return m_nowRows; }
    QVariantList todayRows() const { return m_todayRows; }
    QVariantList weekRows() const { return m_weekRows; }

    // `sort`: an index into the page's sort columns.
    void refresh(SystemMonitor& monitor, int sort, bool sortUp);

signals:
    void changed();

private:
    bool m_appsMeasuring = true;
    QVariantList m_nowRows, m_todayRows, m_weekRows;
};
