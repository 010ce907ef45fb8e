#pragma once
// The application's one confirm-and-move-to-Trash: the wording, the bytes-freed estimate, the
// rules a path must pass and the result rule are the same for every screen that trashes files.
// The alert itself is shown by whoever installs the confirmer (the application's modal sheet),
// which answers later: everything after the question runs when the answer comes.
#include "Core/Storage/FileTree.h"
#include "Core/Storage/StorageScanner.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class StorageActions : public QObject {
    Q_OBJECT
public:
    struct Alert {
        enum Style { warning, informational };
        Style style = warning;
        QString title;
        QString text;
        QStringList buttons; // first is the default; empty: the one acknowledgement button
        bool operator==(const Alert&) const = default;
    };
    // Shows the alert modally and hands `answered` the index of the button chosen, -1 when it
    // was closed; exactly once, at once or later.
    using Answer = std::function<void(int)>;
    using Confirmer = std::function<void(const Alert&, Answer answered)>;
    // A confirmer that knows its answer at once (a script, a fixed choice).
    static Confirmer answering(std::function<int(const Alert&)> pick);

    struct Item {
        QString path;
        bool exact = true; // false when the path text names no file (a small-files bucket)
    };
    struct Moved {
        QString path;
        QString pathInTrash;
        // The allocated bytes of the file it was, when it was a file with no other name; else -1.
        qint64 fileBytes = -1;
        bool operator==(const Moved&) const = default;
    };
    struct Result {
        bool confirmed = false;
        QList<Moved> moved; // in the order given
        QStringList failed;
        int noTrash = 0;     // of the failed, those left because their volume keeps no Trash
        int unsafeTrash = 0; // of the failed, those left because their volume's Trash folder is unsafe
        // The caller's rule: act only when the user agreed and everything went.
        bool ok() const { return confirmed && failed.isEmpty(); }
    };

    static StorageActions& shared();
    // Without a confirmer nothing is ever confirmed.
    explicit StorageActions(Confirmer confirmer = {}, QObject* parent = nullptr);
    void setConfirmer(Confirmer confirmer) { m_confirmer = std::move(confirmer); }

    // Asks, moves every path it may, reports failures in one alert; `done` gets the result
    // once the user has answered (and after the failure report was shown, not answered).
    using Done = std::function<void(const Result&)>;
    void trash(const QList<Item>& items, qint64 totalSize, Done done = {});
    void trash(const QStringList& paths, qint64 totalSize, Done done = {});
    // Asks with what moving these files would free once the Trash is emptied.
    Q_INVOKABLE void trashPaths(const QStringList& paths);
    // What removing the node frees once the Trash is emptied: SpaceHogs::freedBy of its path.
    static qint64 freedBy(const FileNode& node);
    // The node leaves the scan once it went to the Trash.
    Q_INVOKABLE void trashNode(const FileNode& node);

    // The parts other confirmations with their own texts share.
    static Alert confirmation(const QStringList& paths, qint64 totalSize);
    // `noTrash`: some failed because their volume keeps no Trash, which the text then says.
    // `unsafeTrash`: some failed because their volume's Trash folder is unsafe.
    static Alert failureReport(bool noTrash = false, bool unsafeTrash = false);
    // Why `count` items stayed where they were: their volume keeps no Trash.
    static QString noTrashText(int count = 2);
    // Why items were left on a volume whose shared Trash folder is unsafe.
    static QString unsafeTrashText(int count = 2);
    // Each item in order: refused unless exact and plain and still there (a link counts as
    // itself), else handed to the Trash. No alert.
    static Result moveToTrash(const QList<Item>& items);
    // Tells every view that what was inside `folder` was deleted where it was (the Trash
    // emptied, the package cache cleared); any thread.
    static void announceEmptied(const QString& folder);
    void ask(const Alert& alert, Answer answered) const {
        if (m_confirmer)
            m_confirmer(alert, std::move(answered));
        else
            answered(-1);
    }

signals:
    // Sent by the shared instance for every path any screen moved to the Trash, from the thread
    // that moved it, so the scanned tree and the Trash's size follow whoever did the moving.
    void trashed(const QStringList& paths);
    // The same moves with, for each path, the allocated bytes of the single-named file it was
    // (-1 for anything else): what the scan needs to take a file it knew only as one of its
    // folder's small files.
    void trashedFiles(const QStringList& paths, const QList<qint64>& fileBytes);
    // Sent for every path put back from the Trash where it was, so what followed the move to
    // the Trash takes the item back.
    void restored(const QStringList& paths);
    // Sent for a folder whose contents were deleted in place, from the thread that deleted them:
    // whatever a view holds below it and is no longer there leaves it.
    void emptied(const QString& folder);

private:
    Confirmer m_confirmer;
};
