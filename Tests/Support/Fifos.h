#pragma once
// FIFOs where a file should be, for the tests that nothing waits on one: made with mkfifo, and
// let go after a while (a writer opens and closes each), so a reader stuck on one shows as a slow
// answer rather than as a test that never ends. The while is long: a test bounds its reading by
// half of it, far beyond what the reading takes on a busy machine.
#include <QFile>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline constexpr int kFifoReleaseMs = 20000;
// A reading that took longer waited on a FIFO.
inline constexpr int kWaitedOnAFifoMs = kFifoReleaseMs / 2;

class FifoReleaser {
public:
    explicit FifoReleaser(QStringList fifos, int afterMs = kFifoReleaseMs)
        : m_thread([this, fifos, afterMs] {
              for (int i = 0; i < afterMs / 10 && !m_stop; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              while (!m_stop) {
                  for (const QString& f : fifos) {
                      const int fd = ::open(QFile::encodeName(f).constData(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0) ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~FifoReleaser() {
        m_stop = true;
        m_thread.join();
    }
    FifoReleaser(const FifoReleaser&) = delete;
    FifoReleaser& operator=(const FifoReleaser&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
