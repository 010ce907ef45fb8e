#pragma once
// The security settings check: reads this computer's protections (disk encryption, firewall,
// Secure Boot, package signatures, automatic updates, backups, sharing services, antivirus) and
// judges each one. It only reads and blocks for as long as its tools take, so callers run it off
// the main thread. What the machine cannot answer is `unknown`, never `good`.
#include "Core/Security/SecurityCheck.h"
#include "Platform/Tools/ToolRunner.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace Security {

struct Options {
    QString procRoot; // empty: Platform::procRoot()
    QString sysRoot;  // empty: Platform::sysRoot()
    QString etcRoot = QStringLiteral("/etc");
    // Runs a tool by its conventional path with standard error dropped.
    std::function<Platform::ToolResult(const QString& path, const QStringList& args)> run;
    // The state of a system unit; none when the service manager cannot be asked.
    std::function<std::optional<QString>(const QString& unit)> unitState;
    std::function<bool(const QString& path)> programExists;
    std::function<bool()> isRoot;
    std::function<bool()> backupConfigured;
};

// The judged settings in their fixed order; the antivirus row only when one is installed.
QList<SecurityCheck> run(const Options& options = {});

// Whether the kernel's TCP tables (/proc/net/tcp and tcp6 text) hold a listener on `port` that
// other machines can reach (a loopback-only listener is not one).
bool listens(int port, const QByteArray& tcp, const QByteArray& tcp6);

// `apt-config dump` as (key, value) pairs in order; list items keep their trailing "::".
QList<std::pair<QString, QString>> parseAptConfig(const QString& text);

// The counts and headline the Security Check screen and the checkup show.
struct Summary {
    int passed = 0, improve = 0, optional = 0, unknown = 0, total = 0;
    QString headline;
    QString optionalLine; // empty when no optional setting is off
};
Summary summarize(const QList<SecurityCheck>& checks);

} // namespace Security
