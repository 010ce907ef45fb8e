/*
 * Fills in the clipboard and file-revealing callbacks with desktop versions before the options
 * reach the base page's constructor. Both constructors take this path.
 */
#include "ProcessesScreen.h"

#include "Core/Base/FileName.h"
#include "Core/Processes/KeyedListModel.h"
#include "Views/Components/FileHandoff.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

ProcessesScreen::ProcessesScreen(QObject* parent) : ProcessesScreen(Options{}, parent) {}

ProcessesScreen::ProcessesScreen(Options options, QObject* parent)
    : ProcessesPage(desktop(std::move(options)), parent) {}

ProcessesPage::Options ProcessesScreen::desktop(Options o) {
    // An empty std::function tests false, so a callback the caller has set is kept.
    if (!o.copyText)
        o.copyText = [](const QString& text) {
            if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text, QClipboard::Clipboard);
        };
    if (!o.reveal) o.reveal = [](const QString& path) { FileHandoff::reveal(path); };
    return o;
}
