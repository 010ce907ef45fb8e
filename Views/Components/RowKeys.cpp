#include "RowKeys.h"
#include "Sheets.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <algorithm>

namespace {
// ListView.Contain: the least scroll that brings the row wholly into sight.
constexpr int kContain = 4;
constexpr int kPageRows = 10;

bool isRow(const QQuickItem* item) {
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [](const QQuickItem* c) { return c->objectName() == QLatin1String("rowFocus"); });
}

void collectRows(QQuickItem* item, QList<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (isRow(child))
            out.append(child);
        else
            collectRows(child, out);
    }
}
} // namespace

RowKeys::RowKeys(QObject* attachee) : QObject(attachee), m_list(qobject_cast<QQuickItem*>(attachee)) {}

void RowKeys::setEnabled(bool on) {
    if (on == m_enabled || !m_list) return;
    m_enabled = on;
    m_list->setActiveFocusOnTab(on);
    if (on) {
        m_list->installEventFilter(this);
        // A ListView's rows go and come with its model (a file moved to the Trash, a folder
        // loaded): the keyboard's row follows at once, not at the next key.
        if (m_list->metaObject()->indexOfSignal("countChanged()") >= 0)
            connect(m_list, SIGNAL(countChanged()), this, SLOT(rowsChanged()));
        // Not a focus event: a ListView passes its focus on to a delegate, which gets that.
        m_focusWatch = connect(m_list, &QQuickItem::activeFocusChanged, this, [this](bool in) {
            disconnect(m_itemWatch);
            if (!in) return emit currentChanged();
            // Tab on to a button inside a row keeps the focus within the list, not on it.
            if (QQuickWindow* w = m_list->window())
                m_itemWatch =
                    connect(w, &QQuickWindow::activeFocusItemChanged, this, &RowKeys::currentChanged);
            syncCurrent();
            moveTo(m_current < 0 ? 0 : m_current);
        });
    } else {
        m_list->removeEventFilter(this);
        if (m_list->metaObject()->indexOfSignal("countChanged()") >= 0)
            disconnect(m_list, SIGNAL(countChanged()), this, SLOT(rowsChanged()));
        disconnect(m_focusWatch);
        disconnect(m_itemWatch);
    }
    emit enabledChanged();
    emit currentChanged();
}

void RowKeys::setNested(bool on) {
    if (on == m_nested) return;
    m_nested = on;
    emit enabledChanged();
}

void RowKeys::setCurrentIndex(int index) {
    if (index == m_current) return;
    m_current = index;
    setRow(rowAt(index));
    emit currentChanged();
}

// The list itself, or the delegate a ListView hands its focus on to: not a control in a row.
bool RowKeys::ownsFocus() const {
    QQuickItem* focus = m_list && m_list->window() ? m_list->window()->activeFocusItem() : nullptr;
    if (!focus) return false;
    return focus == m_list || (m_list->inherits("QQuickListView") &&
                               focus == m_list->property("currentItem").value<QQuickItem*>());
}

int RowKeys::focusedIndex() const {
    return m_enabled && ownsFocus() ? m_current : -1;
}

QQuickItem* RowKeys::focusedRow() const {
    return focusedIndex() >= 0 ? m_currentRow.data() : nullptr;
}

bool RowKeys::indexed() const {
    return !m_nested && m_list && m_list->inherits("QQuickListView");
}

QList<QQuickItem*> RowKeys::scanRows() const {
    QList<QQuickItem*> out;
    if (m_list) collectRows(m_list, out);
    return out;
}

int RowKeys::rowCount() const {
    if (!m_list) return 0;
    return indexed() ? m_list->property("count").toInt() : int(scanRows().size());
}

QQuickItem* RowKeys::rowAt(int index) const {
    if (!m_list || index < 0) return nullptr;
    if (!indexed()) {
        const auto rows = scanRows();
        return index < rows.size() ? rows.at(index) : nullptr;
    }
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(m_list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
    return row;
}

// A tick or a reload can build a list's rows afresh: once the events that did it have run, the
// keyboard takes its place on the row now there.
void RowKeys::setRow(QQuickItem* row) {
    if (row == m_currentRow) return;
    disconnect(m_rowWatch);
    m_currentRow = row;
    if (!row) return;
    m_rowWatch = connect(
        row, &QObject::destroyed, this,
        [this] {
            if (indexed() || !m_list) return;
            syncCurrent();
            setRow(rowAt(m_current));
            emit currentChanged();
        },
        Qt::QueuedConnection);
}

// Rows come and go while the list is walked (a scan finishes, a file goes to the Trash): the
// keyboard stays on its row while it is there, else on the row that took its place.
void RowKeys::syncCurrent() {
    if (indexed()) {
        m_current = std::min(m_current, rowCount() - 1);
        return;
    }
    const auto rows = scanRows();
    if (const qsizetype at = rows.indexOf(m_currentRow.data()); m_currentRow && at >= 0)
        m_current = int(at);
    else
        m_current = std::min(m_current, int(rows.size()) - 1);
}

void RowKeys::rowsChanged() {
    if (!indexed()) return;
    syncCurrent();
    // Rows that arrive while the list has the keys start the keyboard on the first.
    if (m_current < 0 && rowCount() > 0 && ownsFocus()) m_current = 0;
    setRow(rowAt(m_current));
    emit currentChanged();
}

// A ListView of cards makes the cards near sight only: walking past the last one made scrolls
// on until the next card, and its rows, are there.
void RowKeys::reachRows(int index) {
    if (indexed() || !m_list || !m_list->inherits("QQuickFlickable")) return;
    for (int tries = 0; tries < 50 && index >= rowCount(); ++tries) {
        const qreal y = m_list->property("contentY").toReal();
        const qreal end = m_list->property("originY").toReal() + m_list->property("contentHeight").toReal() -
                          m_list->height();
        if (y >= end) return;
        m_list->setProperty("contentY", std::min(end, y + m_list->height() / 2));
        m_list->polish();
        if (QQuickWindow* w = m_list->window()) w->update();
        QMetaObject::invokeMethod(m_list, "forceLayout");
    }
}

void RowKeys::moveTo(int index) {
    reachRows(index);
    const int count = rowCount();
    m_current = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    if (m_current >= 0 && indexed())
        QMetaObject::invokeMethod(m_list, "positionViewAtIndex", Q_ARG(int, m_current), Q_ARG(int, kContain));
    setRow(rowAt(m_current));
    showRow(m_currentRow);
    emit currentChanged();
}

namespace {
bool inPopup(const QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickPopupItem") || item->inherits("QQuickOverlay")) return true;
    return false;
}
} // namespace

// A row's menu takes the keyboard while it is open; once it closes the keyboard comes back to
// the list, unless the item chosen opened a sheet, which then holds it.
void RowKeys::takeBackAfterMenu() {
    QQuickWindow* w = m_list ? m_list->window() : nullptr;
    if (!w) return;
    disconnect(m_menuWatch);
    m_menuWatch = connect(w, &QQuickWindow::activeFocusItemChanged, this, [this, w] {
        QQuickItem* f = w->activeFocusItem();
        if (f && inPopup(f)) return;
        disconnect(m_menuWatch);
        if (m_list && !Sheets::holdsKeys(w)) m_list->forceActiveFocus(Qt::PopupFocusReason);
    });
}

bool RowKeys::act(const char* function) {
    syncCurrent();
    if (m_current < 0) return false;
    if (indexed())
        QMetaObject::invokeMethod(m_list, "positionViewAtIndex", Q_ARG(int, m_current), Q_ARG(int, kContain));
    QQuickItem* row = rowAt(m_current);
    if (!row || row->metaObject()->indexOfMethod(QByteArray(function) + "()") < 0) return false;
    setRow(row);
    QMetaObject::invokeMethod(row, function);
    return true;
}

namespace {
// The least a flickable's content moves along one axis to show [from, to] whole.
qreal shown(qreal at, qreal view, qreal from, qreal to, qreal lowest, qreal highest) {
    qreal want = at;
    if (from < at)
        want = from;
    else if (to > at + view)
        want = to - view;
    return std::max(lowest, std::min(want, std::max(lowest, highest)));
}
} // namespace

// Every page the row lies in scrolls as little as it takes to show it, down or sideways (a
// table wider than its page, whose titles are walked across).
void RowKeys::showRow(QQuickItem* row) const {
    if (!row) return;
    for (QQuickItem* up = row->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable")) continue;
        auto* content = up->property("contentItem").value<QQuickItem*>();
        if (!content) continue;
        const QRectF r = row->mapRectToItem(content, QRectF(0, 0, row->width(), row->height()));
        const auto axis = [&](const char* at, const char* origin, const char* extent, const char* before,
                              const char* after, qreal view, qreal from, qreal to) {
            const qreal now = up->property(at).toReal();
            const qreal lowest = up->property(origin).toReal() - up->property(before).toReal();
            const qreal highest = up->property(origin).toReal() + up->property(extent).toReal() +
                                  up->property(after).toReal() - view;
            const qreal want = shown(now, view, from, to, lowest, highest);
            if (want != now) up->setProperty(at, want);
        };
        axis("contentY", "originY", "contentHeight", "topMargin", "bottomMargin", up->height(), r.top(),
             r.bottom());
        if (up->property("contentWidth").toReal() > up->width() + 0.5)
            axis("contentX", "originX", "contentWidth", "leftMargin", "rightMargin", up->width(), r.left(),
                 r.right());
    }
}

// Tab goes on past a list that has nothing to walk, the way it came.
void RowKeys::passOver(bool forward) {
    QMetaObject::invokeMethod(
        this,
        [this, forward] {
            if (!m_list || !m_list->hasActiveFocus() || rowCount() > 0) return;
            QQuickItem* next = m_list->nextItemInFocusChain(forward);
            if (next && next != m_list)
                next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        },
        Qt::QueuedConnection);
}

bool RowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_list || !m_enabled) return false;
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && rowCount() == 0)
            passOver(reason == Qt::TabFocusReason);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    // Keys that a control inside a row left unanswered pass by; only the list's own are read.
    if (!ownsFocus()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    bool done = false;
    syncCurrent();
    if (key->matches(QKeySequence::SelectAll)) {
        if (m_list->metaObject()->indexOfMethod("keySelectAll()") < 0) return false;
        QMetaObject::invokeMethod(m_list, "keySelectAll");
        event->accept();
        return true;
    }
    const int k = key->key();
    const bool back = m_across ? k == Qt::Key_Left : k == Qt::Key_Up || (m_grid && k == Qt::Key_Left);
    const bool on = m_across ? k == Qt::Key_Right : k == Qt::Key_Down || (m_grid && k == Qt::Key_Right);
    if (back || on) {
        moveTo(back ? std::max(0, m_current - 1) : m_current + 1);
        event->accept();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Home:
        moveTo(0), done = true;
        break;
    case Qt::Key_End:
        moveTo(rowCount() - 1), done = true;
        break;
    case Qt::Key_PageUp:
        moveTo(std::max(0, m_current - kPageRows)), done = true;
        break;
    case Qt::Key_PageDown:
        moveTo(m_current + kPageRows), done = true;
        break;
    case Qt::Key_Space:
        // Ctrl+Space ticks too, where a plain Space has another use (the browser's preview).
        if (plain || mods == Qt::ControlModifier) done = act("keyToggle");
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain) done = act("keyOpen");
        break;
    case Qt::Key_Menu:
        if ((done = act("keyMenu"))) takeBackAfterMenu();
        break;
    case Qt::Key_F10:
        if (mods == Qt::ShiftModifier && (done = act("keyMenu"))) takeBackAfterMenu();
        break;
    case Qt::Key_Delete:
        if (plain) done = act("keyTrash");
        break;
    default:
        break;
    }
    if (done) event->accept();
    return done;
}
