#include "Core/Processes/ProcessesPage.h"

#include "Core/Base/AppIconUrl.h"
#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/GPUClientMonitor.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Processes/AppNetworkMonitor.h"
#include "Core/Processes/KeyedListModel.h"
#include "Core/Processes/ProcessCells.h"
#include "Core/Processes/ProcessExplainer.h"
#include "Core/Processes/ProcessInspector.h"

#include <QTimer>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kTabKey = QStringLiteral("processes.tab");
const QString kFilterKey = QStringLiteral("processes.filter");
const QString kColumnsKey = QStringLiteral("processes.columns");
const QString kApps = QStringLiteral("Apps");
const QString kAll = QStringLiteral("All processes");
const QString kGPU = QStringLiteral("GPU");

QString iconSource(const std::optional<QString>& path) {
    return appIconUrl(path.value_or(QString()));
}

QVariantMap kindFields(ProcessKind kind) {
    return {{"kind", processKindText(kind)},
            {"kindIndex", int(kind)},
            {"kindTooltip", ProcessCells::kindTooltip(kind)}};
}

QVariantMap powerFields(double power, bool watts) {
    return {{"power", ProcessCells::powerText(power, watts)},
            {"powerLevel", int(ProcessCells::powerLevel(power, watts))}};
}

QVariantMap cpuFields(double cpu) {
    return {{"cpu", ProcessCells::cpuText(cpu)}, {"cpuBar", ProcessCells::cpuBarWidth(cpu)}};
}

void merge(QVariantMap& into, const QVariantMap& from) {
    for (auto it = from.begin(); it != from.end(); ++it)
        into.insert(it.key(), it.value());
}

ProcessesPage::Options withDefaults(ProcessesPage::Options o, QObject* page) {
    if (!o.processes) o.processes = SystemMonitor::shared().processes();
    if (!o.network) o.network = SystemMonitor::shared().appNetwork();
    if (!o.gpu) o.gpu = &GPUClientMonitor::shared();
    if (!o.settings) o.settings = &Settings::shared();
    if (!o.loginName) o.loginName = [] { return ProcessesPage::loginName(); };
    if (!o.selectProcess)
        o.selectProcess = [] { return Settings::shared().string(QStringLiteral("selectProcess")); };
    if (!o.later)
        o.later = [page](int ms, std::function<void()> fn) { QTimer::singleShot(ms, page, std::move(fn)); };
    return o;
}

// Only an absolute path that names something on disk is handed on.
bool revealable(const QString& path) {
    struct stat st;
    return path.startsWith(u'/') && ::lstat(path.toLocal8Bit().constData(), &st) == 0;
}
} // namespace

const QStringList& ProcessesPage::tabs() {
    static const QStringList list = {kApps, kAll, QStringLiteral("Tree"), kGPU,
                                     QStringLiteral("Recently ended")};
    return list;
}

QString ProcessesPage::loginName() {
    // The account this program runs as stays the same: the user database is read once.
    static const QString name = [] {
        const passwd* pw = ::getpwuid(::getuid());
        return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
    }();
    return name;
}

ProcessesPage::ProcessesPage(QObject* parent) : ProcessesPage(Options{}, parent) {}

ProcessesPage::ProcessesPage(Options options, QObject* parent)
    : QObject(parent), m_options(withDefaults(std::move(options), this)),
      m_loader(std::make_unique<ProcessDetailLoader>(m_options.loader)) {
    const auto watts = [this] { return m_options.processes->energyInWatts(); };
    // The Apps rows read each field as a role of its own, the figures as one list of cells: a
    // sample announces only what reads differently, and the figures redraw without a binding.
    m_apps = std::make_unique<KeyedList<AppGroup, QString>>(
        [](const AppGroup& g) { return g.id; },
        [this, watts](const AppGroup& g) {
            using ProcessCells::Tone;
            const auto level = ProcessCells::powerLevel(g.power, watts());
            const auto cell = [](const QString& text, int width, Tone tone) {
                return QVariantMap{{"text", text}, {"width", width}, {"color", int(tone)}};
            };
            QVariantList cells{QVariantMap{{"text", ProcessCells::cpuText(g.cpu)},
                                           {"bar", ProcessCells::cpuBarWidth(g.cpu)},
                                           {"width", 90},
                                           {"color", int(Tone::label)}},
                               cell(ProcessCells::memoryText(g), 90, Tone::label),
                               QVariantMap{{"text", ProcessCells::powerText(g.power, watts())},
                                           {"width", 80},
                                           {"color", ProcessCells::energyTone(level)}}};
            if (m_cellColumns.contains(QStringLiteral("disk")))
                cells << cell(ProcessCells::rateText(g.disk), 95, g.disk > 0 ? Tone::label : Tone::tertiary);
            cells << cell(QString::number(g.processes.size()), 80, Tone::secondary);
            if (m_cellColumns.contains(QStringLiteral("user")))
                cells << QVariantMap{
                    {"text", g.user}, {"width", 90}, {"color", int(Tone::secondary)}, {"left", true}};
            return QVariantMap{{"id", g.id},
                               {"name", g.name},
                               {"icon", iconSource(g.iconPath)},
                               {"processes", int(g.processes.size())},
                               {"powerLevel", int(level)},
                               {"cells", cells}};
        },
        QStringList{"name", "icon", "processes", "powerLevel", "cells"});
    m_rows = std::make_unique<KeyedList<ProcessRow, qint32>>(
        [](const ProcessRow& r) { return r.pid; },
        [watts](const ProcessRow& r) {
            QVariantMap m{{"pid", r.pid},
                          {"name", r.name},
                          {"icon", iconSource(r.appBundlePath)},
                          {"explained", ProcessExplainer::explain(r.name, r.kernelThread).has_value()},
                          {"memory", ProcessCells::memoryText(r)},
                          {"threads", ProcessCells::threadsText(r.threads)},
                          {"disk", ProcessCells::rateText(r.disk)},
                          {"diskShown", r.disk > 0},
                          {"netShown", ProcessCells::networkShown(r)},
                          {"down", ProcessCells::downText(r.netDown)},
                          {"up", ProcessCells::upText(r.netUp)},
                          {"started", ProcessCells::startedText(r.startedAt, QDateTime::currentDateTime())},
                          {"user", r.user}};
            merge(m, kindFields(r.kind));
            merge(m, cpuFields(r.cpu));
            merge(m, powerFields(r.power, watts()));
            return m;
        });
    m_tree = std::make_unique<KeyedList<TreeRow, qint32>>(
        [](const TreeRow& t) { return t.row.pid; },
        [](const TreeRow& t) {
            QVariantList guides;
            for (int x : ProcessTree::guideLines(t.depth))
                guides << x;
            QVariantMap m{{"pid", t.row.pid},
                          {"depth", t.depth},
                          {"guides", guides},
                          {"name", t.row.name},
                          {"icon", iconSource(t.row.appBundlePath)},
                          {"cpu", ProcessCells::percentText(t.row.cpu)},
                          {"memory", ProcessCells::memoryText(t.row)}};
            merge(m, kindFields(t.row.kind));
            return m;
        });
    m_gpu = std::make_unique<KeyedList<GPUAppRow, QString>>(
        [](const GPUAppRow& g) { return g.id; },
        [](const GPUAppRow& g) {
            return QVariantMap{{"id", g.id},
                               {"name", g.name},
                               {"icon", appIconUrl(g.iconPath.value_or(QStringLiteral("/usr/bin/true")))},
                               {"usingNow", GPUAppRows::usingNow(g)},
                               {"apis", GPUAppRows::apis(g)},
                               {"processes", g.processCount},
                               {"cpu", ProcessCells::percentText(g.cpu)},
                               {"share", GPUAppRows::shareText(g)},
                               {"shareWarns", GPUAppRows::shareWarns(g)}};
        });
    m_ended = std::make_unique<KeyedList<EndedProcess, QString>>(
        [](const EndedProcess& e) { return e.idText(); },
        [](const EndedProcess& e) {
            const QDateTime now = QDateTime::currentDateTime();
            return QVariantMap{{"id", e.idText()},
                               {"name", e.name},
                               {"icon", iconSource(e.bundlePath ? e.bundlePath : std::optional(e.path))},
                               {"helper", !e.bundlePath.has_value()},
                               {"started", e.startedAt ? Fmt::clock(*e.startedAt, now) : QStringLiteral("—")},
                               {"ended", Fmt::clock(e.endedAt, now)},
                               {"ranFor", ProcessAge::text(e.ranFor())},
                               {"peakCpu", ProcessCells::percentText(e.peakCPU)},
                               {"peakWarns", ProcessCells::peakWarns(e.peakCPU)},
                               {"peakMemory", Fmt::mem(e.peakMemory)},
                               {"user", e.user}};
        });

    connect(this, &ProcessesPage::stateChanged, this, &ProcessesPage::updateLists);
    updateLists();
    ProcessMonitor* procs = m_options.processes;
    connect(procs, &ProcessMonitor::lastUpdateChanged, this, &ProcessesPage::sampled);
    connect(procs, &ProcessMonitor::recentlyEndedChanged, this, &ProcessesPage::refresh);
    connect(m_options.network, &AppNetworkMonitor::byPidChanged, this, [this] {
        if (shownTab() == kAll && hasColumn(QStringLiteral("network"))) refresh();
    });
    connect(m_options.gpu, &GPUClientMonitor::lastUpdateChanged, this, [this] {
        if (shownTab() == kGPU) refresh();
    });
    connect(m_loader.get(), &ProcessDetailLoader::infoChanged, this, &ProcessesPage::refreshPanels);
    m_options.settings->watch({kTabKey, kFilterKey, kColumnsKey}, this, [this] {
        emit stateChanged();
        updateNetworkSampler();
        updateGPUSampler();
        refresh();
    });
    m_options.settings->watch(SettingKey::units(), this, [this] {
        m_rows->refreshAll();
        m_apps->refreshAll();
    });
    refresh();
}

ProcessesPage::~ProcessesPage() {
    if (m_onScreen) disappear();
}

// ---- state ------------------------------------------------------------------------------

QString ProcessesPage::tab() const {
    const QVariant v = m_options.settings->object(kTabKey);
    return v.isValid() ? Settings::toText(v) : kApps;
}

void ProcessesPage::setTab(const QString& tab) {
    if (tab == this->tab() && m_options.settings->object(kTabKey).isValid()) return;
    m_options.settings->set(kTabKey, tab);
    onTabChanged();
}

void ProcessesPage::onTabChanged() {
    m_sort = SortOrder{};
    setSelectionTo(std::nullopt, std::nullopt);
    updateNetworkSampler();
    updateGPUSampler();
    emit stateChanged();
    refresh();
}

QString ProcessesPage::filter() const {
    const QVariant v = m_options.settings->object(kFilterKey);
    return v.isValid() ? Settings::toText(v) : QStringLiteral("All");
}

void ProcessesPage::setFilter(const QString& filter) {
    if (filter == this->filter()) return;
    m_options.settings->set(kFilterKey, filter);
}

QString ProcessesPage::columns() const {
    const QVariant v = m_options.settings->object(kColumnsKey);
    return v.isValid() ? Settings::toText(v) : ProcessColumns::write(ProcessColumns::standard());
}

void ProcessesPage::setColumns(const QString& text) {
    if (text == columns() && m_options.settings->object(kColumnsKey).isValid()) return;
    m_options.settings->set(kColumnsKey, text);
}

void ProcessesPage::setSearch(const QString& search) {
    if (search == m_search) return;
    m_search = search;
    emit stateChanged();
    refresh();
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
    if (!m_pending) return {};
    const Pending& p = *m_pending;
    const QString name = p.group ? p.app.name : p.row.name;
    return {{"title", ProcessInspector::confirmTitle(name, p.force)},
            {"detail", ProcessInspector::confirmDetail(p.group ? int(p.app.processes.size()) : 1)},
            {"button", ProcessInspector::confirmButton(p.force)}};
}

KeyedListModel* ProcessesPage::appsModel() const {
    return m_apps.get();
}
KeyedListModel* ProcessesPage::rowsModel() const {
    return m_rows.get();
}
KeyedListModel* ProcessesPage::treeModel() const {
    return m_tree.get();
}
KeyedListModel* ProcessesPage::gpuModel() const {
    return m_gpu.get();
}
KeyedListModel* ProcessesPage::endedModel() const {
    return m_ended.get();
}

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
    return m_options.processes->energyInWatts() ? QStringLiteral("Power") : QStringLiteral("Energy");
}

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
    const QDateTime never(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return m_options.gpu->lastUpdate() <= never ? QStringLiteral("Reading the graphics processors…")
                                                : QStringLiteral("No apps are using the GPU right now");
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
    QVariantList out;
    for (double v : m_cpuHistory.values)
        out << v;
    return out;
}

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

void ProcessesPage::refresh() {
    const ProcessQuery q = query();
    // The figures' cells follow the chosen columns and the energy unit: a change redraws every row.
    if (q.columns != m_cellColumns || q.energyInWatts != m_cellWatts) {
        m_cellColumns = q.columns;
        m_cellWatts = q.energyInWatts;
        m_apps->refreshAll();
    }
    const QString t = shownTab();
    ProcessMonitor* procs = m_options.processes;
    if (t == kApps)
        m_apps->update(ProcessDerivation::groups(procs->groups(), q, m_apps->positions()));
    else if (t == kAll)
        m_rows->update(ProcessDerivation::filteredRows(procs->rows(), q, m_options.network->byPid(),
                                                       m_rows->positions()));
    else if (t == kGPU)
        m_gpu->update(GPUAppRows::shown(
            GPUAppRows::build(m_options.gpu->clients(), procs->groups(), m_options.gpu->percent()), m_search,
            m_showIdleGPU, m_options.gpu->percent().isEmpty()));
    if (t == tabs()[2]) {
        const QList<TreeRow> tree = ProcessTree::build(procs->rows(), ProcessMatcher(q));
        m_tree->update(tree);
        m_treeCount = QString::number(tree.size()) + " processes";
    }
    // The search field sits above every tab, so it narrows this one too, by name as elsewhere.
    const SearchText endedText(m_search);
    QList<EndedProcess> ended;
    for (auto it = procs->recentlyEnded().crbegin(); it != procs->recentlyEnded().crend(); ++it)
        if (endedText.foundIn(it->name)) ended << *it;
    m_ended->update(ended);
    emit listsUpdated();
    // The header texts and captions are announced only when one of them reads differently: a
    // sample usually changes none of them.
    if (QVariantList d = derivedValues(); d != m_derived) {
        m_derived = std::move(d);
        emit derivedChanged();
    }
    updateLists();
    refreshPanels();
}

int ProcessesPage::appCellsRole() const {
    return m_apps->roleOf(QStringLiteral("cells"));
}

QVariantList ProcessesPage::derivedValues() const {
    return {subtitle(),  energyCaption(), energyTitle(),  loading(),
            treeCount(), gpuReports(),    gpuEmptyText(), gpuFootnote()};
}

void ProcessesPage::updateLists() {
    if (QVariantList menu = builtColumnMenu(); menu != m_columnMenu) {
        m_columnMenu = std::move(menu);
        emit columnMenuChanged();
    }
    if (QVariantList cards = builtGPUCards(); cards != m_gpuCards) {
        m_gpuCards = std::move(cards);
        emit gpuCardsChanged();
    }
}

void ProcessesPage::refreshPanels() {
    const auto row = selectedRow();
    QVariantMap process, group;
    if (row) {
        ProcessInspector::Context c{m_options.processes->energyInWatts(), m_options.loginName(),
                                    QDateTime::currentDateTime(), int(m_cpuHistory.values.size())};
        process = ProcessInspector::process(*row, m_loader->info(), c);
        process.insert({{"name", row->name}, {"pid", row->pid}, {"icon", iconSource(row->appBundlePath)}});
        merge(process, kindFields(row->kind));
    } else if (const auto g = selectedGroup()) {
        group = ProcessInspector::group(*g);
        group.insert({{"id", g->id}, {"name", g->name}, {"icon", iconSource(g->iconPath)}});
    }
    // Nothing selected, or a selection that reads the same: the panels are left alone.
    if (process == m_processPanel && group == m_groupPanel && !m_historyGrew) return;
    m_processPanel = std::move(process);
    m_groupPanel = std::move(group);
    m_historyGrew = false;
    emit panelChanged();
}

void ProcessesPage::sampled() {
    if (const auto row = selectedRow()) {
        m_cpuHistory.append(row->cpu);
        m_historyGrew = true;
    }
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

void ProcessesPage::checkSelectProcess() {
    const QString text = m_options.selectProcess();
    if (text.isEmpty()) return;
    m_options.later(2000, [this, text] {
        const SearchText needle(text);
        for (const ProcessRow& r : m_options.processes->rows()) {
            if (!needle.foundIn(r.name)) continue;
            const qint32 pid = r.pid;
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
    if (processChanged) {
        m_cpuHistory = History(90);
        m_historyGrew = true;
        if (const auto row = selectedRow())
            m_loader->load(*row);
        else
            m_loader->clear();
    }
    emit selectionChanged();
    refreshPanels();
}

void ProcessesPage::selectProcess(int pid) {
    setSelectionTo(qint32(pid), std::nullopt);
}

void ProcessesPage::selectGroup(const QString& id) {
    setSelectionTo(std::nullopt, id);
}

void ProcessesPage::closeInspector() {
    if (selectedRow())
        setSelectionTo(std::nullopt, m_groupSelection);
    else
        setSelectionTo(m_selection, std::nullopt);
}

void ProcessesPage::headerClicked(const QString& key) {
    m_sort = m_sort.clicked(key);
    emit stateChanged();
    refresh();
}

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

void ProcessesPage::requestQuit(bool force) {
    Pending p;
    p.force = force;
    if (const auto row = selectedRow()) {
        p.row = *row;
    } else if (const auto g = selectedGroup()) {
        p.group = true;
        p.app = *g;
    } else {
        return;
    }
    m_pending = p;
    emit confirmationChanged();
}

void ProcessesPage::answerConfirmation(bool accepted) {
    if (!m_pending) return;
    const Pending p = *m_pending;
    m_pending.reset();
    emit confirmationChanged();
    if (!accepted) return;
    if (p.group) {
        const auto result = ProcessMonitor::quit(p.app, p.force, m_options.signaller);
        if (result == ProcessMonitor::KillResult::done) {
            if (m_groupSelection == p.app.id) setSelectionTo(m_selection, std::nullopt);
        } else {
            setMessage(ProcessInspector::groupOutcome(result, p.app.name));
        }
        return;
    }
    const auto ticks = p.row.startTicks ? std::optional(p.row.startTicks) : std::nullopt;
    const auto result = ProcessMonitor::quit(p.row.pid, p.force, ticks, m_options.signaller);
    if (result == ProcessMonitor::KillResult::done) {
        if (m_selection == p.row.pid) setSelectionTo(std::nullopt, m_groupSelection);
    } else {
        setMessage(ProcessInspector::processOutcome(result, p.row.name));
    }
}

void ProcessesPage::setMessage(const QString& m) {
    if (m == m_message) return;
    m_message = m;
    emit messageChanged();
}

void ProcessesPage::dismissMessage() {
    setMessage({});
}

void ProcessesPage::reveal() {
    if (!m_options.reveal) return;
    QString path;
    if (const auto row = selectedRow()) {
        path = row->path;
    } else if (const auto g = selectedGroup()) {
        if (!g->iconPath) return;
        // The desktop entry that stands for the app is no place to find a program: its leader's.
        for (const ProcessRow& p : g->processes)
            if (p.pid == g->mainPid) path = p.path;
        if (path.isEmpty() && !g->processes.isEmpty()) path = g->processes.first().path;
    }
    if (revealable(path)) m_options.reveal(path);
}

void ProcessesPage::copyInfo() {
    const auto row = selectedRow();
    if (!row || !m_options.copyText) return;
    m_options.copyText(ProcessInspector::copyText(*row, m_loader->info(), QDateTime::currentDateTime()));
}
