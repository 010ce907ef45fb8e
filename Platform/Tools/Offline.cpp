/*
 * Decides which hosts may be contacted or looked up, depending on the offline switch in the
 * environment. Addresses are parsed with inet_pton, which accepts numeric text only and asks no
 * resolver, so the checks themselves send nothing. The switch is read again on each call.
 */
#include "Platform/Tools/Offline.h"

#include <QFile>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>

bool Platform::offline() {
    const char* v = std::getenv("RURODIDA_OFFLINE");
    // Unset, empty and "0" mean online; any other text, even "false", means offline.
    return v && *v && std::strcmp(v, "0") != 0;
}

bool Platform::isNumericHost(const QString& host) {
    if (host.isEmpty() || host.startsWith('-')) return false;
    const QByteArray h = host.toLatin1();
    // Characters outside Latin-1 do not survive the round trip, so such a host is refused before
    // it is parsed.
    if (QString::fromLatin1(h) != host) return false;
    unsigned char buf[16];
    return inet_pton(AF_INET, h.constData(), buf) == 1 || inet_pton(AF_INET6, h.constData(), buf) == 1;
}

bool Platform::isLoopbackAddress(const QString& host) {
    const QByteArray h = host.toLatin1();
    unsigned char a[16];
    if (inet_pton(AF_INET, h.constData(), a) == 1) return a[0] == 127;
    if (inet_pton(AF_INET6, h.constData(), a) != 1) return false;
    static const unsigned char loop6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    // The second form is an IPv4 loopback address written as IPv6, such as ::ffff:127.0.0.1.
    return std::memcmp(a, loop6, 16) == 0 || (std::memcmp(a, mapped, 12) == 0 && a[12] == 127);
}

bool Platform::mayContact(const QString& host) {
    return !offline() || isLoopbackAddress(host);
}

QString Platform::reachableTarget(const QString& host) {
    return mayContact(host) ? host : QStringLiteral("127.0.0.1");
}

namespace {
bool sameAddress(const QByteArray& a, const QByteArray& b) {
    // Zeroed so that all 16 bytes can be compared even for IPv4, which fills only the first four.
    unsigned char x[16] = {}, y[16] = {};
    for (int family : {AF_INET, AF_INET6})
        if (inet_pton(family, a.constData(), x) == 1 && inet_pton(family, b.constData(), y) == 1)
            return std::memcmp(x, y, 16) == 0;
    return false;
}
} // namespace

bool Platform::mayResolve(const QString& host, const QString& hostsFile) {
    if (!offline()) return true;
    if (!isLoopbackAddress(host)) return false;
    QFile f(hostsFile);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray h = host.toLatin1();
    // Reads at most 1 MiB of the file.
    for (const QByteArray& raw : f.read(1 << 20).split('\n')) {
        const qsizetype hash = raw.indexOf('#');
        const QByteArray line = (hash < 0 ? raw : raw.left(hash)).simplified();
        const QList<QByteArray> fields = line.split(' ');
        // Needs a name after the address. Comparing bytes lets "::1" match "0:0:0:0:0:0:0:1".
        if (fields.size() >= 2 && sameAddress(fields[0], h)) return true;
    }
    return false;
}
