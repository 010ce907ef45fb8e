#pragma once
// The application's face in the tray: the status item with its image and menu, and the popover
// that opens beside it.
#include <QColor>
#include <QObject>
#include <QPointer>

class QMenu;
class QQmlEngine;
class QQuickWindow;
class QSystemTrayIcon;
class ShellActions;

class StatusItems : public QObject {
    Q_OBJECT
public:
    // The popover is made in `engine`; the menu's entries lead into `shell`.
    StatusItems(QQmlEngine& engine, ShellActions& shell, QObject* parent = nullptr);
    ~StatusItems() override;

    // The status item and its menu, at launch; shown with its first image.
    void create();
    // Redraws the item's image from the live state and the settings.
    void updateStatusImage();
    // Opens the popover beside the item, or closes it when it is open.
    void togglePopover();
    void closePopover();

private:
    void placePopover();

    QQmlEngine& m_engine;
    ShellActions& m_shell;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    QPointer<QQuickWindow> m_popover;
    QColor m_trayTint;
};
