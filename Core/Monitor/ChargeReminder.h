#pragma once
// The battery page's reminder to unplug at a chosen charge: the alert rule "batteryCharged" as
// far as the page reads and writes it (its switch, its threshold and the permission to notify).
// Until the alert engine hands in its own calls, the rule's settings are read and written here
// as the alert rules read them.
#include <QObject>
#include <QString>
#include <functional>

class Settings;

class ChargeReminder : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kRule = "batteryCharged";

    // The alert engine's calls for the rule; an unset one reads or writes the settings itself.
    struct Options {
        Settings* settings = nullptr; // the shared settings when null
        std::function<bool()> isOn;
        std::function<double()> threshold;
        std::function<void(double)> setThreshold;
        // The alert engine's change announcement.
        std::function<void()> announce;
        // Asks for the right to post notifications; the answer is not used.
        std::function<void()> requestPermission;
    };

    static ChargeReminder& shared();
    explicit ChargeReminder(QObject* parent = nullptr);
    explicit ChargeReminder(Options options, QObject* parent = nullptr);
    void setOptions(Options options);

    static QString onKey();
    static QString thresholdKey();

    bool isOn() const;
    double threshold() const;
    // Writes the switch and announces it; switching on asks once for the permission to notify.
    void setOn(bool on);
    void setThreshold(double value);

signals:
    // The switch or threshold may read differently now.
    void changed();

private:
    Settings& settings() const;
    void connectSettings();

    Options m_options;
    QMetaObject::Connection m_settingsConnection;
};
