#pragma once
// The colours, fonts and appearance switches the components draw with, for the light and the
// dark appearance; one instance, the QML singleton `Theme`.
#include "Core/Base/Palette.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString digitFamily READ digitFamily CONSTANT)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor label READ label NOTIFY changed)
    Q_PROPERTY(QColor secondaryLabel READ secondaryLabel NOTIFY changed)
    Q_PROPERTY(QColor tertiaryLabel READ tertiaryLabel NOTIFY changed)
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY changed)
    Q_PROPERTY(QColor controlBackground READ controlBackground NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor cpu READ cpu CONSTANT)
    Q_PROPERTY(QColor memory READ memory CONSTANT)
    Q_PROPERTY(QColor network READ network CONSTANT)
    Q_PROPERTY(QColor upload READ upload CONSTANT)
    Q_PROPERTY(QColor disk READ disk CONSTANT)
    Q_PROPERTY(QColor battery READ battery CONSTANT)
    Q_PROPERTY(QColor ssd READ ssd CONSTANT)
    Q_PROPERTY(QColor warn READ warn NOTIFY changed)
    Q_PROPERTY(QColor bad READ bad NOTIFY changed)
    Q_PROPERTY(QColor good READ good NOTIFY changed)
    Q_PROPERTY(QColor yellow READ yellow NOTIFY changed)
    Q_PROPERTY(QColor grey READ grey NOTIFY changed)
    Q_PROPERTY(QColor pink READ pink NOTIFY changed)
    Q_PROPERTY(QVariantList series READ series CONSTANT)
public:
    static Theme& shared();
    static Theme* create(QQmlEngine*, QJSEngine*);

    static QColor color(const Rgb& c);

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    // Follows `appearance.theme` ("dark", "light", anything else: the platform's palette).
    Q_INVOKABLE void applySetting();

    QString fontFamily() const;
    // For figures that change in place: a proportional face whose own digits are all one width
    // (tabular figures), so a value keeps its width without a typewriter face.
    QString digitFamily() const;
    static bool hasTabularDigits(const QString& family);
    QColor primary() const;
    QColor label() const;
    QColor secondaryLabel() const;
    QColor tertiaryLabel() const;
    QColor windowBackground() const;
    QColor controlBackground() const;
    QColor accent() const;
    QColor cpu() const { return color(Palette::cpu()); }
    QColor memory() const { return color(Palette::memory()); }
    QColor network() const { return color(Palette::network()); }
    QColor upload() const { return color(Palette::upload()); }
    QColor disk() const { return color(Palette::disk()); }
    QColor battery() const { return color(Palette::battery()); }
    QColor ssd() const { return color(Palette::ssd()); }
    QColor warn() const { return color(Palette::warn(m_dark)); }
    QColor bad() const { return color(Palette::bad(m_dark)); }
    QColor good() const { return color(Palette::good(m_dark)); }
    QColor yellow() const;
    QColor grey() const;
    QColor pink() const;
    QVariantList series() const;

    // The appearance switches, read each time a view is built or painted, never observed.
    Q_INVOKABLE bool compact() const;
    Q_INVOKABLE bool chartArea() const;
    Q_INVOKABLE bool explainers() const;

    // `base` with its alpha multiplied by `opacity`.
    Q_INVOKABLE QColor alpha(const QColor& base, double opacity) const;
    // A colour by the name engines give it ("primary", "secondary", "network", "good", "warn",
    // "bad", "disk", …); an unknown name is the label colour.
    Q_INVOKABLE QColor named(const QString& name) const;
    // An energy figure's colour by its level: 0 no figure, 1 fine, 2 worth a look, 3 high.
    Q_INVOKABLE QColor energyLevel(int level) const;

signals:
    void changed();

private:
    explicit Theme(QObject* parent = nullptr);
    bool m_dark = false;
};
