/*
 * Holds the last known switch states, removable disks and eject results, and emits changed() when
 * they are replaced. Switches are read and set in the calling thread; disk listing and, by
 * default, ejecting run on threads of their own and store their results back on the main thread. A
 * finished eject lists the disks again, so the count follows it.
 */
#include "Core/Toggles/QuickTogglesPage.h"

#include "Core/Toggles/OffThread.h"

#include <QVariantMap>
#include <utility>

QuickTogglesPage::QuickTogglesPage(QObject* parent) : QuickTogglesPage(Options{}, parent) {}

QuickTogglesPage::QuickTogglesPage(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_switches(m_options.switches) {
    if (!m_options.removableDisks)
        m_options.removableDisks = [] { return DiskEject::removableDisks(QDBusConnection::systemBus()); };
    if (!m_options.ejectAll)
        m_options.ejectAll = [] { return DiskEject::ejectAll(QDBusConnection::systemBus()); };
    // Capturing the page is sound because the function lives in the page's own m_options.
    if (!m_options.runAway)
        m_options.runAway = [this](std::function<QList<EjectResult>()> work,
                                   std::function<void(QList<EjectResult>)> done) {
            runOffThread<QList<EjectResult>>(this, std::move(work), std::move(done));
        };
}

void QuickTogglesPage::refresh() {
    m_dark = m_switches.darkMode();
    m_hidden = m_switches.hiddenFiles();
    // Announced before the disks are asked for, so the switches don't wait for that answer.
    emit changed();
    readDisks();
}

// The disk service is asked off the main thread: one that does not answer holds nothing. One
// question at a time; one asked for meanwhile follows it, so the last answer is a fresh one.
void QuickTogglesPage::readDisks() {
    if (m_readingDisks) {
        m_readDisksAgain = true;
        return;
    }
    m_readingDisks = true;
    runOffThread<std::optional<QList<RemovableDisk>>>(this, m_options.removableDisks,
                                                      [this](std::optional<QList<RemovableDisk>> disks) {
                                                          m_readingDisks = false;
                                                          m_disks = std::move(disks);
                                                          emit changed();
                                                          // The flag is cleared before the next reading
                                                          // starts, so three requests during one reading lead
                                                          // to one more reading, not three.
                                                          if (std::exchange(m_readDisksAgain, false))
                                                              readDisks();
                                                      });
}

void QuickTogglesPage::setDarkMode(bool on) {
    // Keeps the state the switch reports back, which can differ from `on`.
    m_dark = m_switches.setDarkMode(on);
    emit changed();
}

void QuickTogglesPage::setHiddenFiles(bool on) {
    m_hidden = m_switches.setHiddenFiles(on);
    emit changed();
}

QVariantList QuickTogglesPage::ejectResults() const {
    QVariantList out;
    for (const EjectResult& r : m_results)
        out << QVariantMap{{"name", r.name}, {"ejected", r.ejected}, {"text", r.text}};
    return out;
}

void QuickTogglesPage::ejectAll() {
    if (m_ejecting) return;
    m_ejecting = true;
    // Old results go at once, so they aren't shown beside a running eject.
    m_results.clear();
    emit changed();
    m_options.runAway(m_options.ejectAll, [this](QList<EjectResult> r) {
        m_results = r;
        m_ejecting = false;
        emit changed();
        readDisks();
    });
}
