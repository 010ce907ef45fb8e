#pragma once
// Roots of the kernel's file systems. Tests move them with RURODIDA_PROCFS and RURODIDA_SYSFS.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Platform {
QString procRoot();                   // $RURODIDA_PROCFS or /proc
QString sysRoot();                    // $RURODIDA_SYSFS or /sys
QString procPath(const QString& rel); // procRoot() + "/" + rel
QString sysPath(const QString& rel);  // sysRoot() + "/" + rel
// Reads a small kernel file whole; empty when it cannot be read. At most maxBytes are read.
QByteArray readFile(const QString& path, qint64 maxBytes = 1 << 20);
// The same for a file read again every tick: a kernel file stays open in the reading thread and is
// read afresh from its start, which spares the path walk of each open.
QByteArray readTickFile(const QString& path, qint64 maxBytes = 1 << 20);
// The first line of a file without its line end, empty when it cannot be read.
QString readLine(const QString& path);
// The names in a folder that begin with prefix and end with suffix, sorted; empty when it
// cannot be read. Plain system calls, for folders listed every tick.
QStringList namesIn(const QString& dir, const QString& prefix, const QString& suffix = {});
// The names in a folder of device entries the kernel keeps for as long as it runs (a class folder
// such as /sys/class/power_supply), sorted, without "." and "..": read every tick, such a folder
// stays open in the reading thread and is read again from its start. *found says whether the
// folder could be read at all.
QStringList classFolderNames(const QString& dir, bool* found = nullptr);
// A finite number that is the whole first line of a file (a sysfs attribute); false otherwise.
bool readNumber(const QString& path, double* out);
} // namespace Platform
