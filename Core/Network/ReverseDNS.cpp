/*
 * Turns numeric addresses into host names on a small thread pool and remembers the outcome.
 * request() marks a new host as pending and queues it, a worker runs the blocking lookup, and
 * finish() moves the host to the names or the failures on the main thread. One mutex guards these
 * three containers, so they can be read while lookups run.
 */
#include "Core/Network/ReverseDNS.h"

#include "Core/Base/SerialQueue.h"
#include "Platform/Tools/Offline.h"

#include <QPointer>
#include <QThreadPool>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

ReverseDNS& ReverseDNS::shared() {
    // Created on first use and never deleted, so the destructor's wait for running lookups does
    // not hold up the program's exit.
    static ReverseDNS* r = new ReverseDNS;
    return *r;
}

ReverseDNS::ReverseDNS(QObject* parent) : ReverseDNS(Options{}, parent) {}

ReverseDNS::ReverseDNS(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_pool(new QThreadPool(this)) {
    if (!m_options.lookup) m_options.lookup = [](const QString& host) { return lookup(host); };
    // The pool's size is the limit: further lookups wait for a thread.
    m_pool->setMaxThreadCount(limit);
    m_pool->setObjectName(QStringLiteral("rurodida.rdns"));
}

ReverseDNS::~ReverseDNS() {
    m_pool->waitForDone();
}

bool ReverseDNS::isSkipped(const QString& host) {
    for (const char* prefix : {"fe80", "ff", "224.", "239."})
        if (host.startsWith(QLatin1String(prefix))) return true;
    return false;
}

void ReverseDNS::request(const QStringList& hosts) {
    QStringList work;
    {
        std::lock_guard lock(m_lock);
        for (const QString& host : QSet<QString>(hosts.begin(), hosts.end())) {
            // Checked and marked pending under one lock: a host that is known, failed or under way
            // is not queued twice. A failure is final for this object.
            if (m_names.contains(host) || m_failed.contains(host) || m_pending.contains(host)) continue;
            // A skipped host leaves no record, so isPending() and hasFailed() both answer false
            // for it.
            if (isSkipped(host)) continue;
            m_pending.insert(host);
            work << host;
        }
    }
    // Workers get their own copy of the function and a guarded pointer, so the task does not reach
    // into this object's members.
    const auto lookupFn = m_options.lookup;
    for (const QString& host : work) {
        QPointer<ReverseDNS> self(this);
        m_pool->start([self, host, lookupFn] {
            std::optional<QString> name = lookupFn(host);
            // An empty name, or the address given back as text, is no name.
            if (name && (name->isEmpty() || *name == host)) name.reset();
            SerialQueue::onMain([self, host, name] {
                if (self) self->finish(host, name);
            });
        });
    }
}

void ReverseDNS::finish(const QString& host, const std::optional<QString>& name) {
    {
        std::lock_guard lock(m_lock);
        m_pending.remove(host);
        if (name)
            m_names.insert(host, *name);
        else
            m_failed.insert(host);
    }
    // Emitted after the lock is released: a slot that calls name() or namesMap() directly would
    // otherwise block on the same non-recursive mutex. A failure changes no name and sends no
    // signal.
    if (name) emit namesChanged();
}

std::optional<QString> ReverseDNS::name(const QString& host) const {
    std::lock_guard lock(m_lock);
    const auto it = m_names.constFind(host);
    return it == m_names.constEnd() ? std::nullopt : std::optional(*it);
}

int ReverseDNS::count() const {
    std::lock_guard lock(m_lock);
    return int(m_names.size());
}

bool ReverseDNS::isPending(const QString& host) const {
    std::lock_guard lock(m_lock);
    return m_pending.contains(host);
}

bool ReverseDNS::hasFailed(const QString& host) const {
    std::lock_guard lock(m_lock);
    return m_failed.contains(host);
}

QVariantMap ReverseDNS::namesMap() const {
    std::lock_guard lock(m_lock);
    QVariantMap out;
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

std::optional<QString> ReverseDNS::lookup(const QString& host) {
    if (!Platform::mayResolve(host)) return std::nullopt;
    const QByteArray h = host.toUtf8();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Only parses the text into a socket address; a host name fails here instead of starting a
    // forward query.
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* result = nullptr;
    if (getaddrinfo(h.constData(), nullptr, &hints, &result) != 0 || !result) return std::nullopt;
    sockaddr_storage storage{};
    const socklen_t length = std::min<socklen_t>(result->ai_addrlen, sizeof storage);
    // The address belongs to the result list, so it is copied out before the list is freed.
    std::memcpy(&storage, result->ai_addr, length);
    freeaddrinfo(result);
    char name[1025];
    // NI_NAMEREQD makes an address without a name an error; without it the call would hand back
    // the number as text.
    if (getnameinfo(reinterpret_cast<sockaddr*>(&storage), length, name, sizeof name, nullptr, 0,
                    NI_NAMEREQD) != 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(name);
    if (text.isEmpty() || text == host) return std::nullopt;
    return text;
}
