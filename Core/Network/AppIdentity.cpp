/*
 * Finds the desktop entry that owns a process, using what proc tells about it. identify() reads
 * the executable link, bundleOf() passes it on with the cgroup to the resolver, and the name found
 * there is cached for the answer. bundleOf() takes m_lock while it holds m_resolverLock, so code
 * that needs both must take them in that order or risk a deadlock.
 */
#include "Core/Network/AppIdentity.h"

#include "Platform/Kernel/LinuxProcesses.h"
#include "Platform/Kernel/Roots.h"

namespace {
QString cgroupPath(const QByteArray& cg) {
    // The "0::" line is the cgroup v2 one and may follow v1 lines. At the very start 3 characters
    // are skipped, further down 4, because the match then includes the newline. "0::/a.scope"
    // gives "/a.scope".
    const int at = cg.startsWith("0::") ? 0 : cg.indexOf("\n0::");
    if (at < 0) return {};
    const int start = at + (at == 0 ? 3 : 4);
    const int end = cg.indexOf('\n', start);
    return QString::fromUtf8(cg.mid(start, end < 0 ? -1 : end - start));
}
} // namespace

AppIdentity::AppIdentity(Options options) : m_options(std::move(options)) {
    AppResolver::Options r;
    r.entries = m_options.entries;
    const QString root = m_options.procRoot;
    // Captures a copy of the root, not this. An empty root is looked up again at each call.
    r.arguments = [root](qint32 pid) {
        const QString base = root.isEmpty() ? Platform::procRoot() : root;
        QStringList argv;
        for (const QByteArray& a : Platform::commandLine(base, pid).split('\0'))
            if (!a.isEmpty()) argv << QString::fromUtf8(a);
        return argv;
    };
    m_resolver = std::make_unique<AppResolver>(std::move(r));
}

AppIdentity::~AppIdentity() = default;

AppIdentity& AppIdentity::shared() {
    static AppIdentity* a = new AppIdentity;
    return *a;
}

AppIdentityInfo AppIdentity::name(qint32 pid, const QString& fallback) {
    return shared().identify(pid, fallback);
}

std::optional<QString> AppIdentity::bundleOf(qint32 pid, const QString& executable) {
    const QString root = m_options.procRoot.isEmpty() ? Platform::procRoot() : m_options.procRoot;
    Platform::ProcessEntry p;
    p.pid = pid;
    p.path = executable;
    p.cgroup = cgroupPath(Platform::readFile(root + '/' + QString::number(pid) + "/cgroup", 8192));
    std::lock_guard lock(m_resolverLock);
    const auto claims = m_resolver->resolve({p});
    const auto it = claims.constFind(pid);
    if (it == claims.constEnd() || !it->bundle) return std::nullopt;
    // The entry's name is known while its list is at hand.
    const QString entryName = m_resolver->name(*it->bundle);
    std::lock_guard cache(m_lock);
    // The first name seen for an entry is kept, so a later change of that name does not show.
    if (!m_nameCache.contains(*it->bundle)) m_nameCache.insert(*it->bundle, entryName);
    return it->bundle;
}

AppIdentityInfo AppIdentity::identify(qint32 pid, const QString& fallback) {
    if (pid < 1) return {fallback, std::nullopt, std::nullopt};
    const QString root = m_options.procRoot.isEmpty() ? Platform::procRoot() : m_options.procRoot;
    const QString executable = Platform::executableLink(root, pid);
    // An empty link, as for a process that has ended, leaves only the caller's name. A process
    // without an entry keeps its executable as the icon path.
    if (executable.isEmpty()) return {fallback, std::nullopt, std::nullopt};
    const auto bundle = bundleOf(pid, executable);
    if (!bundle) return {fallback, std::nullopt, executable};
    QString name;
    {
        // Taken only after bundleOf() has returned and released it, since std::mutex cannot be
        // locked twice by one thread.
        std::lock_guard lock(m_lock);
        name = m_nameCache.value(*bundle);
    }
    return {name.isEmpty() ? fallback : name, bundle, bundle};
}
