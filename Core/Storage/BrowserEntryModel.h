#pragma once
// The browser's visible entries as list rows: the row texts the list draws, the selection and
// the highlight. Reset whenever the visible list changes; selection changes update one role.
#include <QAbstractListModel>

class StorageBrowser;

class BrowserEntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        NameRole,
        IsDirectoryRole,
        KindRole,
        SizeTextRole,
        ModifiedTextRole,
        ModifiedTipRole,
        AccessedTextRole,
        AccessedTipRole,
        SelectedRole,
        HighlightedRole,
        IconNameRole,
        EngineRole,
    };
    BrowserEntryModel(StorageBrowser& browser, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    StorageBrowser& m_browser;
};
