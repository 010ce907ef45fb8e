/*
 * Leads QML calls into the storage browser and supplies the rows, widths and texts of the folder
 * bars. Opening and searching go through StorageRoutes and do nothing without a browser, while
 * filter builds the spec that search takes. Nothing is stored between calls.
 */
#include "StorageRouter.h"

#include "Core/Storage/StorageBrowser.h"
#include "Core/Storage/StorageRoutes.h"
#include "Core/Storage/TreeChartLayout.h"

#include "Core/Base/Fmt.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QVariantMap>

namespace {
// QML cannot pass an optional, so an empty URL stands for no root and becomes nullopt here.
std::optional<QUrl> given(const QUrl& u) {
    return u.isEmpty() ? std::nullopt : std::optional(u);
}
} // namespace

void StorageRouter::open(const FileNode& node, StorageBrowser* browser, const QUrl& root) const {
    if (browser) StorageRoutes::open(node, *browser, given(root));
}

void StorageRouter::search(const StorageFilterSpec& spec, const QUrl& root, StorageBrowser* browser) const {
    if (browser) StorageRoutes::search(spec, given(root), *browser);
}

StorageFilterSpec StorageRouter::filter(const QString& kind, const QVariant& payload) const {
    if (kind == QLatin1String("ext")) return StorageFilterSpec::ofExt(payload.toString());
    // A title that matches no category falls back to other.
    if (kind == QLatin1String("category"))
        return StorageFilterSpec::ofCategory(
            FileCategories::fromRawValue(payload.toString()).value_or(FileCategory::other));
    // The bucket payloads go through toInt, which gives 0 for a value that is no number, so such a
    // payload selects the first bucket.
    if (kind == QLatin1String("age")) return StorageFilterSpec::ofAge(payload.toInt());
    if (kind == QLatin1String("accessed")) return StorageFilterSpec::ofAccessed(payload.toInt());
    if (kind == QLatin1String("size")) return StorageFilterSpec::ofSize(payload.toInt());
    if (kind == QLatin1String("month"))
        return StorageFilterSpec::ofMonth(payload.toDateTime().toSecsSinceEpoch());
    // Reached by "forgotten" and equally by any kind not matched above; a misspelt kind therefore
    // yields this filter, not an error.
    return StorageFilterSpec::ofForgotten();
}

// An invalid node has no tree to read, so it returns an empty list before the tree is
// dereferenced.
QVariantList StorageRouter::folderBars(const FileNode& shown, QObject* host) const {
    QVariantList out;
    if (!shown.isValid()) return out;
    for (const TreeChart::BarRow& r : TreeChart::folderBars(*shown.tree(), shown.index())) {
        // The layout names a row's node by its index in the tree; at() pairs that index with the
        // tree again, giving QML a node it can pass to open.
        const FileNode n = shown.at(r.node);
        out.append(QVariantMap{{"node", QVariant::fromValue(n)},
                               {"index", r.index},
                               {"share", r.share},
                               {"fraction", r.fraction},
                               {"symbol", r.symbol},
                               {"isFolder", n.isDirectory()},
                               {"host", QVariant::fromValue(host)}});
    }
    return out;
}

double StorageRouter::barWidth(double areaWidth, double fraction) const {
    return TreeChart::barWidth(areaWidth, fraction);
}

QString StorageRouter::sizeText(const FileNode& node) const {
    return Fmt::bytes(double(node.size()), 1);
}

int StorageRouter::doubleClickInterval() const {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}
