#pragma once
// Where a file tool puts what it makes: beside the input (or in the folder the user chose) under
// a name that replaces nothing: "name.png", else "name 2.png", "name 3.png", …
#include <QString>

// What a file tool hands back: the file or folder it made, or the sentence saying what failed.
struct ToolResult {
    QString path;
    QString error;
};

namespace OutputName {
// `suffix` without the dot; empty for a folder.
QString free(const QString& folder, const QString& base, const QString& suffix);
// The input's base name without its last suffix ("a.tar.gz" gives "a.tar").
QString baseOf(const QString& inputPath);
} // namespace OutputName
