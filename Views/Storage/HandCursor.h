#pragma once
// The storage charts' one pointing-hand flag: a chart shows the hand only when no chart has it
// shown, and hides it only when one has, so hover changes, leaving and going away stay balanced.
class QQuickItem;

namespace HandCursor {
bool pushed();
void push(QQuickItem* item);
void pop(QQuickItem* item);
} // namespace HandCursor
