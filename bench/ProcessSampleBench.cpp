// One process sample beside one `ps -axo pid,ppid,user,%cpu,rss,comm` listing and thirty refreshes
// of top over the same table of about 1,200 processes (sleeping children are started to make up
// the number). The figures that matter: a sample's wall time against ps's, and its processor time
// (the CPU column) against top's per refresh. Run as root, the benchmarks are run once as root and
// then again by a copy of this program as the unprivileged user "nobody", which starts children
// of its own: a user reads the storage counters of its own processes only.
//   ProcessSampleBench [benchmark flags]
#include "Core/Processes/ProcessMonitor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
constexpr int kTableSize = 1200;
std::vector<pid_t> children;

int processCount() {
    return int(QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs).size());
}

// Only the children started here are stopped again.
void startChildren(int n) {
    char sleepPath[] = "/usr/bin/sleep";
    char seconds[] = "3600";
    char* argv[] = {sleepPath, seconds, nullptr};
    for (int i = 0; i < n; ++i) {
        pid_t pid = 0;
        if (posix_spawn(&pid, sleepPath, nullptr, nullptr, argv, environ) == 0) children.push_back(pid);
    }
}

void stopChildren() {
    for (pid_t pid : children)
        kill(pid, SIGKILL);
    for (pid_t pid : children)
        waitpid(pid, nullptr, 0);
    children.clear();
}

struct Spent {
    double user = 0, system = 0;
};
Spent spent(int who) {
    rusage r{};
    getrusage(who, &r);
    return {double(r.ru_utime.tv_sec) + double(r.ru_utime.tv_usec) / 1e6,
            double(r.ru_stime.tv_sec) + double(r.ru_stime.tv_usec) / 1e6};
}
void count(benchmark::State& state, const Spent& before, const Spent& after, double per) {
    state.counters["user_ms"] = (after.user - before.user) / per * 1000;
    state.counters["sys_ms"] = (after.system - before.system) / per * 1000;
}

void Sample(benchmark::State& state) {
    ProcessMonitor m;
    m.sample(); // primes, as a run's first sample
    const Spent before = spent(RUSAGE_THREAD);
    for (auto _ : state)
        m.sample();
    count(state, before, spent(RUSAGE_THREAD), double(state.iterations()));
    QCoreApplication::processEvents();
    state.counters["processes"] = double(m.rows().size());
}

void PsListing(benchmark::State& state) {
    for (auto _ : state) {
        QProcess p;
        p.start("/usr/bin/ps", {"-axo", "pid,ppid,user,%cpu,rss,comm"});
        p.waitForFinished();
        benchmark::DoNotOptimize(p.readAllStandardOutput());
    }
}

// top's own processor time per refresh, the listing cost to match.
void TopRefreshes(benchmark::State& state) {
    constexpr int refreshes = 30;
    const Spent before = spent(RUSAGE_CHILDREN);
    for (auto _ : state) {
        QProcess p;
        p.start("/usr/bin/top", {"-b", "-d", "0.1", "-n", QString::number(refreshes)});
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.readAllStandardOutput());
    }
    count(state, before, spent(RUSAGE_CHILDREN), double(state.iterations()) * refreshes);
}

// The same benchmarks in a copy of this program under another user's ids.
int runAsUser(int argc, char** argv, const char* name) {
    const passwd* pw = getpwnam(name);
    if (!pw) {
        std::fprintf(stderr, "no user %s: the user pass is skipped\n", name);
        return 0;
    }
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec in a program with threads.
        if (setgroups(0, nullptr) != 0 || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0) _exit(127);
        execv("/proc/self/exe", args.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
} // namespace

BENCHMARK(Sample)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PsListing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TopRefreshes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool root = geteuid() == 0;
    startChildren(std::max(0, kTableSize - processCount()));
    // The listing reads a new process's cgroup until it is ten seconds old (its launcher may move
    // it into an app's unit); the figures are for the table after that.
    QThread::sleep(11);
    std::printf("as %s (uid %u), %d processes, %zu of them started here\n", root ? "root" : "a user",
                unsigned(geteuid()), processCount(), children.size());
    std::fflush(stdout);
    std::vector<char*> flags(argv, argv + argc); // the user pass gets the same flags
    int flagCount = argc;
    benchmark::Initialize(&flagCount, flags.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stopChildren();
    return root ? runAsUser(argc, argv, "nobody") : 0;
}
