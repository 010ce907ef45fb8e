/*
 * Asks for files or folders through the desktop portal or a sheet in the window, and supplies that
 * sheet with folder listings and path helpers. choose() tries the portal when it is allowed and
 * available; showSheet() takes over when it is not, or when the portal returns no value. The
 * context is checked again after each wait, since it can be destroyed meanwhile. Paths cross to
 * the file system as bytes through FileName, because Linux file names need not be valid text.
 */
#include "FileChooser.h"
#include "Core/Base/FileName.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Sheets.h"
#include "Views/SharedForQml.h"

#include <QCollator>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {
// The parent window as the portal expects it: "x11:" and the id in hex, so id 255 becomes
// "x11:ff". Off xcb, winId() is no X11 id, so the handle stays empty.
QString windowHandle(QQuickWindow* window) {
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
}

// Follows symbolic links: a link to a folder counts as a folder, a dangling link as missing.
bool statOf(const QString& path, struct stat& st) {
    return ::stat(FileName::toBytes(path).constData(), &st) == 0;
}

// An empty path, a missing one or a plain file falls back to the home folder.
QString startFolder(const QString& folder) {
    struct stat st {};
    return !folder.isEmpty() && statOf(folder, st) && S_ISDIR(st.st_mode) ? folder : Platform::homeFolder();
}
} // namespace

FileChooser* FileChooser::create(QQmlEngine*, QJSEngine* engine) {
    // Kept for QML callbacks whose context belongs to no engine.
    shared().m_engine = engine;
    return sharedForQml(shared());
}

FileChooser& FileChooser::shared() {
    // Never deleted, so its destructor does not run at exit, after the application object is gone.
    static FileChooser* chooser = new FileChooser;
    return *chooser;
}

FileChooser::FileChooser(QObject* parent) : QObject(parent) {}

void FileChooser::choose(const FileRequest& request, QObject* context, Done done) {
    const QPointer<QObject> guard(context);
    // A menu that asked for the chooser would stay drawn over it.
    Sheets::closePopupsIn(Sheets::hostWindow());
    if (!m_portalAllowed) {
        showSheet(request, guard, done);
        return;
    }
    m_portal.whenAvailable([this, request, guard, done](bool available) {
        if (!guard) return;
        if (!available) {
            showSheet(request, guard, done);
            return;
        }
        const QString folder = startFolder(request.folder);
        m_portal.ask(request, FileName::toBytes(folder), windowHandle(Sheets::hostWindow()),
                     [this, request, guard, done](std::optional<QList<QByteArray>> paths) {
                         if (!guard) return;
                         // An empty list is still an answer and reaches done(); only a missing
                         // value brings up the sheet.
                         if (!paths) {
                             showSheet(request, guard, done);
                             return;
                         }
                         QStringList out;
                         for (const QByteArray& p : *paths)
                             out << FileName::fromBytes(p);
                         done(out);
                     });
    });
}

void FileChooser::choose(const FileRequest& request, QObject* context, const QJSValue& done) {
    // The bare context pointer is good inside this lambda: the other overload calls it only while
    // its own guard is set.
    choose(request, context, [this, context, done](const QStringList& paths) {
        QJSEngine* engine = qjsEngine(context);
        if (!engine) engine = m_engine;
        if (engine && done.isCallable()) QJSValue(done).call({engine->toScriptValue(paths)});
    });
}

void FileChooser::showSheet(const FileRequest& request, const QPointer<QObject>& context, const Done& done) {
    const bool save = request.kind == FileRequest::Kind::save;
    const QString accept = !request.acceptLabel.isEmpty()              ? request.acceptLabel
                           : save                                      ? QStringLiteral("Save")
                           : request.kind == FileRequest::Kind::folder ? QStringLiteral("Choose")
                                                                       : QStringLiteral("Open");
    QQuickItem* sheet = Sheets::open(QStringLiteral("Components/FileChooserSheet"),
                                     {{"title", request.title},
                                      {"kind", int(request.kind)},
                                      {"folder", startFolder(request.folder)},
                                      {"fileName", request.name},
                                      {"patterns", request.patterns},
                                      {"buttons", QStringList{accept, QStringLiteral("Cancel")}},
                                      {"objectName", QStringLiteral("fileChooserSheet")}});
    if (!sheet) {
        if (context) done({});
        return;
    }
    // A child of the sheet, so the raw sheet pointer captured below is not used after the sheet is
    // gone.
    auto* reply = new FileChooserReply(sheet);
    reply->take = [sheet, context, done](const QVariant& paths) {
        sheet->setProperty("shown", false);
        // Deferred, because this runs inside the sheet's own answered signal.
        sheet->deleteLater();
        if (context) done(paths.toStringList());
    };
    // Connected by name: C++ sees only a QQuickItem, which declares no such signal.
    connect(sheet, SIGNAL(answered(QVariant)), reply, SLOT(answer(QVariant)));
}

QVariantList FileChooser::entries(const QString& folder, bool foldersOnly,
                                  const QStringList& patterns) const {
    QList<QRegularExpression> globs;
    // Patterns match the whole displayed name in any case: "*.jpg" takes "A.JPG" but not
    // "a.jpg.bak".
    for (const QString& p : patterns)
        globs << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
    struct Entry {
        QString name;
        QString path;
        bool folder;
    };
    std::vector<Entry> found;
    const QByteArray base = FileName::toBytes(folder);
    // A folder that cannot be opened gives an empty list.
    if (DIR* d = ::opendir(base.constData())) {
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue; // hidden, and the folder itself and its parent
            const QByteArray bytes = base + (base.endsWith('/') ? "" : "/") + e->d_name;
            struct stat st {};
            if (::stat(bytes.constData(), &st) != 0) continue;
            const bool isDir = S_ISDIR(st.st_mode);
            const QString name = FileName::fromBytes(QByteArrayView(e->d_name));
            const QString shown = FileName::display(name);
            // Also drops sockets, pipes and devices.
            if (!isDir && (foldersOnly || !S_ISREG(st.st_mode))) continue;
            if (!isDir && !globs.isEmpty() && std::none_of(globs.begin(), globs.end(), [&](const auto& g) {
                    return g.match(shown).hasMatch();
                }))
                continue;
            found.push_back({name, FileName::fromBytes(bytes), isDir});
        }
        ::closedir(d);
    }
    QCollator collator;
    // Compares digits as numbers: "img2" comes before "img10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(found.begin(), found.end(), [&](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        return collator.compare(a.name, b.name) < 0;
    });
    QVariantList out;
    for (const Entry& e : found) {
        const QString shown = FileName::display(e.name);
        // Only a name shown as it is may be taken over as the name to save under.
        out << QVariantMap{
            {"name", shown}, {"path", e.path}, {"folder", e.folder}, {"exact", shown == e.name}};
    }
    return out;
}

QString FileChooser::parentOf(const QString& path) const {
    if (path == QLatin1String("/") || path.isEmpty()) return QStringLiteral("/");
    // Steps over a trailing slash: in "/a/b/" the search starts at "b" and finds index 2, giving
    // "/a".
    const qsizetype slash = path.lastIndexOf('/', path.endsWith('/') ? -2 : -1);
    // Index 0 ("/home") and no slash at all both give the root.
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString FileChooser::join(const QString& folder, const QString& name) const {
    // A typed name is one component: no way up or across the tree.
    if (name.isEmpty() || name.contains('/') || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // Keeps the root from doubling its slash: "/" and "a" give "/a".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString FileChooser::displayPath(const QString& path) const {
    return FileName::displayPath(path);
}

bool FileChooser::isFolder(const QString& path) const {
    struct stat st {};
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

bool FileChooser::exists(const QString& path) const {
    struct stat st {};
    return statOf(path, st);
}
