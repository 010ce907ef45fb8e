#include "BrowserDesk.h"

#include "Core/Base/FileName.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Storage/StorageBrowser.h"
#include "HandCursor.h"
#include "Platform/Desktop/FileManager.h"
#include "QuickLook.h"
#include "Views/Components/FileHandoff.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QVariantMap>

namespace {
// The window layer's part of every browser made from now on: the preview and the opener.
const bool installed = [] {
    StorageBrowser::Options& o = StorageBrowser::defaultOptions();
    o.quickLook = [](const QStringList& paths) { return QuickLook::shared().show(paths, 0); };
    o.open = [](const QStringList& paths) { FileHandoff::open(paths); };
    o.reveal = [](const QStringList& paths) { FileHandoff::reveal(paths); };
    return true;
}();

QString volumeName() {
    static QString name;
    if (name.isEmpty()) {
        if (const auto root = SystemMonitor::shared().rootVolume(); root && !root->name.isEmpty())
            name = root->name;
    }
    return name.isEmpty() ? QStringLiteral("/") : name;
}
} // namespace

QString BrowserDesk::abbrev(const QString& path) const {
    return StorageBrowser::abbrev(path);
}

QVariantList BrowserDesk::crumbsFor(const QString& path, const QString& volume) {
    QVariantList out{
        QVariantMap{{"name", volume}, {"path", QStringLiteral("/")}, {"tip", QStringLiteral("/")}}};
    QString so;
    // A folder's name is shown, never drawn raw: a line break or a reordering mark in it would
    // break the bar or spell another name, and two names that differ must read apart.
    for (const QString& piece : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        so += QLatin1Char('/') + piece;
        out.append(QVariantMap{
            {"name", FileName::display(piece)}, {"path", so}, {"tip", FileName::displayPath(so)}});
    }
    return out;
}

QVariantList BrowserDesk::crumbs(const QString& path, StorageBrowser* host) const {
    (void)installed;
    QVariantList out = crumbsFor(path, volumeName());
    for (qsizetype i = 0; i < out.size(); ++i) {
        QVariantMap m = out[i].toMap();
        m.insert("last", i == out.size() - 1);
        m.insert("host", QVariant::fromValue(host));
        out[i] = m;
    }
    return out;
}

int BrowserDesk::rowOf(StorageBrowser* browser, const QString& path) const {
    if (!browser) return -1;
    const std::vector<int>& v = browser->visibleIndexes();
    for (size_t k = 0; k < v.size(); ++k)
        if (browser->entries().at(v[k]).path == path) return int(k);
    return -1;
}

void BrowserDesk::open(const QStringList& paths) const {
    FileHandoff::open(paths);
}

void BrowserDesk::copyPaths(const QStringList& paths) const {
    QClipboard* c = QGuiApplication::clipboard();
    c->clear();
    // Bytes, not text: a name that is not UTF-8 would otherwise reach the clipboard as another.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), Platform::uriList(paths));
    data->setData(QStringLiteral("text/plain"), Platform::pathsText(paths));
    c->setMimeData(data);
}

void BrowserDesk::leaveScreen() const {
    HandCursor::pop(nullptr);
}
