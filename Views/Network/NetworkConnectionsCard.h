#pragma once
// The Network page's connections card: the open connections, filtered by the page's local
// switch and search text, with names from reverse lookups.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariant>

class NetworkConnectionsCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Network page makes its cards")
    // Rows {id, app, iconPath, badge, title, subtitle, port, proto, state, established, help}.
    Q_PROPERTY(QString connectionSummary READ connectionSummary NOTIFY changed)
    Q_PROPERTY(QVariantList connectionRows READ connectionRows NOTIFY changed)
    Q_PROPERTY(QString connectionMessage READ connectionMessage NOTIFY changed)
    Q_PROPERTY(double connectionListHeight READ connectionListHeight NOTIFY changed)

public:
    explicit NetworkConnectionsCard(QObject* parent = nullptr) : QObject(parent) {}

    QString connectionSummary() const { return m_connectionSummary; }
    QVariantList connectionRows() const { return m_connectionRows; }
    QString connectionMessage() const { return m_connectionMessage; }
    double connectionListHeight() const { return m_connectionListHeight; }

    void refresh(bool showLocal, const QString& filter);

signals:
    void changed();

private:
    QString m_connectionSummary, m_connectionMessage;
    QVariantList m_connectionRows;
    double m_connectionListHeight = 0;
};
