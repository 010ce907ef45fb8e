/*
 * Feeds two flat lists, one of files and one of file extensions, from a scanner's stats. The file
 * list can instead show nodes handed in by its owner. Each statsChanged rebuilds the rows through
 * reload(), which ends in a full model reset, and data() formats the texts only when a view asks
 * for a role.
 */
#include "FileRowsModel.h"

#include "AnalysisColors.h"
#include "Core/Base/Fmt.h"
#include "Core/Storage/AnalysisLists.h"
#include "Platform/Desktop/HomePlaces.h"

#include <QDateTime>
#include <QDir>

FileRowsModel::FileRowsModel(QObject* parent) : QAbstractListModel(parent), m_home(Platform::homeFolder()) {}

void FileRowsModel::setFiles(const QVariantList& files) {
    m_input = files;
    reload();
}

void FileRowsModel::setScanner(StorageScanner* s) {
    // Without this an earlier scanner would go on triggering reloads, and setting the same one
    // twice would reload twice per signal.
    if (m_scanner) disconnect(m_scanner, nullptr, this, nullptr);
    m_scanner = s;
    if (s) connect(s, &StorageScanner::statsChanged, this, &FileRowsModel::reload);
    reload();
}

void FileRowsModel::setForgotten(bool f) {
    m_forgotten = f;
    reload();
}

void FileRowsModel::setLargest(bool l) {
    m_largest = l;
    reload();
}

// Every rebuild ends here. The swap must stay between the begin and end calls, as views drop their
// old indexes on a reset. A list set directly lasts only until the next reload().
void FileRowsModel::setNodes(const QList<FileNode>& nodes) {
    beginResetModel();
    m_nodes = nodes;
    endResetModel();
    emit filesChanged();
}

void FileRowsModel::reload() {
    QList<FileNode> nodes;
    // Forgotten wins when both flags are set. Either flag without a scanner gives an empty list,
    // and the handed-in files are not used as a substitute.
    if (m_forgotten) {
        if (m_scanner) nodes = m_scanner->stats().forgotten;
    } else if (m_largest) {
        if (m_scanner) nodes = m_scanner->stats().largest;
    } else {
        nodes.reserve(m_input.size());
        // The list was handed over once; a file moved to the Trash since has left the tree.
        for (const QVariant& v : m_input) {
            // Values that hold no node are skipped, so rows can be fewer than the input and their
            // numbers can differ from its positions.
            if (!v.canConvert<FileNode>()) continue;
            const FileNode n = v.value<FileNode>();
            // A node without a tree is kept, since there is nothing to ask whether it is still
            // live.
            if (!n.tree() || n.tree()->isLive(n.index())) nodes.append(n);
        }
    }
    setNodes(nodes);
}

QString FileRowsModel::summary() const {
    return AnalysisLists::fileListSummary(m_nodes);
}

QStringList FileRowsModel::paths() const {
    QStringList out;
    out.reserve(m_nodes.size());
    for (const FileNode& n : m_nodes)
        out.append(n.path());
    return out;
}

FileNode FileRowsModel::node(int row) const {
    // A row out of range, such as -1 for no selection, gives a default node, so callers need not
    // check first.
    return row >= 0 && row < m_nodes.size() ? m_nodes[row] : FileNode();
}

int FileRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_nodes.size());
}

QVariant FileRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_nodes.size()) return {};
    const FileNode& n = m_nodes[index.row()];
    // An invalid date is passed on as 0 to both date roles.
    const qint64 modified = n.modified().isValid() ? n.modified().toSecsSinceEpoch() : 0;
    switch (role) {
    case NodeRole:
        return QVariant::fromValue(n);
    case NameRole:
        return n.name();
    case SizeRole:
        return Fmt::bytes(double(n.size()), 1);
    case DateRole:
        return AnalysisLists::shortDate(modified, QDateTime::currentSecsSinceEpoch());
    case DateTipRole:
        return AnalysisLists::dateTip(modified);
    case LocationRole:
        // The topmost node has no valid parent and so shows an empty location.
        return n.parent().isValid() ? AnalysisLists::location(n.path(), m_home) : QString();
    case PathRole:
        return n.path();
    case BytesRole:
        // The plain number beside the formatted size; a double holds whole bytes exactly up to
        // 2^53.
        return double(n.size());
    }
    return {};
}

QHash<int, QByteArray> FileRowsModel::roleNames() const {
    return {{NodeRole, "node"},     {NameRole, "name"},       {SizeRole, "sizeText"},
            {DateRole, "dateText"}, {DateTipRole, "dateTip"}, {LocationRole, "location"},
            {PathRole, "path"},     {BytesRole, "bytes"}};
}

TypeRowsModel::TypeRowsModel(QObject* parent) : QAbstractListModel(parent) {}

void TypeRowsModel::setScanner(StorageScanner* s) {
    if (m_scanner) disconnect(m_scanner, nullptr, this, nullptr);
    m_scanner = s;
    if (s) connect(s, &StorageScanner::statsChanged, this, &TypeRowsModel::reload);
    reload();
}

void TypeRowsModel::reload() {
    // With no scanner the rows are rebuilt from empty stats, so those of the previous scanner do
    // not linger.
    setStats(m_scanner ? m_scanner->stats() : ScanStats{});
}

void TypeRowsModel::setStats(const ScanStats& stats) {
    beginResetModel();
    m_rows = AnalysisLists::extensions(stats);
    endResetModel();
    emit rowsChanged();
}

int TypeRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TypeRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const AnalysisLists::Ranked& r = m_rows[index.row()];
    switch (role) {
    case KeyRole:
        return r.key;
    case LabelRole:
        return AnalysisLists::extensionLabel(r.key);
    case HelpRole:
        return AnalysisLists::extensionHelp(r.key);
    case SymbolRole:
        return FileCategories::symbol(FileCategories::of(r.key));
    case ColorRole:
        // The colour belongs to the row, not the extension, and may change when the ranking does.
        // Past the end of the series it wraps: with 8 colours, row 8 would take the first again.
        return AnalysisColors::rank(index.row());
    case CountRole:
        return Fmt::number(double(r.count)) + QStringLiteral(" files");
    case SizeRole:
        return Fmt::bytes(double(r.size), 1);
    }
    return {};
}

QHash<int, QByteArray> TypeRowsModel::roleNames() const {
    // Delegates bind to these names, some of which differ from their roles, such as tint for the
    // colour.
    return {{KeyRole, "key"},    {LabelRole, "label"},     {HelpRole, "tooltip"}, {SymbolRole, "symbol"},
            {ColorRole, "tint"}, {CountRole, "countText"}, {SizeRole, "sizeText"}};
}
