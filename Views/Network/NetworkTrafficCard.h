#pragma once
// The Network page's traffic card: the download and upload lines over the page's chosen range,
// from the monitor's recent samples and the shared history, with the busiest moment.
#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QObject>
#include <QVariant>

class SystemMonitor;

class NetworkTrafficCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Network page makes its cards")
    Q_PROPERTY(QVariant down READ down NOTIFY changed)
    Q_PROPERTY(QVariant up READ up NOTIFY changed)
    Q_PROPERTY(QDateTime windowStart READ windowStart NOTIFY changed)
    Q_PROPERTY(QDateTime windowEnd READ windowEnd NOTIFY changed)
    Q_PROPERTY(double maxGap READ maxGap NOTIFY changed)
    Q_PROPERTY(QString rangeNote READ rangeNote NOTIFY changed)
    Q_PROPERTY(QString trafficFootnote READ trafficFootnote NOTIFY changed)
    Q_PROPERTY(QString busiest READ busiest NOTIFY changed)

public:
    explicit NetworkTrafficCard(QObject* parent = nullptr) : QObject(parent) {}

    QVariant down() const { return m_down; }
    QVariant up() const { return m_up; }
    QDateTime windowStart() const { return m_windowStart; }
    QDateTime windowEnd() const { return m_windowEnd; }
    double maxGap() const { return m_maxGap; }
    QString rangeNote() const { return m_rangeNote; }
    QString trafficFootnote() const { return m_trafficFootnote; }
    QString busiest() const { return m_busiest; }

    // `range`: the page's chosen range, an index into the page's ranges.
    void refresh(const SystemMonitor& monitor, int range);

signals:
    void changed();

private:
    QVariant m_down, m_up;
    QDateTime m_windowStart, m_windowEnd;
    double m_maxGap = 0;
    QString m_rangeNote, m_trafficFootnote, m_busiest;
};
