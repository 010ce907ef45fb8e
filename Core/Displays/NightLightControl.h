#pragma once
// The night light: the desktop's own where it keeps one (its schedule stays there), else warm
// gamma ramps written to every CRTC of the X server, else none.
#include <QList>
#include <QString>
#include <optional>

class NightLightControl {
public:
    struct Options {
        QString xDisplay; // empty: no X server, so no ramps
        QString gsettings = QStringLiteral("/usr/bin/gsettings");
    };
    NightLightControl() = default;
    explicit NightLightControl(Options options);

    // The desktop's night light keeps a schedule; gamma ramps have none.
    bool scheduled();
    std::optional<bool> enabled();
    std::optional<float> strength();
    // False when there is no night light to change.
    bool setEnabled(bool on);
    bool setStrength(double strength);

private:
    enum class Kind { unknown, desktop, gamma, none };
    Kind kind();
    QList<quint32> gammaCrtcs() const;
    void writeRamps(bool warm);
    std::optional<QString> gsettingsGet(const QString& key) const;
    bool gsettingsSet(const QString& key, const QString& value) const;

    Options m_options;
    Kind m_kind = Kind::unknown;
    double m_gammaStrength = 0.5; // the strength to warm with when the ramps are neutral
};
