#pragma once
// The Computer Info screen's state: the specifications once read, the live status rows from the
// monitor, the "Copied!" moment, and the texts the header and the copied summary are made of.
#include "Core/SystemTools/MacInfoReader.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class MacInfoPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QVariantMap specs READ specsMap NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString osLine READ osLine CONSTANT)
    Q_PROPERTY(QString hostName READ hostName CONSTANT)
    Q_PROPERTY(QString computerSymbol READ computerSymbol CONSTANT)
    Q_PROPERTY(bool appleHardware READ appleHardware CONSTANT)
    Q_PROPERTY(QVariantList status READ statusRows NOTIFY statusChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
public:
    // What the status card shows, taken from the monitor when it publishes.
    struct Facts {
        struct Volume {
            QString name;
            double total = 0, availableImportant = 0;
            QString reserved; // "N GB reserved for the system", or empty
        };
        struct Battery {
            int maxCapacity = 0, designCapacity = 0, cycleCount = 0;
        };
        struct Drive {
            QString model;
            int percentageUsed = 0;
        };
        std::optional<Volume> rootVolume;
        std::optional<Battery> battery; // present batteries only
        std::optional<Drive> ssd;
        double uptime = 0;
        QString userName;
    };
    struct Options {
        // Defaults: MacInfoReader::read on the thread pool, the shared monitor, this machine.
        std::function<MacSpecs()> read;
        std::function<Facts()> facts;
        std::function<void(const QString&)> copy;
        std::function<void(std::function<void()>)> background;
        std::function<QString()> osLine;
        std::function<void(const QString&)> openUrl;
        int copiedMs = 2000;
    };
    explicit MacInfoPage(QObject* parent = nullptr);
    MacInfoPage(Options options, QObject* parent = nullptr);

    bool loaded() const { return m_specs.has_value(); }
    QVariantMap specsMap() const;
    QString title() const;
    QString osLine() const { return m_osLine; }
    QString hostName() const;
    QString computerSymbol() const;
    bool appleHardware() const;
    QVariantList statusRows() const;
    bool copied() const { return m_copied; }
    // The specs once read, and the monitor's facts now (the share card builds on both).
    const std::optional<MacSpecs>& specs() const { return m_specs; }
    Facts facts() const { return m_options.facts(); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void copySpecs();
    // The coverage page, with the serial on the clipboard for its form.
    Q_INVOKABLE void checkCoverage();
    Q_INVOKABLE void openSupport();
    Q_INVOKABLE static QString mask(const QString& serial);

    void applySpecs(const MacSpecs& specs);
    static double batteryHealth(const Facts::Battery& b);
    static QString copyText(const MacSpecs& specs, const QString& osLine, const Facts& facts);

signals:
    void changed();
    void statusChanged();

protected:
    Options m_options;

private:
    std::optional<MacSpecs> m_specs;
    QString m_osLine;
    bool m_copied = false;
    bool m_reading = false;
};
