#pragma once
// Small pieces shared by the readers of per-process kernel files: whole-file reads with plain
// calls into a caller's buffer, the numbers of a stat line without building strings, and the
// kernel's units.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <string_view>

namespace Platform::ProcFiles {
// Reads the file at `rel` below the directory `dir` (an fd, or AT_FDCWD for a full path) into
// buf, at most cap bytes; the byte count, or -1 when it cannot be opened.
qsizetype readAt(int dir, const char* rel, char* buf, size_t cap);

// A stat line's command name and its numeric fields by number (3 is the state, read as 0);
// fields that are not plain non-negative numbers read as 0.
struct StatNumbers {
    std::string_view comm;
    char state = 0; // field 3: 'R', 'S', 'Z' for a process that ended and waits for its parent, …
    std::array<quint64, 53> field{};
    int count = 0; // fields after the name
    quint64 operator[](int number) const { return number >= 3 && number < 53 ? field[number] : 0; }
};
// False when the line has no name in parentheses or fewer than 22 fields after it.
bool parseStat(std::string_view line, StatNumbers& out);

// The first number after `key` on a line that begins with it ("VmRSS:", "read_bytes:"); false
// when no line begins with the key or no digits follow it. Later numbers on the line are skipped.
bool numberAfter(std::string_view text, std::string_view key, quint64& out);
// The n-th number (0 first) after `key` on the line that begins with it ("Uid:" 0 1 2 3).
bool numberAfter(std::string_view text, std::string_view key, int n, quint64& out);

double ticksPerSecond();
double pageSize();
// "btime" of the kernel's stat file: the boot time every start tick counts from; 0 unknown.
double bootTime(const QString& root);
} // namespace Platform::ProcFiles
