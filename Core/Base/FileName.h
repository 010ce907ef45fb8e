#pragma once
// File names and paths as the file system keeps them: bytes, not text. A name's bytes become a
// path text and back without loss (valid UTF-8 reads as itself; each byte that is not part of
// valid UTF-8 is kept as the lone surrogate U+DC80…U+DCFF), so a file whose name is not UTF-8 is
// still found, measured and moved. Qt's own QFile::encodeName/decodeName turn such a byte into
// U+FFFD and so name another, missing file. Display text is made from a name only by `display`,
// and is never turned back into a path.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <string>
#include <string_view>

namespace FileName {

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
// A file URL of the path's own bytes, for handing a file to the desktop.
QUrl url(QStringView path);
// Whether the bytes are UTF-8 that reads back as the same bytes.
bool isValidUtf8(std::string_view bytes);

// One line a person can read without being misled: bytes that are not UTF-8 as U+FFFD, control
// characters and line breaks as visible escapes ("\n", "\t", "\x01", "\u2028"), and the controls
// that reorder text (U+202A…U+202E, U+2066…U+2069) as escapes too, so "rtl\u202Etxt.exe" cannot
// pass for a text file. Widths are the view's: it shortens the line in the middle.
QString display(QStringView name);

// The last component of a path, as display text.
QString displayLast(QStringView path);

} // namespace FileName
