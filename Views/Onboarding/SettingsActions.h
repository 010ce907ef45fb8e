#pragma once
// What the Settings tabs do beyond writing one key (singleton `SettingsActions`): export,
// import and reset of the whole set, open at login, the sidebar's rows, the storage folders and
// the lists the pickers offer.
#include <QJSValue>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class SettingsActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool openAtLogin READ openAtLogin WRITE setOpenAtLogin NOTIFY openAtLoginChanged)
public:
    static SettingsActions* create(QQmlEngine*, QJSEngine*);

    bool openAtLogin() const;
    void setOpenAtLogin(bool on);

    // Each asks for a file and later hands `done` the line to show; nothing when cancelled.
    Q_INVOKABLE void exportSettings(const QJSValue& done);
    Q_INVOKABLE void importSettings(const QJSValue& done);
    Q_INVOKABLE QString resetAll();
    // The import without the dialog; the stored shortcut is put in force after it.
    static QString importFrom(const QString& path);

    // {label, value} of every section, by title.
    Q_INVOKABLE QVariantList sections() const;
    // {label, value, color} of the accent colours.
    Q_INVOKABLE QVariantList accents() const;
    Q_INVOKABLE QString shortcutText() const;
    Q_INVOKABLE void resetShortcut();

    // One row per section of every group in the stored order: {title, symbol, group, first,
    // last, shown, locked}.
    Q_INVOKABLE QVariantList sidebarRows() const;
    Q_INVOKABLE void setHidden(const QString& title, bool hide);
    Q_INVOKABLE void move(const QString& title, int offset);
    Q_INVOKABLE void resetSidebar();

    // Asks for a folder; `done` later gets it absolute and cleaned, nothing when cancelled.
    Q_INVOKABLE void chooseFolder(const QJSValue& done);
    Q_INVOKABLE void addExcluded(const QString& path);
    Q_INVOKABLE void removeExcluded(const QString& path);

signals:
    void openAtLoginChanged();

private:
    explicit SettingsActions(QObject* parent = nullptr);
};
