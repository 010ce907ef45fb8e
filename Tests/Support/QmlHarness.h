#pragma once
// Loads QML for the view tests in an offscreen window, collects every QML warning, and grabs
// the rendered picture.
#include "Tests/Support/Wait.h"
#include "Views/Processes/IconCache.h"
#include "Views/Style/FileImages.h"
#include "Views/Style/ModuleFiles.h"
#include "Views/Style/SymbolImages.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QtQuickTest/quicktest.h>

// Every item of that name under `root`: repeated delegates are children in the item tree only,
// so it is walked rather than searched.
inline void collectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
    if (item->objectName() == name) out.append(item);
    for (QQuickItem* child : item->childItems())
        collectNamed(child, name, out);
}
inline QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    collectNamed(root, name, out);
    return out;
}
#include <memory>
#include <optional>

class QmlHarness {
public:
    QmlHarness() {
        m_outer = current();
        current() = this;
        m_previous = qInstallMessageHandler(&QmlHarness::handler);
        if (m_previous == &QmlHarness::handler) m_previous = m_outer ? m_outer->m_previous : nullptr;
        // The image providers the application installs.
        SymbolImages::install(m_engine);
        FileImages::install(m_engine);
        IconCache::install(m_engine);
    }
    ~QmlHarness() {
        m_root.reset();
        m_window.reset();
        qInstallMessageHandler(m_outer ? &QmlHarness::handler : m_previous);
        current() = m_outer;
    }

    // Builds `qml` (a document importing the components) inside a window of the given size.
    QQuickItem* load(const QByteArray& qml, QSize size = {480, 320}) {
        QQmlComponent component(&m_engine);
        component.setData(qml, ModuleFiles::url("Components/TestDocument"));
        return show(component, size);
    }
    QQuickItem* loadUrl(const QUrl& url, QSize size) {
        QQmlComponent component(&m_engine, url);
        return show(component, size);
    }

    QImage grab() {
        settle();
        return m_window->grabWindow();
    }
    // However late a loaded machine lets the scene run, what a test reads next is laid out.
    void settle() { EXPECT_TRUE(Wait::settle(m_window.get())); }

    QQuickWindow* window() const { return m_window.get(); }
    QQmlEngine& engine() { return m_engine; }
    const QStringList& warnings() const { return m_warnings; }
    template <class T = QQuickItem> T* find(const char* objectName) const {
        return m_root ? m_root->findChild<T*>(QString::fromLatin1(objectName)) : nullptr;
    }

private:
    QQuickItem* show(QQmlComponent& component, QSize size) {
        if (component.isError()) {
            for (const auto& e : component.errors())
                m_warnings << e.toString();
            return nullptr;
        }
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(size);
        QObject* obj = component.create();
        if (!obj) {
            for (const auto& e : component.errors())
                m_warnings << e.toString();
            return nullptr;
        }
        m_root.reset(qobject_cast<QQuickItem*>(obj));
        m_root->setParentItem(m_window->contentItem());
        m_root->setSize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            m_warnings << QStringLiteral("window never exposed");
        settle();
        return m_root.get();
    }

    static QmlHarness*& current() {
        static QmlHarness* h = nullptr;
        return h;
    }
    static void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
        if (QmlHarness* h = current(); h && type != QtDebugMsg && type != QtInfoMsg) h->m_warnings << msg;
        // A nested harness chains to the outer one's handler, which is this same function.
        if (QmlHarness* h = current(); h && h->m_previous && h->m_previous != &QmlHarness::handler)
            h->m_previous(type, ctx, msg);
    }

    QtMessageHandler m_previous = nullptr;
    QmlHarness* m_outer = nullptr;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
    QStringList m_warnings;
};

// Items made by a Repeater hang in the item tree only, not among the QObject children.
inline QQuickItem* findItem(QQuickItem* root, const char* name) {
    if (!root) return nullptr;
    if (root->objectName() == QLatin1String(name)) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

// Clicks an item at a point of its own (its centre unless given), then lets the scene settle.
inline void clickItem(QmlHarness& h, QQuickItem* item, std::optional<QPointF> at = std::nullopt) {
    if (!item) return;
    const QPointF local = at.value_or(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(local).toPoint());
    h.settle();
}
