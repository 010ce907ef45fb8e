/*
 * Samples the machine's network connections repeatedly and publishes each list on the main thread.
 * retain() hands loop() to the run, and the loop goes on until its token is no longer current. A
 * sample comes from lsof or from the platform's socket records, both in the same record form.
 * connectionsFrom() then parses the remote end, names the app, classifies the address, merges
 * duplicates and sorts.
 */
#include "Core/Network/ConnectionSampler.h"

#include "Core/Base/Shell.h"
#include "Core/Network/ReverseDNS.h"
#include "Core/Processes/SamplingRun.h"
#include "Platform/Tools/ToolPaths.h"

#include <QPointer>
#include <algorithm>
#include <arpa/inet.h>

namespace {
constexpr double kToolTimeout = 8;
const QString kDash = QStringLiteral("\u2014");

// Ordinary integer text: an optional sign, then digits only.
std::optional<long long> decimal(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    int i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    // Checked digit by digit, which refuses the spaces around a number that toLongLong() would let
    // pass. A value too large for long long then fails in the conversion.
    for (int j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return std::nullopt;
    bool ok = false;
    const long long v = text.toLongLong(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

std::optional<int> positivePort(const QString& text) {
    const auto v = decimal(text);
    // The upper limit guards the narrowing to int below.
    if (!v || *v <= 0 || *v > INT_MAX) return std::nullopt;
    return int(*v);
}

// Lower ranks sort first, so internet connections lead the list and those within this computer
// close it.
int scopeRank(ActiveConnection::Scope s) {
    switch (s) {
    case ActiveConnection::Scope::internet:
        return 0;
    case ActiveConnection::Scope::localNetwork:
        return 1;
    case ActiveConnection::Scope::thisMac:
        return 2;
    }
    return 3;
}
} // namespace

QString ActiveConnection::rawValue(Scope s) {
    switch (s) {
    case Scope::thisMac:
        return QStringLiteral("on this computer");
    case Scope::localNetwork:
        return QStringLiteral("local network");
    case Scope::internet:
        return QStringLiteral("internet");
    }
    return {};
}

QString ActiveConnection::id() const {
    // Also the merge key in connectionsFrom(). The pid is not part of it, so several processes of
    // one app with the same remote end, protocol and state share one row.
    return QStringList{app, remoteHost, QString::number(remotePort), proto, state}.join('-');
}

ConnectionSampler& ConnectionSampler::shared() {
    static ConnectionSampler* s = new ConnectionSampler;
    return *s;
}

ConnectionSampler::ConnectionSampler(QObject* parent) : ConnectionSampler(Options{}, parent) {}

ConnectionSampler::ConnectionSampler(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // Each option left empty gets its real source, so a caller can replace one and keep the other.
    if (!m_options.sample) m_options.sample = [] { return sample(); };
    if (!m_options.requestNames)
        m_options.requestNames = [](const QStringList& hosts) { ReverseDNS::shared().request(hosts); };
    m_run = std::make_unique<SamplingRun>(QStringLiteral("rurodida.connections"), m_options.sleep);
}

ConnectionSampler::~ConnectionSampler() {
    // Dropped explicitly, while the options its loop reads still exist.
    m_run.reset();
}

int ConnectionSampler::observers() const {
    return m_run->observers();
}

int ConnectionSampler::generation() const {
    return m_run->generation();
}

void ConnectionSampler::retain() {
    m_run->hold([this](int token) { loop(token); });
}

void ConnectionSampler::release() {
    m_run->release();
}

void ConnectionSampler::loop(int token) {
    while (m_run->current(token)) {
        QList<ActiveConnection> list = m_options.sample();
        // The delivery may run after this object is gone; the guarded pointer is then null and the
        // list is discarded.
        QPointer<ConnectionSampler> self(this);
        SerialQueue::onMain([self, list = std::move(list)] {
            if (!self) return;
            self->m_connections = list;
            // Set with the first delivery even if the list is empty, so no connections can be told
            // from no sample yet.
            self->m_sampled = true;
            emit self->connectionsChanged();
            QStringList hosts;
            for (const auto& c : list)
                hosts << c.remoteHost;
            // Names are asked for after the signal, so listeners see the list without waiting for
            // a lookup.
            self->m_options.requestNames(hosts);
        });
        if (!m_run->pause(interval, token)) break;
    }
}

QVariantList ConnectionSampler::connectionsList() const {
    QVariantList out;
    for (const auto& c : m_connections)
        out << QVariant::fromValue(c);
    return out;
}

QList<ActiveConnection> ConnectionSampler::sample(Source source) {
    const QString lsof = Platform::toolPath(QStringLiteral("/usr/sbin/lsof"));
    // Only automatic checks whether the tool exists; a source named by the caller is used as it
    // is.
    if (source == Source::automatic) source = Platform::hasTool(lsof) ? Source::lsof : Source::proc;
    // -n and -P keep hosts and ports numeric, which parseRemote() needs for the port, and -F
    // prints one tagged field per line for parseFields().
    const QList<Platform::SocketRecord> records =
        source == Source::lsof
            ? parseFields(Shell::run(lsof, {"-n", "-P", "-i", "-F", "pcnPT"}, false, kToolTimeout))
            : Platform::socketRecords();
    return connectionsFrom(
        records, [](qint32 pid, const QString& fallback) { return AppIdentity::name(pid, fallback); });
}

// The first letter of each line tells what it holds. Process id and command apply to every socket
// until the next process, while name and state belong to one socket. The state follows the name,
// so a record is held back until its state, the next socket, the next process or the end completes
// it. The lines p41, ca, PTCP, nx:1->y:443 and TST=LISTEN give one record with pid 41 and state
// LISTEN.
QList<Platform::SocketRecord> ConnectionSampler::parseFields(const QString& output) {
    QList<Platform::SocketRecord> out;
    qint32 pid = 0;
    QString command, proto, state;
    std::optional<QString> name;
    // Does nothing without a pending name, so it can be called at every boundary without adding a
    // record twice. The state is cleared either way, so that it cannot pass to the next socket.
    const auto flush = [&] {
        if (name) out << Platform::SocketRecord{pid, command, proto, *name, state};
        name.reset();
        state.clear();
    };
    // Read in place: most lines are queue lengths and descriptors that are skipped unread.
    for (QStringView line : QStringView(output).split(u'\n', Qt::SkipEmptyParts)) {
        const QChar tag = line[0];
        const QStringView value = line.mid(1);
        if (tag == u'p') {
            flush();
            bool ok = false;
            pid = value.toInt(&ok);
            if (!ok) pid = 0;
        } else if (tag == u'c') {
            command = value.toString();
        } else if (tag == u'P') {
            flush();
            proto = value.toString();
        } else if (tag == u'n') {
            flush();
            name = value.toString();
        } else if (tag == u'T' && value.startsWith(u"ST=")) {
            state = value.mid(3).toString();
            flush();
        }
    }
    // A last socket without a state line, such as a UDP one, has nothing after it to complete it.
    flush();
    return out;
}

QString ConnectionSampler::unmapped(const QString& host) {
    if (!host.startsWith(QLatin1String("::ffff:"), Qt::CaseInsensitive)) return host;
    const QString v4 = host.mid(7);
    unsigned char buf[4];
    return inet_pton(AF_INET, v4.toLatin1().constData(), buf) == 1 ? v4 : host;
}

QList<ActiveConnection> ConnectionSampler::connectionsFrom(const QList<Platform::SocketRecord>& records,
                                                           const Identify& identify) {
    // Each pid is identified once per call, however many sockets it has, as the lookup reads from
    // proc.
    QHash<qint32, AppIdentityInfo> identities;
    QList<ActiveConnection> merged;
    QHash<QString, int> byId;
    for (const auto& r : records) {
        const auto remote = parseRemote(r.name);
        // Sockets without a usable remote end, such as listening ones, are left out.
        if (!remote) continue;
        auto it = identities.find(r.pid);
        if (it == identities.end())
            it = identities.insert(
                r.pid, identify(r.pid, r.command.isEmpty() ? QStringLiteral("Unknown") : r.command));
        ActiveConnection c;
        c.pid = r.pid;
        c.process = r.command;
        c.app = it->name;
        c.iconPath = it->iconPath;
        // Has to come before the scope and the key, so that the mapped and the plain form of one
        // address are classified alike and merge.
        c.remoteHost = unmapped(remote->first);
        c.remotePort = remote->second;
        c.proto = r.proto.isEmpty() ? kDash : r.proto;
        c.state = r.state.isEmpty() ? kDash : prettyState(r.state);
        c.scope = scope(c.remoteHost);
        const QString key = c.id();
        const auto known = byId.constFind(key);
        if (known != byId.constEnd()) {
            // The first record keeps its pid, process and icon; later ones only raise its count.
            ++merged[*known].count;
            continue;
        }
        // The size before appending is the index the new element will get. These indexes hold only
        // until the sort, so all merging has to be done by then.
        byId.insert(key, int(merged.size()));
        merged << c;
    }
    // Stable, so rows equal in scope, app, host and port keep the order of the records.
    std::stable_sort(merged.begin(), merged.end(), [](const ActiveConnection& a, const ActiveConnection& b) {
        if (scopeRank(a.scope) != scopeRank(b.scope)) return scopeRank(a.scope) < scopeRank(b.scope);
        const QString la = a.app.toLower(), lb = b.app.toLower();
        if (la != lb) return la < lb;
        if (a.remoteHost != b.remoteHost) return a.remoteHost < b.remoteHost;
        return a.remotePort < b.remotePort;
    });
    return merged;
}

std::optional<std::pair<QString, int>> ConnectionSampler::parseRemote(const QString& name) {
    const int arrow = name.indexOf(QLatin1String("->"));
    if (arrow < 0) return std::nullopt;
    QString rest = name.mid(arrow + 2);
    // Cuts off a trailing state: "a:5000->b:443 (ESTABLISHED)" leaves "b:443", so host b and port
    // 443.
    const int paren = rest.indexOf('(');
    if (paren >= 0) rest.truncate(paren);
    rest = rest.trimmed();
    if (rest.isEmpty()) return std::nullopt;
    // Brackets enclose an IPv6 host, whose own colons must not be taken for the one before the
    // port. "[::1]:443" gives "::1" and 443.
    if (rest.startsWith('[')) {
        const int close = rest.indexOf(']');
        if (close < 0) return std::nullopt;
        QString port = rest.mid(close + 1);
        if (port.startsWith(':')) port.remove(0, 1);
        const auto p = positivePort(port);
        if (!p) return std::nullopt;
        return std::pair{rest.mid(1, close - 1), *p};
    }
    // The last colon separates the port, so a host with colons but no brackets still splits at its
    // end.
    const int colon = rest.lastIndexOf(':');
    if (colon < 0) return std::nullopt;
    const auto p = positivePort(rest.mid(colon + 1));
    const QString host = rest.left(colon);
    if (!p || host.isEmpty() || host == QLatin1String("*")) return std::nullopt;
    return std::pair{host, *p};
}

QString ConnectionSampler::prettyState(const QString& state) {
    // The kernel's names for the states the table knows by other names.
    static const QHash<QString, QString> kernelNames = {{"SYN_RECV", "SYN_RECEIVED"},
                                                        {"FIN_WAIT1", "FIN_WAIT_1"},
                                                        {"FIN_WAIT2", "FIN_WAIT_2"},
                                                        {"CLOSE", "CLOSED"}};
    QString s = state.toUpper();
    // A name that is not in the map passes through unchanged. "fin_wait2" becomes "FIN_WAIT2",
    // then "FIN_WAIT_2", and the table gives "Closing".
    s = kernelNames.value(s, s);
    static const QHash<QString, QString> table = {
        {"ESTABLISHED", "Established"}, {"SYN_SENT", "Connecting"}, {"SYN_RECEIVED", "Connecting"},
        {"CLOSE_WAIT", "Closing"},      {"FIN_WAIT_1", "Closing"},  {"FIN_WAIT_2", "Closing"},
        {"CLOSING", "Closing"},         {"LAST_ACK", "Closing"},    {"TIME_WAIT", "Closed"},
        {"CLOSED", "Closed"},           {"LISTEN", "Listening"},    {"IDLE", "Idle"}};
    const auto it = table.constFind(s);
    if (it != table.constEnd()) return *it;
    // An unknown state keeps its own words with only the case adjusted: "NEW STATE" becomes "New
    // State". Underscores do not split words.
    QStringList words = state.split(' ');
    for (QString& w : words)
        if (!w.isEmpty()) w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(' ');
}

ActiveConnection::Scope ConnectionSampler::scope(const QString& host) {
    using S = ActiveConnection::Scope;
    if (host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
        host.startsWith(QLatin1String("127.")))
        return S::thisMac;
    // The dots matter: without the one in "10." a host starting with "100." would match too.
    for (const char* p : {"192.168.", "10.", "169.254.", "fe80"})
        if (host.startsWith(QLatin1String(p))) return S::localNetwork;
    if (host.startsWith(QLatin1String("172."))) {
        const QStringList parts = host.split('.', Qt::SkipEmptyParts);
        // Of the addresses starting with 172, only second parts 16 to 31 are private: 20 is local,
        // 32 is internet. A missing second part counts as 0 and so falls through to internet.
        const auto second = decimal(parts.size() > 1 ? parts[1] : QStringLiteral("0"));
        if (second && *second >= 16 && *second <= 31) return S::localNetwork;
    }
    // These multicast prefixes count as local network. Whatever matches no prefix at all is taken
    // for internet.
    for (const char* p : {"224.", "239.", "ff"})
        if (host.startsWith(QLatin1String(p))) return S::localNetwork;
    return S::internet;
}
