#pragma once
// The application's one confirm-and-move-to-Trash: the wording, the bytes-freed estimate, the
// rules a path must pass and the result rule are the same for every screen that trashes files.
// The alert itself is shown by whoever installs the confirmer (the application's modal dialog).
#include "Core/Storage/FileTree.h"

#include <QList>
#include <QObject>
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
    // Shows the alert modally; the index of the button chosen, -1 when it was closed.
    using Confirmer = std::function<int(const Alert&)>;

    struct Item {
        QString path;
        bool exact = true; // false when the path text names no file (a small-files bucket)
    };
    struct Moved {
        QString path;
        QString pathInTrash;
        bool operator==(const Moved&) const = default;
    };
    struct Result {
        bool confirmed = false;
        QList<Moved> moved; // in the order given
        QStringList failed;
        int noTrash = 0; // of the failed, those left because their volume keeps no Trash
        // The caller's rule: act only when the user agreed and everything went.
        bool ok() const { return confirmed && failed.isEmpty(); }
    };

    static StorageActions& shared();
    // Without a confirmer nothing is ever confirmed.
    explicit StorageActions(Confirmer confirmer = {}, QObject* parent = nullptr);
    void setConfirmer(Confirmer confirmer) { m_confirmer = std::move(confirmer); }

    // Asks, moves every path it may, reports failures in one alert.
    Result trash(const QList<Item>& items, qint64 totalSize);
    Result trash(const QStringList& paths, qint64 totalSize);
    // For QML: true only when confirmed and every path moved (or there were none).
    Q_INVOKABLE bool trashPaths(const QStringList& paths, qint64 totalSize) {
        return trash(paths, totalSize).ok();
    }
    Q_INVOKABLE bool trashNode(const FileNode& node);

    // The parts other confirmations with their own texts share.
    static Alert confirmation(const QStringList& paths, qint64 totalSize);
    // `noTrash`: some failed because their volume keeps no Trash, which the text then says.
    static Alert failureReport(bool noTrash = false);
    static QString noTrashText();
    // Each item in order: refused unless exact and plain and still there (a link counts as
    // itself), else handed to the Trash. No alert.
    static Result moveToTrash(const QList<Item>& items);
    int ask(const Alert& alert) const { return m_confirmer ? m_confirmer(alert) : -1; }

signals:
    // Sent by the shared instance for every path any screen moved to the Trash, from the thread
    // that moved it, so the scanned tree and the Trash's size follow whoever did the moving.
    void trashed(const QStringList& paths);

private:
    Confirmer m_confirmer;
};
