#pragma once
// The browser's keys in its own window while it is shown: Space previews the selection and
// Ctrl+Backspace or Ctrl+Delete moves it to the Trash, unless a text field has the focus (it
// keeps its keys), a sheet holds the keys or the selection is empty (the key goes on).
#include "Core/Storage/StorageBrowser.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class BrowserKeyMonitor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowser* browser READ browser WRITE setBrowser NOTIFY browserChanged)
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
    QPointer<StorageBrowser> m_browser;
    QPointer<QQuickWindow> m_window;
};
