#pragma once
// Splitting the command lines that startup files carry into their arguments: a desktop entry's
// Exec (its own quoting, field codes dropped) and a service unit's ExecStart (systemd's quoting,
// the leading special-executable prefixes dropped). Nothing here runs anything.
#include <QString>
#include <QStringList>

namespace ExecLine {
// The Exec value as it stands in the file (before the string-level unescaping of "\\s" etc.).
QStringList splitDesktopExec(const QString& exec);
QStringList splitSystemdExec(const QString& execStart);
} // namespace ExecLine
