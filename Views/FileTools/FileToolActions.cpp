/*
 * Runs the chosen tool on the files it is given and leaves its outcome as a message, an output
 * path and a failed flag for the page to read. A tool call works out its folder from the chosen
 * output folder or the input's own, calls ImageTools or ArchiveTool directly and returns once the
 * work is done. Most results pass through report(), while converting several images and reading a
 * QR code fill the same fields themselves. The fields are set before finished() is emitted, since
 * that signal is what makes QML read them again.
 */
#include "FileToolActions.h"

#include "Core/Base/FileName.h"
#include "Core/FileTools/ArchiveTool.h"
#include "ImageTools.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/SafeFile.h"
#include "Views/Components/FileChooser.h"
#include "Views/Components/FileHandoff.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

FileToolActions::FileToolActions(QObject* parent) : QObject(parent) {}

QVariantList FileToolActions::formatOptions() const {
    QVariantList out;
    // The value is the very string convert() takes as its format, so only the label is made for
    // reading.
    for (const QString& f : ImageTools::writableFormats())
        out.append(QVariantMap{{"label", f == "jpg" ? "JPEG" : f == "webp" ? "WebP" : "PNG"}, {"value", f}});
    return out;
}

void FileToolActions::chooseFiles(const QString& kind, bool many, const QJSValue& done) {
    FileRequest r;
    r.kind = many ? FileRequest::Kind::openFiles : FileRequest::Kind::openFile;
    r.title = many ? "Choose Files" : "Choose File";
    if (kind == "images") {
        r.filterName = "Images";
        r.patterns = {"*.png", "*.jpg", "*.jpeg", "*.webp", "*.gif", "*.bmp", "*.tif", "*.tiff"};
    } else if (kind == "documents") {
        r.filterName = "Documents";
        r.patterns = {"*.txt", "*.md", "*.markdown", "*.html", "*.htm"};
    } else if (kind == "archives") {
        r.filterName = "Archives";
        r.patterns = {"*.zip", "*.tar", "*.tar.gz", "*.tgz", "*.tar.bz2", "*.tar.xz"};
    }
    // A kind other than the three above gets here with no filter name and no patterns set.
    FileChooser::shared().choose(r, this, done);
}

void FileToolActions::chooseFolder(const QJSValue& done) {
    FileRequest r;
    r.kind = FileRequest::Kind::folder;
    r.title = "Choose Folder";
    FileChooser::shared().choose(r, this, done);
}

void FileToolActions::chooseOutFolder() {
    FileRequest r;
    r.kind = FileRequest::Kind::folder;
    r.title = "Choose Folder";
    r.folder = m_outFolder;
    FileChooser::shared().choose(r, this, [this](const QStringList& paths) {
        // A cancelled dialog gives an empty list, and the folder chosen earlier then stays.
        if (paths.isEmpty()) return;
        m_outFolder = paths.first();
        emit outFolderChanged();
    });
}

// With no output folder chosen, "/home/me/a.png" gives "/home/me". Once one is chosen, it serves
// every input.
QString FileToolActions::folderFor(const QString& input) const {
    return m_outFolder.isEmpty() ? QFileInfo(input).absolutePath() : m_outFolder;
}

// An empty error is what marks success. The left-out parts are added only then, so a failed tool
// shows its error alone.
void FileToolActions::report(const ToolResult& r, const QString& made, LeftOut why) {
    m_failed = !r.error.isEmpty();
    m_output = r.path;
    m_message = m_failed ? r.error : QStringLiteral("%1 “%2”.").arg(made, FileName::displayLast(r.path));
    // The inputs a tool went on without: the file is made, but not of everything chosen.
    if (!m_failed && !r.failures.isEmpty())
        m_message += QStringLiteral(" Left out: %1").arg(r.failures.join(QLatin1Char(' ')));
    if (!m_failed && !r.refused.isEmpty()) {
        // What was kept out is part of the outcome: the user should not think the archive whole.
        constexpr int kNamed = 5;
        QStringList named = r.refused.mid(0, kNamed);
        // With 7 refused entries the list holds five names and "2 more", while the sentence still
        // counts 7.
        if (r.refused.size() > kNamed) named << QStringLiteral("%1 more").arg(r.refused.size() - kNamed);
        const qsizetype n = r.refused.size();
        const bool one = n == 1;
        const QString sentence =
            why == LeftOut::fromArchive
                ? (one ? QStringLiteral(" 1 entry was left out, as it would land outside the folder or is no "
                                        "plain file, folder or link: %1.")
                       : QStringLiteral(" %1 entries were left out, as they would land outside the folder or "
                                        "are no plain file, folder or link: %2."))
                : (one ? QStringLiteral(" 1 item was left out, as it is no plain file, folder or link and "
                                        "has nothing an archive can keep: %1.")
                       : QStringLiteral(" %1 items were left out, as they are no plain file, folder or link "
                                        "and have nothing an archive can keep: %2."));
        // One call for both: a name holding "%2" is never read as a place to fill.
        m_message +=
            one ? sentence.arg(named.join(", ")) : sentence.arg(QString::number(n), named.join(", "));
    }
    emit finished();
}

void FileToolActions::convert(const QStringList& paths, const QString& format, int longestSide) {
    // A single image goes through report(), so its message names the file or gives the error
    // itself instead of a count.
    if (paths.size() == 1) {
        report(ImageTools::convert(paths.first(), format, longestSide, folderFor(paths.first())), "Saved");
        return;
    }
    // Every image is tried: one that cannot be read or written stops none of the others, and the
    // outcome says what was written where the user would not look for it and what was not.
    QStringList written, renamed, failures;
    for (const QString& p : paths) {
        const ToolResult r = ImageTools::convert(p, format, longestSide, folderFor(p));
        if (!r.error.isEmpty()) {
            failures << r.error;
            continue;
        }
        written << r.path;
        // The name written is compared with the plain one it would have had. If "a.png" becomes a
        // JPEG while "a.jpg" exists, the two differ and the new name is told to the user.
        if (FileName::toBytes(r.path.section(QLatin1Char('/'), -1)) !=
            FileName::toBytes(OutputName::baseOf(p) + QLatin1Char('.') + format))
            renamed << QStringLiteral("“%1”").arg(FileName::displayLast(r.path));
    }
    // Only a run that wrote nothing counts as failed. Two of three images written is a success,
    // reported as "Converted 2 of 3 images." with the third one's error after it.
    m_failed = written.isEmpty();
    // With nothing written the index is -1, for which value() gives an empty string where at() or
    // last() would assert.
    m_output = written.value(written.size() - 1);
    const qsizetype n = paths.size();
    m_message = written.isEmpty()     ? QStringLiteral("No image was converted.")
                : written.size() == n ? QStringLiteral("Converted %1 images.").arg(n)
                                      : QStringLiteral("Converted %1 of %2 images.")
                                            .arg(QString::number(written.size()), QString::number(n));
    if (!renamed.isEmpty())
        m_message += QStringLiteral(" Named apart from files already there: %1.")
                         .arg(renamed.join(QStringLiteral(", ")));
    if (!failures.isEmpty())
        m_message += QStringLiteral(" Not converted: %1").arg(failures.join(QLatin1Char(' ')));
    emit finished();
}

void FileToolActions::imagesToPdf(const QStringList& paths) {
    if (paths.isEmpty()) return;
    // The PDF takes its name and folder from the first image, wherever the others lie.
    const QString out = OutputName::free(folderFor(paths.first()), OutputName::baseOf(paths.first()), "pdf");
    report(ImageTools::imagesToPdf(paths, out), "Saved");
}

void FileToolActions::documentToPdf(const QString& path) {
    const QString out = OutputName::free(folderFor(path), OutputName::baseOf(path), "pdf");
    report(ImageTools::documentToPdf(path, out), "Saved");
}

void FileToolActions::compress(const QStringList& paths) {
    if (paths.isEmpty()) return;
    // A single input keeps its whole file name as the base, suffix included, so "notes.txt" is not
    // cut to "notes". Several inputs share the name "Archive", placed by the first one's folder.
    const QString base = paths.size() == 1 ? QFileInfo(paths.first()).fileName() : QStringLiteral("Archive");
    report(ArchiveTool::compress(paths, OutputName::free(folderFor(paths.first()), base, "zip")),
           "Compressed into", LeftOut::intoArchive);
}

void FileToolActions::extract(const QString& path) {
    // The tool gets the folder to extract within, and the path it returns is the one shown as the
    // output.
    report(ArchiveTool::extract(path, folderFor(path)), "Extracted into", LeftOut::fromArchive);
}

void FileToolActions::makeQR(const QString& text) {
    // A QR code has no input file to be saved beside, so the pictures folder stands in when none
    // was chosen.
    const QString folder =
        m_outFolder.isEmpty() ? Platform::userFolder(Platform::UserDir::pictures) : m_outFolder;
    // The folder has to be there before a free name is looked for and the file is written into it.
    Platform::makeFolders(folder);
    report(ImageTools::makeQR(text, OutputName::free(folder, "QR Code", "png")), "Saved");
}

// The result is text and no file, so this bypasses report(). The output path is emptied, or
// showOutput() would still point at an earlier tool's file.
void FileToolActions::readQR(const QString& path) {
    const std::optional<QString> text = ImageTools::readQR(path);
    m_qrText = text.value_or(QString());
    // Failure means no code was found. A code holding empty text is still a success, which is why
    // the optional is tested and not the string.
    m_failed = !text;
    m_output.clear();
    m_message =
        text ? QString() : QStringLiteral("No QR code was found in “%1”.").arg(FileName::displayLast(path));
    emit finished();
}

void FileToolActions::copyText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

void FileToolActions::showOutput() {
    FileHandoff::reveal(m_output);
}

void FileToolActions::clear() {
    m_message.clear();
    m_output.clear();
    m_qrText.clear();
    m_failed = false;
    // finished() is the notify signal of all the cleared properties, so its handlers run here too,
    // with an empty message. The chosen output folder is kept.
    emit finished();
}
