#pragma once
// File names as text a person reads. Paths are held as their bytes (the codec lives with the
// platform layer, which hands them to the desktop); display text is made from a name only by
// `display`, and is never turned back into a path.
#include "Platform/Kernel/PathBytes.h"

#include <QString>
#include <QStringView>

namespace FileName {

using Platform::PathBytes::fromBytes;
using Platform::PathBytes::isValidUtf8;
using Platform::PathBytes::toBytes;
using Platform::PathBytes::toStd;
using Platform::PathBytes::uri;
using Platform::PathBytes::url;

// One line a person can read without being misled, and two names that differ never read alike:
// a byte that is not UTF-8 as its value ("\xFF", not the U+FFFD a name may really hold), control
// characters and line breaks as escapes ("\n", "\t", "\x01", "\u2028"), the backslash itself
// doubled (so a name holding a backslash and an "n" is not a newline), the characters that draw
// nothing or reorder text (U+200B…U+200F, U+202A…U+202E, U+2066…U+2069, …) as escapes, so
// "rtl\u202Etxt.exe" cannot pass for a text file, and spaces at either end as "\x20", so a name of
// spaces shows. A name not in Unicode's composed form (NFC) shows the marks and pieces that
// would compose as escapes ("cafe\u0301.txt"), so it never reads as its composed twin
// "café.txt". Widths are the view's: it shortens the line in the middle.
QString display(QStringView name);

// The last component of a path, as display text.
QString displayLast(QStringView path);

// A whole path, each component shown as `display` shows it and joined by "/", so a folder's
// edge spaces or line breaks show where they are.
QString displayPath(QStringView path);

} // namespace FileName
