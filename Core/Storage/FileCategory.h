#pragma once
// The kind of a file as the storage views group it, from its lower-case extension.
#include <QList>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

enum class FileCategory : quint8 { video, audio, image, document, archive, app, code, other, folder };

namespace FileCategories {
constexpr int kCount = 9;
// In declaration order.
QList<FileCategory> allCases();
// The display title, also the raw value.
QString rawValue(FileCategory c);
std::optional<FileCategory> fromRawValue(const QString& text);
// Exact, case-sensitive: callers lower-case the extension first. Never `folder`.
FileCategory of(std::string_view ext);
FileCategory of(const QString& ext);
// A file name's extension by its bytes, lower-cased: the text after its last dot. None for a name
// without a dot, one that ends in a dot, or one whose only dot leads it (".profile", ".mp4"). A
// versioned shared library ("libz.so.1.2.13") is a library like any other: its extension is "so".
// The scan, the browser's entries and its search all take a file's kind from this, so that a
// row and the list it opens count the same files.
std::string extensionOf(std::string_view name);
// The kind of a file by its name.
FileCategory ofName(std::string_view name);
// The system symbol name of the category.
QString symbol(FileCategory c);
} // namespace FileCategories
