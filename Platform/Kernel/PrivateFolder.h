#pragma once
// The application's own folders kept to their owner: which apps the user ran and when, their
// settings and history are nobody else's, whatever the umask or the home folder's mode.
#include <QString>

namespace Platform {

// Creates `folder` (its parents as usual) or mends it: the folder and every folder below it
// 0700, every file in them without group or other bits (a store 0644 becomes 0600). Links,
// FIFOs and devices are left as they are and never followed or opened; nor are things another
// user owns.
void keepPrivate(const QString& folder);

// The mode for a file the application creates in such a folder.
inline constexpr unsigned kPrivateFileMode = 0600;

} // namespace Platform
