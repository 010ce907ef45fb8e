#pragma once
// The tray's readings and settings in QML (singleton `MenuBar`): the metric table, one metric's
// reading, the main popover's rows, the menu-bar settings, and the busiest apps of the process
// sampler while a popover holds it.
#include <QColor>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

struct AppGroup;

class QQmlEngine;
class QJSEngine;

class MenuBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The main popover's rows and each metric's reading (by its name), read again whenever the
    // readings or a menu-bar setting changed.
    Q_PROPERTY(QVariantList mainRows READ mainRows NOTIFY readingsChanged)
    Q_PROPERTY(QVariantMap readings READ readings NOTIFY readingsChanged)
    Q_PROPERTY(QVariantList busiestApps READ busiestApps NOTIFY busiestAppsChanged)
    Q_PROPERTY(QStringList popoverRows READ popoverRows CONSTANT)
    // The alert engine's current strain; empty while nothing is strained.
    Q_PROPERTY(QString strained READ strained NOTIFY strainedChanged)
public:
    // What the popover needs of the process sampler: hold and release it, and its app groups as
    // `groupRows` makes them, in the sampler's order.
    struct ProcessSource {
        std::function<void()> hold;
        std::function<void()> release;
        std::function<QVariantList()> groups;
    };

    // The groups as maps of name, iconPath, cpu (percent) and memoryText (as the Processes list
    // shows it: "—" where the kernel's memory is not counted).
    static QVariantList groupRows(const QList<AppGroup>& groups);

    static MenuBar& shared();
    static MenuBar* create(QQmlEngine*, QJSEngine*);
    // Set once the sampler exists; call `groupsChanged()` after each of its samples.
    void setProcessSource(ProcessSource source);
    void groupsChanged();

    QString strained() const { return m_strained; }
    void setStrained(const QString& s) {
        if (s == m_strained) return;
        m_strained = s;
        emit strainedChanged();
    }
    QVariantList busiestApps() const;
    QStringList popoverRows() const;
    // The side in points of the square slot this session's tray gives each item (an XEmbed
    // tray); absent where the items show their wide labels (a StatusNotifier host, or no tray).
    // The tray sets it; the settings preview draws what the tray draws.
    std::optional<double> traySlot() const { return m_traySlot; }
    void setTraySlot(std::optional<double> side) {
        if (side == m_traySlot) return;
        m_traySlot = side;
        bump();
    }

    // Every metric in the stored order: name, title, symbol, color, enableKey (and enableName, its
    // property on the face `Prefs`), section.
    Q_INVOKABLE QVariantList ordered() const;
    Q_INVOKABLE QVariantMap metric(const QString& name) const;
    // available, value, history, historyMax, detail [{key, value}]; available false when the
    // computer lacks the metric.
    QVariantMap reading(const QString& name) const;
    QVariantMap readings() const;
    Q_INVOKABLE QString formatHistoryValue(const QString& name, double value) const;
    // The main popover's rows: title, value, color, section, extra, and for the disk bar its
    // segments and total.
    QVariantList mainRows() const;

    // The menu-bar keys ("menubar.…"); other keys read as nothing and are not written.
    Q_INVOKABLE QVariant setting(const QString& key) const;
    // A menu-bar Boolean with the settings' own conversions (a "true" given at launch counts).
    Q_INVOKABLE void setSetting(const QString& key, const QVariant& value);
    Q_INVOKABLE void applyPreset(const QString& name);
    Q_INVOKABLE void storeOrder(const QStringList& names);
    Q_INVOKABLE void setRow(const QString& title, bool hidden);

    Q_INVOKABLE void holdProcesses();
    Q_INVOKABLE void releaseProcesses();
    // The popover's Checkup: runs one unless a report is kept.
    Q_INVOKABLE void requestCheckup() { emit checkupRequested(); }

signals:
    void readingsChanged();
    void busiestAppsChanged();
    void strainedChanged();
    void checkupRequested();

private:
    explicit MenuBar(QObject* parent = nullptr);
    void bump();

    int m_holds = 0;
    QString m_strained;
    ProcessSource m_source;
    std::optional<double> m_traySlot;
};
