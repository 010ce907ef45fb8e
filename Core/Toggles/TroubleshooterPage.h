#pragma once
// The Troubleshooter screen's three fixes: what each does, whether this desktop has it, and the
// outcome of its last run. A fix runs off the main thread (ending a program waits up to 3 s, and
// the DNS cache may wait for a password) and reports back here.
#include "Core/Toggles/Troubleshooter.h"

#include <QHash>
#include <QObject>
#include <QVariantList>

class TroubleshooterPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList fixes READ fixes NOTIFY changed)
public:
    struct Options {
        QString currentDesktop; // default: $XDG_CURRENT_DESKTOP
        // The panel program that runs; default: this user's, from the process table.
        std::function<std::optional<Troubleshooter::RunningPanel>()> findPanel;
        std::function<FixOutcome()> restartFileManager;
        // Why there is no file manager to restart, checked before asking; default: Troubleshooter's.
        std::function<std::optional<FixOutcome>()> fileManagerMissing;
        std::function<FixOutcome()> restartPanel;
        std::function<FixOutcome()> clearDnsCache;
        // How a fix is run; default: on a thread of its own, its outcome handed back here.
        std::function<void(std::function<FixOutcome()>, std::function<void(FixOutcome)>)> runAway;
    };
    explicit TroubleshooterPage(QObject* parent = nullptr);
    TroubleshooterPage(Options options, QObject* parent);

    QVariantList fixes() const;
    // "fileManager", "panel" or "dns".
    Q_INVOKABLE void run(const QString& id);
    // The Run button: checks first what can be checked without acting, so the user is never asked
    // about a fix that has nothing to act on; then `askReady(id)`, or the reason as the outcome.
    Q_INVOKABLE void request(const QString& id);

signals:
    void changed();
    void askReady(const QString& id);

private:
    Options m_options;
    Troubleshooter::PanelRestart m_panel; // as found when the page was made
    QHash<QString, FixOutcome> m_outcomes;
    QHash<QString, bool> m_running;
};
