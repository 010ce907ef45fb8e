#pragma once
// The files under a photos folder worth offering to the image decoder: regular files reached
// without following links that are pictures by their names or their first bytes, each file once
// however many hard links name it.
#include <QStringList>
#include <atomic>

namespace PhotoWalk {
// Sorted by path. `stop` is polled so a finder being destroyed does not wait for a whole tree.
QStringList files(const QString& root, const std::atomic<bool>* stop = nullptr);
} // namespace PhotoWalk
