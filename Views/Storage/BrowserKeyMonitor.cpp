#include "BrowserKeyMonitor.h"
#include "Views/Components/Sheets.h"

#include <QKeyEvent>
#include <QQuickWindow>

void BrowserKeyMonitor::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) watch(data.window);
    QQuickItem::itemChange(change, data);
}

void BrowserKeyMonitor::watch(QQuickWindow* window) {
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) m_window->installEventFilter(this);
}

bool BrowserKeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched != m_window || !m_browser || !isVisible()) return false;
    if (m_browser->selectionCount() == 0 || m_browser->trashPromptOpen()) return false;
    // A sheet over the window answers its own keys.
    if (Sheets::holdsKeys(m_window)) return false;
    if (QQuickItem* focus = m_window->activeFocusItem();
        focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool control = key->modifiers() & Qt::ControlModifier;
    if (key->key() == Qt::Key_Space && !control) {
        m_browser->quickLookSelected();
        return true;
    }
    if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) && control) {
        m_browser->trashSelection();
        return true;
    }
    return false;
}
