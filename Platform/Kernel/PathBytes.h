#pragma once
// File names and paths as the file system keeps them: bytes, not text. A name's bytes become a
// path text and back without loss (valid UTF-8 reads as itself; each byte that is not part of
// valid UTF-8 is kept as the lone surrogate U+DC80…U+DCFF), so a file whose name is not UTF-8 is
// still found, opened and handed to the desktop. Qt's own QFile::encodeName/decodeName turn such
// a byte into U+FFFD and so name another, missing file.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>
#include <string>
#include <string_view>

namespace Platform::PathBytes {

QString fromBytes(QByteArrayView bytes);
inline QString fromBytes(std::string_view bytes) {
    return fromBytes(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}
inline QString fromBytes(const std::string& bytes) {
    return fromBytes(std::string_view(bytes));
}
QByteArray toBytes(QStringView path);
inline std::string toStd(QStringView path) {
    return toBytes(path).toStdString();
}
// A file URL of the path's own bytes, for handing a file to the desktop: "bad\xFFname" becomes
// file:///…/bad%FFname.
QUrl url(QStringView path);
// The same URL as the text a desktop interface takes (ASCII only).
QString uri(QStringView path);
// A path the environment names (XDG_CONFIG_HOME, …), by its bytes; empty when unset.
QString environment(const char* variable);
// Whether the bytes are UTF-8 that reads back as the same bytes.
bool isValidUtf8(std::string_view bytes);

} // namespace Platform::PathBytes
