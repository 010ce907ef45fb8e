/*
 * Holds the startup items of the latest load and offers them to a screen as counts and grouped
 * rows. Loading and switching run through the background hook, and their results return through
 * SerialQueue::onMain before the page is touched. A switch does not edit the list: it ends in a
 * reload, and numbered loads make sure that only the newest result is kept. The options can
 * replace each outside action, and the constructor fills in those left empty.
 */
#include "Core/SystemTools/StartupItemsPage.h"

#include "Core/Base/AppIconUrl.h"
#include "Core/Base/FileName.h"
#include "Core/Base/SerialQueue.h"
#include "Platform/Desktop/DesktopSettings.h"
#include "Platform/Desktop/FileManager.h"

#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

namespace {
// The label is made fit for display, but the path stays as it is: the screen hands it back to
// toggle, which finds the item by exact comparison.
QVariantMap itemMap(const StartupItem& i) {
    return {{"label", FileName::display(i.label)},
            {"plistPath", i.plistPath},
            {"vendor", i.vendor},
            {"explanation", i.explanation},
            {"running", i.running},
            {"disabled", i.disabled},
            {"keepAlive", i.keepAlive},
            {"switchable", !i.systemOwned},
            {"icon", i.appPath ? appIconUrl(*i.appPath) : QString()}};
}
} // namespace

StartupItemsPage::StartupItemsPage(QObject* parent) : StartupItemsPage(Options{}, parent) {}

StartupItemsPage::StartupItemsPage(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    if (!m_options.load) m_options.load = [] { return StartupItems::load(); };
    if (!m_options.setEnabled)
        m_options.setEnabled = [](const StartupItem& item, bool on) {
            return StartupItems::setEnabled(item, on);
        };
    if (!m_options.reveal)
        m_options.reveal = [this](const QString& path) {
            // No file manager answered: the screen's alert says so and where the file is.
            QPointer<StartupItemsPage> self(this);
            Platform::showInFileManager({path}, [self, path] {
                if (!self) return;
                self->m_message =
                    QStringLiteral("No file manager could show “%1”. It is in %2.")
                        .arg(FileName::displayLast(path), FileName::display(QFileInfo(path).absolutePath()));
                emit self->changed();
            });
        };
    if (!m_options.openLoginItems) m_options.openLoginItems = &Platform::openStartupApplicationsSettings;
    if (!m_options.hasLoginItems) m_options.hasLoginItems = &Platform::hasStartupApplicationsSettings;
    if (!m_options.background)
        m_options.background = [](std::function<void()> work) {
            QThreadPool::globalInstance()->start(std::move(work));
        };
    // Asked once, here, and only after the defaults are in place: calling an empty std::function
    // throws.
    m_loginItems = m_options.hasLoginItems();
}

void StartupItemsPage::setShowSystem(bool on) {
    if (on == m_showSystem) return;
    m_showSystem = on;
    emit changed();
}

// The counts and the groups all start from this list, so the numbers agree with the rows on
// screen.
QList<StartupItem> StartupItemsPage::visible() const {
    QList<StartupItem> out;
    for (const StartupItem& i : m_items)
        if (m_showSystem || !i.systemOwned) out << i;
    return out;
}

int StartupItemsPage::runningCount() const {
    const QList<StartupItem> v = visible();
    return int(std::count_if(v.begin(), v.end(), [](const StartupItem& i) { return i.running; }));
}

int StartupItemsPage::disabledCount() const {
    const QList<StartupItem> v = visible();
    return int(std::count_if(v.begin(), v.end(), [](const StartupItem& i) { return i.disabled; }));
}

QVariantList StartupItemsPage::groups() const {
    using S = StartupItem::Scope;
    const QList<StartupItem> v = visible();
    QVariantList out;
    // The order on screen is set here, the user's own items first; within a group the rows keep
    // the order of the load.
    for (S scope : {S::user, S::allUsers, S::system}) {
        QVariantList rows;
        for (const StartupItem& i : v)
            if (i.scope == scope) rows << itemMap(i);
        // A scope without rows gets no heading.
        if (rows.isEmpty()) continue;
        out << QVariantMap{{"title", StartupItem::scopeText(scope)},
                           {"symbol", scope == S::system ? "gearshape.2" : "person"},
                           {"items", rows}};
    }
    return out;
}

void StartupItemsPage::reload() {
    // Each load takes a number before it starts. If load 1 is still running when load 2 begins,
    // m_issued is 2: the result of 1 is dropped whenever it arrives, and the page stays in its
    // loading state until 2 is in.
    const quint64 generation = ++m_issued;
    if (!m_loading) {
        m_loading = true;
        emit changed();
    }
    QPointer<StartupItemsPage> self(this);
    // The load function is copied into the task, so the worker needs nothing from the page, which
    // may be destroyed meanwhile. `self` is looked at only in the inner callback.
    m_options.background([self, load = m_options.load, generation] {
        const QList<StartupItem> items = load();
        SerialQueue::onMain([self, items, generation] {
            if (self) self->applyLoad(generation, items);
        });
    });
}

void StartupItemsPage::applyLoad(quint64 generation, const QList<StartupItem>& items) {
    // An older load finishing after a newer one began would put back what the newer replaces.
    if (generation != m_issued) return;
    m_items = items;
    m_loading = false;
    emit changed();
}

void StartupItemsPage::toggle(const QString& plistPath, bool on) {
    auto it = std::find_if(m_items.cbegin(), m_items.cend(),
                           [&](const StartupItem& i) { return i.plistPath == plistPath; });
    // A system-owned item is refused here as well, not just marked as not switchable in its row.
    // An unknown path does nothing.
    if (it == m_items.cend() || it->systemOwned) return;
    // A copy, because a reload may replace m_items and leave the iterator dangling while the
    // worker runs.
    const StartupItem item = *it;
    QPointer<StartupItemsPage> self(this);
    m_options.background([self, setEnabled = m_options.setEnabled, item, on] {
        const bool ok = setEnabled(item, on);
        SerialQueue::onMain([self, ok, label = FileName::display(item.label)] {
            if (!self) return;
            if (!ok) {
                self->m_message = QStringLiteral("Couldn't change “%1”.").arg(label);
                emit self->changed();
            }
            // Runs after a failure too, so the list shows what is really in place. The message
            // survives it, since applyLoad leaves m_message alone.
            self->reload();
        });
    });
}

void StartupItemsPage::reveal(const QString& plistPath) const {
    if (!plistPath.isEmpty()) m_options.reveal(plistPath);
}

void StartupItemsPage::openLoginItems() const {
    m_options.openLoginItems();
}

void StartupItemsPage::clearMessage() {
    // With nothing to clear there is no signal, which spares the screen a needless update.
    if (m_message.isEmpty()) return;
    m_message.clear();
    emit changed();
}
