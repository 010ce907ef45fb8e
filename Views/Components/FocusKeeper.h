#pragma once
// Keeps a window's keyboard where the work is: when the control that has the focus goes away
// (hidden, disabled, or rebuilt by the list or row it sits in), the focus moves to the control
// that takes its place (the same control made anew, or the one now where it was, or its
// neighbour in Tab order) instead of falling out of the screen, so the next Tab goes on from
// there. A sheet that closes finds its way back the same way when what opened it is gone.
class QQuickWindow;

namespace FocusKeeper {
// Watches the window from now on; once per window is enough, and a second call does nothing.
void watch(QQuickWindow* window);
} // namespace FocusKeeper
