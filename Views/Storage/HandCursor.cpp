#include "HandCursor.h"

#include <QCursor>
#include <QPointer>
#include <QQuickItem>

namespace {
// The item whose cursor is the hand; a chart that went away takes it with it.
QPointer<QQuickItem>& holder() {
    static QPointer<QQuickItem> item;
    return item;
}
bool& flag() {
    static bool pushed = false;
    return pushed;
}
} // namespace

bool HandCursor::pushed() {
    return flag();
}

void HandCursor::push(QQuickItem* item) {
    if (flag()) return;
    flag() = true;
    holder() = item;
    item->setCursor(Qt::PointingHandCursor);
}

void HandCursor::pop(QQuickItem*) {
    if (!flag()) return;
    flag() = false;
    if (QQuickItem* item = holder()) item->unsetCursor();
    holder() = nullptr;
}
