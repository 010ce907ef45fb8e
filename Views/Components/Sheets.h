#pragma once
// What every sheet of a window shares (singleton `Sheets`): the menus it closes when it opens,
// whether one holds a window's keys, and the blocking alert for code that waits for an answer.
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

class Sheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Sheets* create(QQmlEngine*, QJSEngine*);

    // Keeps the sheet on the content item of whatever window it is in, over everything else.
    Q_INVOKABLE void follow(QQuickItem* sheet) const;

    // A menu or popover left open would be drawn over the sheet and still take clicks.
    Q_INVOKABLE void closePopups(QQuickItem* inWindow) const;
    // The same before a panel of the system's opens over the window.
    static void closePopupsIn(QQuickWindow* window);
    // Whether the item is drawn inside a popup (a menu, a popover).
    Q_INVOKABLE bool inPopup(QQuickItem* item) const;

    // True while the window's keyboard focus lies inside a shown sheet: window-wide key
    // handlers then leave the keys to it.
    static bool holdsKeys(const QQuickWindow* window);

    // The window blocking alerts are shown in (the main window); without one, the window that
    // has the focus.
    static void setHost(QQuickWindow* window);
    static QQuickWindow* hostWindow();
    // Shows a sheet made from the module's component over the host window without waiting;
    // the caller hides and deletes it when answered. Null when there is no window to show it in.
    static QQuickItem* open(const QString& component, const QVariantMap& properties);
    struct Question {
        QString title;
        QString text;
        QStringList buttons; // the first is the default; empty: one "OK"
        bool warning = false;
    };
    // Shows the question as a sheet of the host window and waits for the answer: the index of
    // the button chosen, -1 when there is no window to ask in or the sheet went away unanswered.
    static int ask(const Question& question);

private:
    explicit Sheets(QObject* parent = nullptr) : QObject(parent) {}
};
