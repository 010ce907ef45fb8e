#include "BrowserKeyMonitor.h"
#include "Views/Components/Sheets.h"

#include <QQuickWindow>

void BrowserKeyMonitor::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) watch(data.window);
    QQuickItem::itemChange(change, data);
}

void BrowserKeyMonitor::watch(QQuickWindow* window) {
    if (m_window) m_window->removeEventFilter(this);
    if (m_root) m_root->removeEventFilter(this);
    m_window = window;
    m_root = window ? window->contentItem() : nullptr;
    if (m_window) m_window->installEventFilter(this);
    // A key no focused control took climbs to the window's root item.
    if (m_root) m_root->installEventFilter(this);
}

bool BrowserKeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_window || !m_browser || !isVisible()) return false;
    QQuickItem* focus = m_window->activeFocusItem();
    if (watched == m_window) {
        // The list and an unfocused window hear the keys before anything else.
        if (focus && focus != m_root && focus != m_list) return false;
    } else if (watched != m_root) {
        return false;
    }
    return handle(static_cast<QKeyEvent*>(event));
}

bool BrowserKeyMonitor::handle(QKeyEvent* key) {
    if (m_browser->trashPromptOpen()) return false;
    // A sheet over the window answers its own keys.
    if (Sheets::holdsKeys(m_window)) return false;
    if (QQuickItem* focus = m_window->activeFocusItem();
        focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")))
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // Up to the folder around, as a file manager goes.
    if ((key->key() == Qt::Key_Backspace && mods == Qt::NoModifier) ||
        (key->key() == Qt::Key_Up && mods == Qt::AltModifier)) {
        m_browser->up();
        key->accept();
        return true;
    }
    if (m_browser->selectionCount() == 0) return false;
    const bool control = mods & Qt::ControlModifier;
    if (key->key() == Qt::Key_Space && !control) {
        m_browser->quickLookSelected();
        key->accept();
        return true;
    }
    if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) && control) {
        m_browser->trashSelection();
        key->accept();
        return true;
    }
    return false;
}
