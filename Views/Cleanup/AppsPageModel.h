#pragma once
// The apps screen's state for QML: the scanned apps with sizes filling in, the filter, search and
// sort of the table, the selected app's leftovers with their ticks, and the uninstall after a
// confirmation. QML picks apps and leftovers by path; only this scan's records are acted on.
#include "Core/Cleanup/AppsRows.h"
#include "Core/Cleanup/AppsScanner.h"
#include "Core/Processes/KeyedListModel.h"
#include "Core/Storage/StorageActions.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>

class AppsPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int appCount READ appCount NOTIFY appsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY appsChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY viewChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY viewChanged)
    Q_PROPERTY(QStringList filters READ filters CONSTANT)
    Q_PROPERTY(QString sortKey READ sortKey NOTIFY viewChanged)
    Q_PROPERTY(bool sortDescending READ sortDescending NOTIFY viewChanged)
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QVariantMap selected READ selected NOTIFY panelChanged)
    Q_PROPERTY(QVariantList leftovers READ leftovers NOTIFY panelChanged)
    Q_PROPERTY(QString uninstallLabel READ uninstallLabel NOTIFY panelChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    using Alert = StorageActions::Confirmer;
    explicit AppsPageModel(QObject* parent = nullptr);
    ~AppsPageModel() override;
    // Tests hand in a fixture scanner and an alert that answers at once.
    AppsPageModel(AppsScanner scanner, Alert alert, QObject* parent = nullptr);

    QObject* rows() { return m_rows; }
    bool loading() const { return m_loading; }
    int appCount() const { return int(m_apps.size()); }
    QString subtitle() const { return AppsRows::subtitle(m_apps); }
    QString search() const { return m_search; }
    void setSearch(const QString& s);
    QString filter() const { return AppsRows::filterTitle(m_filter); }
    void setFilter(const QString& title);
    QStringList filters() const;
    QString sortKey() const;
    bool sortDescending() const { return m_descending; }
    QString selection() const { return m_selection; }
    void setSelection(const QString& path);
    QVariantMap selected() const;
    QVariantList leftovers() const;
    QString uninstallLabel() const;
    bool busy() const { return m_busy; }
    const QList<InstalledApp>& apps() const { return m_apps; }

    // Scans when nothing is listed yet (the screen calls it whenever it comes into view).
    Q_INVOKABLE void appear();
    Q_INVOKABLE void load();
    // A click on a column title: the same column again turns the order round.
    Q_INVOKABLE void sortBy(const QString& key);
    Q_INVOKABLE void setChosen(const QString& path, bool on);
    Q_INVOKABLE void uninstall();
    Q_INVOKABLE void reveal() const;

signals:
    void loadingChanged();
    void appsChanged();
    void viewChanged();
    void selectionChanged();
    void panelChanged();
    void busyChanged();

private:
    const InstalledApp* selectedApp() const;
    void refreshRows();
    void loadLeftovers();
    void setBusy(bool b);
    void confirmAndRemove(const InstalledApp& app, const AppsScanner::RemovalPlan& plan);
    void remove(const InstalledApp& app, const QList<Leftover>& chosen, const QStringList& packages);
    void finishRemoval(const QString& path, bool ok, const QString& problem);
    AppsScanner m_scanner;
    Alert m_alert;
    KeyedList<InstalledApp, QString>* m_rows;
    QList<InstalledApp> m_apps;
    bool m_loading = false;
    QString m_search;
    AppsRows::Filter m_filter = AppsRows::Filter::all;
    AppsRows::SortKey m_sort = AppsRows::SortKey::size;
    bool m_descending = true;
    QString m_selection;
    QList<Leftover> m_leftovers;
    QSet<QString> m_chosen;
    bool m_busy = false;
    int m_generation = 0; // a new scan drops the sizes of the last one
    QTimer m_rowsTimer;   // sizes arrive one by one; the table follows them in batches
    // Cleared when the screen goes, so its measuring stops and the next screen's scan runs at once.
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
};
