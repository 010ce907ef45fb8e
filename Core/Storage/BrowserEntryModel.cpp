/*
 * Feeds a Qt list view straight from a StorageBrowser, keeping no copy of its entries. A row
 * number is looked up in visibleIndexes(), which gives the position in entries(), and data() turns
 * that entry into the value of one role. The two signals connected in the constructor are what
 * make a view ask again. The browser is held by reference, so it must outlive the model.
 */
#include "Core/Storage/BrowserEntryModel.h"

#include "Core/Base/Fmt.h"
#include "Core/Storage/StorageBrowser.h"

#include <QDateTime>

namespace {
QString dateTip(qint64 date) {
    // Tested before the conversion, which would otherwise show the placeholder as a real day in
    // the year 1.
    if (date == BrowserTime::kDistantPast) return QStringLiteral("Unknown");
    return Fmt::clockFull(QDateTime::fromSecsSinceEpoch(date));
}
} // namespace

BrowserEntryModel::BrowserEntryModel(StorageBrowser& browser, QObject* parent)
    : QAbstractListModel(parent), m_browser(browser) {
    connect(&browser, &StorageBrowser::visibleChanged, this, [this] {
        // No row is cached here, so nothing has to happen between the two calls.
        beginResetModel();
        endResetModel();
    });
    connect(&browser, &StorageBrowser::selectionChanged, this, [this] {
        // The signal names no entry, so the whole range is reported. An empty list is left out
        // because index(0) and index(-1) would be invalid.
        if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
    });
}

int BrowserEntryModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : m_browser.visibleCount();
}

QVariant BrowserEntryModel::data(const QModelIndex& index, int role) const {
    const std::vector<int>& v = m_browser.visibleIndexes();
    if (!index.isValid() || index.row() >= int(v.size())) return {};
    // With visible indexes {4, 0, 2}, row 1 shows entry 0.
    const BrowserEntry& e = m_browser.entries().at(v[size_t(index.row())]);
    switch (role) {
    case PathRole:
        return e.path;
    case NameRole:
        return e.name;
    case IsDirectoryRole:
        return e.isDirectory;
    case KindRole:
        return e.kind;
    case SizeTextRole:
        return e.isDirectory ? QStringLiteral("—") : Fmt::bytes(double(e.size), 1);
    case ModifiedTextRole:
        // The clock is read per request, so "5 min ago" stays on screen until the view asks again.
        return BDate::shortText(e.modified, QDateTime::currentSecsSinceEpoch());
    case ModifiedTipRole:
        return dateTip(e.modified);
    case AccessedTextRole:
        return BDate::shortText(e.accessed, QDateTime::currentSecsSinceEpoch());
    case AccessedTipRole:
        return dateTip(e.accessed);
    case SelectedRole:
        return m_browser.isSelected(e.path);
    case HighlightedRole:
        return !m_browser.location().highlight.isEmpty() && m_browser.location().highlight == e.path;
    case IconNameRole:
        return BrowserEntry::iconName(e.ext, e.isDirectory);
    case EngineRole:
        return QVariant::fromValue(static_cast<QObject*>(&m_browser));
    default:
        return {};
    }
}

QHash<int, QByteArray> BrowserEntryModel::roleNames() const {
    return {{PathRole, "path"},
            {NameRole, "name"},
            {IsDirectoryRole, "isDirectory"},
            {KindRole, "kind"},
            {SizeTextRole, "sizeText"},
            {ModifiedTextRole, "modifiedText"},
            {ModifiedTipRole, "modifiedTip"},
            {AccessedTextRole, "accessedText"},
            {AccessedTipRole, "accessedTip"},
            {SelectedRole, "selected"},
            {HighlightedRole, "highlighted"},
            {IconNameRole, "iconName"},
            {EngineRole, "engine"}};
}
