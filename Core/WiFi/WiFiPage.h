#pragma once
// The Wi-Fi page's state while it is shown: the latest link reading, the saved list, the last
// nearby scan, the search text, the network waiting to be forgotten and the notice. The page's
// QML draws from what it publishes and runs its two timers.
#include "Core/WiFi/ChannelAdvice.h"
#include "Core/WiFi/WiFiSavedList.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class PasswordReveal;
class WiFiSignalHistory;

class WiFiPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant wifi READ wifiMap NOTIFY wifiChanged)
    Q_PROPERTY(bool showLocationCard READ showLocationCard NOTIFY wifiChanged)
    Q_PROPERTY(bool locationUndetermined READ locationUndetermined NOTIFY wifiChanged)
    Q_PROPERTY(QVariantList history READ historyList NOTIFY historyChanged)
    Q_PROPERTY(QVariantList saved READ filteredList NOTIFY savedChanged)
    Q_PROPERTY(int savedCount READ savedCount NOTIFY savedChanged)
    Q_PROPERTY(bool savedLoading READ savedLoading NOTIFY savedChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY savedChanged)
    Q_PROPERTY(QString savedEmptyText READ savedEmptyText NOTIFY savedChanged)
    Q_PROPERTY(QVariant removeTarget READ removeTarget NOTIFY savedChanged)
    Q_PROPERTY(QString removing READ removing NOTIFY savedChanged)
    Q_PROPERTY(QVariant revealTarget READ revealTarget NOTIFY savedChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QVariant nearby READ nearbyMap NOTIFY nearbyChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY nearbyChanged)
    Q_PROPERTY(PasswordReveal* passwordReveal READ passwordReveal CONSTANT)
    Q_MOC_INCLUDE("Core/WiFi/PasswordReveal.h")
public:
    struct Options {
        // Defaults: the shared reader, saved list, scan and signal history.
        std::function<WiFiInfo()> read;
        std::function<QString(const WiFiInfo&)> interfaceName;
        std::function<QList<SavedNetwork>(const QString& interface, const std::optional<QString>& ssid)>
            readSaved;
        std::function<WiFiScan::Result()> scan;
        std::function<void(const SavedNetwork&, std::function<void(bool)>)> remove;
        std::function<void(const QString& ssid)> recordLastSeen;
        std::function<int()> locationStatus;
        // Default: `passwordReveal`'s start.
        std::function<void(const SavedNetwork&, bool showQR)> reveal;
        PasswordReveal* passwordReveal = nullptr; // empty: the shared one
        // The developers' dump; default: WiFiDebug::dump when `wifiDebug` is set.
        std::function<void()> dump;
        WiFiSignalHistory* history = nullptr;
    };
    explicit WiFiPage(QObject* parent = nullptr);
    WiFiPage(Options options, QObject* parent = nullptr);
    ~WiFiPage() override;

    QVariantMap wifiMap() const;
    const WiFiInfo& reading() const { return m_wifi; }
    bool showLocationCard() const;
    bool locationUndetermined() const;
    QVariantList historyList() const;
    QVariantList filteredList() const;
    int savedCount() const { return int(m_saved.size()); }
    const QList<SavedNetwork>& savedNetworks() const { return m_saved; }
    bool savedLoading() const { return m_savedLoading; }
    QString search() const { return m_search; }
    void setSearch(const QString& s);
    QString savedEmptyText() const;
    QVariantMap removeTarget() const;
    QString removing() const { return m_removing; }
    QVariantMap revealTarget() const;
    QString notice() const { return m_notice; }
    QVariantMap nearbyMap() const;
    bool scanning() const { return m_scanning; }
    PasswordReveal* passwordReveal() const { return m_options.passwordReveal; }

    // Appearing: a fresh reading, the saved list for it, a scan, and the dump when asked for.
    Q_INVOKABLE void start();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadSaved();
    Q_INVOKABLE void runScan();
    Q_INVOKABLE void askForget(const QString& ssid);
    Q_INVOKABLE void cancelForget();
    Q_INVOKABLE void confirmForget();
    Q_INVOKABLE void clearNotice();
    Q_INVOKABLE void reveal(const QString& ssid, bool showQR);
    Q_INVOKABLE void closeReveal();
    Q_INVOKABLE void openWiFiSettings() const;
    Q_INVOKABLE void openLocationSettings() const;
    Q_INVOKABLE QString responsivenessText(double rpm) const;
    Q_INVOKABLE QString latencyText(double ms) const;

    void applyReading(const WiFiInfo& reading);
    // A finished saved-list load of generation `generation`; an older one than the newest
    // already applied is dropped.
    void applySaved(quint64 generation, const QList<SavedNetwork>& list);
    void applyScan(const WiFiScan::Result& result);

signals:
    void wifiChanged();
    void historyChanged();
    void savedChanged();
    void noticeChanged();
    void nearbyChanged();

private:
    int locationStatus() const;
    const SavedNetwork* find(const QString& ssid) const;

    Options m_options;
    WiFiInfo m_wifi;
    QList<SavedNetwork> m_saved;
    bool m_savedLoading = true;
    QString m_search;
    std::optional<SavedNetwork> m_removeTarget, m_revealTarget;
    QString m_removing;
    QString m_notice;
    WiFiScan::Result m_scan;
    bool m_scanning = false;
    bool m_reading = false;
    // Set at the start: the first saved-list load waits for the first reading, whose interface
    // and network it needs to mark the current one.
    bool m_loadAfterReading = false;
    quint64 m_loadsIssued = 0, m_loadApplied = 0;
};
