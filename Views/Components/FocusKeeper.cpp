#include "FocusKeeper.h"
#include "RowKeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>
#include <limits>
#include <utility>

namespace {
bool inPopup(const QQuickItem* item) {
    for (const QQuickItem* i = item; i; i = i->parentItem())
        if (i->inherits("QQuickPopupItem")) return true;
    return false;
}
bool inSheet(const QQuickItem* item) {
    for (const QQuickItem* i = item; i; i = i->parentItem())
        if (i->property("holdsKeys").toBool()) return true;
    return false;
}
bool within(const QQuickItem* item, const QQuickItem* ancestor) {
    for (const QQuickItem* i = item; i; i = i->parentItem())
        if (i == ancestor) return true;
    return false;
}
// Something the keyboard is meant to be on: a stop of Tab, a text field, a sheet or a menu.
bool holdsTheKeys(const QQuickItem* item) {
    return item && (item->activeFocusOnTab() || (item->flags() & QQuickItem::ItemAcceptsInputMethod) ||
                    inSheet(item) || inPopup(item));
}
bool takesTab(const QQuickItem* item) {
    return item && item->activeFocusOnTab() && item->isVisible() && item->isEnabled() && item->width() > 0 &&
           item->height() > 0 && !inPopup(item) && !inSheet(item);
}
QRectF sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}
// What holds the results of the work: a list with rows to walk (not a header or a picker laid
// out across), or a control that says it does (a chart).
QQuickItem* firstResults(QQuickItem* item) {
    if (!item->isVisible()) return nullptr;
    if (takesTab(item)) {
        auto* keys = qobject_cast<RowKeys*>(qmlAttachedPropertiesObject<RowKeys>(item, false));
        if (keys ? keys->enabled() && !keys->across() && keys->rowCount() > 0
                 : item->property("holdsResults").toBool())
            return item;
    }
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = firstResults(child)) return found;
    return nullptr;
}
void collectStops(QQuickItem* item, QList<QQuickItem*>& out) {
    if (!item->isVisible()) return;
    if (takesTab(item)) out << item;
    for (QQuickItem* child : item->childItems())
        collectStops(child, out);
}

class Keeper : public QObject {
public:
    explicit Keeper(QQuickWindow* window) : QObject(window), m_window(window) {
        setObjectName(QStringLiteral("focusKeeper"));
        // Looked at once the change is done, never from inside it: the focus also moves, and
        // controls hide, while items are being destroyed (a screen unloaded, the scene torn down
        // at quit), when neither they nor their parents may be asked anything.
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &Keeper::focusChanged,
                Qt::QueuedConnection);
        // The scene is torn down after the event loop: nothing is kept then.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            stopAwaiting();
            disconnect(m_window, nullptr, this, nullptr);
            for (const QMetaObject::Connection& c : std::exchange(m_watch, {}))
                disconnect(c);
        });
        focusChanged();
    }

protected:
    // Any key or click of the user's own ends the wait for results.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) stopAwaiting();
        return false;
    }

private:
    // Where the control that had the keyboard sat: each of its ancestors with the control's
    // rectangle in that ancestor's own terms, nearest first, so the place is still known in
    // whatever part of the tree outlives it.
    struct Place {
        QPointer<QQuickItem> ancestor;
        QRectF rect;
    };

    void focusChanged() {
        // Qt Quick leaves the focus on a control that is hidden (a row filtered out, a sheet
        // closed), where the keys reach nothing in sight; so the control is watched.
        for (const QMetaObject::Connection& c : std::exchange(m_watch, {}))
            disconnect(c);
        if (QQuickItem* focus = m_window->activeFocusItem()) {
            m_watch << connect(focus, &QQuickItem::visibleChanged, this, &Keeper::check, Qt::QueuedConnection)
                    << connect(focus, &QObject::destroyed, this, &Keeper::check, Qt::QueuedConnection);
        }
        check();
    }

    void check() {
        QQuickItem* focus = m_window->activeFocusItem();
        if (focus && focus->isVisible() && holdsTheKeys(focus)) {
            // While a sheet or a menu has the keys, the control beneath stays the one to go back to.
            if (!inSheet(focus) && !inPopup(focus)) remember(focus);
            return;
        }
        // Whether the focus fell is told once the frame is done: the control may be on its way
        // out (the focus leaves it from its destructor) or about to be made anew.
        if (m_waiting) return;
        m_waiting = true;
        // Whatever takes the control's place is made and laid out by the next frame.
        connect(m_window, &QQuickWindow::afterAnimating, this, &Keeper::restore, Qt::SingleShotConnection);
        m_window->update();
    }

    // The keys reach nothing in sight: the focused control is hidden, or the focus fell back to
    // nothing or to the scope around a control that went. Focus handed on purpose to an item
    // that is no stop of Tab (a key catcher) is left where it is.
    bool fallen(QQuickItem* focus) const {
        if (focus && !focus->isVisible()) return true;
        // Handed back to the window or the scope around the control while the control is still
        // there to take it: moved on purpose, not lost.
        if (!focus || focus == m_window->contentItem()) return !takesTab(m_last);
        if (holdsTheKeys(focus)) return false;
        for (const Place& p : m_places)
            if (p.ancestor == focus) return !takesTab(m_last);
        return false;
    }

    void remember(QQuickItem* focus) {
        m_last = focus;
        m_name = focus->objectName();
        m_places.clear();
        const QRectF own(0, 0, focus->width(), focus->height());
        for (QQuickItem* a = focus->parentItem(); a; a = a->parentItem())
            m_places.append({a, focus->mapRectToItem(a, own)});
        m_next = focus->nextItemInFocusChain(true);
        m_previous = focus->nextItemInFocusChain(false);
    }

    void restore() {
        m_waiting = false;
        if (!fallen(m_window->activeFocusItem())) return;
        if (takesTab(m_last)) return m_last->forceActiveFocus(Qt::OtherFocusReason);
        // The nearest part of the tree that is still shown holds the replacement. A screen
        // loaded in place of the one the control was on is a new start, not a replacement.
        const Place* scope = nullptr;
        for (const Place& p : m_places)
            if (p.ancestor && p.ancestor->isVisible()) {
                scope = &p;
                break;
            }
        if (!scope) return;
        // A screen loaded in place of the one the keyboard was on (a scan's results, a set of
        // copies opened in the browser) has the keyboard on its results once they are there.
        if (QQuickItem* loader = scope->ancestor; loader->inherits("QQuickLoader"))
            return awaitResults(loader->parentItem() ? loader->parentItem() : loader);
        QList<QQuickItem*> stops;
        collectStops(scope->ancestor, stops);
        const QPointF centre = scope->ancestor->mapToScene(scope->rect.center());
        const auto distance = [&](QQuickItem* s) {
            const QPointF d = sceneRect(s).center() - centre;
            return d.x() * d.x() + d.y() * d.y();
        };
        QQuickItem* best = nullptr;
        // The same control made anew (a row of a list rebuilt) keeps its name.
        if (!m_name.isEmpty())
            for (QQuickItem* s : stops)
                if (s->objectName() == m_name && (!best || distance(s) < distance(best))) best = s;
        // Else what now stands where it stood: the row that took a removed row's place.
        if (!best) {
            qreal area = std::numeric_limits<qreal>::max();
            for (QQuickItem* s : stops)
                if (const QRectF r = sceneRect(s); r.contains(centre) && r.width() * r.height() < area)
                    best = s, area = r.width() * r.height();
        }
        // Else its neighbour in Tab order, the next one first.
        for (QQuickItem* n : {m_next.data(), m_previous.data()})
            if (!best && takesTab(n) && within(n, scope->ancestor)) best = n;
        if (!best) return awaitResults(scope->ancestor);
        // A control disabled while the work it started runs has the keys back when it is done,
        // unless they were taken elsewhere meanwhile.
        if (QPointer<QQuickItem> waiting = m_last; waiting && waiting->isVisible() && !waiting->isEnabled()) {
            QPointer<QQuickItem> standIn = best;
            connect(
                waiting, &QQuickItem::enabledChanged, this,
                [this, waiting, standIn] {
                    if (waiting && standIn && waiting->isEnabled() && m_window->activeFocusItem() == standIn)
                        waiting->forceActiveFocus(Qt::OtherFocusReason);
                },
                Qt::SingleShotConnection);
        }
        best->forceActiveFocus(Qt::OtherFocusReason);
    }

    // Looked for at every frame until the results are there, the region goes, the keyboard is
    // put on a control, or the user acts.
    void awaitResults(QQuickItem* region) {
        m_region = region;
        if (!m_awaiting) {
            m_awaiting = true;
            m_window->installEventFilter(this);
            connect(m_window, &QQuickWindow::afterAnimating, this, &Keeper::lookForResults);
        }
        m_window->update();
    }
    void stopAwaiting() {
        if (!std::exchange(m_awaiting, false)) return;
        m_region = nullptr;
        m_window->removeEventFilter(this);
        disconnect(m_window, &QQuickWindow::afterAnimating, this, &Keeper::lookForResults);
    }
    void lookForResults() {
        if (!m_region || !m_region->isVisible()) return stopAwaiting();
        QQuickItem* focus = m_window->activeFocusItem();
        if (focus && focus->isVisible() && holdsTheKeys(focus)) return stopAwaiting();
        QQuickItem* results = firstResults(m_region);
        if (!results) return;
        stopAwaiting();
        if (auto* keys = qobject_cast<RowKeys*>(qmlAttachedPropertiesObject<RowKeys>(results, false)))
            keys->setCurrentIndex(0);
        results->forceActiveFocus(Qt::OtherFocusReason);
    }

    QQuickWindow* m_window;
    QPointer<QQuickItem> m_region;
    bool m_awaiting = false;
    QPointer<QQuickItem> m_last;
    QString m_name;
    QList<Place> m_places;
    QPointer<QQuickItem> m_next;
    QPointer<QQuickItem> m_previous;
    bool m_waiting = false;
    QList<QMetaObject::Connection> m_watch;
};
} // namespace

void FocusKeeper::watch(QQuickWindow* window) {
    if (!window || window->findChild<QObject*>(QStringLiteral("focusKeeper"), Qt::FindDirectChildrenOnly))
        return;
    new Keeper(window);
}
