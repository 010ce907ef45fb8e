#pragma once
// The command-line tools the engines run, mapped from their conventional absolute paths to
// where this machine keeps them. A tool that is not installed keeps its path and fails to start.
#include <QString>

namespace Platform {
QString toolPath(const QString& conventionalPath);
// The elevation program and its leading arguments for administrator scripts (pkexec here).
QString adminRunner();
} // namespace Platform
