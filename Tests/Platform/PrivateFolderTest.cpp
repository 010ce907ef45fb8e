// The application's folders kept to their owner: made private, mended when another mode was left
// by an earlier version or the umask, with links, FIFOs and what they point at left alone; and a
// store written afresh is the owner's alone.
#include "Platform/Kernel/PrivateFolder.h"
#include "Core/Base/JsonStore.h"
#include "Tests/Support/Fifos.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {
unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

void chmodTo(const QString& path, unsigned mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}
} // namespace

TEST(PrivateFolder, MadeOrMendedToTheOwnerAlone) {
    QTemporaryDir dir;
    const QString made = dir.path() + "/new/Rurodida";
    Platform::keepPrivate(made);
    EXPECT_EQ(modeOf(made), 0700u);

    const QString data = dir.path() + "/Rurodida", outside = dir.path() + "/outside.json";
    writeFixture(data + "/app-usage.json", "{}");
    writeFixture(data + "/history/minutes.jsonl", "{}");
    writeFixture(outside, "{}");
    ASSERT_TRUE(makeFifo(data + "/fifo"));
    ASSERT_TRUE(QFile::link(outside, data + "/link.json"));
    chmodTo(data, 0755);
    chmodTo(data + "/history", 0775);
    chmodTo(data + "/app-usage.json", 0644);
    chmodTo(data + "/history/minutes.jsonl", 0664);
    chmodTo(outside, 0644);
    chmodTo(data + "/fifo", 0644);

    Platform::keepPrivate(data);
    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(modeOf(data + "/history"), 0700u);
    EXPECT_EQ(modeOf(data + "/app-usage.json"), 0600u);
    EXPECT_EQ(modeOf(data + "/history/minutes.jsonl"), 0600u);
    EXPECT_EQ(modeOf(outside), 0644u) << "a link is never followed";
    EXPECT_EQ(modeOf(data + "/fifo"), 0644u) << "a FIFO is never opened";
}

TEST(PrivateFolder, StoresAreWrittenForTheOwnerAlone) {
    QTemporaryDir dir;
    const mode_t before = ::umask(022);
    EXPECT_TRUE(JsonStore::writeBytes(dir.path() + "/store.json", "{}"));
    ::umask(before);
    EXPECT_EQ(modeOf(dir.path() + "/store.json"), 0600u);
}
