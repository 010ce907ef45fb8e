/*
 * Keeps the state of three repair actions and shows it to a view as a list of rows. The
 * constructor fills each hook left unset with a real action; work then goes through the `runAway`
 * hook, and its callback updates the running flags and outcomes. Each such change ends in
 * `changed()`, which tells the view to read `fixes()` again. `request` ends in `askReady` or a
 * stored reason, and `run` in a stored outcome; `run` does not check that `request` came first.
 */
#include "Core/Toggles/TroubleshooterPage.h"

#include "Core/Toggles/OffThread.h"

#include <QDBusConnection>
#include <QVariantMap>

TroubleshooterPage::TroubleshooterPage(QObject* parent) : TroubleshooterPage(Options{}, parent) {}

TroubleshooterPage::TroubleshooterPage(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    if (m_options.currentDesktop.isEmpty())
        m_options.currentDesktop = QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"));
    if (!m_options.restartFileManager)
        m_options.restartFileManager = [] { return Troubleshooter::restartFileManager(); };
    if (!m_options.fileManagerMissing)
        m_options.fileManagerMissing = [] { return Troubleshooter::fileManagerMissing(); };
    const QString desktop = m_options.currentDesktop;
    if (!m_options.findPanel) m_options.findPanel = [] { return Troubleshooter::runningPanel(); };
    // `findPanel` must be set by now, since calling an empty std::function throws. This result
    // decides for the page's whole life whether the panel row is available, while the default
    // restart below looks the panel up again when it runs.
    m_panel = Troubleshooter::panelRestart(desktop, m_options.findPanel());
    if (!m_options.restartPanel)
        m_options.restartPanel = [desktop, find = m_options.findPanel] {
            return Troubleshooter::restartPanel(desktop, find());
        };
    if (!m_options.clearDnsCache)
        m_options.clearDnsCache = [] { return Troubleshooter::clearDnsCache(QDBusConnection::systemBus()); };
    if (!m_options.runAway)
        m_options.runAway = [this](std::function<FixOutcome()> work, std::function<void(FixOutcome)> done) {
            runOffThread<FixOutcome>(this, std::move(work), std::move(done));
        };
}

QVariantList TroubleshooterPage::fixes() const {
    const bool panel = m_panel.possible();
    struct Row {
        QString id, title, detail;
        bool available;
        // What the confirmation's button says: the fix's own verb.
        QString action;
    };
    // The ids are the keys of both hashes and the strings `request` and `run` compare against, so
    // they must change together. The order here is the order in the list.
    const Row rows[] = {
        {"fileManager", "Restart the file manager",
         "Quits the file manager and opens it again, for when it stops responding or shows stale folders. "
         "Its open windows close; no file is touched.",
         true, "Restart"},
        {"panel", "Restart the panel",
         panel ? QStringLiteral(
                     "Restarts the desktop's panel, the bar with the clock and the status icons, for when "
                     "it freezes or loses an icon.")
               : m_panel.unavailable,
         panel, "Restart"},
        {"dns", "Clear the DNS cache",
         "Makes the system forget the addresses it has looked up, so a website that moved is found again. "
         "The system may ask for your password.",
         true, "Clear"},
    };
    QVariantList out;
    for (const Row& r : rows) {
        // A fix with no stored outcome also gives "ok" false, so a reader must look at
        // "hasOutcome" before taking false as a failure.
        const auto outcome = m_outcomes.constFind(r.id);
        out << QVariantMap{{"id", r.id},
                           {"title", r.title},
                           {"detail", r.detail},
                           {"action", r.action},
                           {"available", r.available},
                           {"running", m_running.value(r.id)},
                           {"hasOutcome", outcome != m_outcomes.cend()},
                           {"ok", outcome != m_outcomes.cend() && outcome->ok},
                           {"outcome", outcome != m_outcomes.cend() ? outcome->text : QString()}};
    }
    return out;
}

void TroubleshooterPage::request(const QString& id) {
    if (m_running.value(id)) return;
    // Only the file manager has a check to wait for. Any other id goes straight to `askReady`,
    // even an unknown one, which `run` later ignores.
    if (id != QLatin1String("fileManager")) return emit askReady(id);
    m_running[id] = true;
    m_outcomes.remove(id);
    emit changed();
    // The work gets its own copy of the function, so it does not reach into the page while
    // running.
    const auto check = m_options.fileManagerMissing;
    // The check's answer travels as an outcome; "ok" here only means there is something to restart.
    m_options.runAway(
        [check] {
            const std::optional<FixOutcome> missing = check();
            return missing ? *missing : FixOutcome{true, {}};
        },
        [this, id](FixOutcome o) {
            // Cleared before `askReady` goes out, because a slot that calls `run` at once would
            // otherwise be turned away by its running test.
            m_running[id] = false;
            if (!o.ok) m_outcomes[id] = o;
            emit changed();
            if (o.ok) emit askReady(id);
        });
}

void TroubleshooterPage::run(const QString& id) {
    std::function<FixOutcome()> fix = id == "fileManager" ? m_options.restartFileManager
                                      : id == "panel"     ? m_options.restartPanel
                                      : id == "dns"       ? m_options.clearDnsCache
                                                          : std::function<FixOutcome()>();
    // An unknown id leaves `fix` empty and ends here, before any state changes.
    if (!fix || m_running.value(id)) return;
    // Set before the work starts, so a second call for the same id returns early. Dropping the old
    // outcome keeps the row from showing the last result beside the running mark.
    m_running[id] = true;
    m_outcomes.remove(id);
    emit changed();
    m_options.runAway(fix, [this, id](FixOutcome o) {
        m_running[id] = false;
        m_outcomes[id] = o;
        emit changed();
    });
}
