/*
 * Converts images, puts images and documents into PDFs, and writes and reads QR codes. Each input
 * is read under a size limit, and each output is encoded completely in memory before writeNew()
 * creates the file, so a failed encoding leaves nothing on disk. Results come back as a
 * ToolResult, whose empty error means success and whose path is the file made. The functions keep
 * no state between calls.
 */
#include "ImageTools.h"

#include "Core/Base/FileName.h"
#include "Core/WiFi/WiFiQR.h"
#include "Platform/Kernel/SafeFile.h"
#include "Views/Style/FileImages.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <ZXing/ReadBarcode.h>

namespace {
// A document to print is text: anything larger is no such document.
constexpr qint64 kMaxDocumentBytes = 64 << 20;

QString cannotRead(const QString& path, const QString& why = {}) {
    if (why.isEmpty()) return QStringLiteral("“%1” could not be read.").arg(FileName::displayLast(path));
    // Both places are filled in one call, so a file name holding "%2" is not taken for the place
    // of the reason.
    return QStringLiteral("“%1” could not be read: %2.").arg(FileName::displayLast(path), why);
}
QString cannotWrite(const QString& path) {
    return QStringLiteral("“%1” could not be written.").arg(FileName::displayLast(path));
}

// Failure shows as a null image, which callers must test. The reason is filled in only for those
// that pass `why`.
QImage load(const QString& path, QString* why = nullptr) {
    return FileImages::read(path, {}, FileImages::kMaxBytes, why);
}

// The file is made whole in memory and written by its name's bytes, never replacing anything:
// Qt's writers, given a path, would encode a byte that is not UTF-8 as U+FFFD and so write over
// another file.
ToolResult writeNew(const QString& path, const QByteArray& bytes) {
    QString why;
    if (!Platform::createFile(path, bytes, &why))
        return {{}, QStringLiteral("“%1” could not be written: %2.").arg(FileName::displayLast(path), why)};
    return {path, {}};
}

ToolResult saveImage(const QImage& image, const QString& path, const char* format) {
    QByteArray bytes;
    QBuffer out(&bytes);
    // The format is named outright because a buffer has no suffix for Qt to go by.
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, format)) return {{}, cannotWrite(path)};
    return writeNew(path, bytes);
}

// `paint` draws the pages and says whether it managed.
template <class Paint> ToolResult writePdf(const QString& path, Paint paint) {
    QByteArray bytes;
    QBuffer out(&bytes);
    if (!out.open(QIODevice::WriteOnly)) return {{}, cannotWrite(path)};
    bool ok;
    {
        // The writer lives only in this block, so it is gone before `bytes` is handed on to be
        // written.
        QPdfWriter pdf(&out);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // Page size and resolution are set before painting starts, since they fix the coordinates
        // `paint` works in. At 150 dots an inch an A4 sheet is about 1240 by 1754, margins
        // included.
        pdf.setResolution(150);
        pdf.setCreator("Rurodida");
        ok = paint(pdf);
    }
    if (!ok) return {{}, cannotWrite(path)};
    return writeNew(path, bytes);
}
} // namespace

QStringList ImageTools::writableFormats() {
    QStringList out;
    const QList<QByteArray> supported = QImageWriter::supportedImageFormats();
    // What Qt can write depends on the image plugins installed. The list here fixes the order and
    // limits the choice to these three.
    for (const char* f : {"png", "jpg", "webp"})
        if (supported.contains(f)) out.append(QString::fromLatin1(f));
    return out;
}

ToolResult ImageTools::convert(const QString& path, const QString& format, int longestSide,
                               const QString& outFolder) {
    if (!writableFormats().contains(format))
        return {{}, QStringLiteral("%1 cannot be written here.").arg(format.toUpper())};
    QString why;
    QImage image = load(path, &why);
    if (image.isNull()) return {{}, cannotRead(path, why)};
    // The longer side is brought to exactly this length, up or down: with 1000, 4000×3000 becomes
    // 1000×750, 3000×4000 becomes 750×1000, and 500×400 grows to 1000×800. Zero or less keeps the
    // size.
    if (longestSide > 0 && std::max(image.width(), image.height()) != longestSide)
        image = image.width() >= image.height() ? image.scaledToWidth(longestSide, Qt::SmoothTransformation)
                                                : image.scaledToHeight(longestSide, Qt::SmoothTransformation);
    if (format == "jpg") image = image.convertToFormat(QImage::Format_RGB32); // no alpha in JPEG
    const QString folder = outFolder.isEmpty() ? QFileInfo(path).absolutePath() : outFolder;
    // The Latin-1 bytes are a temporary that lasts until this whole statement ends, so the pointer
    // holds for the length of saveImage().
    return saveImage(image, OutputName::free(folder, OutputName::baseOf(path), format),
                     format.toLatin1().constData());
}

ToolResult ImageTools::imagesToPdf(const QStringList& paths, const QString& pdfPath) {
    if (paths.isEmpty()) return {{}, QStringLiteral("No images were chosen.")};
    // An image that cannot be read leaves out its page, not the others.
    QList<QImage> images;
    QStringList failures;
    for (const QString& p : paths) {
        QString why;
        const QImage image = load(p, &why);
        if (image.isNull())
            failures << cannotRead(p, why);
        else
            images.append(image);
    }
    // With no page to draw there is no PDF, and the reasons together become the error.
    if (images.isEmpty()) return {{}, failures.join(QLatin1Char(' ')), {}, failures};
    ToolResult made = writePdf(pdfPath, [&](QPdfWriter& pdf) {
        QPainter painter(&pdf);
        if (!painter.isActive()) return false;
        for (int i = 0; i < images.size(); ++i) {
            // The first page is there as soon as the painter begins, so three images need two new
            // pages. Calling this for the first as well would leave a blank page in front.
            if (i > 0) pdf.newPage();
            const QSize page(pdf.width(), pdf.height());
            // The image fills the page in one direction and is centred in the other. On a page of
            // 1000×1400, a 2000×1000 image is drawn 1000×500, starting 450 down. Small images are
            // enlarged the same way.
            const QSize fit = images[i].size().scaled(page, Qt::KeepAspectRatio);
            const QRect target(QPoint((page.width() - fit.width()) / 2, (page.height() - fit.height()) / 2),
                               fit);
            painter.drawImage(target, images[i]);
        }
        // end() tells whether the painting was completed, and a false here becomes the "could not
        // be written" error.
        return painter.end();
    });
    // The skipped images travel with the result, so the caller can name them although a PDF was
    // made.
    made.failures = failures;
    return made;
}

ToolResult ImageTools::documentToPdf(const QString& path, const QString& pdfPath) {
    const Platform::FileRead in = Platform::readNamedFile(path, kMaxDocumentBytes);
    if (in.status != Platform::FileRead::read)
        return {{},
                cannotRead(path, in.status == Platform::FileRead::tooLarge
                                     ? QStringLiteral("it is too large to print")
                                 : in.status == Platform::FileRead::missing
                                     ? QStringLiteral("it is no longer there")
                                     : in.error)};
    // Bytes that are not valid UTF-8 turn into replacement characters; they do not stop the
    // printing.
    const QString text = QString::fromUtf8(in.bytes);
    // Lower case makes "NOTES.MD" Markdown too. Any suffix not named below is printed as plain
    // text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QTextDocument doc;
    // Images and links named by the document are not fetched: only its own text is printed.
    doc.setBaseUrl(QUrl());
    if (suffix == "md" || suffix == "markdown")
        doc.setMarkdown(text);
    else if (suffix == "html" || suffix == "htm")
        doc.setHtml(text);
    else
        doc.setPlainText(text);
    return writePdf(pdfPath, [&](QPdfWriter& pdf) {
        doc.print(&pdf);
        return true;
    });
}

ToolResult ImageTools::makeQR(const QString& text, const QString& pngPath) {
    const std::optional<WiFiQR::Bitmap> b = WiFiQR::image(text, 8, 4);
    if (!b) return {{}, QStringLiteral("The text is too long for a QR code.")};
    // The image borrows the bitmap's pixels without copying them, so `b` must outlive it. The
    // width is passed again as the row length because the rows are packed, while QImage would
    // otherwise expect them padded to four bytes.
    QImage image(reinterpret_cast<const uchar*>(b->pixels.constData()), b->width, b->height, b->width,
                 QImage::Format_Grayscale8);
    return saveImage(image, pngPath, "png");
}

std::optional<QString> ImageTools::readQR(const QString& imagePath) {
    const QImage image = load(imagePath).convertToFormat(QImage::Format_Grayscale8);
    // Converting a null image gives a null image, so this one test also covers a file that could
    // not be loaded.
    if (image.isNull()) return std::nullopt;
    // The view only points into `image`. QImage pads its rows, so a width of 101 takes 104 bytes a
    // row, and the real row length must be given or the picture would be read skewed.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(
        view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true));
    if (!r.isValid()) return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(r.bytes().size()));
}
