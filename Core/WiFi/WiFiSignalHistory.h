#pragma once
// The last 900 signal and noise readings of the current link, kept in memory for the signal
// chart; the Wi-Fi page appends one on every refresh.
#include <QDateTime>
#include <QList>
#include <QObject>

class WiFiSignalHistory : public QObject {
    Q_OBJECT
public:
    struct Sample {
        QDateTime date;
        int rssi = 0;
        int noise = 0;
        QDateTime id() const { return date; }
        bool operator==(const Sample&) const = default;
    };
    static constexpr int kCapacity = 900;

    static WiFiSignalHistory& shared();
    explicit WiFiSignalHistory(QObject* parent = nullptr) : QObject(parent) {}

    void append(int rssi, int noise);
    const QList<Sample>& samples() const { return m_samples; }

signals:
    void samplesChanged();

private:
    QList<Sample> m_samples;
};
