#pragma once
// The kind of a file as the storage views group it, from its lower-case extension.
#include <QList>
#include <QString>
#include <optional>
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
// A file name's extension as written, after its last dot (empty without one). A versioned shared
// library ("libz.so.1.2.13") is a library like any other: its extension is "so".
std::string_view extensionIn(std::string_view name);
// The system symbol name of the category.
QString symbol(FileCategory c);
} // namespace FileCategories
