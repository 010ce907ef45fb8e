#include "Core/Storage/StorageActions.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Storage/TrashPaths.h"
#include "Core/Storage/TrashWriter.h"
#include "Platform/Kernel/ContentFile.h"

StorageActions& StorageActions::shared() {
    static StorageActions* actions = new StorageActions();
    return *actions;
}

StorageActions::StorageActions(Confirmer confirmer, QObject* parent)
    : QObject(parent), m_confirmer(std::move(confirmer)) {}

StorageActions::Alert StorageActions::confirmation(const QStringList& paths, qint64 totalSize) {
    Alert a;
    a.style = Alert::warning;
    a.title = paths.size() == 1 ? QStringLiteral("Move “") + FileName::displayLast(paths.first()) +
                                      QStringLiteral("” to the Trash?")
                                : QStringLiteral("Move ") + QString::number(paths.size()) +
                                      QStringLiteral(" items to the Trash?");
    a.text = QStringLiteral("This frees about ") + Fmt::bytes(double(totalSize), 1) +
             QStringLiteral(" once you empty the Trash. You can restore items from the Trash until then.");
    a.buttons = {QStringLiteral("Move to Trash"), QStringLiteral("Cancel")};
    return a;
}

StorageActions::Alert StorageActions::failureReport(bool noTrash) {
    return {Alert::warning,
            QStringLiteral("Some items couldn't be moved to the Trash."),
            noTrash ? noTrashText() : QStringLiteral("They may be in use or protected by the system."),
            {}};
}

QString StorageActions::noTrashText() {
    return QStringLiteral("The volume they are on keeps no Trash (a temporary or system volume), so they "
                          "were left where they are.");
}

StorageActions::Result StorageActions::moveToTrash(const QList<Item>& items) {
    Result r;
    r.confirmed = true;
    for (const Item& item : items) {
        const bool allowed = item.exact && TrashPaths::isPlain(item.path) &&
                             Platform::existsNoFollow(FileName::toStd(item.path));
        int error = 0;
        if (const auto inTrash = allowed ? TrashWriter::move(item.path, &error) : std::nullopt) {
            r.moved.append({item.path, *inTrash});
        } else {
            r.failed.append(item.path);
            if (error == TrashWriter::kNoTrash) ++r.noTrash;
        }
    }
    if (!r.moved.isEmpty()) {
        QStringList paths;
        for (const Moved& m : r.moved)
            paths << m.path;
        emit shared().trashed(paths);
    }
    return r;
}

StorageActions::Result StorageActions::trash(const QList<Item>& items, qint64 totalSize) {
    QStringList paths;
    for (const Item& i : items)
        paths << i.path;
    if (ask(confirmation(paths, totalSize)) != 0) return {};
    Result r = moveToTrash(items);
    if (!r.failed.isEmpty()) ask(failureReport(r.noTrash > 0));
    return r;
}

StorageActions::Result StorageActions::trash(const QStringList& paths, qint64 totalSize) {
    QList<Item> items;
    for (const QString& p : paths)
        items.append({p, true});
    return trash(items, totalSize);
}

bool StorageActions::trashNode(const FileNode& node) {
    if (!node.isValid()) return false;
    return trash(QList<Item>{{node.path(), node.pathIsExact()}}, node.size()).ok();
}
