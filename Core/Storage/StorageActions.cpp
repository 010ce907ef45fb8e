/*
 * Moves items to the Trash and reports which went and which stayed. The `trash` overloads,
 * `trashPaths` and `trashNode` all lead to one question whose answer comes through a callback, and
 * only the first button leads on to `moveToTrash`. That method asks nothing itself and announces
 * its moves on the shared instance, whichever instance did the work. The freed-bytes estimates
 * feed the question's text and do not affect what is moved.
 */
#include "Core/Storage/StorageActions.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Storage/SpaceHogs.h"
#include "Core/Storage/TrashPaths.h"
#include "Core/Storage/TrashWriter.h"
#include "Platform/Kernel/ContentFile.h"
#include "Platform/Kernel/FolderReader.h"

#include <QDir>
#include <algorithm>

// Created on first use and never deleted, so it is still there for code that runs while statics
// are destroyed at exit.
StorageActions& StorageActions::shared() {
    static StorageActions* actions = new StorageActions();
    return *actions;
}

StorageActions::StorageActions(Confirmer confirmer, QObject* parent)
    : QObject(parent), m_confirmer(std::move(confirmer)) {}

// Turns a function that picks a button index into a confirmer that answers before it returns, with
// no event loop involved.
StorageActions::Confirmer StorageActions::answering(std::function<int(const Alert&)> pick) {
    return [pick = std::move(pick)](const Alert& alert, Answer answered) { answered(pick(alert)); };
}

StorageActions::Alert StorageActions::confirmation(const QStringList& paths, qint64 totalSize) {
    Alert a;
    a.style = Alert::warning;
    a.title = paths.size() == 1 ? QStringLiteral("Move “") + FileName::displayLast(paths.first()) +
                                      QStringLiteral("” to the Trash?")
                                : QStringLiteral("Move ") + QString::number(paths.size()) +
                                      QStringLiteral(" items to the Trash?");
    a.text = QStringLiteral("This frees about ") + Fmt::bytes(double(totalSize), 1) +
             QStringLiteral(" once you empty the Trash. You can restore items from the Trash until then.");
    // The order matters: `trash` takes index 0 as consent, so swapping the two would make Cancel
    // move the items.
    a.buttons = {QStringLiteral("Move to Trash"), QStringLiteral("Cancel")};
    return a;
}

// When both causes occurred, the missing Trash is the one reported.
StorageActions::Alert StorageActions::failureReport(bool noTrash, bool unsafeTrash) {
    return {Alert::warning,
            QStringLiteral("Some items couldn't be moved to the Trash."),
            noTrash       ? noTrashText()
            : unsafeTrash ? unsafeTrashText()
                          : QStringLiteral("They may be in use or protected by the system."),
            {}};
}

// `count` only chooses between singular and plural wording; the number is not shown.
QString StorageActions::noTrashText(int count) {
    if (count == 1)
        return QStringLiteral("The volume it is on keeps no Trash (a temporary or system volume), so it was "
                              "left where it is.");
    return QStringLiteral("The volume they are on keeps no Trash (a temporary or system volume), so they "
                          "were left where they are.");
}

QString StorageActions::unsafeTrashText(int count) {
    const QString why =
        QStringLiteral("shared Trash folder that is unsafe (it lacks the sticky bit that keeps "
                       "each user's items their own), so no Trash can be kept there, and ");
    if (count == 1)
        return QStringLiteral("The volume it is on has a ") + why +
               QStringLiteral("it was left where it is.");
    return QStringLiteral("The volume they are on has a ") + why +
           QStringLiteral("they were left where they are.");
}

// Each item stands alone: a refusal or failure is recorded and the rest still go. `confirmed` is
// set without asking, so any question must be settled before the call.
StorageActions::Result StorageActions::moveToTrash(const QList<Item>& items) {
    Result r;
    r.confirmed = true;
    for (const Item& item : items) {
        // An item refused here leaves `error` at 0, so it is listed as failed without counting
        // toward either Trash reason.
        const bool allowed = item.exact && TrashPaths::isPlain(item.path) &&
                             Platform::existsNoFollow(FileName::toStd(item.path));
        int error = 0;
        Platform::EntryStatus st;
        // Read before the move, while the item is still at its path. Only a regular file with one
        // name gets a size, such as 16 blocks for 8,192 bytes; a folder, a link or a hard-linked
        // file is reported as -1.
        const bool single = allowed && Platform::statusOf(FileName::toStd(item.path), false, st) &&
                            st.kind == Platform::EntryStatus::file && st.links <= 1;
        if (const auto inTrash = allowed ? TrashWriter::move(item.path, &error) : std::nullopt) {
            r.moved.append({item.path, *inTrash, single ? qint64(st.blocks) * 512 : -1});
        } else {
            r.failed.append(item.path);
            if (error == TrashWriter::kNoTrash) ++r.noTrash;
            if (error == TrashWriter::kUnsafeTrash) ++r.unsafeTrash;
        }
    }
    // Nothing is announced when nothing moved. The two lists match by index, in the order of the
    // moves.
    if (!r.moved.isEmpty()) {
        QStringList paths;
        QList<qint64> bytes;
        for (const Moved& m : r.moved) {
            paths << m.path;
            bytes << m.fileBytes;
        }
        emit shared().trashed(paths);
        emit shared().trashedFiles(paths, bytes);
    }
    return r;
}

// The path is cleaned first, so /a/b/ is announced as /a/b.
void StorageActions::announceEmptied(const QString& folder) {
    emit shared().emptied(QDir::cleanPath(folder));
}

// The callback keeps its own copy of the items, since the answer may come after this call returns.
// It also holds `this`, so the object must outlive the question.
void StorageActions::trash(const QList<Item>& items, qint64 totalSize, Done done) {
    QStringList paths;
    for (const Item& i : items)
        paths << i.path;
    ask(confirmation(paths, totalSize), [this, items, done = std::move(done)](int answer) {
        if (answer != 0) {
            if (done) done({});
            return;
        }
        const Result r = moveToTrash(items);
        // The answer to this alert is ignored, and `done` runs once `ask` returns, not from the
        // alert's callback.
        if (!r.failed.isEmpty()) ask(failureReport(r.noTrash > 0, r.unsafeTrash > 0), [](int) {});
        if (done) done(r);
    });
}

// Marks each path as exact, so callers must pass real paths and not display forms.
void StorageActions::trash(const QStringList& paths, qint64 totalSize, Done done) {
    QList<Item> items;
    for (const QString& p : paths)
        items.append({p, true});
    trash(items, totalSize, std::move(done));
}

// The estimate walks the disk before the question appears, so a large folder delays it.
void StorageActions::trashPaths(const QStringList& paths) {
    trash(paths, SpaceHogs::freedBy(paths));
}

qint64 StorageActions::freedBy(const FileNode& node) {
    if (!node.isValid()) return 0;
    // Asked of the disk, as every other estimate is: it knows the names outside the scan, in the
    // Trash among them. A small-files node names no file, so only the scan can tell.
    if (node.pathIsExact() && !node.isSmallFilesBucket()) return SpaceHogs::freedBy({node.path()});
    // Takes off what `keptByLinks` reports and stops at zero: a size of 1,000 with 300 kept gives
    // 700.
    return std::max<qint64>(0, node.size() - node.tree()->keptByLinks({node.index()}));
}

// A node whose path is not exact still raises the question, but `moveToTrash` then refuses it and
// lists it as failed.
void StorageActions::trashNode(const FileNode& node) {
    if (!node.isValid()) return;
    // A move that went through is announced to every scanner, which drops the node itself.
    trash(QList<Item>{{node.path(), node.pathIsExact()}}, freedBy(node));
}
