#pragma once
// The Network page's data-used card: each connection's traffic over a day, a week and a month
// from the shared history, and the last seven days as bars.
#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QVariant>

struct NetInterface;

class NetworkUsageCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Network page makes its cards")
    // Rows {label, note, color, figures: [{text, zero}], help}; bars {height, opacity, label, help}.
    Q_PROPERTY(QVariantList usageRows READ usageRows NOTIFY changed)
    Q_PROPERTY(QVariantList weekBars READ weekBars NOTIFY changed)
    // Shown while there are no usage rows: the wait for the first reading, then why there are none.
    Q_PROPERTY(QString usageEmpty READ usageEmpty NOTIFY changed)

public:
    explicit NetworkUsageCard(QObject* parent = nullptr) : QObject(parent) {}

    QVariantList usageRows() const { return m_usageRows; }
    QVariantList weekBars() const { return m_weekBars; }
    QString usageEmpty() const;

    // `read`: the machine's interfaces have been read at least once.
    void refresh(const QList<NetInterface>& interfaces, bool read);

signals:
    void changed();

private:
    QVariantList m_usageRows, m_weekBars;
    bool m_usageRead = false;
};
