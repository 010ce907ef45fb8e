#pragma once
// The browser's keys in its own window while it is shown: Backspace or Alt+Up goes up to the
// folder around, Space previews the selection and Ctrl+Backspace or Ctrl+Delete moves it to the
// Trash. The list (or a window where nothing has the focus) hears them first; any other focused
// control first, so Space presses a focused button, and the browser only gets what it leaves. A
// text field keeps its keys, a sheet holds them, and with an empty selection a key for it goes
// on.
#include "Core/Storage/StorageBrowser.h"

#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class BrowserKeyMonitor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowser* browser READ browser WRITE setBrowser NOTIFY browserChanged)
    Q_PROPERTY(QQuickItem* list MEMBER m_list NOTIFY browserChanged)
public:
    explicit BrowserKeyMonitor(QQuickItem* parent = nullptr) : QQuickItem(parent) {}
    ~BrowserKeyMonitor() override { watch(nullptr); }
    StorageBrowser* browser() const { return m_browser; }
    void setBrowser(StorageBrowser* b) {
        m_browser = b;
        emit browserChanged();
    }

signals:
    void browserChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    bool handle(QKeyEvent* key);
    QPointer<StorageBrowser> m_browser;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_root;
    QPointer<QQuickItem> m_list;
};
