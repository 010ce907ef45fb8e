#pragma once
// The cursor library reads only the program's own copy of the cursor themes. The library opens
// a theme's index and cursor files on the main thread, with a blocking open, whenever a window
// takes a cursor it has not had, and follows a theme's inherits wherever they name; a FIFO or a
// device anywhere it looks freezes the program for good, and a cursor file claiming a huge image
// holds the start. No check of the user's folders keeps up with what the library reads later, so
// at start the chosen theme and "default", with what they inherit, then the path's other cursor
// themes (the desktop's settings may name one) are copied (regular files of a cursor's size, read
// by the program itself) into the program's cache folder, and the library is pointed at that copy
// alone. Where nothing can be copied, the X server's own cursors are drawn.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Platform::CursorPath {

// The library's own list when XCURSOR_PATH is not set.
inline constexpr char kDefaultPath[] = "~/.icons:/usr/share/icons:/usr/share/pixmaps";
// An index larger than this is no theme's.
inline constexpr qint64 kMaxIndexBytes = 1 << 20;
// A cursor file larger than this is no cursor's (a theme's largest, an animated one in every
// size, takes a few megabytes).
inline constexpr qint64 kMaxCursorBytes = 8 << 20;
// No cursor image is wider or higher than this many pixels.
inline constexpr quint32 kMaxCursorSide = 1024;
// The most the copy takes: themes, inherits followed in a row, and bytes in all.
inline constexpr int kMaxThemes = 16;
inline constexpr int kMaxDepth = 8;
inline constexpr qint64 kMaxCopyBytes = 96 << 20;

// The path's folders in order, "~" at the front of one read as `home`, as the library reads it.
QStringList folders(const QString& path, const QString& home);
// Whether the name stands for one theme folder in each folder of the path: not empty, no "/",
// not "." or "..".
bool isThemeName(const QString& name);
// Whether the bytes are a cursor file the library may read: its table of contents and every
// image inside the file, none wider or higher than kMaxCursorSide.
bool isCursorFile(const QByteArray& bytes);

struct Copy {
    QStringList themes; // the themes copied, in the order they were found
    QStringList left;   // a line for each file or theme left out, and why
    qint64 bytes = 0;   // what the copy holds
};
// Copies `themes` and what they inherit, as the library would find them in `from` (a cursor from
// the first folder that has it, the index from the first that has one), into `into`, which it
// makes anew: each theme's cursors that are regular cursor files, under names of plain letters,
// digits and "._+-", and an index that inherits only themes copied after it. A cursor that
// `previous` (the last copy) holds with the same bytes is linked from there rather than written.
// The themes `also` names are copied the same way once `themes` and all they inherit are in,
// while the copy has room.
Copy copyThemes(const QStringList& from, const QStringList& themes, const QString& into,
                const QString& previous = {}, const QStringList& also = {});

// The copy's folder: the program's cache folder's "cursors".
QString copyFolder();
// At start, before the application object: the library is pointed at the copy's folder, the
// user's own XCURSOR_PATH and XCURSOR_THEME kept for the programs the program starts.
void useOwnCopy();
// Once this is the running instance: the copy is made anew on a thread of its own, from the
// user's path and theme read as the library would. Returns at once.
void makeCopy();

} // namespace Platform::CursorPath
