#pragma once
// Emptying the home Trash with our own code: what is in its files, info and expunged folders is
// deleted, links as links, never entering another mount.
#include <QString>

namespace TrashEmptier {
// `trash` is the Trash folder itself. Returns false when anything could not be deleted.
bool empty(const QString& trash);
} // namespace TrashEmptier
