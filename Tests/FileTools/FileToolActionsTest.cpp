// Every file tool run on every hostile name, each beside the files Qt's own path handling would
// have written instead (the user's, here): the new file has the promised name, is what "Reveal"
// shows, the message names it as the helper shows it, and nothing of the user's is touched.
#include "Views/FileTools/FileToolActions.h"

#include "Core/Base/FileName.h"
#include "Tests/FileTools/ArchiveFixtures.h"
#include "Tests/FileTools/PhotoFixtures.h"
#include "Tests/Support/HostileNames.h"

#include <QImage>
#include <QTemporaryDir>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
const QByteArray kUsers = "the user's own file";

// The name without its last suffix, as the tools name what they make.
QByteArray baseOf(const QByteArray& path) {
    const QByteArray name = lastName(path);
    const qsizetype dot = name.lastIndexOf('.');
    return path.left(path.size() - name.size()) + (dot > 0 ? name.left(dot) : name);
}

// `base` + `tail`, the base cut to leave the name 255 bytes at most (the names here that are that
// long are ASCII).
QByteArray fit(const QByteArray& base, const QByteArray& tail) {
    const QByteArray name = lastName(base);
    return base.left(base.size() - name.size()) + name.left(255 - tail.size()) + tail;
}

bool exists(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

struct Tool {
    const char* label;
    QByteArray input;    // what the tool is given, under the name's folder
    QByteArray promised; // what it must make
    std::function<void(FileToolActions&, const QString&)> run;
    const char* made;
};

class FileToolWriters : public ::testing::Test {
protected:
    // QTemporaryDir cannot remove what Qt cannot name: the names that are not UTF-8 go by bytes.
    void TearDown() override {
        ::nftw(
            FileName::toBytes(dir.path()).constData(),
            [](const char* p, const struct stat*, int, FTW*) { return ::remove(p), 0; }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    QByteArray folder(const char* tool) {
        const QByteArray p = FileName::toBytes(dir.path()) + '/' + tool;
        ::mkdir(p.constData(), 0755);
        return p;
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(FileToolWriters, EachToolWritesThePromisedNameAndLeavesTheTwinsAlone) {
    const QByteArray jpeg = jpegBytes(3, {120, 90});
    for (const HostileName& n : hostileNames()) {
        const std::vector<Tool> tools{
            {"convert", n.rel, fit(baseOf(n.rel), ".png"),
             [](FileToolActions& a, const QString& in) { a.convert({in}, "png", 0); }, "Saved"},
            {"images to PDF", n.rel, fit(baseOf(n.rel), ".pdf"),
             [](FileToolActions& a, const QString& in) { a.imagesToPdf({in}); }, "Saved"},
            {"document to PDF", n.rel, fit(baseOf(n.rel), ".pdf"),
             [](FileToolActions& a, const QString& in) { a.documentToPdf(in); }, "Saved"},
            {"compress", n.rel, fit(n.rel, ".zip"),
             [](FileToolActions& a, const QString& in) { a.compress({in}); }, "Compressed into"},
        };
        for (const Tool& t : tools) {
            SCOPED_TRACE(std::string(n.label) + " / " + t.label);
            const QByteArray top = folder(t.label);
            ASSERT_TRUE(writeHostile(top, t.input,
                                     t.label == std::string("document to PDF") ? "plain text\n" : jpeg));
            const QList<QByteArray> twins = plantTwins(top + '/' + t.promised, kUsers);
            FileToolActions actions;
            t.run(actions, FileName::fromBytes(top + '/' + t.input));
            ASSERT_FALSE(actions.failed()) << actions.message().toStdString();
            EXPECT_EQ(FileName::toBytes(actions.output()), top + '/' + t.promised);
            EXPECT_TRUE(exists(top + '/' + t.promised));
            EXPECT_EQ(actions.message(),
                      QStringLiteral("%1 “%2”.").arg(t.made, FileName::displayLast(actions.output())));
            for (const QByteArray& twin : twins)
                EXPECT_EQ(bytesAt(twin), kUsers) << "a twin was written over";
            // Whatever was made, it is the tool's own: the next run takes the next name.
            FileToolActions again;
            t.run(again, FileName::fromBytes(top + '/' + t.input));
            EXPECT_FALSE(again.failed()) << again.message().toStdString();
            EXPECT_NE(again.output(), actions.output());
            EXPECT_TRUE(bytesAt(FileName::toBytes(actions.output())).has_value());
        }
    }
}

// An extraction into a folder named like the archive, beside the folders a lossy writer would
// have filled; a QR code saved into a chosen folder whose name is not UTF-8.
TEST_F(FileToolWriters, ExtractAndQrCodesLandInTheFolderTheyName) {
    int run = 0;
    for (const HostileName& f : hostileFolders()) {
        SCOPED_TRACE(f.label);
        const QByteArray& name = f.rel;
        const QByteArray top = folder(QByteArray("extract" + QByteArray::number(++run)).constData());
        const QByteArray zip = top + '/' + name + ".zip";
        ASSERT_TRUE(writeArchive(zip, true, {"inside.txt"}));
        const QList<QByteArray> twins = plantTwins(top + '/' + name + "/inside.txt", kUsers);
        FileToolActions actions;
        actions.extract(FileName::fromBytes(zip));
        ASSERT_FALSE(actions.failed()) << actions.message().toStdString();
        EXPECT_EQ(FileName::toBytes(actions.output()), top + '/' + name);
        EXPECT_EQ(bytesAt(top + '/' + name + "/inside.txt"), QByteArray("ok"));
        for (const QByteArray& twin : twins)
            EXPECT_EQ(bytesAt(twin), kUsers);

        const QByteArray chosen = top + "/qr " + name;
        ::mkdir(chosen.constData(), 0755);
        actions.setProperty("outFolder", FileName::fromBytes(chosen));
        actions.makeQR("hello");
        ASSERT_FALSE(actions.failed()) << actions.message().toStdString();
        EXPECT_EQ(FileName::toBytes(actions.output()), chosen + "/QR Code.png");
        EXPECT_FALSE(QImage::fromData(*bytesAt(chosen + "/QR Code.png")).isNull());
    }
}

// What an archive cannot hold is named, with why, beside where the rest went; a failure names the
// input as the helper shows it.
TEST_F(FileToolWriters, CompressSaysWhatItLeftOutAndFailuresNameTheInputHonestly) {
    const QByteArray top = folder("tocompress");
    ASSERT_TRUE(writeHostile(top, "kept.txt", "kept"));
    ASSERT_EQ(::mkfifo((top + "/pipe\xe2\x80\xae").constData(), 0600), 0);
    FileToolActions actions;
    actions.compress({FileName::fromBytes(top)});
    ASSERT_FALSE(actions.failed()) << actions.message().toStdString();
    EXPECT_EQ(actions.message(),
              "Compressed into “tocompress.zip”. 1 item was left out, as it is no plain file, "
              "folder or link and has nothing an archive can keep: tocompress/pipe\\u202E.");

    const struct {
        QByteArray name;
        QString shown;
    } broken[] = {
        {"broken\xe2\x80\xae"
         "fdp.jpg",
         "broken\\u202Efdp.jpg"},
        {"two\nlines.jpg", "two\\nlines.jpg"},
        {"bad\xff.jpg", "bad\\xFF.jpg"},
    };
    for (const auto& b : broken) {
        ASSERT_TRUE(writeHostile(top, b.name, "not a picture"));
        FileToolActions failing;
        failing.convert({FileName::fromBytes(top + '/' + b.name)}, "png", 0);
        EXPECT_TRUE(failing.failed());
        EXPECT_EQ(failing.message(),
                  "“" + b.shown + "” could not be read: it holds no picture this program can read.");
        failing.imagesToPdf({FileName::fromBytes(top + '/' + b.name)});
        EXPECT_EQ(failing.message(),
                  "“" + b.shown + "” could not be read: it holds no picture this program can read.");
    }
}
