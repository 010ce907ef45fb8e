// One round trip through each file tool that writes images or PDFs, and QR codes both ways.
#include "Views/FileTools/ImageTools.h"
#include "Tests/FileTools/PhotoFixtures.h"
#include "Tests/Support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Asks pdfinfo and reads the number after "Pages:", so "Pages:   3" gives 3. If the program does
// not start, takes over 20 seconds or prints no such line, the result is -1, which fits none of
// the counts expected below.
int pdfPages(const QString& path) {
    QProcess p;
    p.start("/usr/bin/pdfinfo", {path});
    if (!p.waitForFinished(20000)) return -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}
void write(const QString& path, const QByteArray& bytes) {
    writeFixture(path, bytes);
}
} // namespace

TEST(ImageTools, ConvertsToEachFormatAtTheNewSizeUnderAFreeName) {
    QTemporaryDir dir;
    const QString in = dir.filePath("name.png");
    ASSERT_TRUE(drawnPhoto(3, {900, 300}).save(in));
    // The input is a PNG itself, so the round for "png" finds "name.png" taken and has to write
    // "name 2.png", which is checked after the loop.
    for (const QString& format : ImageTools::writableFormats()) {
        const ToolResult r = ImageTools::convert(in, format, 300);
        ASSERT_EQ(r.error, QString()) << format.toStdString();
        QImageReader back(r.path);
        // 900 by 300 brought down to 300 keeps its shape: a third of each side, 300 by 100. An
        // unreadable result would give an invalid size and fail here too.
        EXPECT_EQ(back.size(), QSize(300, 100)) << r.path.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("name 2.png")));
    EXPECT_TRUE(ImageTools::writableFormats().contains("jpg"));
    EXPECT_FALSE(ImageTools::convert(dir.filePath("missing.png"), "png", 0).error.isEmpty());
}

TEST(ImageTools, PdfsHaveOnePagePerImageAndPrintDocuments) {
    QTemporaryDir dir;
    QStringList images;
    for (int i = 0; i < 3; ++i) {
        images << dir.filePath(QString("p%1.jpg").arg(i));
        // The widths are 300, 400 and 500, so the pages come from images of different shapes.
        ASSERT_TRUE(drawnPhoto(quint32(i), {300 + 100 * i, 400}).save(images.last()));
    }
    const ToolResult pdf = ImageTools::imagesToPdf(images, dir.filePath("photos.pdf"));
    ASSERT_EQ(pdf.error, QString());
    EXPECT_EQ(pdfPages(pdf.path), 3);
    write(dir.filePath("notes.md"), "# Title\n\nSome *text*.\n");
    write(dir.filePath("page.html"), "<h1>Hi</h1><p>there</p>");
    // 400 lines cannot fit on one page, so this document shows that text runs on to further pages;
    // the two short ones need only one.
    write(dir.filePath("long.txt"), QByteArray("a line of plain text\n").repeated(400));
    for (const char* name : {"notes.md", "page.html", "long.txt"}) {
        const ToolResult r =
            ImageTools::documentToPdf(dir.filePath(name), dir.filePath(QString(name) + ".pdf"));
        ASSERT_EQ(r.error, QString()) << name;
        EXPECT_GE(pdfPages(r.path), QByteArray(name) == "long.txt" ? 2 : 1) << name;
    }
    // An image that cannot be read leaves out its page and says why; the others are printed.
    images << dir.filePath("missing.jpg");
    // The list now holds four images, the last of them missing. That yields three pages and an
    // entry in `failures`, while `error` stays empty because a file was made.
    const ToolResult most = ImageTools::imagesToPdf(images, dir.filePath("most.pdf"));
    ASSERT_EQ(most.error, QString());
    EXPECT_EQ(pdfPages(most.path), 3);
    EXPECT_EQ(most.failures, QStringList{"“missing.jpg” could not be read: it is no longer there."});
    // With nothing to print, the failure leaves no file.
    EXPECT_FALSE(
        ImageTools::imagesToPdf({dir.filePath("missing.jpg")}, dir.filePath("broken.pdf")).error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("broken.pdf")));
}

TEST(ImageTools, AQrCodeMadeReadsBackAsTheSameText) {
    QTemporaryDir dir;
    QString text;
    const QString alphabet = QString::fromUtf8("aé漢😀 Zß\n€");
    // The text is put together by UTF-16 units, and the emoji takes two, so its halves are added
    // in two steps. The alphabet has ten units: 1000 of them are a hundred full rounds.
    for (int i = 0; text.size() < 1000; ++i)
        text += alphabet.at(i % alphabet.size());
    text.truncate(1000);
    // A cut by length can fall inside a surrogate pair. Half a pair has no valid UTF-8 form and
    // could not read back as the same text.
    if (text.back().isHighSurrogate()) text.back() = 'x';
    const ToolResult r = ImageTools::makeQR(text, dir.filePath("code.png"));
    ASSERT_EQ(r.error, QString());
    EXPECT_EQ(ImageTools::readQR(r.path), text);
    ASSERT_TRUE(drawnPhoto(1).save(dir.filePath("plain.png")));
    // A picture without a code gives no value at all, which is different from a code holding empty
    // text.
    EXPECT_FALSE(ImageTools::readQR(dir.filePath("plain.png")));
    // The largest QR code holds 2953 bytes, so 3000 letters must be turned down with an error.
    EXPECT_FALSE(ImageTools::makeQR(QString(3000, 'x'), dir.filePath("big.png")).error.isEmpty());
}
