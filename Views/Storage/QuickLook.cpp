/*
 * Keeps the list of files being previewed and works out how the current one is drawn. show() and
 * step() pick the index and both end in load(), which fills in the facts at once and sends the
 * reading of the contents to a pool thread. The result returns to the main thread and is kept only
 * if no later load has begun. show() puts nothing up until a window has registered through
 * setWindowPresent().
 */
#include "QuickLook.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Storage/BrowserRecords.h"
#include "Platform/Desktop/MimeTypes.h"
#include "Platform/Kernel/SafeFile.h"
#include "Views/SharedForQml.h"
#include "Views/Style/FileImages.h"

#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QJSEngine>
#include <QPointer>
#include <QThreadPool>

namespace {
// As much of the start as the content rules look at.
constexpr qint64 kSniffBytes = 16 * 1024;
} // namespace

QuickLook& QuickLook::shared() {
    static QuickLook* q = new QuickLook;
    return *q;
}

QuickLook* QuickLookSingleton::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(QuickLook::shared());
}

QuickLook::Preview QuickLook::preview(const QString& path) {
    // "facts" is also the fallback: contents that are neither a picture nor plain text leave here
    // with this mode and no reason in `unreadable`.
    Preview p{QStringLiteral("facts"), {}, false};
    // Only a regular file shows its contents: a FIFO or a device in its place only its facts.
    QFile f;
    QString why;
    if (!Platform::openNamedFile(f, path, FileImages::kMaxBytes, &why)) {
        p.unreadable = QStringLiteral("Its contents cannot be shown: %1.").arg(why);
        return p;
    }
    if (QImageReader(&f).canRead()) {
        p.mode = QStringLiteral("image");
        return p;
    }
    // The type must be judged from the start of the file, wherever the image test left the
    // position.
    f.seek(0);
    const auto type =
        Platform::MimeTypes::forNameAndData(path.section(QLatin1Char('/'), -1), f.peek(kSniffBytes));
    if (Platform::MimeTypes::inherits(type.name, QStringLiteral("text/plain"))) {
        f.seek(0);
        const QByteArray bytes = f.read(kTextLimit);
        p.mode = QStringLiteral("text");
        p.text = QString::fromUtf8(bytes);
        // The read stops at 262144 bytes (256 * 1024): a file of exactly that length counts as
        // whole, one byte more as cut.
        p.cut = !f.atEnd();
    }
    return p;
}

QVariantMap QuickLook::factsOf(const QString& path) {
    const auto e = BrowserEntry::stat(path);
    QVariantMap m{{"name", path.section(QLatin1Char('/'), -1)}, {"path", path}};
    if (!e) return m;
    auto date = [](qint64 s) {
        return s == BrowserTime::kDistantPast ? QStringLiteral("Unknown")
                                              : Fmt::clockFull(QDateTime::fromSecsSinceEpoch(s));
    };
    m.insert("kind", e->kind);
    m.insert("size", e->isDirectory ? QStringLiteral("—") : Fmt::bytes(double(e->size), 1));
    m.insert("modified", date(e->modified));
    m.insert("created", date(e->created));
    m.insert("accessed", date(e->accessed));
    m.insert("icon", BrowserEntry::iconName(e->ext, e->isDirectory));
    return m;
}

bool QuickLook::show(const QStringList& paths, int start) {
    if (paths.isEmpty() || m_windows == 0) {
        m_ready = false;
        emit changed();
        return false;
    }
    m_paths = paths;
    // With three paths, a start of 7 becomes 2 and a start of -1 becomes 0.
    m_index = std::max(0, std::min(start, int(paths.size()) - 1));
    m_open = true;
    m_ready = true;
    load();
    return true;
}

void QuickLook::step(int delta) {
    if (m_paths.isEmpty()) return;
    m_index = std::clamp(m_index + delta, 0, int(m_paths.size()) - 1);
    load();
}

void QuickLook::close() {
    m_open = false;
    emit changed();
}

void QuickLook::imageFailed() {
    m_preview = {QStringLiteral("facts"), {}, false};
    emit changed();
}

void QuickLook::setWindowPresent(bool present) {
    // A count rather than a flag: if a new window registers before the old one leaves (1, 2, 1),
    // the preview stays open.
    m_windows += present ? 1 : -1;
    if (m_windows <= 0) {
        m_windows = 0;
        m_open = false;
    }
    emit changed();
}

void QuickLook::load() {
    const QString path = currentPath();
    const quint64 load = ++m_loads;
    // Reset before the signal, so the previous file's picture or text is not shown beside the new
    // facts.
    m_preview = {QStringLiteral("facts"), {}, false};
    m_facts = factsOf(path);
    emit changed();
    // The contents are read off the main thread.
    QPointer<QuickLook> self(this);
    QThreadPool::globalInstance()->start([self, path, load] {
        Preview p = preview(path);
        SerialQueue::onMain([self, load, p = std::move(p)] {
            if (!self || self->m_loads != load) return;
            self->m_preview = p;
            emit self->changed();
        });
    });
}
