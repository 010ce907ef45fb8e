#pragma once
// The in-app file browser's engine as the storage screen drives it: what it is to show, whether
// it fills the screen, the title it was opened under, and the stop flag of a running search.
// Listing, searching and the browser's own screen build on this.
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <atomic>

class BrowserLocation {
    Q_GADGET
    Q_PROPERTY(QUrl root MEMBER root)
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QStringList paths MEMBER paths)
    Q_PROPERTY(QString highlight MEMBER highlight)
public:
    enum Kind { results, search, folder };
    Q_ENUM(Kind)
    QUrl root;
    Kind kind = folder;
    QString title;     // of a result list
    QStringList paths; // of a result list
    QString highlight; // empty: nothing highlighted
    bool operator==(const BrowserLocation&) const = default;
};

class StorageBrowser : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY isActiveChanged)
    Q_PROPERTY(QString originLabel READ originLabel WRITE setOriginLabel NOTIFY originLabelChanged)
    Q_PROPERTY(bool cancelFlag READ cancelFlag WRITE setCancelFlag)
    Q_PROPERTY(BrowserLocation location READ location NOTIFY locationChanged)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY locationChanged)
public:
    explicit StorageBrowser(QObject* parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Empty: no title.
    QString originLabel() const { return m_originLabel; }
    void setOriginLabel(const QString& label);
    bool cancelFlag() const { return m_cancel.load(std::memory_order_relaxed); }
    void setCancelFlag(bool set) { m_cancel.store(set, std::memory_order_relaxed); }

    BrowserLocation location() const { return m_history.isEmpty() ? home() : m_history.last(); }
    int historyCount() const { return int(m_history.size()); }

    // Drops the forward history, appends the location, takes the title when one is given and
    // fills the screen.
    Q_INVOKABLE void show(const BrowserLocation& location, const QString& title = {});
    Q_INVOKABLE void showFolder(const QUrl& folder, const QString& title = {});
    // The browser's own start-up keys; true when one of them applied.
    Q_INVOKABLE bool applyDebugFlags();

signals:
    void isActiveChanged();
    void originLabelChanged();
    void locationChanged();

private:
    static BrowserLocation home();
    bool m_active = false;
    QString m_originLabel;
    std::atomic<bool> m_cancel{false};
    QList<BrowserLocation> m_history;
};
