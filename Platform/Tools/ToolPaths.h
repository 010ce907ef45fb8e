#pragma once
// The command-line tools the engines run, mapped from their conventional absolute paths to
// where this machine keeps them. A tool that is not installed keeps its path and fails to start.
#include <QString>

namespace Platform {
QString toolPath(const QString& conventionalPath);
// Whether the tool is on this machine, wherever toolPath finds it: callers skip a tool that is
// not here instead of starting it to see it fail.
bool hasTool(const QString& conventionalPath);
// The elevation program and its leading arguments for administrator scripts (pkexec here).
QString adminRunner();
} // namespace Platform
