/*
 * Keeps the processor busy with detached threads that multiply matrices until told to stop.
 * start() builds a new Shared block, gives a reference to each thread and makes it the current
 * one, so passes(), requestStop() and allFinished() speak of the newest run alone. That block's
 * single lock guards the stop flag, the count and the finished flags. requestStop() has to come
 * before another start(), which replaces the block that holds the older run's stop flag.
 */
#include "Core/StressTest/StressCPUWorkers.h"

#include <pthread.h>

namespace {

constexpr int kN = 96;
constexpr size_t kStack = 512 * 1024;

struct ThreadArgs {
    std::shared_ptr<StressCPUWorkers::Shared> shared;
    std::shared_ptr<bool> finished;
    int index;
};

void workLoop(StressCPUWorkers::Shared& s, int i) {
    std::vector<double> a(kN * kN), b(kN * kN), c(kN * kN, 0.0);
    for (int k = 0; k < kN * kN; ++k) {
        // Entries run from 0.5 to 1.49, then are scaled by a factor that grows with the index, so
        // each thread works on different numbers.
        a[k] = (double((37 * k) % 100) / 100 + 0.5) * (i * 0.000137 + 1.000001);
        b[k] = double((53 * k) % 100) / 100 + 0.5;
    }
    {
        // A stop may arrive before this thread gets to run; it then ends without counting a pass.
        std::lock_guard g(s.lock);
        if (s.stop) return;
    }
    for (;;) {
        for (int round = 0; round < 4; ++round) {
            StressCPUWorkers::multiply(a.data(), b.data(), c.data(), kN);
            // The product feeds the next round, so nothing can be folded away.
            for (int k = 0; k < kN * kN; ++k) {
                a[k] = c[k] * 0.001 + 0.5;
                c[k] = 0;
            }
        }
        std::lock_guard g(s.lock);
        // Count and stop check share one lock, so a batch under way at the stop is still counted.
        // A stop takes effect after at most four multiplications.
        s.passes += 4;
        if (s.stop) return;
    }
}

void* threadMain(void* raw) {
    // Takes over the arguments start() allocated, so they are freed when the thread ends.
    std::unique_ptr<ThreadArgs> args(static_cast<ThreadArgs*>(raw));
    pthread_setname_np(pthread_self(), StressCPUWorkers::threadName(args->index).toLatin1().constData());
    workLoop(*args->shared, args->index);
    std::lock_guard g(args->shared->lock);
    *args->finished = true;
    return nullptr;
}

} // namespace

StressCPUWorkers::StressCPUWorkers() : m_shared(std::make_shared<Shared>()) {}

StressCPUWorkers::~StressCPUWorkers() {
    requestStop();
}

QString StressCPUWorkers::threadName(int index) {
    const QString number = QString::number(index);
    // The number is kept whole and the text gives way: 7 gives "RurodidaStress7", 12 gives
    // "RurodidaStres12".
    return QStringLiteral("RurodidaStress").left(15 - number.size()) + number;
}

void StressCPUWorkers::multiply(const double* a, const double* b, double* c, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // With j in the middle loop, the inner loop walks a row of b and a row of c in memory
            // order.
            const double x = a[i * n + j];
            for (int k = 0; k < n; ++k)
                c[i * n + k] += b[j * n + k] * x;
        }
}

void StressCPUWorkers::start(int count) {
    // Threads of an earlier run that are still ending keep the old counters; this run counts anew.
    auto fresh = std::make_shared<Shared>();
    const int n = std::max(1, count);
    for (int i = 0; i < n; ++i)
        fresh->finished.push_back(std::make_shared<bool>(false));
    m_shared = fresh;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kStack);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    for (int i = 0; i < n; ++i) {
        auto* args = new ThreadArgs{fresh, fresh->finished[size_t(i)], i};
        pthread_t t;
        if (pthread_create(&t, &attr, &threadMain, args) != 0) {
            // No thread took the arguments over, so they are freed here, and the flag is set
            // because allFinished() would otherwise stay false for this run.
            delete args;
            std::lock_guard g(fresh->lock);
            *fresh->finished[size_t(i)] = true;
        }
    }
    pthread_attr_destroy(&attr);
}

void StressCPUWorkers::requestStop() {
    std::lock_guard g(m_shared->lock);
    m_shared->stop = true;
}

uint64_t StressCPUWorkers::passes() {
    std::lock_guard g(m_shared->lock);
    return m_shared->passes;
}

bool StressCPUWorkers::allFinished() {
    std::lock_guard g(m_shared->lock);
    for (const auto& f : m_shared->finished)
        if (!*f) return false;
    return true;
}
