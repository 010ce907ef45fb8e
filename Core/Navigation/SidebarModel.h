#pragma once
// The sidebar's entries as one list: a header for each visible group, then a row for each of its
// sections with the row's live badge. Folding a group only marks its entries, so a view keeps
// its delegates and its scroll position; the list is built again only when the sidebar change
// key moves (hidden sections, custom order, accent).
#include "Core/Navigation/SidebarBadge.h"

#include <QAbstractListModel>
#include <functional>

class SidebarModel : public QAbstractListModel {
    Q_OBJECT
    // The main view's sidebar version: 0 at first, one more after each rebuild.
    Q_PROPERTY(int version READ version NOTIFY versionChanged)
public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "header" or "row"
        NameRole,                    // the section's case name; empty for a header
        TitleRole,                   // the section's or the group's title
        SymbolRole,
        GroupRole,     // the title of the group the entry belongs to (a header: its own)
        CollapsedRole, // the entry's group is folded
        BadgeTextRole,
        BadgeSymbolRole,
        BadgeColorRole, // "#rrggbb" of a badge with its own colour; empty for the row's style
    };
    Q_ENUM(Role)

    struct Options {
        std::function<BadgeInputs()> inputs; // read each time the badges are built
        bool dark = false;
    };
    // Follows the shared settings.
    explicit SidebarModel(Options options, QObject* parent = nullptr);
    ~SidebarModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int version() const { return m_version; }
    // The badge colours differ between the light and the dark appearance.
    void setDark(bool dark);
    // Builds every badge from fresh inputs; only rows whose badge changed report it.
    void refreshBadges();

    // The row of a section, the header of a group; -1 when the list has none.
    Q_INVOKABLE int rowOf(const QString& name) const;
    Q_INVOKABLE int headerOf(const QString& group) const;
    // The next entry from `from` in the direction of `step` that is shown (headers, and rows of
    // open groups); `from` itself when there is none.
    Q_INVOKABLE int nextShown(int from, int step) const;
    // One entry's roles by name, for key handling; empty beyond the list.
    Q_INVOKABLE QVariant entry(int row) const;

    // `sidebar.collapsed` as stored, or the default fold when it is absent.
    static QString collapsedRaw();

signals:
    void versionChanged();

private:
    struct Entry {
        bool header = false;
        Section section;
        QString group;
        bool collapsed = false;
        SidebarBadge badge;
    };
    void rebuild();
    void applyFolds();
    void settingChanged(const QString& key);
    QVariant value(const Entry& e, int role) const;

    Options m_options;
    QList<Entry> m_entries;
    QString m_changeKey;
    int m_version = 0;
};
