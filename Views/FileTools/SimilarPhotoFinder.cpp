/*
 * Finds photos that look alike in a folder and moves chosen ones to the trash. A scan lists the
 * files on a thread pool, hashes each in a task of its own and sends every result back as a queued
 * call, so the counters, photos and groups are touched only on the finder's thread. When the last
 * result is in, the hashes are grouped and published. A stop flag per scan ends its tasks early,
 * and a generation number keeps results of an earlier scan out of the current one.
 */
#include "SimilarPhotoFinder.h"
#include "Views/Components/FileChooser.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Settings.h"
#include "Core/FileTools/PhotoHash.h"
#include "Core/FileTools/PhotoWalk.h"
#include "Core/Storage/StorageActions.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/SafeFile.h"
#include "Views/Style/FileImages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QThreadPool>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

// libjpeg fills a cut-off file with grey and calls it a picture; such a file must not be
// hashed. The end-of-image marker sits at the end of every whole JPEG (a few trailing bytes
// from some cameras aside), and never inside the coded data, where 0xFF is always escaped.
bool jpegIsWhole(QFile& f) {
    // A file shorter than 4096 bytes is read whole; one of 10000 bytes is read from 5904 on.
    const qint64 tail = std::min<qint64>(f.size(), 4096);
    f.seek(f.size() - tail);
    return f.read(tail).contains("\xFF\xD9");
}
} // namespace

// The pool is the finder's own, so waiting for it in the destructor waits for no other work in the
// program.
SimilarPhotoFinder::SimilarPhotoFinder(QObject* parent) : QObject(parent), m_pool(new QThreadPool(this)) {
    m_pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

SimilarPhotoFinder::~SimilarPhotoFinder() {
    // The flag comes first: a listing still running could add tasks after clear(), and those then
    // return at once. clear() drops what has not started, and the wait covers the tasks still
    // using this object.
    if (m_stop) m_stop->store(true);
    m_pool->clear();
    m_pool->waitForDone();
}

QString SimilarPhotoFinder::folder() const {
    const QString stored = Settings::shared().string(SettingKey::photosFolder);
    return stored.isEmpty() ? Platform::userFolder(Platform::UserDir::pictures) : stored;
}

void SimilarPhotoFinder::setFolder(const QString& path) {
    const QString absolute = QDir(path).absolutePath();
    // The comparison is with the folder in use, so choosing the default one again stores nothing.
    // A change does not start a scan, and the groups on show stay.
    if (absolute == folder()) return;
    Settings::shared().set(SettingKey::photosFolder, absolute);
    emit folderChanged();
}

QVariantList SimilarPhotoFinder::groups() const {
    QVariantList out;
    for (const QList<Photo>& g : m_groups) {
        QVariantList photos;
        for (const Photo& p : g)
            photos.append(QVariantMap{{"path", p.path},
                                      {"name", FileName::displayLast(p.path)},
                                      {"width", p.width},
                                      {"height", p.height},
                                      {"size", double(p.size)},
                                      {"date", QDateTime::fromMSecsSinceEpoch(p.modified)}});
        out.append(QVariant(photos));
    }
    return out;
}

// Runs on the pool's threads, so it must not touch the finder's fields. Nothing is returned for a
// file that cannot be opened, is cut off or does not decode, and the scan goes on without it.
std::optional<SimilarPhotoFinder::Photo> SimilarPhotoFinder::read(const QString& path) {
    // QImageReader's allocation limit is left as it is: a file declaring a giant size fails
    // here instead of taking the memory.
    QFile file;
    if (!Platform::openNamedFile(file, path, FileImages::kMaxBytes)) return std::nullopt;
    if (QImageReader::imageFormat(&file) == "jpeg" && !jpegIsWhole(file)) return std::nullopt;
    // The check for a whole JPEG leaves the position near the end, and the reader has to start at
    // the beginning.
    file.seek(0);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return std::nullopt;
    // The size is taken before the scaled size is set, as the photo's own width and height are
    // shown, not those of the small image that is hashed.
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty()) return std::nullopt;
    // The JPEG reader scales while it decodes: most of the finder's speed.
    reader.setScaledSize(QSize(PhotoHash::side, PhotoHash::side));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    image = image.convertToFormat(QImage::Format_Grayscale8);
    if (image.size() != QSize(PhotoHash::side, PhotoHash::side))
        image =
            image.scaled(PhotoHash::side, PhotoHash::side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Rows of a QImage may be padded, so they are copied one by one into the gapless square that
    // the hash takes.
    uchar grey[PhotoHash::side * PhotoHash::side];
    for (int y = 0; y < PhotoHash::side; ++y)
        std::copy_n(image.constScanLine(y), PhotoHash::side, grey + y * PhotoHash::side);
    // From the open file: a path text may hold bytes QFileInfo would not find the file by.
    struct stat st {};
    // Seconds and nanoseconds become milliseconds: 5 s and 250000000 ns give 5250. If the call
    // fails the time is 0.
    const qint64 modified = ::fstat(file.handle(), &st) == 0
                                ? qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000
                                : 0;
    return Photo{path, full.width(), full.height(), file.size(), modified, PhotoHash::dct(grey)};
}

void SimilarPhotoFinder::scan() {
    if (m_scanning) return;
    if (m_stop) m_stop->store(true);
    // Each scan gets a new flag, shared with its tasks. Setting the old one back to false would
    // bring leftover tasks of the earlier scan to life again.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    const int generation = ++m_generation;
    m_photos.clear();
    m_done = 0;
    m_total = 0;
    m_scanning = true;
    emit scanningChanged();
    emit progressChanged();
    const QString root = folder();
    const auto stop = m_stop;
    QThreadPool* pool = m_pool;
    // Queued calls to this object are dropped when it is destroyed, and the destructor waits
    // for the pool, so nothing reaches a finder that has gone.
    pool->start([this, root, stop, pool, generation] {
        const QStringList files = PhotoWalk::files(root, stop.get());
        if (stop->load()) return;
        // The total is posted before any hashing task is started, and queued calls to one object
        // arrive in the order posted, so found() runs before the first hashed(). Otherwise a
        // result could meet a total of 0 and end the scan too soon.
        QMetaObject::invokeMethod(
            this, [this, generation, n = int(files.size())] { found(generation, n); }, Qt::QueuedConnection);
        for (const QString& path : files) {
            if (stop->load()) return;
            // The listing only queues these tasks and never waits for them, so a pool of a single
            // thread gets through the scan too.
            pool->start([this, path, stop, generation] {
                if (stop->load()) return;
                std::optional<Photo> photo = read(path);
                QMetaObject::invokeMethod(
                    this, [this, generation, photo] { hashed(generation, photo); }, Qt::QueuedConnection);
            });
        }
    });
}

void SimilarPhotoFinder::found(int generation, int total) {
    if (generation != m_generation) return;
    m_total = total;
    emit progressChanged();
    // With no files there is no task to report back, so the scan is brought to its end from here.
    if (total == 0) hashed(generation, std::nullopt);
}

void SimilarPhotoFinder::hashed(int generation, std::optional<Photo> photo) {
    if (generation != m_generation) return;
    // An unreadable file counts as done too: of 3 files with one unreadable, the count still
    // reaches 3, with 2 photos kept. For an empty folder it stays at 0 of 0.
    if (m_total > 0) ++m_done;
    if (photo) m_photos.push_back(std::move(*photo));
    emit progressChanged();
    if (m_done < m_total) return;
    // Tasks finish in any order, so sorting by path gives the same photos the same order on each
    // scan. It must come before the hashes are collected, because the groups hold indexes that are
    // used on m_photos.
    std::sort(m_photos.begin(), m_photos.end(),
              [](const Photo& a, const Photo& b) { return a.path < b.path; });
    std::vector<quint64> hashes;
    for (const Photo& p : m_photos)
        hashes.push_back(p.hash);
    m_groups.clear();
    for (const QList<int>& g : PhotoHash::groups(hashes)) {
        QList<Photo> group;
        for (int i : g)
            group.append(m_photos[size_t(i)]);
        m_groups.append(group);
    }
    // Both flags are set before the signals, so a handler that asks finds the scan finished.
    m_scanning = false;
    m_scanned = true;
    emit groupsChanged();
    emit scanningChanged();
}

void SimilarPhotoFinder::chooseFolder() {
    FileRequest r;
    r.kind = FileRequest::Kind::folder;
    r.title = "Choose Folder";
    r.folder = folder();
    FileChooser::shared().choose(r, this, [this](const QStringList& paths) {
        if (!paths.isEmpty()) setFolder(paths.first());
    });
}

void SimilarPhotoFinder::trash(const QStringList& paths) {
    // Only photos found in the current groups add to the size passed along.
    qint64 size = 0;
    for (const QList<Photo>& g : std::as_const(m_groups))
        for (const Photo& p : g)
            if (paths.contains(p.path)) size += p.size;
    // The answer may come after the finder is gone, so it is held by a QPointer, tested before
    // use.
    StorageActions::shared().trash(
        paths, size, [self = QPointer<SimilarPhotoFinder>(this)](const StorageActions::Result& result) {
            QStringList gone;
            for (const StorageActions::Moved& m : result.moved)
                gone.append(m.path);
            if (!self || gone.isEmpty()) return;
            // Only what was really moved leaves the groups; a photo that could not be trashed
            // stays on show.
            for (QList<Photo>& g : self->m_groups)
                g.removeIf([&](const Photo& p) { return gone.contains(p.path); });
            // One photo alone is similar to nothing: a group of 3 with 2 trashed disappears, while
            // a group of 4 keeps its remaining 2.
            self->m_groups.removeIf([](const QList<Photo>& g) { return g.size() < 2; });
            emit self->groupsChanged();
        });
}
