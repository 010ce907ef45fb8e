#pragma once
// The cleanup's value records: one removable thing, and one category of them.
#include <QList>
#include <QMetaType>
#include <QString>

struct CleanupItem {
    Q_GADGET
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 size MEMBER size)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool removable MEMBER removable)
public:
    QString path; // identity in lists
    QString name;
    qint64 size = 0; // allocated bytes
    bool selected = false;
    // False for what the system keeps and only lists (the user's journal): never acted on.
    bool removable = true;
    // The folder the scan found it in; the removal acts only below it.
    QString root;
    bool operator==(const CleanupItem&) const = default;
};

struct CleanupCategory {
    QString id;
    QString title;
    QString detail;
    QString symbol;
    QList<CleanupItem> items;
    bool safe = false;
    qint64 selectedTotal() const {
        qint64 t = 0;
        for (const CleanupItem& i : items)
            if (i.selected) t += i.size;
        return t;
    }
    qint64 total() const {
        qint64 t = 0;
        for (const CleanupItem& i : items)
            t += i.size;
        return t;
    }
    bool operator==(const CleanupCategory&) const = default;
};
