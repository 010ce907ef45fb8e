#pragma once
// The application's last moments: once the quit sequence has saved what it must, nothing that
// waits on a peer, a tool or a file may hold the process. Tools still running are stopped and no
// new one starts, loops that poll a peer give up, and a watchdog ends the process at a deadline
// whatever is still waiting (a join of a thread stuck in a call, the thread pool's drain).
namespace Platform::Quitting {
// Marks the quit as begun and arms the watchdog: the process ends with `exitCode` at the latest
// `budgetMs` from now, unless it ended by itself before.
void begin(int budgetMs, int exitCode = 0);
bool begun();
} // namespace Platform::Quitting
