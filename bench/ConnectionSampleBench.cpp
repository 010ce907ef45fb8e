// One connection sample with 2,000 loopback TCP connections held open here (4,000 sockets with a
// remote end), from the kernel's tables and from lsof, beside ss -tanp and lsof alone in the
// same run. The figures that matter are wall times: the tables' sample against ss, the lsof
// sample against lsof by itself.
#include "Core/Network/ConnectionSampler.h"
#include "Platform/Tools/ToolRunner.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kConnections = 2000;
// Every descriptor that must stay open while the benchmarks run; main() closes them afterwards.
std::vector<int> held;

bool openConnections() {
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    // Asks for 3 * 2000 + 256 = 6,256 descriptors, or the hard limit if that is lower. Below 4,064
    // it gives up, since the connections alone take 4,000 and the listener one more.
    r.rlim_cur = std::min<rlim_t>(r.rlim_max, 3 * kConnections + 256);
    if (setrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur < 2 * kConnections + 64) return false;
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port was left at 0, so the kernel picks a free one; getsockname() writes it back into
    // `a` for the connects below.
    if (bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(server, 4096) != 0 ||
        getsockname(server, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return false;
    held.push_back(server);
    for (int i = 0; i < kConnections; ++i) {
        const int c = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (c < 0 || connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
        // One thread can play both ends: connect() completes against the listen queue, and
        // accept4() then takes that connection out.
        const int s = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        if (s < 0) return false;
        held.push_back(c);
        held.push_back(s);
    }
    return true;
}

void SampleFromKernelTables(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state)
        rows = ConnectionSampler::sample(ConnectionSampler::Source::proc).size();
    // The size of the last sample, shown beside the time so that a sample that found too little
    // stands out.
    state.counters["rows"] = double(rows);
}

void SampleFromLsof(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state)
        rows = ConnectionSampler::sample(ConnectionSampler::Source::lsof).size();
    state.counters["rows"] = double(rows);
}

// Runs a tool by itself and reports the size of its last output, as a baseline for the samples.
void Tool(benchmark::State& state, const char* path, const QStringList& args) {
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = Platform::runTool(path, args, Platform::ToolOutput::standardOutput, 30000).output.size();
    state.counters["chars"] = double(bytes);
}

void SsTanp(benchmark::State& state) {
    Tool(state, "/usr/bin/ss", {"-tanp"});
}
void LsofAlone(benchmark::State& state) {
    Tool(state, "/usr/bin/lsof", {"-n", "-P", "-i", "-F", "pcnPT"});
}
} // namespace

// Wall time throughout, as a tool's own processor time would not show in this process.
BENCHMARK(SampleFromKernelTables)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SsTanp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SampleFromLsof)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LsofAlone)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Opened before any benchmark, so all four look at the same sockets.
    if (!openConnections()) {
        std::fprintf(stderr, "could not hold %d loopback connections\n", kConnections);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int fd : held)
        close(fd);
    return 0;
}
