/*
 * Holds the rows of listening sockets for a screen and turns them into the maps, figures and texts
 * it reads. A reload runs the load function in the background and brings the rows back through
 * SerialQueue::onMain to applyLoad, which replaces the list and emits changed. Stopping takes two
 * steps: askStop keeps a row, then confirmStop passes it to the stop function and schedules a
 * reload. Background work gets copies, so it never reads the page's own fields.
 */
#include "Core/SystemTools/PortsPage.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/SerialQueue.h"

#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <unistd.h>

namespace {
QString shownName(const ListeningPort& p, bool admin) {
    if (p.pid == 0)
        return admin ? QStringLiteral("No process in view") : QStringLiteral("Another user's process");
    return p.project.value_or(p.command);
}
} // namespace

PortsPage::PortsPage(QObject* parent) : PortsPage(Options{}, parent) {}

PortsPage::PortsPage(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    // Each option left empty gets its default here, so the other methods call load, stop and
    // background and dereference admin without checking. Nothing is loaded yet: loading() stays
    // true until the first applyLoad.
    if (!m_options.load) m_options.load = [] { return Ports::load(); };
    if (!m_options.stop) m_options.stop = [](const ListeningPort& row) { return Ports::stop(row); };
    if (!m_options.admin) m_options.admin = ::getuid() == 0;
    if (!m_options.background)
        m_options.background = [](std::function<void()> work) {
            QThreadPool::globalInstance()->start(std::move(work));
        };
}

QString PortsPage::footnote() const {
    return *m_options.admin
               ? QStringLiteral(
                     "Every user's processes are shown: Rurodida runs with admin rights. A socket no "
                     "process in view holds belongs to the kernel or to another container.")
               : QStringLiteral(
                     "Only processes that belong to you are named — the system hides which process "
                     "holds another user's socket without admin rights.");
}

QString PortsPage::details(const ListeningPort& p) const {
    if (p.pid == 0) return p.address;
    return p.command + " · PID " + QString::number(p.pid) + " · up " + p.uptime + " · " + Fmt::mem(p.memory) +
           " · " + p.address;
}

bool PortsPage::canOpen(const ListeningPort& p) {
    static const QSet<qint64> web = {80, 8080, 3000, 5173, 8000, 4200, 8888};
    return p.isDevServer || web.contains(p.port);
}

bool PortsPage::canStop(const ListeningPort& p) {
    if (p.pid == 0) return false;
    // The trailing slash limits each prefix to whole folder names: /usr/lib/foo is refused, while
    // /usr/lib64/foo matches none of these.
    for (const char* system : {"/System/", "/usr/libexec/", "/usr/sbin/", "/usr/lib/", "/lib/", "/sbin/"})
        if (p.path.startsWith(QLatin1String(system))) return false;
    return true;
}

QVariantList PortsPage::portRows() const {
    QVariantList out;
    for (const ListeningPort& p : m_ports) {
        const bool folder = p.project && p.projectPath;
        out << QVariantMap{{"id", p.id()},
                           {"port", p.port},
                           {"name", shownName(p, *m_options.admin)},
                           {"wellKnown", Ports::wellKnown(p.port).value_or(QString())},
                           {"idle", p.idle && p.isDevServer},
                           {"details", details(p)},
                           {"projectPath", folder ? *p.projectPath : QString()},
                           {"canOpen", canOpen(p)},
                           {"canStop", canStop(p)}};
    }
    return out;
}

QVariantMap PortsPage::figures() const {
    QSet<int> servers, idle;
    double memory = 0;
    for (const ListeningPort& p : m_ports) {
        if (!p.isDevServer) continue;
        // A process listening on two ports has two rows, each with its whole memory. The check
        // must precede the insert below: 200 MB on ports 3000 and 3001 is then added once.
        if (!servers.contains(p.pid)) memory += p.memory; // one row per process
        servers.insert(p.pid);
        if (p.idle) idle.insert(p.pid);
    }
    return {{"listening", int(m_ports.size())},
            {"servers", int(servers.size())},
            {"idle", int(idle.size())},
            {"memory", Fmt::mem(memory)}};
}

QVariantMap PortsPage::confirm() const {
    if (!m_confirm) return {};
    return {{"title", "Stop " + shownName(*m_confirm, *m_options.admin) + "?"},
            {"message", "Port " + QString::number(m_confirm->port) + " and " + Fmt::mem(m_confirm->memory) +
                            " of memory will be freed."}};
}

void PortsPage::reload() {
    // Numbers follow the order of issue, not of finishing: if load 2 returns first, m_applied
    // becomes 2 and load 1's rows are dropped, since 1 < 2.
    const quint64 generation = ++m_issued;
    QPointer<PortsPage> self(this);
    m_options.background([self, load = m_options.load, generation] {
        const QList<ListeningPort> rows = load();
        SerialQueue::onMain([self, rows, generation] {
            if (self) self->applyLoad(generation, rows);
        });
    });
}

void PortsPage::applyLoad(quint64 generation, const QList<ListeningPort>& rows) {
    // Loads overlap (the timer, the button, a stop): one that began earlier never replaces a
    // later one's rows.
    if (generation < m_applied) return;
    m_applied = generation;
    m_ports = rows;
    m_loading = false;
    emit changed();
}

void PortsPage::askStop(const QString& id) {
    for (const ListeningPort& p : m_ports)
        if (p.id() == id) {
            // A copy, so a reload that replaces m_ports meanwhile leaves the question and the
            // process it names unchanged. An id that matches no row changes nothing.
            m_confirm = p;
            emit changed();
            return;
        }
}

void PortsPage::cancelStop() {
    if (!m_confirm) return;
    m_confirm.reset();
    emit changed();
}

void PortsPage::confirmStop() {
    if (!m_confirm) return;
    const ListeningPort row = *m_confirm;
    m_confirm.reset();
    emit changed();
    QPointer<PortsPage> self(this);
    m_options.background([self, stop = m_options.stop, row, delay = m_options.reloadAfterStopMs] {
        // The result is not used; the reload afterwards shows whether the port is still held.
        stop(row);
        SerialQueue::onMain([self, delay] {
            if (self)
                QTimer::singleShot(delay, self.data(), [self] {
                    if (self) self->reload();
                });
        });
    });
}
