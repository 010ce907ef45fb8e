#pragma once
// The display engine: the connected displays and their modes, a mode switch with a 15-second
// keep-or-revert window, mirroring and the main display, with the built-in display's brightness
// and the night light (NightLightControl) beside them. On X11 it reads RandR and writes through
// xrandr; elsewhere the screens the application sees are the list, read-only.
#include "Core/Displays/DisplayTypes.h"
#include "Core/Displays/NightLightControl.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>

namespace Platform {
struct RandROutput;
}

class DisplayController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<DisplayInfo> displays READ displays NOTIFY displaysChanged)
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY pendingChanged)
    Q_PROPERTY(QDateTime pendingDeadline READ pendingDeadline NOTIFY pendingChanged)
    Q_PROPERTY(QVariant nightShiftEnabled READ nightShiftValue NOTIFY changed)
    Q_PROPERTY(QVariant nightShiftStrength READ nightShiftStrengthValue NOTIFY changed)
    Q_PROPERTY(QVariant trueToneEnabled READ trueToneValue NOTIFY changed)
    Q_PROPERTY(bool nightShiftScheduled READ nightShiftScheduled NOTIFY changed)
public:
    // One screen as the application's window system sees it.
    struct ScreenFacts {
        QString name;  // the connector ("eDP-1", "DUMMY0")
        QString model; // from the EDID; empty when the monitor gives none
        double refresh = 0;
        double devicePixelRatio = 1;
        QRect geometry; // device-independent pixels
        bool primary = false;
    };
    struct Options {
        std::function<QList<ScreenFacts>()> screens;
        QString xDisplay; // empty: no X server, so the list is read-only
        QString xrandr = QStringLiteral("/usr/bin/xrandr");
        QString gsettings = QStringLiteral("/usr/bin/gsettings");
        int revertMs = 15000;
        // The colour profile's title of a connector, asked of the colour service off the main
        // thread; empty: colord's.
        std::function<std::optional<QString>(const QString& connector)> colorProfile;
    };
    struct Pending {
        quint32 display = 0;
        DisplayMode previous;
        QDateTime deadline;
    };

    DisplayController();
    explicit DisplayController(Options options, QObject* parent = nullptr);
    ~DisplayController() override;
    static DisplayController& shared();
    void setOptions(Options options);

    const QList<DisplayInfo>& displays() const { return m_displays; }
    const std::optional<Pending>& pending() const { return m_pending; }
    bool hasPending() const { return m_pending.has_value(); }
    QDateTime pendingDeadline() const { return m_pending ? m_pending->deadline : QDateTime(); }
    bool canConfigure() const { return !m_options.xDisplay.isEmpty(); }

    Q_INVOKABLE void reload();
    Q_INVOKABLE QList<DisplayMode> modes(quint32 display) const;
    std::optional<DisplayMode> currentMode(quint32 display) const;
    Q_INVOKABLE QVariant currentModeValue(quint32 display) const;
    Q_INVOKABLE bool apply(const DisplayMode& mode, quint32 display);
    Q_INVOKABLE void keep();
    Q_INVOKABLE void revert();
    Q_INVOKABLE void setMirroring(bool on);
    Q_INVOKABLE void makeMain(quint32 display);

    std::optional<float> brightness(quint32 display) const;
    Q_INVOKABLE QVariant brightnessValue(quint32 display) const;
    Q_INVOKABLE void setBrightness(double value, quint32 display);

    std::optional<bool> nightShiftEnabled();
    Q_INVOKABLE void setNightShift(bool on);
    std::optional<float> nightShiftStrength();
    Q_INVOKABLE void setNightShiftStrength(double strength);
    // Linux has no ambient white-balance control.
    std::optional<bool> trueToneEnabled() const { return std::nullopt; }
    Q_INVOKABLE void setTrueTone(bool) {}
    // The desktop's night light keeps a schedule; gamma ramps have none.
    bool nightShiftScheduled();

    QVariant nightShiftValue();
    QVariant nightShiftStrengthValue();
    QVariant trueToneValue() const { return {}; }

signals:
    void displaysChanged();
    void pendingChanged();
    void changed();

private:
    bool set(const DisplayMode& mode, quint32 display);
    bool xrandr(const QStringList& args) const;
    std::optional<QList<Platform::RandROutput>> outputs() const;
    QString connectorOf(quint32 display) const;
    double ratioOf(const QString& connector) const;

    void readProfiles(const QStringList& connectors);

    Options m_options;
    QList<DisplayInfo> m_displays;
    QHash<QString, QString> m_profiles; // by connector, as last read
    bool m_readingProfiles = false;
    std::optional<Pending> m_pending;
    std::unique_ptr<QTimer> m_revertTimer;
    NightLightControl m_nightLight;
};
