/*
 * Supplies the colours, fonts and appearance switches the screens use. One shared object holds the
 * only state kept here, `m_dark`, from which most colours pick their dark or light form; the
 * accent and the switches are read from `Settings` at each call. A change of theme or accent ends
 * in `changed`, the cue to read the colours again. The font choices are made once and then stay
 * for the run.
 */
#include "Views/Style/Theme.h"

#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Views/SharedForQml.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QJSEngine>
#include <QPalette>
#include <cmath>

Theme& Theme::shared() {
    static Theme* theme = new Theme;
    return *theme;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

Theme::Theme(QObject* parent) : QObject(parent) {
    applySetting();
    // The appearance and the accent are the whole window's look, so they follow the settings live.
    Settings::shared().watch({SettingKey::appearanceTheme}, this, [this] { applySetting(); });
    // `accent` looks the setting up itself, so there is nothing to store, only the signal to send.
    Settings::shared().watch({SettingKey::appearanceAccent}, this, [this] { emit changed(); });
}

QColor Theme::color(const Rgb& c) {
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a));
}

// Setting the same value again is silent, so the screens are not made to re-read their colours for
// nothing.
void Theme::setDark(bool dark) {
    if (dark == m_dark) return;
    m_dark = dark;
    emit changed();
}

// A mode other than "dark" or "light" follows the desktop: a window colour in the darker half of 0
// to 255 means dark. A window of #2b2b2d has lightness 44 and counts as dark, one of #efeff1 has
// 240 and counts as light. Without an application object there is no palette to ask, and `m_dark`
// keeps its value.
void Theme::applySetting() {
    const QString mode = Settings::shared().string(SettingKey::appearanceTheme);
    if (mode == "dark") {
        setDark(true);
    } else if (mode == "light") {
        setDark(false);
    } else if (qGuiApp) {
        setDark(QGuiApplication::palette().color(QPalette::Window).lightness() < 128);
    }
}

QString Theme::fontFamily() const {
    // A neutral grotesque reads closest to a native utility; fall back to what every machine has.
    static const QString family = [] {
        // The order is the order of preference: the first family installed wins. If there is none,
        // the empty name leaves the choice to Qt's default font.
        for (const char* f : {"Inter", "SF Pro Text", "Cantarell", "Noto Sans", "Nimbus Sans", "DejaVu Sans"})
            if (QFontDatabase::hasFamily(QString::fromLatin1(f))) return QString::fromLatin1(f);
        return QString();
    }();
    return family;
}

// Compares the widths of 1 to 9 with that of 0, allowing 0.01 for rounding. With equal widths a
// changing figure does not shift the text beside it.
bool Theme::hasTabularDigits(const QString& family) {
    const QFontMetricsF fm(QFont(family, 13));
    const double zero = fm.horizontalAdvance(QLatin1Char('0'));
    for (char c = '1'; c <= '9'; ++c)
        if (std::abs(fm.horizontalAdvance(QLatin1Char(c)) - zero) > 0.01) return false;
    return true;
}

// Prefers the text font itself, so figures match the words around them if its digits are equally
// wide.
QString Theme::digitFamily() const {
    static const QString family = [this] {
        QStringList candidates{fontFamily()};
        for (const char* f : {"Inter", "Cantarell", "Noto Sans", "Nimbus Sans", "DejaVu Sans"})
            candidates << QString::fromLatin1(f);
        for (const QString& f : candidates)
            if (!f.isEmpty() && QFontDatabase::hasFamily(f) && hasTabularDigits(f)) return f;
        return fontFamily();
    }();
    return family;
}

QColor Theme::primary() const {
    return m_dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
}
// Text colours are black or white with part of the background showing through, and `primary` is
// the opaque form. Anything that fades them further, as `alpha` does, starts from an opacity
// already below 1.
QColor Theme::label() const {
    return m_dark ? QColor::fromRgbF(1, 1, 1, 0.86f) : QColor::fromRgbF(0, 0, 0, 0.86f);
}
QColor Theme::secondaryLabel() const {
    return m_dark ? QColor::fromRgbF(1, 1, 1, 0.55f) : QColor::fromRgbF(0, 0, 0, 0.5f);
}
QColor Theme::tertiaryLabel() const {
    return m_dark ? QColor::fromRgbF(1, 1, 1, 0.25f) : QColor::fromRgbF(0, 0, 0, 0.26f);
}
QColor Theme::windowBackground() const {
    return m_dark ? QColor(0x2b, 0x2b, 0x2d) : QColor(0xef, 0xef, 0xf1);
}
QColor Theme::controlBackground() const {
    return m_dark ? QColor(0x1e, 0x1e, 0x20) : QColor(0xff, 0xff, 0xff);
}

QColor Theme::accent() const {
    const QString want = Settings::shared().string(SettingKey::appearanceAccent);
    const QList<SettingDefaults::Accent>& accents = SettingDefaults::accents();
    // Starts with the first accent, so an unset or unknown name still gives a colour; the list
    // must therefore not be empty.
    const SettingDefaults::Accent* chosen = &accents.first();
    for (const SettingDefaults::Accent& a : accents)
        if (want == QLatin1String(a.name)) chosen = &a;
    return QColor::fromRgb(m_dark ? chosen->dark : chosen->light);
}

QColor Theme::yellow() const {
    return m_dark ? QColor(255, 214, 10) : QColor(255, 204, 0);
}
QColor Theme::grey() const {
    return color(Palette::grey(m_dark));
}
QColor Theme::pink() const {
    return m_dark ? QColor(255, 55, 95) : QColor(255, 45, 85);
}

QVariantList Theme::series() const {
    QVariantList out;
    for (const Rgb& c : Palette::series())
        out.append(color(c));
    return out;
}

bool Theme::compact() const {
    return Settings::shared().boolean(SettingKey::appearanceCompact);
}
bool Theme::chartArea() const {
    return Settings::shared().boolean(SettingKey::appearanceChartArea);
}
bool Theme::explainers() const {
    return Settings::shared().boolean(SettingKey::appearanceExplainers);
}

// Multiplies the opacity the colour already has instead of replacing it: the light secondary label
// at 0.5, faded by 0.55, ends at 0.275. The clamp keeps the product in the range that `setAlphaF`
// accepts.
QColor Theme::alpha(const QColor& base, double opacity) const {
    QColor c = base;
    c.setAlphaF(float(std::clamp(base.alphaF() * opacity, 0.0, 1.0)));
    return c;
}

// Level 1 has no case of its own and shares the plain label colour with any level outside 0 to 3.
QColor Theme::energyLevel(int level) const {
    switch (level) {
    case 0:
        return tertiaryLabel();
    case 2:
        return warn();
    case 3:
        return bad();
    default:
        return label();
    }
}

// Looks up a getter, not a colour, so the answer follows the current dark or light state although
// the table is built once. "primary" means the label colour here, not `primary()`. An unknown name
// also gives the label colour.
QColor Theme::named(const QString& name) const {
    static const QHash<QString, QColor (Theme::*)() const> table = {
        {"primary", &Theme::label},   {"secondary", &Theme::secondaryLabel},
        {"network", &Theme::network}, {"upload", &Theme::upload},
        {"cpu", &Theme::cpu},         {"disk", &Theme::disk},
        {"good", &Theme::good},       {"warn", &Theme::warn},
        {"bad", &Theme::bad},         {"grey", &Theme::grey},
    };
    // These two are faded forms of the secondary label and so have no getter to put in the table.
    // In dark mode "busy" comes to 0.55 × 0.55, about 0.30, and "empty" to 0.55 × 0.18, about
    // 0.10.
    if (name == "busy") return alpha(secondaryLabel(), 0.55);
    if (name == "empty") return alpha(secondaryLabel(), 0.18);
    const auto f = table.value(name);
    return f ? (this->*f)() : label();
}
