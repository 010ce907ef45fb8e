#pragma once
// What the tray items need from an X11 desktop beyond the tray protocol Qt speaks: the colours a
// system tray publishes for its icons, and marking a popover as a popup of the tray rather than a
// window of its own in the panel's task list. Both do nothing off X11.
#include <QColor>
#include <optional>

class QImage;
class QWindow;

namespace TrayDesktop {
// The icon colour the XEmbed tray publishes (_NET_SYSTEM_TRAY_COLORS, its "normal" colour);
// absent when no tray is there or it publishes none.
std::optional<QColor> trayForeground();
// Whether a StatusNotifier host was there when the application started: Qt's tray icons then
// go to it, which gives a label the room it needs; without one they dock in an XEmbed tray,
// which gives each icon a square slot.
bool statusNotifierHost();
// Keeps the window out of the task list and the pager. Called before each showing: a window
// manager may drop the state of a window that was hidden.
void markAsPopup(QWindow* window);
// Makes `picture` (the window's own drawing, at its size in device pixels) what the X server
// shows in the window until the program paints it. Call before the window is mapped.
void showFirst(QWindow* window, const QImage& picture);
} // namespace TrayDesktop
