#pragma once
// The root-owned record of the fans the helper may have forced, so a helper that was killed
// outright is followed by one that gives those fans back.
#include <set>
#include <string>

namespace StateFile {
// Beside the socket: a trailing ".sock" becomes ".state", any other path gets ".state" appended.
std::string pathFor(const std::string& socketPath);
// Fan numbers from a regular file owned by this user and writable by no one else; empty otherwise.
std::set<int> load(const std::string& path);
// Replaces the file atomically (an empty set removes it). False when it could not be written.
bool save(const std::string& path, const std::set<int>& fans);
} // namespace StateFile
