#include "Platform/Desktop/SingleInstance.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Runs the blocking hand-off beside the event loop that serves it.
bool handOffWhileServing(const QStringList& argv, const QString& path) {
    auto result = std::async(std::launch::async, [=] { return SingleInstance::handOff(argv, path, 3000); });
    QElapsedTimer t;
    t.start();
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result.get();
}
} // namespace

TEST(SingleInstance, SecondStartHandsItsArgumentsOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.sock");
    EXPECT_FALSE(SingleInstance::handOff({"Rurodida"}, path, 300)) << "nobody is listening yet";

    SingleInstance first;
    ASSERT_TRUE(first.listen(path));
    QSignalSpy spy(&first, &SingleInstance::received);
    const QStringList argv = {"Rurodida", "rurodida://open/ssd", "-section", "Wi-Fi & Speed Test"};
    EXPECT_TRUE(handOffWhileServing(argv, path));
    for (int i = 0; i < 50 && spy.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toStringList(), argv);

    SingleInstance second;
    EXPECT_FALSE(second.listen(path)) << "a live instance keeps its socket";
}

TEST(SingleInstance, MalformedMessageIsDropped) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.sock");
    SingleInstance first;
    ASSERT_TRUE(first.listen(path));
    QSignalSpy spy(&first, &SingleInstance::received);

    QLocalSocket bad;
    bad.connectToServer(path);
    ASSERT_TRUE(bad.waitForConnected(1000));
    bad.write("{\"not\": \"a list\"}\n");
    bad.flush();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(spy.count(), 0);

    EXPECT_TRUE(handOffWhileServing({"Rurodida"}, path));
    for (int i = 0; i < 50 && spy.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(spy.count(), 1) << "the next start still gets through";
}

TEST(SingleInstance, SocketLeftBehindIsReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.sock");
    // A socket file whose owner is gone: bound once, never listened on, closed.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.toLocal8Bit().constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));

    SingleInstance instance;
    EXPECT_TRUE(instance.listen(path));
    EXPECT_TRUE(handOffWhileServing({"Rurodida"}, path));
}

TEST(SingleInstance, SocketIsForThisUserOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.sock");
    SingleInstance instance;
    ASSERT_TRUE(instance.listen(path));
    const auto perms = QFileInfo(path).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup |
                          QFileDevice::WriteGroup));
}
