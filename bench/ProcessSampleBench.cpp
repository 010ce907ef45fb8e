// One process sample beside one run of ps over the same table, with a thousand sleeping
// children started for the run. The figure that matters: a sample's wall time against ps's.
#include "Core/Processes/ProcessMonitor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <spawn.h>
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

void Sample(benchmark::State& state) {
    ProcessMonitor m;
    m.sample(); // primes, as a run's first sample
    for (auto _ : state)
        m.sample();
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
} // namespace

BENCHMARK(Sample)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PsListing)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    startChildren(1000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stopChildren();
    return 0;
}
