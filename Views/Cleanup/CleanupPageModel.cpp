/*
 * Lists clutter by category, keeps the user's ticks and removes the ticked items after a question.
 * Scanning, measuring the Trash and cleaning take turns on one serial queue, each with its own
 * copy of the scanner, and their results are applied on the main thread if the model still exists.
 * A scan replaces the whole list, a Trash measure replaces one category, and a clean takes out the
 * items it handled. Signals from StorageActions start a Trash measure or a new scan when files are
 * trashed or restored elsewhere in the app.
 */
#include "CleanupPageModel.h"

#include "Core/Base/FileName.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Cleanup/CleanupTexts.h"
#include "TrashAlert.h"
#include "Views/Components/FileHandoff.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <algorithm>

namespace {
// One queue for every instance: leaving the section never waits for a scan to finish.
SerialQueue& queue() {
    static SerialQueue q(QStringLiteral("rurodida.cleanup"));
    return q;
}

// The default way to ask. Answer 0 is the first button, "Clean"; any other answer counts as a
// refusal, so the order of the buttons matters.
void askWithAlert(const QString& message, const QString& detail, std::function<void(bool)> agreed) {
    StorageActions::Alert a;
    a.style = StorageActions::Alert::informational;
    a.title = message;
    a.text = detail;
    a.buttons = {QStringLiteral("Clean"), QStringLiteral("Cancel")};
    TrashAlert::show(a, [agreed = std::move(agreed)](int answer) { agreed(answer == 0); });
}
} // namespace

CleanupPageModel::CleanupPageModel(QObject* parent)
    : CleanupPageModel(CleanupScanner(), &askWithAlert, parent) {}

CleanupPageModel::CleanupPageModel(CleanupScanner scanner, Confirm confirm, QObject* parent)
    : QObject(parent), m_scanner(std::move(scanner)), m_confirm(std::move(confirm)) {
    // Trashing a file changes one category, so just that one is measured again and the other rows
    // keep their ticks.
    connect(&StorageActions::shared(), &StorageActions::trashed, this, &CleanupPageModel::remeasureTrash);
    // What a restore put back is clutter again, in its category, and the Trash is smaller.
    connect(&StorageActions::shared(), &StorageActions::restored, this, [this] {
        // Nothing is rescanned before a first scan has landed, nor while a scan or a clean is
        // under way.
        if (m_listed && !m_scanning && !m_cleaning) scan();
    });
}

void CleanupPageModel::remeasureTrash() {
    // Before the first scan lands there is no list to update, and that scan brings the Trash with
    // it.
    if (!m_listed) return;
    QPointer<CleanupPageModel> self(this);
    const CleanupScanner scanner = m_scanner;
    queue().async([self, scanner] {
        QList<CleanupCategory> trash = scanner.trashCategory();
        // Mutable because the old tick is written into the captured result before it joins the
        // list.
        SerialQueue::onMain([self, trash = std::move(trash)]() mutable {
            if (!self) return;
            // An empty result carries no id, so the fixed one is used to find the old row. That
            // row is then erased and nothing is appended, which makes an emptied Trash disappear
            // from the list.
            const QString id = trash.isEmpty() ? QStringLiteral("trash") : trash.first().id;
            auto at = std::find_if(self->m_categories.begin(), self->m_categories.end(),
                                   [&](const CleanupCategory& c) { return c.id == id; });
            if (at != self->m_categories.end()) {
                // The user's tick stays with the row.
                if (!trash.isEmpty() && !at->items.isEmpty())
                    trash.first().items.first().selected = at->items.first().selected;
                // Must follow the copying of the tick: erasing invalidates the iterator that the
                // tick is read through.
                self->m_categories.erase(at);
            }
            // The Trash is always the last category.
            self->m_categories << trash;
            emit self->categoriesChanged();
        });
    });
}

QVariantList CleanupPageModel::categories() const {
    QVariantList out;
    for (const CleanupCategory& c : m_categories) {
        QVariantList items;
        int removable = 0, ticked = 0;
        for (const CleanupItem& i : c.items) {
            items.append(QVariantMap{{"path", i.path},
                                     {"name", i.name},
                                     {"size", double(i.size)},
                                     {"selected", i.selected},
                                     {"removable", i.removable}});
            // Each bool adds 0 or 1. With three items, one of them listed only and the other two
            // ticked, both counts are 2 and the box shows as ticked. With nothing removable both
            // are 0, which is why allTicked also asks for more than zero.
            removable += i.removable;
            ticked += i.removable && i.selected;
        }
        out.append(QVariantMap{{"id", c.id},
                               {"title", c.title},
                               {"detail", c.detail},
                               {"symbol", c.symbol},
                               {"safe", c.safe},
                               {"verdict", CleanupTexts::verdict(c, m_scanner.options().aptArchives)},
                               {"total", double(c.total())},
                               // Only what can be removed counts: a listed-only item never
                               // keeps the box off, and a category of only those has no box.
                               {"checkable", removable > 0},
                               {"allTicked", removable > 0 && ticked == removable},
                               {"items", items}});
    }
    return out;
}

double CleanupPageModel::selectedTotal() const {
    // Summed as whole bytes and turned into a double once, for QML. The callers that cast it back
    // get the same number up to 2^53 bytes.
    qint64 t = 0;
    for (const CleanupCategory& c : m_categories)
        t += c.selectedTotal();
    return double(t);
}

QString CleanupPageModel::selectedLine() const {
    return CleanupTexts::selectedLine(qint64(selectedTotal()));
}

void CleanupPageModel::scan() {
    m_scanning = true;
    emit scanningChanged();
    // The line about the last clean no longer fits once a new scan begins; the signal is sent only
    // if there was one to clear.
    if (!m_freedLine.isEmpty()) {
        m_freedLine.clear();
        emit freedChanged();
    }
    QPointer<CleanupPageModel> self(this);
    const CleanupScanner scanner = m_scanner;
    queue().async([self, scanner] {
        QList<CleanupCategory> found = scanner.scan();
        SerialQueue::onMain([self, found = std::move(found)] {
            if (!self) return;
            // The new list replaces the old with its ticks, so choices made before the scan give
            // way to the scanner's own.
            self->m_categories = found;
            self->m_scanning = false;
            // From here on, trashed and restored files may update the list.
            self->m_listed = true;
            emit self->categoriesChanged();
            emit self->scanningChanged();
        });
    });
}

// A listed-only item cannot be ticked, and a call that changes nothing sends no signal, so QML is
// not made to rebuild the list for it.
void CleanupPageModel::setItemSelected(const QString& categoryId, const QString& path, bool on) {
    for (CleanupCategory& c : m_categories)
        if (c.id == categoryId)
            for (CleanupItem& i : c.items)
                if (i.path == path && i.removable && i.selected != on) {
                    i.selected = on;
                    emit categoriesChanged();
                }
}

// Items that cannot be removed keep their state. One signal follows the whole loop, since each
// makes QML read all the categories again.
void CleanupPageModel::setCategorySelected(const QString& categoryId, bool on) {
    for (CleanupCategory& c : m_categories)
        if (c.id == categoryId)
            for (CleanupItem& i : c.items)
                if (i.removable) i.selected = on;
    emit categoriesChanged();
}

void CleanupPageModel::clean() {
    if (m_cleaning) return;
    QList<CleanupItem> ticked;
    for (const CleanupCategory& c : m_categories)
        for (const CleanupItem& i : c.items)
            if (i.selected && i.removable) ticked << i;
    const qint64 total = qint64(selectedTotal());
    // When the ticked sizes add up to zero there is no question, and without a way to ask nothing
    // is cleaned.
    if (total <= 0 || !m_confirm) return;
    // The ticked items are captured by value: what the question described is what gets cleaned,
    // even if ticks change or a scan replaces the list before the answer. The model may be gone by
    // then, hence the check in the callback.
    m_confirm(CleanupTexts::confirmMessage(total),
              CleanupTexts::confirmDetail(ticked, m_scanner.trashPath(), m_scanner.options().aptArchives),
              [self = QPointer<CleanupPageModel>(this), ticked](bool agreed) {
                  if (agreed && self) self->startClean(ticked);
              });
}

void CleanupPageModel::startClean(const QList<CleanupItem>& ticked) {
    // The question was answered later: a clean started meanwhile goes first.
    if (m_cleaning) return;
    m_cleaning = true;
    emit cleaningChanged();
    QPointer<CleanupPageModel> self(this);
    const CleanupScanner scanner = m_scanner;
    // Once queued, the clean goes through even if the screen is closed; only its report is
    // dropped.
    queue().async([self, scanner, ticked] {
        const CleanupScanner::CleanResult r = scanner.clean(ticked);
        SerialQueue::onMain([self, ticked, r] {
            if (self) self->finishClean(ticked, r);
        });
    });
}

void CleanupPageModel::finishClean(const QList<CleanupItem>& given, const CleanupScanner::CleanResult& r) {
    // Only what was dealt with leaves the list; what failed stays, still ticked.
    for (CleanupCategory& c : m_categories)
        c.items.removeIf([&](const CleanupItem& i) { return r.handled.contains(i.path); });
    // Runs after the items are taken out, so a category whose last item went disappears, while one
    // with a failed item stays.
    m_categories.removeIf([](const CleanupCategory& c) { return c.items.isEmpty(); });
    m_cleaning = false;
    // The second value is how many items were not dealt with: five given and three handled make
    // two.
    m_freedLine =
        CleanupTexts::freedLine(r.total, int(given.size() - r.handled.size()), r.leftInTrash > 0, r.reasons);
    ++m_version;
    // Sent only after the list, the flag and the line are all updated, so a handler of any of the
    // three signals reads the finished state.
    emit cleaningChanged();
    emit categoriesChanged();
    emit freedChanged();
}

void CleanupPageModel::reveal(const QString& path) const {
    FileHandoff::reveal(path);
}
