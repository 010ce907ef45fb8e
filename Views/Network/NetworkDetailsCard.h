#pragma once
// The Network page's details card: the current connection's addresses, router, DNS, MTU, VPN
// and proxy from the page's last reading, the hardware address masked unless the page reveals
// it, and the public address, looked up only when asked.
#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QVariant>
#include <memory>

class PublicAddress;
struct NetGlobalDetails;
struct NetInterface;

class NetworkDetailsCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Network page makes its cards")
    // Rows {label, value, note, good}.
    Q_PROPERTY(QVariantList leftDetails READ leftDetails NOTIFY changed)
    Q_PROPERTY(QVariantList rightDetails READ rightDetails NOTIFY changed)
    Q_PROPERTY(QString macText READ macText NOTIFY changed)
    Q_PROPERTY(bool hasMac READ hasMac NOTIFY changed)
    Q_PROPERTY(QString publicIP READ publicIP NOTIFY changed)
    Q_PROPERTY(bool loadingIP READ loadingIP NOTIFY changed)
    Q_PROPERTY(bool publicIPAllowed READ publicIPAllowed NOTIFY changed)
    Q_PROPERTY(QString dnsNote READ dnsNote CONSTANT)

public:
    explicit NetworkDetailsCard(QObject* parent = nullptr);
    ~NetworkDetailsCard() override;

    QVariantList leftDetails() const { return m_leftDetails; }
    QVariantList rightDetails() const { return m_rightDetails; }
    QString macText() const { return m_macText; }
    bool hasMac() const { return m_hasMac; }
    QString publicIP() const { return m_publicIP; }
    bool loadingIP() const { return m_loadingIP; }
    bool publicIPAllowed() const;
    QString dnsNote() const;

    Q_INVOKABLE void fetchPublicIP();

    void refresh(const NetGlobalDetails& details, const QList<NetInterface>& interfaces, bool macRevealed);

signals:
    void changed();

private:
    QVariantList m_leftDetails, m_rightDetails;
    QString m_macText;
    bool m_hasMac = false;
    QString m_publicIP;
    bool m_loadingIP = false;
    std::unique_ptr<PublicAddress> m_lookup;
};
