/*
 * Builds one proxy dictionary from two sources, the desktop's settings as gsettings prints them
 * and the proxy environment variables. Each source is parsed into a map of the same keys through
 * setKind, and the merge then fills in from the environment the kinds the desktop leaves unset.
 * The parsing and merging functions depend on their arguments alone; only systemProxySettings runs
 * a tool and reads the process environment.
 */
#include "Platform/Desktop/ProxySettings.h"

#include "Platform/Tools/ToolRunner.h"

#include <QHash>
#include <QUrl>

namespace {
namespace K = Platform::ProxyKeys;

constexpr int kGSettingsMs = 3000;
// The dictionary's prefix of each kind, with the desktop's schema suffix and the variable.
struct Kind {
    const char* prefix;
    const char* schema;
    const char* variable;
};
constexpr Kind kKinds[] = {
    {K::kHTTPS, "https", "https_proxy"}, {K::kHTTP, "http", "http_proxy"}, {K::kSOCKS, "socks", "all_proxy"}};

// A host with a user and password in front ("user:secret@proxy") keeps only the host.
QString hostOnly(QString host) {
    // The last '@' counts, so a password containing one is dropped whole: "u:p@ss@proxy" gives
    // "proxy".
    const int at = host.lastIndexOf('@');
    return at >= 0 ? host.mid(at + 1) : host;
}

void setKind(QVariantMap& m, const QString& prefix, const QString& host, int port) {
    m.insert(K::key(prefix, K::kEnable), 1);
    m.insert(K::key(prefix, K::kProxy), hostOnly(host));
    // Zero stands for a missing or unreadable number in the listing, and -1 is QUrl's answer for
    // an address without a port; both leave the key out.
    if (port > 0) m.insert(K::key(prefix, K::kPort), port);
}

// A GVariant text value as gsettings prints it: 'text' with backslash escapes, or a number.
QString unquote(const QString& v) {
    if (v.size() < 2 || !(v.startsWith('\'') || v.startsWith('"'))) return v;
    QString out;
    for (int i = 1; i + 1 < v.size(); ++i) {
        // The backslash is skipped and the character after it taken as it is, so 'a\'b' gives a'b.
        // The bound keeps the closing quote from being taken as an escaped character.
        if (v[i] == '\\' && i + 2 < v.size()) ++i;
        out += v[i];
    }
    return out;
}
} // namespace

QVariantMap Platform::proxyFromGSettings(const QString& listing) {
    QHash<QString, QString> values; // "http host" → text
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts)) {
        const int a = line.indexOf(' ');
        const int b = a < 0 ? -1 : line.indexOf(' ', a + 1);
        if (b < 0) continue;
        QString schema = line.left(a);
        if (!schema.startsWith(QLatin1String("org.gnome.system.proxy"))) continue;
        // 22 is the length of "org.gnome.system.proxy". The child schema's "host" is thus stored
        // as "http host", while the root schema shrinks to nothing and its "mode" is stored as "
        // mode", hence the leading space in the lookups below.
        schema = schema.mid(22);
        if (schema.startsWith('.')) schema = schema.mid(1);
        values.insert(schema + ' ' + line.mid(a + 1, b - a - 1), unquote(line.mid(b + 1).trimmed()));
    }
    QVariantMap m;
    const QString mode = values.value(" mode");
    if (mode == QLatin1String("manual")) {
        for (const Kind& k : kKinds) {
            const QString host = values.value(QLatin1String(k.schema) + " host");
            if (!host.isEmpty())
                setKind(m, QLatin1String(k.prefix), host,
                        values.value(QLatin1String(k.schema) + " port").toInt());
        }
    } else if (mode == QLatin1String("auto")) {
        m.insert(K::kAutoConfigEnable, 1);
        const QString url = values.value(" autoconfig-url");
        if (!url.isEmpty()) m.insert(K::kAutoConfigURL, url);
    }
    return m;
}

QVariantMap Platform::proxyFromEnvironment(const QProcessEnvironment& env) {
    QVariantMap m;
    for (const Kind& k : kKinds) {
        const QString name = QLatin1String(k.variable);
        QString value = env.value(name);
        if (value.isEmpty()) value = env.value(name.toUpper());
        if (value.trimmed().isEmpty()) continue;
        QUrl url(value.trimmed().contains(QLatin1String("://")) ? value.trimmed()
                                                                : "http://" + value.trimmed());
        if (!url.isValid() || url.host().isEmpty()) continue;
        setKind(m, QLatin1String(k.prefix), url.host(), url.port());
    }
    return m;
}

QVariantMap Platform::mergeProxies(const QVariantMap& desktop, const QVariantMap& environment) {
    QVariantMap m = desktop;
    for (const Kind& k : kKinds) {
        const QString p = QLatin1String(k.prefix);
        // A kind is taken whole from one source, so a desktop host without a port never gets the
        // environment's port.
        if (m.contains(K::key(p, K::kEnable)) || !environment.contains(K::key(p, K::kEnable))) continue;
        for (const char* field : {K::kEnable, K::kProxy, K::kPort})
            if (environment.contains(K::key(p, field)))
                m.insert(K::key(p, field), environment.value(K::key(p, field)));
    }
    return m;
}

QVariantMap Platform::systemProxySettings() {
    QVariantMap desktop;
    const ToolResult r = runTool("/usr/bin/gsettings", {"list-recursively", "org.gnome.system.proxy"},
                                 ToolOutput::standardOutput, kGSettingsMs);
    if (r.complete() && r.exitCode == 0) desktop = proxyFromGSettings(r.output);
    return mergeProxies(desktop, proxyFromEnvironment(QProcessEnvironment::systemEnvironment()));
}
