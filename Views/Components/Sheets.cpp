#include "Sheets.h"
#include "Views/Style/ModuleFiles.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
QPointer<QQuickWindow>& host() {
    static QPointer<QQuickWindow> w;
    return w;
}

void closeOpenPopups(QQuickItem* item) {
    // A popup hangs among the object children of the item it is declared in, wherever it draws.
    for (QObject* child : item->children())
        if (child->inherits("QQuickPopup") && child->property("opened").toBool())
            QMetaObject::invokeMethod(child, "close");
    for (QQuickItem* child : item->childItems())
        closeOpenPopups(child);
}

QQmlEngine* engineOf(QQuickItem* item) {
    if (QQmlEngine* e = qmlEngine(item)) return e;
    for (QQuickItem* child : item->childItems())
        if (QQmlEngine* e = engineOf(child)) return e;
    return nullptr;
}
} // namespace

Sheets* Sheets::create(QQmlEngine*, QJSEngine*) {
    return new Sheets;
}

void Sheets::follow(QQuickItem* sheet) const {
    if (!sheet) return;
    const auto place = [sheet](QQuickWindow* window) {
        if (!window) return;
        if (sheet->parentItem() != window->contentItem()) sheet->setParentItem(window->contentItem());
        QMetaObject::invokeMethod(sheet, "adopt");
    };
    // Queued: the window is handed down the item tree while the signal is emitted, and moving
    // an item then would change the tree being walked.
    connect(sheet, &QQuickItem::windowChanged, sheet, place, Qt::QueuedConnection);
    place(sheet->window());
}

void Sheets::closePopups(QQuickItem* inWindow) const {
    if (inWindow) closePopupsIn(inWindow->window());
}

void Sheets::closePopupsIn(QQuickWindow* window) {
    if (window) closeOpenPopups(window->contentItem());
}

bool Sheets::inPopup(QQuickItem* item) const {
    for (QQuickItem* i = item; i; i = i->parentItem())
        if (i->inherits("QQuickPopupItem")) return true;
    return false;
}

bool Sheets::holdsKeys(const QQuickWindow* window) {
    for (QQuickItem* i = window ? window->activeFocusItem() : nullptr; i; i = i->parentItem())
        if (i->property("holdsKeys").toBool()) return true;
    return false;
}

void Sheets::setHost(QQuickWindow* window) {
    host() = window;
}

QQuickWindow* Sheets::hostWindow() {
    QQuickWindow* window = host();
    if (!window || !window->isVisible()) window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
    return window && window->isVisible() ? window : nullptr;
}

QQuickItem* Sheets::open(const QString& file, const QVariantMap& properties) {
    QQuickWindow* window = hostWindow();
    QQmlEngine* engine = window ? engineOf(window->contentItem()) : nullptr;
    if (!engine) return nullptr;
    QQmlComponent component(engine, ModuleFiles::url(file));
    auto* sheet = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
    if (!sheet) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    sheet->setParentItem(window->contentItem());
    sheet->setProperty("shown", true);
    return sheet;
}

int Sheets::ask(const Question& question) {
    QQuickWindow* window = host();
    if (!window || !window->isVisible()) window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
    if (!window || !window->isVisible()) return -1;
    QQmlEngine* engine = engineOf(window->contentItem());
    if (!engine) return -1;
    QQmlComponent component(engine, ModuleFiles::url("Components/Sheet"));
    QStringList buttons = question.buttons;
    if (buttons.isEmpty()) buttons << QStringLiteral("OK");
    QPointer<QQuickItem> sheet = qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"title", question.title},
                                               {"message", question.text},
                                               {"buttons", buttons},
                                               {"warning", question.warning},
                                               {"objectName", QStringLiteral("alertSheet")}}));
    if (!sheet) return -1;
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    sheet->setParentItem(window->contentItem());
    QEventLoop loop;
    int answer = -1;
    connect(sheet, SIGNAL(chosen(int)), &loop, SLOT(quit()));
    QObject::connect(sheet, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(window, &QWindow::visibleChanged, &loop, [&loop](bool visible) {
        if (!visible) loop.quit();
    });
    // The answer is read off the sheet itself, which records the button it was given.
    sheet->setProperty("shown", true);
    loop.exec();
    if (sheet) {
        answer = sheet->property("answer").toInt();
        sheet->setProperty("shown", false);
        sheet->deleteLater();
    }
    return question.buttons.isEmpty() && answer >= 0 ? 0 : answer;
}
