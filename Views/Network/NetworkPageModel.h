#pragma once
// The Network page's state and its cards' figures, one per page: it holds the three network
// engines while the page shows (through the page's Observing), records per-app traffic every
// 2 s and re-reads the connection details every 15 s, and dies with the page, so nothing runs
// after it leaves. Each card (traffic, data used, quality, per-app, connections, details) is a
// model of its own, refreshed from here.
#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <memory>

#include "NetworkAppsCard.h"
#include "NetworkConnectionsCard.h"
#include "NetworkDetailsCard.h"
#include "NetworkQualityCard.h"
#include "NetworkTrafficCard.h"
#include "NetworkUsageCard.h"

class SystemMonitor;
struct NetGlobalDetails;
struct NetInterface;

class NetworkPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Page state, seeded from the settings when the page is built.
    Q_PROPERTY(QString range READ range WRITE setRange NOTIFY stateChanged)
    Q_PROPERTY(QStringList ranges READ ranges CONSTANT)
    Q_PROPERTY(QString appTab READ appTab WRITE setAppTab NOTIFY stateChanged)
    Q_PROPERTY(QStringList appTabs READ appTabs CONSTANT)
    Q_PROPERTY(QString appSort READ appSort NOTIFY stateChanged)
    Q_PROPERTY(bool appSortUp READ appSortUp NOTIFY stateChanged)
    Q_PROPERTY(bool showLocal READ showLocal WRITE setShowLocal NOTIFY stateChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY stateChanged)
    Q_PROPERTY(bool macRevealed READ macRevealed WRITE setMacRevealed NOTIFY stateChanged)
    Q_PROPERTY(bool scrollToBottom READ scrollToBottom CONSTANT)
    // The cards.
    Q_PROPERTY(NetworkTrafficCard* traffic READ traffic CONSTANT)
    Q_PROPERTY(NetworkUsageCard* usage READ usage CONSTANT)
    Q_PROPERTY(NetworkQualityCard* quality READ quality CONSTANT)
    Q_PROPERTY(NetworkAppsCard* apps READ apps CONSTANT)
    Q_PROPERTY(NetworkConnectionsCard* connections READ connections CONSTANT)
    Q_PROPERTY(NetworkDetailsCard* details READ details CONSTANT)

public:
    explicit NetworkPageModel(QObject* parent = nullptr);
    ~NetworkPageModel() override;

    QString range() const;
    void setRange(const QString& raw);
    QStringList ranges() const;
    QString appTab() const;
    void setAppTab(const QString& raw);
    QStringList appTabs() const;
    QString appSort() const;
    bool appSortUp() const { return m_appSortUp; }
    bool showLocal() const { return m_showLocal; }
    void setShowLocal(bool on);
    QString filter() const { return m_filter; }
    void setFilter(const QString& text);
    bool macRevealed() const { return m_macRevealed; }
    void setMacRevealed(bool on);
    bool scrollToBottom() const { return m_scrollToBottom; }

    NetworkTrafficCard* traffic() const { return m_traffic; }
    NetworkUsageCard* usage() const { return m_usage; }
    NetworkQualityCard* quality() const { return m_quality; }
    NetworkAppsCard* apps() const { return m_apps; }
    NetworkConnectionsCard* connections() const { return m_connections; }
    NetworkDetailsCard* details() const { return m_detailsCard; }

    // The page's Observing: the three engines, the details read and the two timers.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // A column header: the same column flips the order, another sorts it descending.
    Q_INVOKABLE void sortBy(const QString& column);
    Q_INVOKABLE void refreshDetails();

signals:
    void stateChanged();

private:
    void schedule();
    void refreshAll();
    void detailsCycle();

    SystemMonitor& m_monitor;
    bool m_appeared = false;
    bool m_pending = false;
    QTimer m_ingest;
    QTimer m_details;

    int m_range = 0, m_appTab = 0, m_appSort = 1;
    bool m_appSortUp = false, m_showLocal = false, m_macRevealed = false, m_scrollToBottom = false;
    QString m_filter;

    bool m_usageRead = false;

    std::unique_ptr<NetGlobalDetails> m_detailsRead;
    std::unique_ptr<QList<NetInterface>> m_interfaces;
    NetworkTrafficCard* m_traffic;
    NetworkDetailsCard* m_detailsCard;
    NetworkQualityCard* m_quality;
    NetworkConnectionsCard* m_connections;
    NetworkUsageCard* m_usage;
    NetworkAppsCard* m_apps;
};
