#pragma once
// What every sheet of a window shares (singleton `Sheets`): the menus it closes when it opens,
// the keyboard it keeps while it is shown, and the alert for code that asks from C++.
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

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
    // What the keys go back to when a sheet shown while they were on `focus` closes: that
    // control, or, when it lies in a menu, what had them before the menu opened.
    Q_INVOKABLE QQuickItem* beneathPopup(QQuickItem* sheet, QQuickItem* focus) const;

    // A shown sheet keeps its window's keyboard: Tab and Shift+Tab cycle through its own
    // controls, and focus that goes anywhere else but a popup comes back to it. The sheet
    // shown last is the one that keeps it.
    Q_INVOKABLE void hold(QQuickItem* sheet, bool shown) const;

    // Whether the key presses a focused button: Space always, Return and Enter outside a sheet
    // (in a sheet they choose its default button, wherever the keyboard is).
    Q_INVOKABLE bool pressesButton(int key, QQuickItem* button) const;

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
    // Shows the question as a sheet of the host window and returns at once; `answered` gets,
    // exactly once, the index of the button chosen, or -1 when there is no window to ask in or
    // the sheet went away unanswered.
    using Answer = std::function<void(int)>;
    static void ask(const Question& question, Answer answered);

private:
    explicit Sheets(QObject* parent = nullptr) : QObject(parent) {}
};
