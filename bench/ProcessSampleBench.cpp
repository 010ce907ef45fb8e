// One process sample beside one run of ps and thirty refreshes of top over the same table, with
// a thousand sleeping children started for the run. The figures that matter: a sample's wall
// time against ps's, and its processor time (the CPU column) against top's per refresh.
#include "Core/Processes/ProcessMonitor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {
std::vector<pid_t> children;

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
        p.start("/usr/bin/ps", {"-axo", "pid=,ppid=,uid=,user=,etime=,time=,rss=,comm="});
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
} // namespace

BENCHMARK(Sample)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PsListing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TopRefreshes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    startChildren(1000);
    // The listing reads a new process's cgroup until it is ten seconds old (its launcher may move
    // it into an app's unit); the figures are for the table after that.
    QThread::sleep(11);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stopChildren();
    return 0;
}
