#pragma once
// One Processes page on screen: its tab, filter, columns, search, sort and selections, the
// samplers it holds and the query that fills its lists; the lists themselves, the inspector
// panel and the quit flow are parts it owns (ProcessLists, ProcessInspectorPanel, ProcessQuitFlow).
#include "Core/Base/History.h"
#include "Core/Processes/ProcessDerivation.h"
#include "Core/Processes/ProcessDetailLoader.h"
#include "Core/Processes/ProcessMonitor.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class AppNetworkMonitor;
class GPUClientMonitor;
class KeyedListModel;
class ProcessInspectorPanel;
class ProcessLists;
class ProcessQuitFlow;
class Settings;

class ProcessesPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY stateChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY stateChanged)
    Q_PROPERTY(QString columns READ columns WRITE setColumns NOTIFY stateChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY stateChanged)
    Q_PROPERTY(QString sortKey READ sortKey NOTIFY stateChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY stateChanged)
    Q_PROPERTY(bool showIdleGPU READ showIdleGPU WRITE setShowIdleGPU NOTIFY stateChanged)
    Q_PROPERTY(QVariant selection READ selectionValue NOTIFY selectionChanged)
    Q_PROPERTY(QVariant groupSelection READ groupSelectionValue NOTIFY selectionChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QVariant confirmation READ confirmationValue NOTIFY confirmationChanged)
    Q_PROPERTY(QObject* apps READ appsModel CONSTANT)
    // The role of the Apps rows that holds their figures' cells.
    Q_PROPERTY(int appCellsRole READ appCellsRole CONSTANT)
    Q_PROPERTY(QObject* rows READ rowsModel CONSTANT)
    Q_PROPERTY(QObject* tree READ treeModel CONSTANT)
    Q_PROPERTY(QObject* gpu READ gpuModel CONSTANT)
    Q_PROPERTY(QObject* ended READ endedModel CONSTANT)
    // Worked out again after every sample and state change.
    Q_PROPERTY(QString shownTab READ shownTab NOTIFY stateChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY derivedChanged)
    Q_PROPERTY(QString energyCaption READ energyCaption NOTIFY derivedChanged)
    Q_PROPERTY(QString energyTitle READ energyTitle NOTIFY derivedChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY derivedChanged)
    Q_PROPERTY(int tableMinWidth READ tableMinWidth NOTIFY stateChanged)
    Q_PROPERTY(QVariant shownColumns READ shownColumnsValue NOTIFY stateChanged)
    Q_PROPERTY(QVariantList columnMenu READ columnMenu NOTIFY columnMenuChanged)
    // The process list's columns after its name, in order, as {key, title, width, trailing}: its
    // header cells and its rows' cells are both laid out from this one list.
    Q_PROPERTY(QVariantList listColumns READ listColumns NOTIFY listColumnsChanged)
    Q_PROPERTY(QString treeCount READ treeCount NOTIFY derivedChanged)
    Q_PROPERTY(QVariantList gpuCards READ gpuCards NOTIFY gpuCardsChanged)
    Q_PROPERTY(bool gpuReports READ gpuReports NOTIFY derivedChanged)
    Q_PROPERTY(QString gpuEmptyText READ gpuEmptyText NOTIFY derivedChanged)
    Q_PROPERTY(QString gpuFootnote READ gpuFootnote NOTIFY derivedChanged)
    Q_PROPERTY(QVariant processPanel READ processPanelValue NOTIFY panelChanged)
    Q_PROPERTY(QVariant groupPanel READ groupPanelValue NOTIFY panelChanged)
    Q_PROPERTY(QVariantList cpuHistory READ cpuHistory NOTIFY panelChanged)

public:
    struct Options {
        ProcessMonitor* processes = nullptr;  // default: the monitor's
        AppNetworkMonitor* network = nullptr; // default: the monitor's
        GPUClientMonitor* gpu = nullptr;      // default: the shared one
        Settings* settings = nullptr;         // default: the shared one
        ProcessDetailLoader::Options loader;
        ProcessMonitor::Signaller signaller;                      // default: the kernel's, start time checked
        std::function<QString()> loginName;                       // default: the password entry of getuid()
        std::function<QString()> selectProcess;                   // default: the launch argument
        std::function<void(int ms, std::function<void()>)> later; // default: a main-thread timer
        std::function<void(const QString&)> copyText;             // the clipboard; none: nothing is copied
        std::function<void(const QString&)> reveal;               // an absolute path that exists
        std::function<QDateTime()> now;                           // default: the clock
    };

    explicit ProcessesPage(QObject* parent = nullptr);
    explicit ProcessesPage(Options options, QObject* parent = nullptr);
    ~ProcessesPage() override;

    static const QStringList& tabs(); // "Apps", "All processes", "Tree", "GPU", "Recently ended"
    static QString loginName();       // this program's user as the process listing names it

    QString tab() const;
    void setTab(const QString& tab);
    QString filter() const;
    void setFilter(const QString& filter);
    QString columns() const;
    void setColumns(const QString& text);
    QString search() const { return m_search; }
    void setSearch(const QString& search);
    QString sortKey() const { return m_sort.key; }
    bool sortAscending() const { return m_sort.ascending; }
    bool showIdleGPU() const { return m_showIdleGPU; }
    void setShowIdleGPU(bool on);
    std::optional<qint32> selection() const { return m_selection; }
    std::optional<QString> groupSelection() const { return m_groupSelection; }
    QVariant selectionValue() const;
    QVariant groupSelectionValue() const;
    QString message() const { return m_message; }
    QVariantMap confirmation() const;
    QVariant confirmationValue() const { return confirmation(); }

    KeyedListModel* appsModel() const;
    KeyedListModel* rowsModel() const;
    KeyedListModel* treeModel() const;
    KeyedListModel* gpuModel() const;
    KeyedListModel* endedModel() const;

    QString shownTab() const; // the tab whose content shows: a text naming no tab shows Apps
    QString subtitle() const;
    QString energyCaption() const;
    QString energyTitle() const;
    bool loading() const;
    int tableMinWidth() const;
    QVariantList columnMenu() const { return m_columnMenu; }
    QVariantList listColumns() const { return m_listColumns; }
    int appCellsRole() const;
    QVariantMap shownColumns() const; // key → whether it is in the chosen set
    QVariant shownColumnsValue() const { return shownColumns(); }
    QString treeCount() const { return m_treeCount; }
    QVariantList gpuCards() const { return m_gpuCards; }
    bool gpuReports() const;
    QString gpuEmptyText() const;
    QString gpuFootnote() const;
    QVariantMap processPanel() const;
    QVariantMap groupPanel() const;
    // As QML reads them: maps of the panels' texts, empty while no inspector shows.
    QVariant processPanelValue() const { return processPanel(); }
    QVariant groupPanelValue() const { return groupPanel(); }
    QVariantList cpuHistory() const;

    std::optional<ProcessRow> selectedRow() const;
    std::optional<AppGroup> selectedGroup() const;
    const History& selectedCpuHistory() const;
    ProcessDetailLoader& loader();
    bool networkHeld() const { return m_netRetained; }
    bool gpuHeld() const { return m_gpuRetained; }

    // The page comes on screen and leaves it (the view's Observing).
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void selectProcess(int pid);
    Q_INVOKABLE void selectGroup(const QString& id);
    Q_INVOKABLE void closeInspector();
    Q_INVOKABLE void headerClicked(const QString& key);
    Q_INVOKABLE bool hasColumn(const QString& key) const;
    Q_INVOKABLE void toggleColumn(const QString& key);
    Q_INVOKABLE void showAllColumns();
    Q_INVOKABLE void resetColumns();
    // Quit and Force Quit of the inspector shown: both ask first.
    Q_INVOKABLE void requestQuit(bool force);
    Q_INVOKABLE void answerConfirmation(bool accepted);
    Q_INVOKABLE void dismissMessage();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void copyInfo();

signals:
    void stateChanged();
    void selectionChanged();
    void messageChanged();
    void confirmationChanged();
    void derivedChanged();
    // The lists took a new sample (rows moved, came, went or changed).
    void listsUpdated();
    void columnMenuChanged();
    void listColumnsChanged();
    void gpuCardsChanged();
    void panelChanged();

private:
    ProcessQuery query() const;
    void onTabChanged();
    void updateNetworkSampler();
    void updateGPUSampler();
    void sampled();
    void refresh();
    void refreshPanels();
    void checkSelectProcess();
    void setMessage(const QString& m);
    void setSelectionTo(std::optional<qint32> pid, std::optional<QString> group);
    void dropHiddenSelection();

    Options m_options;
    std::unique_ptr<ProcessLists> m_lists;
    std::unique_ptr<ProcessInspectorPanel> m_panel;
    std::unique_ptr<ProcessQuitFlow> m_quit;
    QString m_search;
    SortOrder m_sort;
    bool m_showIdleGPU = false;
    std::optional<qint32> m_selection;
    std::optional<QString> m_groupSelection;
    QString m_message;
    bool m_onScreen = false;
    bool m_netRetained = false;
    bool m_gpuRetained = false;
    QString m_treeCount;
    QVariantList derivedValues() const;
    QVariantList m_derived; // the derived texts as last announced
    // Kept so that a tick with the same menu or cards hands the views nothing new to rebuild.
    QVariantList m_columnMenu, m_listColumns, m_gpuCards;
    QVariantList builtColumnMenu() const;
    QVariantList builtListColumns() const;
    QVariantList builtGPUCards() const;
    void updateLists();
};
