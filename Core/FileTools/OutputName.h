#pragma once
// Where a file tool puts what it makes: beside the input (or in the folder the user chose) under
// a name that replaces nothing: "name.png", else "name 2.png", "name 3.png", …
#include <QString>
#include <QStringList>

// What a file tool hands back: the file or folder it made, or the sentence saying what failed;
// the parts of the input it left out on purpose (an archive's refused entries); and, for a tool
// that went on past inputs it could not use, a sentence for each of them.
struct ToolResult {
    QString path;
    QString error;
    QStringList refused{};
    QStringList failures{};
};

namespace OutputName {
// `suffix` without the dot; empty for a folder.
QString free(const QString& folder, const QString& base, const QString& suffix);
// The input's base name without its last suffix ("a.tar.gz" gives "a.tar").
QString baseOf(const QString& inputPath);
} // namespace OutputName
