/*
 * Runs the Processes page: monitor samples, settings and user actions come in, and filled list
 * models, header texts and inspector panels go out. Most paths end in refresh(), which builds a
 * query from the present state, updates the shown tab's list and announces texts, menus and panels
 * that changed. Tab, filter and columns live in the settings, while search, sort and selection
 * live in the object. Selections are kept as a pid or group id and looked up in the latest sample
 * at each use. Samplers are retained and released in pairs, between appear() and disappear().
 */
#include "Core/Processes/ProcessesPage.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/GPUClientMonitor.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Processes/AppNetworkMonitor.h"
#include "Core/Processes/ProcessInspectorPanel.h"
#include "Core/Processes/ProcessLists.h"
#include "Core/Processes/ProcessQuitFlow.h"
#include "Platform/Kernel/LinuxProcesses.h"

#include <QTimer>
#include <unistd.h>

namespace {
// These names are also the values stored for the tab setting, so a changed name makes an older
// stored one unknown, and shownTab() then falls back to Apps.
const QString kApps = QStringLiteral("Apps");
const QString kAll = QStringLiteral("All processes");
const QString kGPU = QStringLiteral("GPU");

// Fills in only what the caller left unset. The text and clipboard callbacks copyText and reveal
// stay empty when not given, so their users test them before calling.
ProcessesPage::Options withDefaults(ProcessesPage::Options o, QObject* page) {
    if (!o.processes) o.processes = SystemMonitor::shared().processes();
    if (!o.network) o.network = SystemMonitor::shared().appNetwork();
    if (!o.gpu) o.gpu = &GPUClientMonitor::shared();
    if (!o.settings) o.settings = &Settings::shared();
    if (!o.loginName) o.loginName = [] { return ProcessesPage::loginName(); };
    if (!o.selectProcess)
        o.selectProcess = [] { return Settings::shared().string(QLatin1String(SettingKey::selectProcess)); };
    // The page is the timer's context object: if it is destroyed before the time is up, the
    // callback, which holds a bare pointer to the page, is not run.
    if (!o.later)
        o.later = [page](int ms, std::function<void()> fn) { QTimer::singleShot(ms, page, std::move(fn)); };
    if (!o.now) o.now = [] { return QDateTime::currentDateTime(); };
    return o;
}
} // namespace

// The order matters as well as the names: refresh() and dropHiddenSelection() find Tree at index 2
// and Recently ended at index 4.
const QStringList& ProcessesPage::tabs() {
    static const QStringList list = {kApps, kAll, QStringLiteral("Tree"), kGPU,
                                     QStringLiteral("Recently ended")};
    return list;
}

QString ProcessesPage::loginName() {
    // The account this program runs as stays the same: the user database is read once. An
    // account the database does not know is named by its number, as the process listing names
    // its processes, so "Mine" still finds them.
    static const QString name = Platform::userName(qint64(::getuid()));
    return name;
}

ProcessesPage::ProcessesPage(QObject* parent) : ProcessesPage(Options{}, parent) {}

// The options are completed first because the lists' callback reads m_options.processes, which is
// null until withDefaults has run. The initializers follow the declaration order in the class, so
// m_options must stay declared ahead of the parts.
ProcessesPage::ProcessesPage(Options options, QObject* parent)
    : QObject(parent), m_options(withDefaults(std::move(options), this)),
      m_lists(std::make_unique<ProcessLists>([this] { return m_options.processes->energyInWatts(); })),
      m_panel(std::make_unique<ProcessInspectorPanel>(m_options.loader)),
      m_quit(std::make_unique<ProcessQuitFlow>(m_options.signaller)) {
    // Every state change also rebuilds the column menu, list columns and GPU cards, so code that
    // emits stateChanged need not call updateLists itself.
    connect(this, &ProcessesPage::stateChanged, this, &ProcessesPage::updateLists);
    updateLists();
    ProcessMonitor* procs = m_options.processes;
    connect(procs, &ProcessMonitor::lastUpdateChanged, this, &ProcessesPage::sampled);
    connect(procs, &ProcessMonitor::recentlyEndedChanged, this, &ProcessesPage::refresh);
    // Network and GPU figures arrive on their own clocks. They cause a refresh only while the list
    // that shows them is in front; otherwise the next refresh of that list picks them up.
    connect(m_options.network, &AppNetworkMonitor::byPidChanged, this, [this] {
        if (shownTab() == kAll && hasColumn(QStringLiteral("network"))) refresh();
    });
    connect(m_options.gpu, &GPUClientMonitor::lastUpdateChanged, this, [this] {
        if (shownTab() == kGPU) refresh();
    });
    connect(&m_panel->loader(), &ProcessDetailLoader::infoChanged, this, &ProcessesPage::refreshPanels);
    // The setters for filter and columns only write the setting and rely on this watch for the
    // rest. The refresh comes before dropHiddenSelection(), which looks for the selection in the
    // lists as just filled.
    m_options.settings->watch(
        {SettingKey::processesTab, SettingKey::processesFilter, SettingKey::processesColumns}, this, [this] {
            emit stateChanged();
            updateNetworkSampler();
            updateGPUSampler();
            refresh();
            dropHiddenSelection();
        });
    // Units change how figures are written, not which rows are listed or their order, so the rows
    // are redrawn without a new query.
    m_options.settings->watch(SettingKey::units(), this, [this] {
        m_lists->rows->refreshAll();
        m_lists->apps->refreshAll();
    });
    refresh();
}

// A page destroyed while on screen still gives back the samplers it holds; their retain counts
// would otherwise stay up for good.
ProcessesPage::~ProcessesPage() {
    if (m_onScreen) disappear();
}

// ---- state ------------------------------------------------------------------------------

QString ProcessesPage::tab() const {
    const QVariant v = m_options.settings->object(SettingKey::processesTab);
    return v.isValid() ? Settings::toText(v) : kApps;
}

// Choosing the tab already shown does nothing once it is stored. With nothing stored, choosing
// Apps still writes it, although tab() reads the same before and after.
void ProcessesPage::setTab(const QString& tab) {
    if (tab == this->tab() && m_options.settings->object(SettingKey::processesTab).isValid()) return;
    m_options.settings->set(SettingKey::processesTab, tab);
    onTabChanged();
}

// A sort key and a selection belong to the tab they were made in, so both are cleared before the
// new tab's list is filled. The refresh then queries with the default order.
void ProcessesPage::onTabChanged() {
    m_sort = SortOrder{};
    setSelectionTo(std::nullopt, std::nullopt);
    updateNetworkSampler();
    updateGPUSampler();
    emit stateChanged();
    refresh();
}

QString ProcessesPage::filter() const {
    const QVariant v = m_options.settings->object(SettingKey::processesFilter);
    return v.isValid() ? Settings::toText(v) : QStringLiteral("All");
}

// Unlike setTab, this writes nothing when the default is chosen while no value is stored: the
// filter already reads All.
void ProcessesPage::setFilter(const QString& filter) {
    if (filter == this->filter()) return;
    m_options.settings->set(SettingKey::processesFilter, filter);
}

QString ProcessesPage::columns() const {
    const QVariant v = m_options.settings->object(SettingKey::processesColumns);
    return v.isValid() ? Settings::toText(v) : ProcessColumns::write(ProcessColumns::standard());
}

void ProcessesPage::setColumns(const QString& text) {
    if (text == columns() && m_options.settings->object(SettingKey::processesColumns).isValid()) return;
    m_options.settings->set(SettingKey::processesColumns, text);
}

void ProcessesPage::setSearch(const QString& search) {
    if (search == m_search) return;
    m_search = search;
    emit stateChanged();
    refresh();
    dropHiddenSelection();
}

// Relies on the shown list being up to date, so callers refresh first. Only Apps, All processes
// and Tree are checked; the other two tabs leave the selections alone. Each half is cleared on its
// own, and the other is passed back unchanged.
void ProcessesPage::dropHiddenSelection() {
    // A filter or search that hides the selected process or app closes its inspector: Quit must
    // never stand beside a process the list no longer shows.
    const QString t = shownTab();
    if (m_selection && (t == kAll || t == tabs()[2])) {
        const bool shown = t == kAll ? m_lists->rows->positions().contains(*m_selection)
                                     : m_lists->tree->positions().contains(*m_selection);
        if (!shown) setSelectionTo(std::nullopt, m_groupSelection);
    }
    if (m_groupSelection && t == kApps && !m_lists->apps->positions().contains(*m_groupSelection))
        setSelectionTo(m_selection, std::nullopt);
}

void ProcessesPage::setShowIdleGPU(bool on) {
    if (on == m_showIdleGPU) return;
    m_showIdleGPU = on;
    emit stateChanged();
    refresh();
}

QVariant ProcessesPage::selectionValue() const {
    return m_selection ? QVariant(*m_selection) : QVariant();
}

QVariant ProcessesPage::groupSelectionValue() const {
    return m_groupSelection ? QVariant(*m_groupSelection) : QVariant();
}

QVariantMap ProcessesPage::confirmation() const {
    return m_quit->confirmation();
}

KeyedListModel* ProcessesPage::appsModel() const {
    return m_lists->apps.get();
}
KeyedListModel* ProcessesPage::rowsModel() const {
    return m_lists->rows.get();
}
KeyedListModel* ProcessesPage::treeModel() const {
    return m_lists->tree.get();
}
KeyedListModel* ProcessesPage::gpuModel() const {
    return m_lists->gpu.get();
}
KeyedListModel* ProcessesPage::endedModel() const {
    return m_lists->ended.get();
}

// Takes all the choices at one moment, so the list filled from it is filtered, searched and sorted
// by one consistent set. It is built again for each refresh and never kept.
ProcessQuery ProcessesPage::query() const {
    ProcessQuery q;
    q.filter = filter();
    q.search = m_search;
    q.columns = ProcessColumns::read(columns());
    q.sort = m_sort;
    q.loginName = m_options.loginName();
    q.energyInWatts = m_options.processes->energyInWatts();
    return q;
}

// ---- derived ----------------------------------------------------------------------------

QString ProcessesPage::shownTab() const {
    const QString t = tab();
    return tabs().contains(t) ? t : kApps;
}

QString ProcessesPage::subtitle() const {
    return QString::number(ProcessDerivation::appCount(m_options.processes->groups())) + " apps · " +
           QString::number(m_options.processes->rows().size()) + " processes · CPU is % of the whole CPU";
}

QString ProcessesPage::energyCaption() const {
    if (m_options.processes->energyInWatts()) return QStringLiteral("Energy = watts used now");
    return QStringLiteral("Energy = CPU use of one core (this system reports no energy use per app)");
}

QString ProcessesPage::energyTitle() const {
    return ProcessColumns::energyTitle(m_options.processes->energyInWatts());
}

// Having no rows at all is taken as the first sample not having arrived yet.
bool ProcessesPage::loading() const {
    return m_options.processes->rows().isEmpty();
}

int ProcessesPage::tableMinWidth() const {
    return ProcessColumns::tableMinWidth(ProcessColumns::read(columns()));
}

bool ProcessesPage::hasColumn(const QString& key) const {
    return ProcessColumns::read(columns()).contains(key);
}

QVariantMap ProcessesPage::shownColumns() const {
    const auto set = ProcessColumns::read(columns());
    QVariantMap out;
    for (const QString& key : ProcessColumns::all())
        out.insert(key, set.contains(key));
    return out;
}

QVariantList ProcessesPage::builtColumnMenu() const {
    const auto set = ProcessColumns::read(columns());
    const bool watts = m_options.processes->energyInWatts();
    QVariantList out;
    for (const QString& key : ProcessColumns::all())
        out << QVariantMap{
            {"key", key}, {"label", ProcessColumns::label(key, watts)}, {"checked", set.contains(key)}};
    return out;
}

QVariantList ProcessesPage::builtListColumns() const {
    QVariantList out;
    for (const auto& c :
         ProcessColumns::listColumns(ProcessColumns::read(columns()), m_options.processes->energyInWatts()))
        out << QVariantMap{{"key", c.key}, {"title", c.title}, {"width", c.width}, {"trailing", c.trailing}};
    return out;
}

// Utilization is a fraction: 0.42 gives the caption "42% busy", a busy value of 42 and an active
// card, while 0.02 is below the 0.03 threshold and leaves the card inactive. Without a known load
// the caption starts with a dash, and memory in use is still added when reported.
QVariantList ProcessesPage::builtGPUCards() const {
    QVariantList out;
    int position = 0;
    for (const GPUInfo& g : m_options.gpu->gpus()) {
        QString caption =
            g.loadKnown ? QString::asprintf("%.0f%% busy", g.utilization * 100) : QStringLiteral("—");
        if (g.memoryUsed) caption += " · " + Fmt::mem(double(*g.memoryUsed)) + " video memory in use";
        // Two GPUs of one model are two cards: identified by position and name.
        out << QVariantMap{{"id", QString::number(position++) + "|" + g.name},
                           {"name", g.name},
                           {"active", g.utilization > 0.03},
                           {"busy", g.utilization * 100},
                           {"caption", caption}};
    }
    return out;
}

bool ProcessesPage::gpuReports() const {
    return m_options.gpu->reportsUsage();
}

QString ProcessesPage::gpuEmptyText() const {
    // An update time no later than the first day of year 1 means no reading has come in, so the
    // text says it is still reading instead of claiming that no app uses the GPU.
    const QDateTime never(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    if (m_options.gpu->lastUpdate() <= never) return QStringLiteral("Reading the graphics processors…");
    return m_search.trimmed().isEmpty() ? QStringLiteral("No apps are using the GPU right now")
                                        : QStringLiteral("No app using the GPU matches the search");
}

QString ProcessesPage::gpuFootnote() const {
    if (gpuReports())
        return QStringLiteral(
            "GPU % is how much of a GPU's time each app used over the last couple of seconds. "
            "\"Using now\" names the GPU that app is keeping busy.");
    return QStringLiteral(
        "This computer isn't reporting GPU time per app, so only which apps are connected to a "
        "GPU is shown. The bars above show how busy each GPU is.");
}

QVariantList ProcessesPage::cpuHistory() const {
    return m_panel->cpuHistoryValues();
}

const History& ProcessesPage::selectedCpuHistory() const {
    return m_panel->cpuHistory();
}

ProcessDetailLoader& ProcessesPage::loader() {
    return m_panel->loader();
}

QVariantMap ProcessesPage::processPanel() const {
    return m_panel->processPanel();
}

QVariantMap ProcessesPage::groupPanel() const {
    return m_panel->groupPanel();
}

// Returns a copy, completed with the network figures for the chosen columns, so it stays valid
// when the monitor replaces its rows. A selected process missing from the latest sample gives
// none, though its pid is still held in m_selection.
std::optional<ProcessRow> ProcessesPage::selectedRow() const {
    if (!m_selection) return std::nullopt;
    for (const ProcessRow& r : m_options.processes->rows())
        if (r.pid == *m_selection)
            return ProcessDerivation::withNetwork(r, ProcessColumns::read(columns()),
                                                  m_options.network->byPid());
    return std::nullopt;
}

std::optional<AppGroup> ProcessesPage::selectedGroup() const {
    if (!m_groupSelection) return std::nullopt;
    for (const AppGroup& g : m_options.processes->groups())
        if (g.id == *m_groupSelection) return g;
    return std::nullopt;
}

// Fills only the shown tab's list; the others keep their old contents until their tab is opened,
// which refreshes again. The order inside counts: cells are set up before rows are updated, and
// the tree count is set before the derived texts are compared, since it is one of them.
void ProcessesPage::refresh() {
    const ProcessQuery q = query();
    // The figures' cells follow the chosen columns and the energy unit: a change redraws every row.
    m_lists->followCells(q.columns, q.energyInWatts);
    const QString t = shownTab();
    ProcessMonitor* procs = m_options.processes;
    ProcessLists& lists = *m_lists;
    // The current positions are handed to the derivation along with the new data, so it has to be
    // called before the model takes the update.
    if (t == kApps)
        lists.updateApps(ProcessDerivation::groups(procs->groups(), q, lists.apps->positions()));
    else if (t == kAll) {
        // Every row, changed by the sample or not, reads its age at this one moment.
        lists.stampRows(m_options.now());
        lists.rows->update(ProcessDerivation::filteredRows(procs->rows(), q, m_options.network->byPid(),
                                                           lists.rows->positions()));
    } else if (t == kGPU)
        lists.gpu->update(GPUAppRows::shown(
            GPUAppRows::build(m_options.gpu->clients(), procs->groups(), m_options.gpu->percent()), m_search,
            m_showIdleGPU, m_options.gpu->percent().isEmpty()));
    if (t == tabs()[2]) {
        const QList<TreeRow> tree = ProcessTree::build(procs->rows(), ProcessMatcher(q));
        lists.tree->update(tree);
        m_treeCount = QString::number(tree.size()) + " processes";
    }
    // Goes through the monitor's list from back to front, so the last entry there is the first one
    // shown.
    if (t == tabs()[4]) {
        // The search field sits above every tab, so it narrows this one too, by name as elsewhere.
        const SearchText endedText(m_search);
        QList<EndedProcess> ended;
        for (auto it = procs->recentlyEnded().crbegin(); it != procs->recentlyEnded().crend(); ++it)
            if (endedText.foundIn(it->name)) ended << *it;
        lists.ended->update(ended);
    }
    emit listsUpdated();
    // The header texts and captions are announced only when one of them reads differently: a
    // sample usually changes none of them.
    if (QVariantList d = derivedValues(); d != m_derived) {
        // Stored before the signal goes out, so a handler that causes another refresh compares
        // against the new texts and does not announce them twice.
        m_derived = std::move(d);
        emit derivedChanged();
    }
    updateLists();
    refreshPanels();
}

int ProcessesPage::appCellsRole() const {
    return m_lists->apps->roleOf(QStringLiteral("cells"));
}

// Must hold every property whose notifier is derivedChanged. One left out could change without a
// signal, and its view would keep the old text.
QVariantList ProcessesPage::derivedValues() const {
    return {subtitle(),  energyCaption(), energyTitle(),  loading(),
            treeCount(), gpuReports(),    gpuEmptyText(), gpuFootnote()};
}

// Each list is rebuilt and compared with the one last handed out, and its signal follows only on a
// difference. The new list is stored first, because the property getters return the stored one.
void ProcessesPage::updateLists() {
    if (QVariantList menu = builtColumnMenu(); menu != m_columnMenu) {
        m_columnMenu = std::move(menu);
        emit columnMenuChanged();
    }
    if (QVariantList shown = builtListColumns(); shown != m_listColumns) {
        m_listColumns = std::move(shown);
        emit listColumnsChanged();
    }
    if (QVariantList cards = builtGPUCards(); cards != m_gpuCards) {
        m_gpuCards = std::move(cards);
        emit gpuCardsChanged();
    }
}

// Runs after each refresh and selection change, passing both selections as they stand in the
// latest sample; the signal goes out only when the panel's update returns true.
void ProcessesPage::refreshPanels() {
    if (m_panel->update(selectedRow(), selectedGroup(), m_options.processes->energyInWatts(),
                        m_options.loginName()))
        emit panelChanged();
}

// The panel is handed the selected row here, once per monitor update, and not in refresh(), which
// also runs for searches, sorts and column changes that bring no new sample.
void ProcessesPage::sampled() {
    if (const auto row = selectedRow()) m_panel->sampled(*row);
    // The energy unit and the start times' ages change every row's texts.
    refresh();
}

// ---- samplers ---------------------------------------------------------------------------

void ProcessesPage::appear() {
    if (m_onScreen) return;
    m_onScreen = true;
    m_options.processes->retain();
    updateNetworkSampler();
    updateGPUSampler();
    checkSelectProcess();
}

void ProcessesPage::disappear() {
    if (!m_onScreen) return;
    m_onScreen = false;
    m_options.processes->release();
    if (m_netRetained) {
        m_options.network->release();
        m_netRetained = false;
    }
    if (m_gpuRetained) {
        m_options.gpu->release();
        m_gpuRetained = false;
    }
}

// Compares what is wanted with what is held and acts only on a difference, so it can be called
// after any change without upsetting the retain count. Per-app network use is sampled only while
// its column is on screen.
void ProcessesPage::updateNetworkSampler() {
    const bool wanted = m_onScreen && tab() == kAll && hasColumn(QStringLiteral("network"));
    if (wanted && !m_netRetained) {
        m_options.network->retain();
        m_netRetained = true;
    } else if (!wanted && m_netRetained) {
        m_options.network->release();
        m_netRetained = false;
    }
}

void ProcessesPage::updateGPUSampler() {
    const bool wanted = m_onScreen && tab() == kGPU;
    if (wanted && !m_gpuRetained) {
        m_options.gpu->retain();
        m_gpuRetained = true;
    } else if (!wanted && m_gpuRetained) {
        m_options.gpu->release();
        m_gpuRetained = false;
    }
}

// Opens the inspector of a process named at launch, in two timed steps. After 2 seconds the first
// row whose name contains the text is picked; if none does, nothing is selected and there is no
// second try.
void ProcessesPage::checkSelectProcess() {
    const QString text = m_options.selectProcess();
    if (text.isEmpty()) return;
    m_options.later(2000, [this, text] {
        const SearchText needle(text);
        for (const ProcessRow& r : m_options.processes->rows()) {
            if (!needle.foundIn(r.name)) continue;
            // The pid is copied because the row belongs to the monitor and may be gone when the
            // second timer fires.
            const qint32 pid = r.pid;
            // Changing the tab clears the selection, so the process has to be selected after it.
            setTab(kAll);
            m_options.later(400, [this, pid] { selectProcess(pid); });
            return;
        }
    });
}

// ---- selection and actions --------------------------------------------------------------

void ProcessesPage::setSelectionTo(std::optional<qint32> pid, std::optional<QString> group) {
    const bool processChanged = pid != m_selection;
    if (!processChanged && group == m_groupSelection) return;
    m_selection = pid;
    m_groupSelection = group;
    // The panel learns of a new process before the signal, so handlers find it already switched.
    // Changing only the group skips this. The row is looked up after m_selection is set, and is
    // none when the pid is not in the sample.
    if (processChanged) m_panel->processSelected(selectedRow());
    emit selectionChanged();
    refreshPanels();
}

void ProcessesPage::selectProcess(int pid) {
    setSelectionTo(qint32(pid), std::nullopt);
}

void ProcessesPage::selectGroup(const QString& id) {
    setSelectionTo(std::nullopt, id);
}

// A process inspector with a live row closes first; otherwise the app's closes. Selecting either
// one clears the other, so normally just one is open.
void ProcessesPage::closeInspector() {
    if (selectedRow())
        setSelectionTo(std::nullopt, m_groupSelection);
    else
        setSelectionTo(m_selection, std::nullopt);
}

// The sort is not a setting, so no watch follows it up and the refresh has to be made here.
void ProcessesPage::headerClicked(const QString& key) {
    m_sort = m_sort.clicked(key);
    emit stateChanged();
    refresh();
}

// Starts from the parsed set, so the stored text is always written anew from it. The redraw comes
// from the settings watch.
void ProcessesPage::toggleColumn(const QString& key) {
    auto set = ProcessColumns::read(columns());
    if (set.contains(key))
        set.remove(key);
    else
        set.insert(key);
    setColumns(ProcessColumns::write(set));
}

void ProcessesPage::showAllColumns() {
    setColumns(ProcessColumns::all().join(u','));
}

void ProcessesPage::resetColumns() {
    setColumns(ProcessColumns::write(ProcessColumns::standard()));
}

// Hands over copies of the selected row and app, so the pending question keeps what it was asked
// about even if the selection or the sample changes meanwhile.
void ProcessesPage::requestQuit(bool force) {
    if (m_quit->ask(force, selectedRow(), selectedGroup())) emit confirmationChanged();
}

// The question is taken out before anything is sent, and its removal is announced for a refusal
// too, so the dialog closes either way. An answer with no question pending does nothing.
void ProcessesPage::answerConfirmation(bool accepted) {
    const auto p = m_quit->take();
    if (!p) return;
    emit confirmationChanged();
    if (!accepted) return;
    const ProcessQuitFlow::Outcome outcome = m_quit->send(*p);
    if (!outcome.done) {
        setMessage(outcome.message);
    } else if (p->group) {
        if (m_groupSelection == p->app.id) setSelectionTo(m_selection, std::nullopt);
    } else if (m_selection == p->row.pid) {
        setSelectionTo(std::nullopt, m_groupSelection);
    }
}

// The same text twice in a row is announced once. Dismissing empties it, so a later failure with
// the same wording shows again.
void ProcessesPage::setMessage(const QString& m) {
    if (m == m_message) return;
    m_message = m;
    emit messageChanged();
}

void ProcessesPage::dismissMessage() {
    setMessage({});
}

// Does nothing without a callback or when the selection yields no path.
void ProcessesPage::reveal() {
    if (!m_options.reveal) return;
    if (const QString path = ProcessInspectorPanel::revealPath(selectedRow(), selectedGroup());
        !path.isEmpty())
        m_options.reveal(path);
}

// Copies details of a selected process only; a selected app has no row, so nothing reaches the
// clipboard.
void ProcessesPage::copyInfo() {
    const auto row = selectedRow();
    if (!row || !m_options.copyText) return;
    m_options.copyText(m_panel->copyText(*row));
}
