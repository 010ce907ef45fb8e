/*
 * Fills whichever of the page's copy, open-link and read callbacks the caller left empty with
 * desktop versions, then hands the options to the base page.
 */
#include "MacInfoPageModel.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

MacInfoPageModel::MacInfoPageModel(QObject* parent) : MacInfoPageModel(desktop({}), parent) {}

MacInfoPageModel::MacInfoPageModel(Options options, QObject* parent) : MacInfoPage(std::move(options), parent) {}

MacInfoPage::Options MacInfoPageModel::desktop(Options o) {
    if (!o.copy)
        o.copy = [](const QString& text) {
            if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text, QClipboard::Clipboard);
        };
    if (!o.openUrl) o.openUrl = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    if (!o.read) {
        MacInfoReader::Options reader;
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (QScreen* s : screens)
            reader.screens << MacInfoReader::Screen{s->model().isEmpty() ? s->name() : s->model(),
                                                    s->refreshRate()};
        // An index into the list just copied in the same order, or -1 when there is no primary
        // screen.
        reader.mainScreen = screens.indexOf(QGuiApplication::primaryScreen());
        // Captures plain values, so the later read touches no QScreen.
        o.read = [reader] { return MacInfoReader::read(reader); };
    }
    return o;
}
