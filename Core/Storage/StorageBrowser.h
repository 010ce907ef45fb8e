#pragma once
// The in-app file browser's engine: the place shown with its back-and-forward history, the
// entries loaded for it on a worker (a folder, a result list or a recursive search), the text
// and chip filters, the sort, the selection and moving to the Trash.
#include "Core/Storage/BrowserRecords.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <atomic>
#include <memory>
#include <vector>

class BrowserEntryModel;
class QAbstractItemModel;

class StorageBrowser : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY isActiveChanged)
    Q_PROPERTY(QString originLabel READ originLabel WRITE setOriginLabel NOTIFY originLabelChanged)
    Q_PROPERTY(bool cancelFlag READ cancelFlag WRITE setCancelFlag)
    Q_PROPERTY(BrowserLocation location READ location NOTIFY locationChanged)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY locationChanged)
    Q_PROPERTY(QString locationTitle READ locationTitle NOTIFY locationChanged)
    Q_PROPERTY(QString locationSubtitle READ locationSubtitle NOTIFY locationChanged)
    Q_PROPERTY(QString rootPath READ rootPath NOTIFY locationChanged)
    Q_PROPERTY(bool isSearch READ isSearch NOTIFY locationChanged)
    Q_PROPERTY(bool isFolder READ isFolder NOTIFY locationChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(double scannedCount READ scannedCountValue NOTIFY countsChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY countsChanged)
    Q_PROPERTY(int refusedCount READ refusedCount NOTIFY countsChanged)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY entriesChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY locationChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY locationChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY countsChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filtersChanged)
    Q_PROPERTY(QString sort READ sortTitle NOTIFY filtersChanged)
    Q_PROPERTY(bool ascending READ ascending NOTIFY filtersChanged)
    Q_PROPERTY(bool hasFilters READ hasFilters NOTIFY filtersChanged)
    Q_PROPERTY(QAbstractItemModel* visibleModel READ visibleModel CONSTANT)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY visibleChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionSummary READ selectionSummary NOTIFY selectionChanged)
    Q_PROPERTY(bool canPreview READ canPreview NOTIFY selectionChanged)
    Q_PROPERTY(bool allVisibleSelected READ allVisibleSelected NOTIFY selectionChanged)
    Q_PROPERTY(QString trashPromptTitle READ trashPromptTitle NOTIFY trashPromptChanged)
    Q_PROPERTY(QString trashPromptText READ trashPromptText NOTIFY trashPromptChanged)
    Q_PROPERTY(bool trashPromptOpen READ trashPromptOpen NOTIFY trashPromptChanged)
    Q_PROPERTY(QString failureTitle READ failureTitle NOTIFY failureChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureChanged)
    // The browser screen's shift-click anchor, kept here so every row reaches it.
    Q_PROPERTY(QString clickAnchor MEMBER m_clickAnchor)
public:
    // What the engine reaches outside itself; tests hand their own.
    struct Options {
        QString home;                                      // empty: the user's home folder
        std::function<QVariant(const QString&)> argument;  // a start-up key; empty: the command line
        std::function<void(const QString&)> print;         // a line for standard output
        std::function<bool(const QStringList&)> quickLook; // the preview window; true when shown
        std::function<void(const QStringList&)> open;      // with the default application
        std::function<void(const QStringList&)> reveal;    // in the file manager
        int matchLimit = 20000;
    };
    // What every engine made without options starts with (the window layer fills in the preview
    // and the opener).
    static Options& defaultOptions();
    const Options& options() const { return m_options; }
    // The home folder and the start-up keys as these options give them.
    QString home() const;
    QVariant argument(const QString& key) const;

    explicit StorageBrowser(QObject* parent = nullptr);
    explicit StorageBrowser(Options options, QObject* parent = nullptr);
    ~StorageBrowser() override;

    // --- navigation and loading
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Empty: no title.
    QString originLabel() const { return m_originLabel; }
    void setOriginLabel(const QString& label);
    bool cancelFlag() const { return m_cancel->load(std::memory_order_relaxed); }
    void setCancelFlag(bool set) { m_cancel->store(set, std::memory_order_relaxed); }

    BrowserLocation location() const { return m_location; }
    int historyCount() const { return int(m_history.size()); }
    int historyIndex() const { return m_historyIndex; }
    const QList<BrowserLocation>& history() const { return m_history; }
    QString locationTitle() const { return m_location.heading(); }
    QString locationSubtitle() const { return m_location.subtitle(); }
    QString rootPath() const { return m_location.root.toLocalFile(); }
    bool isSearch() const { return m_location.kind == BrowserLocation::search; }
    bool isFolder() const { return m_location.kind == BrowserLocation::folder; }
    bool loading() const { return m_loading; }
    qint64 scannedCount() const { return m_scanned; }
    double scannedCountValue() const { return double(m_scanned); }
    int matchCount() const { return m_matchCount; }
    int refusedCount() const { return m_refused; }
    bool canGoBack() const { return m_historyIndex > 0; }
    bool canGoForward() const { return m_historyIndex + 1 < m_history.size(); }
    bool truncated() const { return m_truncated; }
    const QList<BrowserEntry>& entries() const { return m_entries; }
    int entryCount() const { return int(m_entries.size()); }

    // Cuts the forward history, appends the location, takes the title when one is given, fills
    // the screen and loads it.
    Q_INVOKABLE void show(const BrowserLocation& location, const QString& title = {});
    Q_INVOKABLE void showFolder(const QUrl& folder, const QString& title = {});
    Q_INVOKABLE void showFolderPath(const QString& path) { show(BrowserLocation::ofFolder(path)); }
    // Root: the given one, else the first path's folder, else the current root.
    Q_INVOKABLE void openResults(const QStringList& paths, const QString& title,
                                 const QString& highlight = {}, const QUrl& root = {});
    // Makes the location current and loads it, leaving the history alone.
    void apply(const BrowserLocation& location);
    Q_INVOKABLE void refresh() { apply(m_location); }
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    Q_INVOKABLE void up();
    Q_INVOKABLE void cancelSearch() { setCancelFlag(true); }
    Q_INVOKABLE void deactivate();

    // --- filters, counts and sorting
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    BrowserSort sortKey() const { return m_sort; }
    QString sortTitle() const { return BrowserSorts::rawValue(m_sort); }
    bool ascending() const { return m_ascending; }
    void setSort(BrowserSort key, bool ascending);
    Q_INVOKABLE void sortBy(const QString& title);
    void sortBy(BrowserSort key);
    const QSet<FileCategory>& typeFilter() const { return m_typeFilter; }
    const QSet<QString>& extFilter() const { return m_extFilter; }
    const QSet<int>& ageFilter() const { return m_ageFilter; }
    const QSet<int>& sizeFilter() const { return m_sizeFilter; }
    void setTypeFilter(const QSet<FileCategory>& s);
    void setExtFilter(const QSet<QString>& s);
    void setAgeFilter(const QSet<int>& s);
    void setSizeFilter(const QSet<int>& s);
    Q_INVOKABLE void toggleChip(const QString& group, const QString& key);
    Q_INVOKABLE void clearFilters();

    QList<BrowserEntry> searchScoped() const;
    // The filtered and sorted list, as positions in `entries`; cached until an input changes.
    const std::vector<int>& visibleIndexes() const;
    QList<BrowserEntry> visible() const;
    bool hasFilters() const;
    qint64 visibleSize() const;
    int visibleCount() const { return int(visibleIndexes().size()); }
    QAbstractItemModel* visibleModel() const;
    QMap<FileCategory, int> typeCounts() const;
    QHash<QString, int> extCounts() const;
    QMap<int, int> ageCounts() const;
    QMap<int, int> sizeCounts() const;
    QStringList topExtensions(int limit) const;
    // The filter bar's chips in order: group ("type", "ext", "age", "size"), key, label, count,
    // help, selected.
    Q_INVOKABLE QVariantList chips() const;
    QString summary() const;

    // --- selection
    const QSet<QString>& selection() const { return m_selection; }
    void setSelection(const QSet<QString>& s);
    Q_INVOKABLE void setSelectionList(const QStringList& paths);
    Q_INVOKABLE QStringList selectionList() const;
    Q_INVOKABLE void clearSelection() { setSelection({}); }
    Q_INVOKABLE bool isSelected(const QString& path) const { return m_selection.contains(path); }
    int selectionCount() const { return int(m_selection.size()); }
    QList<BrowserEntry> selectedEntries() const;
    QString selectionSummary() const;
    bool canPreview() const;
    bool allVisibleSelected() const;
    // The list's click rules; the new anchor is returned (the view keeps it).
    Q_INVOKABLE QString handleClick(const QString& path, bool shift, bool command, const QString& anchor);
    Q_INVOKABLE QString toggleSelect(const QString& path);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE QString hint() const;

    // --- outside the application
    // Asks first when `confirm` (the prompt properties; answerTrash replies), then moves on a
    // worker; `done` gets the paths moved, in the order given.
    void moveToTrash(const QStringList& paths, bool confirm,
                     std::function<void(const QStringList&)> done = {});
    Q_INVOKABLE void trash(const QStringList& paths) { moveToTrash(paths, true); }
    Q_INVOKABLE void trashSelection() { moveToTrash(selectionList(), true); }
    Q_INVOKABLE void answerTrash(bool accepted);
    Q_INVOKABLE void dismissFailure();
    QString trashPromptTitle() const { return m_prompt ? m_prompt->title : QString(); }
    QString trashPromptText() const;
    bool trashPromptOpen() const { return bool(m_prompt); }
    QString failureTitle() const { return m_failureTitle; }
    QString failureText() const { return m_failureText; }
    Q_INVOKABLE void reveal(const QStringList& paths) const;
    Q_INVOKABLE void openPaths(const QStringList& paths) const;
    // The selected files in list order; false when there are none or the preview did not show.
    Q_INVOKABLE bool quickLookSelected() const;
    Q_INVOKABLE bool quickLookPath(const QString& path) const;

    // Replaces the loaded list as a finished load does.
    void setEntries(QList<BrowserEntry> entries);
    // The entries a move to the Trash took away leave the list, as they left the disk.
    void dropEntries(const QStringList& moved);
    // The entries below a folder whose contents were deleted in place that are no longer there.
    void dropDeleted(const QString& folder);
    void takeBack(const QStringList& restored);

    // --- start-up keys (StorageBrowserStartup reads them)
    Q_INVOKABLE bool applyDebugFlags();
    static std::optional<StorageFilterSpec> parseSpec(const QString& text);
    // Paths for display, the home folder written "~".
    static QString abbrev(const QString& path);

signals:
    void isActiveChanged();
    void originLabelChanged();
    void locationChanged();
    void loadingChanged();
    void countsChanged();
    void entriesChanged();
    void filtersChanged();
    void visibleChanged();
    void summaryChanged();
    void selectionChanged();
    void trashPromptChanged();
    void failureChanged();

private:
    struct Prompt {
        int serial = 0;
        QStringList paths;
        QString title;
        qint64 total = 0;
    };
    void dropVisible();
    void setLoading(bool loading);
    void runTrash(const QStringList& paths, std::function<void(const QStringList&)> done);
    void finishTrash(const QStringList& moved, int failures, int noTrash, int unsafe,
                     const std::function<void(const QStringList&)>& done);
    bool order(const BrowserEntry& a, const BrowserEntry& b) const;

    Options m_options;
    bool m_active = false;
    QString m_originLabel;
    // Shared with the workers, which may outlive the engine.
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
    BrowserLocation m_location;
    QList<BrowserLocation> m_history;
    int m_historyIndex = -1;
    QList<BrowserEntry> m_entries;
    bool m_loading = false;
    qint64 m_scanned = 0;
    int m_matchCount = 0;
    int m_refused = 0;
    bool m_truncated = false;

    QString m_query;
    QSet<FileCategory> m_typeFilter;
    QSet<QString> m_extFilter;
    QSet<int> m_ageFilter;
    QSet<int> m_sizeFilter;
    BrowserSort m_sort = BrowserSort::size;
    bool m_ascending = false;
    mutable std::optional<std::vector<int>> m_visibleCache;
    QSet<QString> m_selection;
    BrowserEntryModel* m_model = nullptr;

    std::unique_ptr<Prompt> m_prompt;
    std::function<void(const QStringList&)> m_pendingDone;
    int m_promptSerial = 0;
    QString m_clickAnchor;
    QString m_failureTitle;
    QString m_failureText;
};
