#pragma once
// The startup items screen's state while it is shown: the last finished load, whether one is
// under way, the "Show system items" switch and the failure text of a switch that was refused.
#include "Core/SystemTools/StartupItems.h"

#include <QObject>
#include <QVariantList>
#include <functional>

class StartupItemsPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool showSystem READ showSystem WRITE setShowSystem NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY changed)
    // The system's own items the switch keeps out of the list.
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY changed)
    Q_PROPERTY(int runningCount READ runningCount NOTIFY changed)
    Q_PROPERTY(int disabledCount READ disabledCount NOTIFY changed)
    Q_PROPERTY(bool loginItemsAvailable READ loginItemsAvailable CONSTANT)
public:
    struct Options {
        // Defaults: StartupItems with its default options, the file manager and the desktop's
        // startup-applications settings; work runs on the global thread pool.
        std::function<QList<StartupItem>()> load;
        std::function<bool(const StartupItem&, bool)> setEnabled;
        std::function<void(const QString& path)> reveal;
        std::function<bool()> openLoginItems;
        std::function<bool()> hasLoginItems;
        std::function<void(std::function<void()>)> background;
    };
    explicit StartupItemsPage(QObject* parent = nullptr);
    StartupItemsPage(Options options, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    bool showSystem() const { return m_showSystem; }
    void setShowSystem(bool on);
    QString message() const { return m_message; }
    QVariantList groups() const;
    int visibleCount() const { return int(visible().size()); }
    int hiddenCount() const { return int(m_items.size() - visible().size()); }
    int runningCount() const;
    int disabledCount() const;
    bool loginItemsAvailable() const { return m_loginItems; }
    QList<StartupItem> visible() const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggle(const QString& plistPath, bool on);
    Q_INVOKABLE void reveal(const QString& plistPath) const;
    Q_INVOKABLE void openLoginItems() const;
    Q_INVOKABLE void clearMessage();

    // A finished load; only the newest one issued is taken.
    void applyLoad(quint64 generation, const QList<StartupItem>& items);

signals:
    void changed();

private:
    Options m_options;
    QList<StartupItem> m_items;
    bool m_loading = true;
    bool m_showSystem = false;
    bool m_loginItems = false;
    QString m_message;
    quint64 m_issued = 0;
};
