/*
 * Builds paths under the proc and sysfs roots and reads small files, asking the environment for
 * the root on each call, so a changed variable takes effect at once.
 */
#include "Platform/Roots.h"

#include <QFile>

namespace {
// A variable that is set but empty counts as unset. Trailing slashes go, so "/tmp/x//" gives
// "/tmp/x", but a lone "/" stays.
QString rootFrom(const char* var, const char* fallback) {
    QString v = qEnvironmentVariable(var);
    if (v.isEmpty()) return QString::fromLatin1(fallback);
    while (v.size() > 1 && v.endsWith('/'))
        v.chop(1);
    return v;
}
} // namespace

QString Platform::procRoot() {
    return rootFrom("RURODIDA_PROCFS", "/proc");
}
QString Platform::sysRoot() {
    return rootFrom("RURODIDA_SYSFS", "/sys");
}
QString Platform::procPath(const QString& rel) {
    return procRoot() + "/" + rel;
}
QString Platform::sysPath(const QString& rel) {
    return sysRoot() + "/" + rel;
}

QByteArray Platform::readFile(const QString& path, qint64 maxBytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Kernel files report size 0, so read until the end rather than by size.
    return f.read(maxBytes);
}

QString Platform::readLine(const QString& path) {
    QByteArray b = readFile(path, 64 * 1024);
    // Without a line end, all the text read counts as the line.
    int nl = b.indexOf('\n');
    if (nl >= 0) b.truncate(nl);
    return QString::fromUtf8(b).trimmed();
}
