#pragma once
// The Keep Awake screen's state: the controller's status in words, the starts it offers, the
// app picker (the process sampler is held only while the picker is open) and the battery floor.
#include "Core/Toggles/KeepAwake.h"

#include <QObject>
#include <QVariantList>
#include <functional>

class KeepAwakePage : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QString conditionText READ conditionText NOTIFY changed)
    // The last start held no sleep lock: the condition text says why.
    Q_PROPERTY(bool refused READ refused NOTIFY changed)
    Q_PROPERTY(bool pickerOpen READ pickerOpen NOTIFY pickerChanged)
    Q_PROPERTY(QVariantList apps READ apps NOTIFY appsChanged)
    Q_PROPERTY(QString appChoice READ appChoice WRITE setAppChoice NOTIFY pickerChanged)
    Q_PROPERTY(int batteryFloor READ batteryFloor WRITE setBatteryFloor NOTIFY floorChanged)
    // Which start is running, for its button to show: "900" (seconds), "forever", "downloading",
    // "app"; empty while off, and for a timed start made elsewhere, whose length is not known.
    Q_PROPERTY(QString chosen READ chosen NOTIFY changed)
public:
    struct App {
        QString id;
        QString name;
    };
    struct Options {
        KeepAwake* awake = nullptr; // default: the shared controller
        std::function<QDateTime()> now;
        // The process sampler: hold, release, its app groups, and a notice when they change.
        std::function<void()> holdSampler;
        std::function<void()> releaseSampler;
        std::function<QList<App>()> groups;
        std::function<void(QObject* receiver, std::function<void()>)> onGroupsChanged;
        std::function<int()> readFloor;
        std::function<void(int)> writeFloor;
    };

    explicit KeepAwakePage(QObject* parent = nullptr);
    KeepAwakePage(Options options, QObject* parent);
    ~KeepAwakePage() override;

    bool active() const;
    bool refused() const;
    QString conditionText() const;
    QString chosen() const;
    bool pickerOpen() const { return m_pickerOpen; }
    QVariantList apps() const;
    QString appChoice() const { return m_appChoice; }
    void setAppChoice(const QString& id);
    int batteryFloor() const { return m_options.readFloor(); }
    void setBatteryFloor(int percent);

    Q_INVOKABLE void startFor(int seconds);
    Q_INVOKABLE void startUntilStopped();
    Q_INVOKABLE void startWhileDownloading();
    Q_INVOKABLE void openPicker();
    Q_INVOKABLE void closePicker();
    // Starts "while the chosen app runs" and closes the picker; nothing without a choice.
    Q_INVOKABLE void startWhileAppRuns();
    Q_INVOKABLE void stop();

signals:
    void changed();
    void pickerChanged();
    void appsChanged();
    void floorChanged();

private:
    Options m_options;
    bool m_pickerOpen = false;
    QString m_appChoice;
    // The timed start made here: its length and the end it set.
    int m_seconds = 0;
    QDateTime m_until;
    QList<App> m_apps;
};
