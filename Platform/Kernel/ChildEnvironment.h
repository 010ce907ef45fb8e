#pragma once
// The variables the program sets for its own libraries (the cursor library pointed at the
// program's copy of the cursor themes), and the user's own environment for every program it
// starts, which must not inherit them. Every program is started with this environment.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <utility>
#include <vector>

namespace Platform::ChildEnvironment {

// Sets the variable for this process (a null value removes it), keeping the user's own value for
// the programs it starts. Called at start, before any other thread runs.
void setOwn(const char* name, const QByteArray& value);
// Each variable set with setOwn and the user's value (null when the user had none).
std::vector<std::pair<QByteArray, QByteArray>> userValues();
// The environment a started program gets: this process's, with the user's own values back.
QProcessEnvironment forPrograms();
// The same as NAME=value entries, for a spawn call.
std::vector<QByteArray> entries();
// Starts a program that outlives the call, in the user's environment; false when it does not start.
bool startDetached(const QString& program, const QStringList& arguments);

} // namespace Platform::ChildEnvironment
