// The browser's own move to the Trash (its texts, its checks, one step for the list) and the
// requests it hands to the desktop: reveal, open and preview.
#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Storage/SpaceHogs.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/StorageBrowser.h"
#include "Core/Storage/TrashPaths.h"
#include "Platform/Desktop/FileManager.h"
#include "Platform/Kernel/ContentFile.h"
#include "Platform/Kernel/FolderReader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QThreadPool>

namespace {
// The entries' kinds as listed, to check that nothing was swapped in under a path before it goes.
struct Listed {
    bool isDirectory = false;
};

// Called just before each move. A path that was not in the list has no kind to compare, so only
// the plain-path check applies to it. For a listed one the status is read afresh, and anything
// that is now neither a folder nor a file fails whichever kind was listed.
bool stillAsListed(const QString& path, const std::optional<Listed>& listed) {
    if (!TrashPaths::isPlain(path)) return false;
    const QByteArray bytes = FileName::toBytes(path);
    if (!listed) return true;
    Platform::EntryStatus st;
    if (!Platform::statusOf(bytes.toStdString(), false, st)) return false;
    const bool isFolder = st.kind == Platform::EntryStatus::folder;
    const bool isFile = st.kind == Platform::EntryStatus::file;
    return listed->isDirectory ? isFolder : isFile;
}
} // namespace

QString StorageBrowser::trashPromptText() const {
    if (!m_prompt) return {};
    return QStringLiteral("This frees about ") + Fmt::bytes(double(m_prompt->total), 1) +
           QStringLiteral(" once you empty the Trash. You can put them back from the Trash until then.");
}

// Has three ways out. An empty list calls done at once, an unconfirmed move goes straight to
// runTrash, and a confirmed one is only stored here until answerTrash picks it up.
void StorageBrowser::moveToTrash(const QStringList& paths, bool confirm,
                                 std::function<void(const QStringList&)> done) {
    if (paths.isEmpty()) {
        if (done) done({});
        return;
    }
    if (!confirm) {
        runTrash(paths, std::move(done));
        return;
    }
    auto p = std::make_unique<Prompt>();
    p->serial = ++m_promptSerial;
    p->paths = paths;
    p->title = paths.size() == 1 ? QStringLiteral("Move “") + FileName::displayLast(paths.first()) +
                                       QStringLiteral("” to the Trash?")
                                 : QStringLiteral("Move ") + QString::number(paths.size()) +
                                       QStringLiteral(" items to the Trash?");
    // What the listed entries free, folders with everything inside them; a file adds its blocks
    // only when its last name outside the Trash goes.
    const QSet<QString> wanted(paths.begin(), paths.end());
    // Only paths found in the current entries count towards the total. Others still count in the
    // title and are still passed on to the move.
    QStringList listed;
    for (const BrowserEntry& e : m_entries)
        if (wanted.contains(e.path)) listed << e.path;
    p->total = SpaceHogs::freedBy(listed);
    m_prompt = std::move(p);
    m_pendingDone = std::move(done);
    emit trashPromptChanged();
}

void StorageBrowser::answerTrash(bool accepted) {
    // Makes a second answer harmless, since the first one has already cleared the prompt.
    if (!m_prompt) return;
    const QStringList paths = m_prompt->paths;
    m_prompt.reset();
    auto done = std::move(m_pendingDone);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    // Prompt and callback are both cleared before the signal, so a listener sees no open prompt
    // and can start a new one without this code overwriting it.
    m_pendingDone = {};
    emit trashPromptChanged();
    if (accepted)
        runTrash(paths, std::move(done));
    else if (done)
        done({});
}

void StorageBrowser::runTrash(const QStringList& paths, std::function<void(const QStringList&)> done) {
    // The kinds are copied here so that the pool thread works on its own data and never reads
    // m_entries.
    QHash<QString, Listed> listed;
    for (const BrowserEntry& e : m_entries)
        listed.insert(e.path, {e.isDirectory});
    QList<std::pair<QString, std::optional<Listed>>> items;
    for (const QString& p : paths) {
        auto it = listed.constFind(p);
        // nullopt marks a path that was not listed, which differs from a listed file, where
        // isDirectory is false.
        items.append({p, it == listed.constEnd() ? std::nullopt : std::optional<Listed>(*it)});
    }
    // The browser may be destroyed while the files are moving. The pointer is tested only back on
    // the main thread, and without a browser done still receives what was moved.
    QPointer<StorageBrowser> self(this);
    QThreadPool::globalInstance()->start([self, items = std::move(items), done = std::move(done)]() mutable {
        QStringList moved;
        int failures = 0, noTrash = 0, unsafe = 0;
        for (const auto& [path, kind] : items) {
            if (!stillAsListed(path, kind)) {
                ++failures;
                continue;
            }
            // Each path gets its own call, so one failure does not stop the rest and the result
            // can be tied to that path. With three paths and the second failing, moved holds the
            // first and third and failures is 1.
            const StorageActions::Result r = StorageActions::moveToTrash({{path, true}});
            if (r.moved.isEmpty())
                ++failures;
            else
                moved << path;
            noTrash += r.noTrash;
            unsafe += r.unsafeTrash;
        }
        SerialQueue::onMain([self, moved, failures, noTrash, unsafe, done = std::move(done)] {
            if (self)
                self->finishTrash(moved, failures, noTrash, unsafe, done);
            else if (done)
                done(moved);
        });
    });
}

void StorageBrowser::finishTrash(const QStringList& moved, int failures, int noTrash, int unsafe,
                                 const std::function<void(const QStringList&)>& done) {
    if (failures > 0) {
        m_failureTitle = failures == 1 ? QStringLiteral("One item couldn't be moved to the Trash.")
                                       : QString::number(failures) +
                                             QStringLiteral(" items couldn't be moved to the Trash.");
        // One reason is shown even when several apply: a count in noTrash comes first, then
        // unsafe, then the general text.
        m_failureText =
            noTrash > 0 ? StorageActions::noTrashText(noTrash)
            : unsafe > 0
                ? StorageActions::unsafeTrashText(unsafe)
                : QStringLiteral("They may be in use, on a read-only volume, or protected by the system.");
        emit failureChanged();
    }
    // The rows go before done is called, so the callback sees the list without them.
    dropEntries(moved);
    if (done) done(moved);
}

void StorageBrowser::dropEntries(const QStringList& moved) {
    // Whoever moved them: this list, another screen, the cleanup. What was inside a moved folder
    // (a search's results) went with it.
    if (moved.isEmpty()) return;
    const QSet<QString> gone(moved.begin(), moved.end());
    const auto goneWith = [&](const QString& path) {
        if (gone.contains(path)) return true;
        // Looks up each parent in turn: for "/a/b/c.txt" that is "/a/b", then "/a". Comparing
        // whole parents keeps "/a/bc" from matching a moved "/a/b", and the cost depends on the
        // depth of the path, not on how many were moved.
        for (qsizetype slash = path.lastIndexOf('/'); slash > 0; slash = path.lastIndexOf('/', slash - 1))
            if (gone.contains(path.left(slash))) return true;
        return false;
    };
    QList<BrowserEntry> kept;
    kept.reserve(m_entries.size());
    for (const BrowserEntry& e : m_entries)
        if (!goneWith(e.path)) kept.append(e);
    // Nothing listed was affected, so no signal is sent and the selection stays as it is.
    if (kept.size() == m_entries.size()) return;
    // Must come before setEntries, while m_entries still holds the rows whose paths have to leave
    // the selection.
    for (const BrowserEntry& e : m_entries)
        if (goneWith(e.path)) m_selection.remove(e.path);
    setEntries(std::move(kept));
    emit countsChanged();
    emit selectionChanged();
}

void StorageBrowser::dropDeleted(const QString& folder) {
    // The added slash keeps a sibling out: for "/a/b" this accepts "/a/b/c" but not "/a/bc".
    const auto below = [&](const QString& p) { return p == folder || p.startsWith(folder + '/'); };
    // A folder shown inside the emptied one is read again: what is left is what it lists.
    if (m_location.kind == BrowserLocation::folder && below(QDir::cleanPath(m_location.root.toLocalFile()))) {
        refresh();
        return;
    }
    QStringList gone;
    // In other views an entry is dropped only if it no longer exists, so whatever survived the
    // emptying stays listed.
    for (const BrowserEntry& e : m_entries)
        if (below(e.path) && !Platform::existsNoFollow(FileName::toStd(e.path))) gone << e.path;
    dropEntries(gone);
}

void StorageBrowser::takeBack(const QStringList& restored) {
    // A folder shown that a restore put something into, or results that list it, are read again.
    const QString folder = m_location.root.toLocalFile();
    // For a folder view the restored path's direct parent must be the folder shown: "/a/b/c"
    // refreshes "/a/b" but not "/a". One match is enough, and the list is read again once however
    // many paths came back.
    const bool affected = std::any_of(restored.begin(), restored.end(), [&](const QString& p) {
        return m_location.paths.contains(p) ||
               (m_location.kind == BrowserLocation::folder && p.section('/', 0, -2) == folder);
    });
    if (affected) refresh();
}

void StorageBrowser::dismissFailure() {
    m_failureTitle.clear();
    m_failureText.clear();
    emit failureChanged();
}

void StorageBrowser::reveal(const QStringList& paths) const {
    if (m_options.reveal)
        m_options.reveal(paths);
    else
        Platform::revealInFileManager(paths);
}

void StorageBrowser::openPaths(const QStringList& paths) const {
    // Unlike reveal, this has no desktop fallback: without the open callback nothing happens.
    if (m_options.open && !paths.isEmpty()) m_options.open(paths);
}

// Folders in the selection are left out. The result is false when no file remains or no preview
// callback is set, otherwise it is the callback's own answer.
bool StorageBrowser::quickLookSelected() const {
    QStringList files;
    for (const BrowserEntry& e : selectedEntries())
        if (!e.isDirectory) files << e.path;
    if (files.isEmpty() || !m_options.quickLook) return false;
    return m_options.quickLook(files);
}

// Passes the path on as it is, so a folder is not filtered out here as it is for the selection.
bool StorageBrowser::quickLookPath(const QString& path) const {
    return m_options.quickLook && m_options.quickLook({path});
}
