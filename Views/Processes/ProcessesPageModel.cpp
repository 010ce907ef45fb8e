/*
 * Both constructors pass their options through desktop(), so the base page is built with its
 * clipboard and file manager calls already filled in.
 */
#include "ProcessesPageModel.h"

#include "Core/Base/FileName.h"
#include "Core/Processes/KeyedListModel.h"
#include "Views/Components/FileHandoff.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

ProcessesPageModel::ProcessesPageModel(QObject* parent) : ProcessesPageModel(Options{}, parent) {}

ProcessesPageModel::ProcessesPageModel(Options options, QObject* parent)
    : ProcessesPage(desktop(std::move(options)), parent) {}

ProcessesPage::Options ProcessesPageModel::desktop(Options o) {
    // Only an empty call is filled; one the caller has set, as a test may, is kept.
    if (!o.copyText)
        o.copyText = [](const QString& text) {
            if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text, QClipboard::Clipboard);
        };
    if (!o.reveal) o.reveal = [](const QString& path) { FileHandoff::reveal(path); };
    return o;
}
