/*
 * Keeps, for each variable the program overrides, the value it had before the first override, in
 * one process-wide list. setOwn fills the list and changes the live environment. forPrograms and
 * entries read both and put the saved values back, one as a Qt object, the other as raw strings.
 */
#include "Platform/Kernel/ChildEnvironment.h"

#include <QProcess>
#include <cstdlib>

extern char** environ;

namespace {
// Written at start before other threads exist, read only afterwards.
std::vector<std::pair<QByteArray, QByteArray>>& own() {
    static std::vector<std::pair<QByteArray, QByteArray>> values;
    return values;
}
} // namespace

namespace Platform::ChildEnvironment {

void setOwn(const char* name, const QByteArray& value) {
    bool known = false;
    for (const auto& [n, v] : own())
        known = known || n == name;
    // Saved before the environment changes, and only on the first call for a name; a second call
    // would otherwise record the program's own value as the user's.
    if (!known) own().emplace_back(QByteArray(name), qgetenv(name));
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

std::vector<std::pair<QByteArray, QByteArray>> userValues() {
    return own();
}

QProcessEnvironment forPrograms() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : own()) {
        const QString n = QString::fromLocal8Bit(name);
        if (value.isNull())
            env.remove(n);
        else
            env.insert(n, QString::fromLocal8Bit(value));
    }
    return env;
}

std::vector<QByteArray> entries() {
    std::vector<QByteArray> out;
    for (char** e = environ; e && *e; ++e) {
        const QByteArray entry(*e);
        // The '=' is part of the match, so an override of "FOO" does not drop "FOOBAR=1".
        bool replaced = false;
        for (const auto& [name, value] : own())
            replaced = replaced || entry.startsWith(name + '=');
        if (!replaced) out.push_back(entry);
    }
    for (const auto& [name, value] : own())
        if (!value.isNull()) out.push_back(name + '=' + value);
    return out;
}

bool startDetached(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setProcessEnvironment(forPrograms());
    return p.startDetached();
}

} // namespace Platform::ChildEnvironment
