/*
 * Keeps the apps screen's state on the main thread and sends the slow work (listing, measuring,
 * finding leftovers, planning and uninstalling) to one serial queue. Each job takes a copy of the
 * scanner and a QPointer to the model, then posts its result back to the main thread, where a
 * vanished model or an outdated scan or selection makes it a no-op. The scanned list is the source
 * for the table rows, the selected app and the uninstall label. An uninstall runs from plan to
 * question to removal with the busy flag raised, and each outcome lowers it again.
 */
#include "AppsPageModel.h"

#include "Core/Base/FileName.h"
#include "Core/Base/SerialQueue.h"
#include "TrashAlert.h"
#include "Views/Components/FileHandoff.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace {
// One queue for every instance: leaving the section never waits for a scan or a measure.
SerialQueue& queue() {
    static SerialQueue q(QStringLiteral("rurodida.apps"));
    return q;
}

// The same map feeds a table row and, with a few keys added, the panel of the selected app, so a
// key changed here changes both. The size goes out as a double because that is QML's number type;
// it stays exact up to 2^53 bytes.
QVariantMap present(const InstalledApp& a) {
    return {{"path", a.path},
            {"name", FileName::display(a.name)},
            {"icon", "image://appicon/" + a.path},
            {"size", double(a.size)},
            {"sizeText", AppsRows::sizeCell(a)},
            {"lastOpened", AppsRows::lastOpened(a)},
            {"version", a.version},
            {"fromAppStore", a.fromAppStore},
            {"intelOnly", a.intelOnly},
            {"isRunning", a.isRunning},
            {"partOfSystem", a.isPartOfMacOS()}};
}
} // namespace

AppsPageModel::AppsPageModel(QObject* parent) : AppsPageModel(AppsScanner(), &TrashAlert::show, parent) {}

// Rows are keyed by path, the same key that selection, sizes and removal use to find an app again.
// The row list is a child of the model and goes with it.
AppsPageModel::AppsPageModel(AppsScanner scanner, Alert alert, QObject* parent)
    : QObject(parent), m_scanner(std::move(scanner)), m_alert(std::move(alert)),
      m_rows(new KeyedList<InstalledApp, QString>([](const InstalledApp& a) { return a.path; }, &present,
                                                  this)) {
    // A burst of sizes costs one table refresh: results at 0, 40 and 90 ms are all drawn by the
    // timeout at about 150 ms.
    m_rowsTimer.setSingleShot(true);
    m_rowsTimer.setInterval(150);
    connect(&m_rowsTimer, &QTimer::timeout, this, &AppsPageModel::refreshRows);
}

// A running scan holds its own reference to this flag, so it can still read it from the queue's
// thread once the model is gone.
AppsPageModel::~AppsPageModel() {
    *m_alive = false;
}

void AppsPageModel::setSearch(const QString& s) {
    if (s == m_search) return;
    m_search = s;
    emit viewChanged();
    refreshRows();
}

// The title is matched against the filters offered on this machine; an unknown or unoffered one
// leaves the filter as it was.
void AppsPageModel::setFilter(const QString& title) {
    for (AppsRows::Filter f : AppsRows::offeredFilters(AppsScanner::isAppleSilicon()))
        if (AppsRows::filterTitle(f) == title && f != m_filter) {
            m_filter = f;
            emit viewChanged();
            refreshRows();
        }
}

QStringList AppsPageModel::filters() const {
    QStringList out;
    for (AppsRows::Filter f : AppsRows::offeredFilters(AppsScanner::isAppleSilicon()))
        out << AppsRows::filterTitle(f);
    return out;
}

// These are the strings sortBy() accepts, so a new sort key needs an entry in both.
QString AppsPageModel::sortKey() const {
    switch (m_sort) {
    case AppsRows::SortKey::name:
        return QStringLiteral("name");
    case AppsRows::SortKey::size:
        return QStringLiteral("size");
    case AppsRows::SortKey::version:
        return QStringLiteral("version");
    }
    return {};
}

void AppsPageModel::sortBy(const QString& key) {
    AppsRows::SortKey k;
    if (key == QLatin1String("name"))
        k = AppsRows::SortKey::name;
    else if (key == QLatin1String("size"))
        k = AppsRows::SortKey::size;
    else if (key == QLatin1String("version"))
        k = AppsRows::SortKey::version;
    else
        return;
    // Sizes read best largest first; names and versions from the start of the alphabet.
    m_descending = k == m_sort ? !m_descending : k == AppsRows::SortKey::size;
    // Stored only after the direction is worked out, since that step compares the new key with the
    // old. From size descending, a click on name gives ascending, a second one descending, and a
    // click on size starts at descending again.
    m_sort = k;
    emit viewChanged();
    refreshRows();
}

void AppsPageModel::refreshRows() {
    // This refresh already includes any sizes the pending one was waiting to show.
    m_rowsTimer.stop();
    m_rows->update(
        AppsRows::rows(m_apps, m_filter, m_search, m_sort, m_descending, QDateTime::currentSecsSinceEpoch()));
}

// Points into m_apps, so it holds only until that list changes; work for the queue copies the app
// instead. Null when nothing is selected or the selected path is not in the list.
const InstalledApp* AppsPageModel::selectedApp() const {
    if (m_selection.isEmpty()) return nullptr;
    for (const InstalledApp& a : m_apps)
        if (a.path == m_selection) return &a;
    return nullptr;
}

void AppsPageModel::setSelection(const QString& path) {
    if (path == m_selection) return;
    m_selection = path;
    emit selectionChanged();
    loadLeftovers();
}

QVariantMap AppsPageModel::selected() const {
    const InstalledApp* a = selectedApp();
    if (!a) return {};
    QVariantMap m = present(*a);
    // An entry without an identifier of that form has nothing to show before its path.
    const QString path = FileName::displayPath(a->path);
    m.insert("detail", a->bundleID.isEmpty() ? path : FileName::display(a->bundleID) + " · " + path);
    QStringList others;
    for (const QString& name : a->otherEntries)
        others << FileName::display(name);
    // Other entries A and B give "Also in the menus: A, B"; none gives an empty text, so the key
    // is present either way.
    m.insert("otherEntries", others.isEmpty() ? QString() : "Also in the menus: " + others.join(", "));
    return m;
}

QVariantList AppsPageModel::leftovers() const {
    QVariantList out;
    const QString home = m_scanner.options().home;
    for (const Leftover& l : m_leftovers)
        out.append(QVariantMap{{"path", l.path},
                               {"kind", l.kind},
                               {"shortPath", AppsRows::shortPath(l.path, home)},
                               {"size", double(l.size)},
                               {"chosen", m_chosen.contains(l.path)}});
    return out;
}

QString AppsPageModel::uninstallLabel() const {
    const InstalledApp* a = selectedApp();
    if (!a) return {};
    // Only ticked leftovers count: with 30, 20 and 5 MB found and the first two ticked, extra is
    // 50 MB.
    qint64 extra = 0;
    for (const Leftover& l : m_leftovers)
        if (m_chosen.contains(l.path)) extra += l.size;
    return AppsRows::uninstallLabel(*a, extra);
}

// Coming back during a scan does not start a second one, while a scan that found nothing is tried
// again.
void AppsPageModel::appear() {
    if (m_apps.isEmpty() && !m_loading) load();
}

void AppsPageModel::load() {
    m_loading = true;
    emit loadingChanged();
    // Takes the number of this scan; results that carry an older one are dropped on arrival, so a
    // reload never mixes two scans.
    const int generation = ++m_generation;
    QPointer<AppsPageModel> self(this);
    const AppsScanner scanner = m_scanner;
    queue().async([self, scanner, generation, alive = m_alive] {
        const QList<InstalledApp> found = scanner.list();
        SerialQueue::onMain([self, found, generation] {
            // The model is checked here, on the main thread where it lives. A superseded scan also
            // leaves the loading flag alone, which stays up until the newest list lands.
            if (!self || generation != self->m_generation) return;
            self->m_apps = found;
            self->m_loading = false;
            emit self->loadingChanged();
            emit self->appsChanged();
            // The selected app may have appeared in, changed in or gone from the new list, so the
            // panel is read again too.
            emit self->panelChanged();
            self->refreshRows();
        });
        // Sizes after the list is shown, one app at a time, each published on its own.
        for (const InstalledApp& a : found) {
            // Checked between apps: a measure already begun runs to its end, and the rest are
            // skipped.
            if (!*alive) return;
            const qint64 size = scanner.measure(a);
            SerialQueue::onMain([self, path = a.path, size, generation] {
                if (!self || generation != self->m_generation) return;
                // Looked up by path rather than position, because an uninstall may have shortened
                // the list since; a size for an app no longer there is ignored.
                for (InstalledApp& app : self->m_apps)
                    if (app.path == path) {
                        app.size = size;
                        emit self->appsChanged();
                        if (path == self->m_selection) emit self->panelChanged();
                        // Started only when idle. Restarting it for each size would let a steady
                        // stream of results put the refresh off again and again.
                        if (!self->m_rowsTimer.isActive()) self->m_rowsTimer.start();
                        break;
                    }
            });
        }
    });
}

void AppsPageModel::loadLeftovers() {
    // Cleared and announced before the search begins, so the panel does not show the previous
    // app's leftovers while the new ones are looked up.
    m_leftovers.clear();
    m_chosen.clear();
    emit panelChanged();
    const InstalledApp* a = selectedApp();
    if (!a) return;
    QPointer<AppsPageModel> self(this);
    const AppsScanner scanner = m_scanner;
    // The app is copied into the job, since the pointer may dangle once a scan or removal changes
    // the list.
    queue().async([self, scanner, app = *a] {
        const QList<Leftover> found = scanner.leftovers(app);
        SerialQueue::onMain([self, found, path = app.path] {
            if (!self || self->m_selection != path) return; // another app is selected by now
            self->m_leftovers = found;
            // Only what the app's own id names starts ticked.
            for (const Leftover& l : found)
                if (l.exact) self->m_chosen.insert(l.path);
            emit self->panelChanged();
        });
    });
}

void AppsPageModel::setChosen(const QString& path, bool on) {
    bool known = false;
    for (const Leftover& l : m_leftovers)
        known |= l.path == path;
    // Only paths among the found leftovers can be ticked, which keeps QML from adding a file of
    // its own. Setting a tick to the state it already has sends no signal.
    if (!known || m_chosen.contains(path) == on) return;
    if (on)
        m_chosen.insert(path);
    else
        m_chosen.remove(path);
    emit panelChanged();
}

void AppsPageModel::setBusy(bool b) {
    if (b == m_busy) return;
    m_busy = b;
    emit busyChanged();
}

void AppsPageModel::uninstall() {
    const InstalledApp* a = selectedApp();
    if (!a || a->isPartOfMacOS() || m_busy) return;
    // Raised before planning, so further clicks do nothing while the plan is made, the question is
    // open or the removal runs.
    setBusy(true);
    QPointer<AppsPageModel> self(this);
    const AppsScanner scanner = m_scanner;
    queue().async([self, scanner, app = *a] {
        const AppsScanner::RemovalPlan plan = scanner.plan(app);
        SerialQueue::onMain([self, app, plan] {
            if (self) self->confirmAndRemove(app, plan);
        });
    });
}

void AppsPageModel::confirmAndRemove(const InstalledApp& app, const AppsScanner::RemovalPlan& plan) {
    if (!plan.allowed) {
        setBusy(false);
        // A notice only: it has no choice to act on, hence the empty handler.
        if (m_alert) m_alert({StorageActions::Alert::warning, AppsRows::failure(app), {}, {}}, [](int) {});
        return;
    }
    QList<Leftover> chosen;
    for (const Leftover& l : m_leftovers)
        if (m_chosen.contains(l.path)) chosen << l;
    StorageActions::Alert ask;
    ask.style = StorageActions::Alert::warning;
    ask.title = AppsRows::confirmTitle(app);
    ask.text = AppsRows::confirmDetail(plan.detail, int(chosen.size()));
    ask.buttons = {QStringLiteral("Uninstall"), QStringLiteral("Cancel")};
    // With no way to ask, nothing is removed.
    if (!m_alert) {
        setBusy(false);
        return;
    }
    // The callback carries copies of what the question was built from, so ticks changed while it
    // is open do not alter what is removed.
    m_alert(ask, [self = QPointer<AppsPageModel>(this), app, chosen, packages = plan.packages](int answer) {
        if (!self) return;
        // Zero is the position of "Uninstall" in the button list, so reordering the buttons means
        // changing this test; any other answer cancels.
        if (answer != 0) {
            self->setBusy(false);
            return;
        }
        self->remove(app, chosen, packages);
    });
}

void AppsPageModel::remove(const InstalledApp& app, const QList<Leftover>& chosen,
                           const QStringList& packages) {
    QPointer<AppsPageModel> self(this);
    const AppsScanner scanner = m_scanner;
    // Sharing the queue keeps the removal from overlapping a scan or measure. Once queued it runs
    // even if the screen is closed; only the report back is then dropped.
    queue().async([self, scanner, app, chosen, packages] {
        QString problem;
        const bool ok = scanner.uninstall(app, chosen, packages, &problem);
        SerialQueue::onMain([self, path = app.path, ok, problem] {
            if (self) self->finishRemoval(path, ok, problem);
        });
    });
}

void AppsPageModel::finishRemoval(const QString& path, bool ok, const QString& problem) {
    setBusy(false);
    if (!ok) {
        // After a failure the app stays listed and selected as before, so the user can try again.
        // The message needs the app's record, so none appears if a rescan has dropped it.
        for (const InstalledApp& a : m_apps)
            if (a.path == path) {
                if (m_alert)
                    m_alert({StorageActions::Alert::warning, AppsRows::failure(a), problem, {}}, [](int) {});
                break;
            }
        return;
    }
    m_apps.removeIf([&](const InstalledApp& a) { return a.path == path; });
    emit appsChanged();
    refreshRows();
    // Clearing the selection also empties the leftovers and ticks through loadLeftovers(). If the
    // user has moved to another app meanwhile, that choice is kept.
    if (m_selection == path) setSelection({});
}

void AppsPageModel::reveal() const {
    const InstalledApp* a = selectedApp();
    if (!a) return;
    FileHandoff::reveal(a->path);
}
