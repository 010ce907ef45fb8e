/*
 * Offers the page's state as properties that share one changed() signal, so a single emission
 * makes bindings read them all again. The getters work from members alone and ask no service;
 * refresh(), the setters and ejectAll() bring new state in. The disk work sits behind functions in
 * Options, and the constructor fills in those left empty.
 */
#pragma once
// The Quick Toggles screen's desktop switches: each state as read back after every change, and
// why a change did not take.
#include "Core/Toggles/DesktopSwitches.h"
#include "Core/Toggles/DiskEject.h"

#include <QObject>
#include <QVariant>

class QuickTogglesPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool darkModeAvailable READ darkModeAvailable NOTIFY changed)
    Q_PROPERTY(QVariant darkMode READ darkMode NOTIFY changed)
    Q_PROPERTY(QString darkModeError READ darkModeError NOTIFY changed)
    Q_PROPERTY(bool hiddenFilesAvailable READ hiddenFilesAvailable NOTIFY changed)
    Q_PROPERTY(QVariant hiddenFiles READ hiddenFiles NOTIFY changed)
    Q_PROPERTY(QString hiddenFilesError READ hiddenFilesError NOTIFY changed)
    Q_PROPERTY(bool ejectAvailable READ ejectAvailable NOTIFY changed)
    Q_PROPERTY(int removableCount READ removableCount NOTIFY changed)
    Q_PROPERTY(bool ejecting READ ejecting NOTIFY changed)
    Q_PROPERTY(QVariantList ejectResults READ ejectResults NOTIFY changed)
public:
    struct Options {
        DesktopSwitches::Options switches;
        // The removable disks now (none: no disk service), and ejecting them all.
        std::function<std::optional<QList<RemovableDisk>>()> removableDisks;
        std::function<QList<EjectResult>()> ejectAll;
        // How the eject runs; default: on a thread of its own (it may wait for a password).
        std::function<void(std::function<QList<EjectResult>()>, std::function<void(QList<EjectResult>)>)>
            runAway;
    };
    explicit QuickTogglesPage(QObject* parent = nullptr);
    QuickTogglesPage(Options options, QObject* parent);

    bool darkModeAvailable() const { return m_dark.available; }
    // An invalid QVariant stands for a state without a value, which a plain bool would show as
    // off.
    QVariant darkMode() const { return m_dark.value ? QVariant(*m_dark.value) : QVariant(); }
    QString darkModeError() const { return m_dark.error; }
    bool hiddenFilesAvailable() const { return m_hidden.available; }
    QVariant hiddenFiles() const { return m_hidden.value ? QVariant(*m_hidden.value) : QVariant(); }
    QString hiddenFilesError() const { return m_hidden.error; }
    bool ejectAvailable() const { return m_disks.has_value(); }
    // 0 means either no disks or no list at all; ejectAvailable() tells the two apart.
    int removableCount() const { return m_disks ? int(m_disks->size()) : 0; }
    bool ejecting() const { return m_ejecting; }
    QVariantList ejectResults() const;

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void setDarkMode(bool on);
    Q_INVOKABLE void setHiddenFiles(bool on);
    Q_INVOKABLE void ejectAll();

signals:
    void changed();

private:
    Options m_options;
    // Built from m_options.switches, so it must stay declared after m_options: members are
    // initialised in the order of declaration.
    DesktopSwitches m_switches;
    void readDisks();
    // Without a value until the first reading comes back, and again when there is no disk service;
    // an empty list means the service answered and found no disks.
    std::optional<QList<RemovableDisk>> m_disks;
    bool m_readingDisks = false, m_readDisksAgain = false;
    QList<EjectResult> m_results;
    bool m_ejecting = false;
    DesktopSwitches::State m_dark;
    DesktopSwitches::State m_hidden;
};
