#pragma once
// The application's face in the tray: one combined item, or one item per shown metric, each with
// its rendered label as the icon and its title and value as the tooltip; the main popover and the
// one per-metric popover that open beside them.
#include "Core/MenuBar/LabelModel.h"
#include "Core/MenuBar/MenuMetric.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <optional>

class QMenu;
class QQmlEngine;
class QQuickWindow;
class QSystemTrayIcon;
class ShellActions;

class StatusItems : public QObject {
    Q_OBJECT
public:
    // The popovers are made in `engine`; the menu's entries lead into `shell`.
    StatusItems(QQmlEngine& engine, ShellActions& shell, QObject* parent = nullptr);
    ~StatusItems() override;

    // The combined item and its menu, at launch; shown with its first image.
    void create();
    // Brings the set of items up to date, then redraws every visible item's image.
    void updateStatusImage();
    // Opens the main popover beside its anchor, or closes it when it is open.
    void togglePopover();
    // Opens the metric's popover beside its item, or closes whichever metric popover is open.
    void metricClicked(MenuMetric metric);
    // Closes both popovers.
    void closePopover();

    // The shown per-metric items, as raw values joined by ",".
    QString metricItemsKey() const { return m_metricItemsKey; }
    bool combinedVisible() const;

protected:
    // The desktop's palette changed: the monochrome labels follow it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The About text, as a sheet of the main window.
    void showAbout();
    struct Item {
        QSystemTrayIcon* icon = nullptr;
        QImage image;
        // What the image was drawn from: the same label at the same scale is not drawn again.
        std::optional<LabelModel> drawn;
        qreal drawnScale = 0;
        bool drawnOutlined = false;
    };
    // The labels' colour: white on a dark panel, black on a light one, the tray's own where it
    // publishes one; `outlined` when nothing tells the panel's shade.
    struct Tint {
        QColor color;
        bool outlined = false;
    };
    void syncMetricItems();
    Tint tint() const;
    qreal scale() const;
    // The side in points of the square slot an XEmbed tray gives the icon; absent where a
    // StatusNotifier host shows the wide label.
    std::optional<qreal> squareSide(const QSystemTrayIcon* icon) const;
    QSystemTrayIcon* makeIcon();
    static void setLabel(Item& item, const LabelModel& label, qreal scale, bool outlined,
                         const QString& tooltip);
    // Shows the popover, or leaves it closed when this click is the one that just took its focus.
    void open(QQuickWindow* w, QSystemTrayIcon* anchor);
    bool justClosedByClick(QQuickWindow* w) const;
    QQuickWindow* makePopover(const QString& file, const QVariantMap& props);
    void place(QQuickWindow* w, QSystemTrayIcon* anchor);

    QQmlEngine& m_engine;
    ShellActions& m_shell;
    bool m_trayAllowed = false;
    Item m_combined;
    QMenu* m_menu = nullptr;
    QMap<MenuMetric, Item> m_metricItems;
    QString m_metricItemsKey;
    QPointer<QQuickWindow> m_popover;
    QPointer<QQuickWindow> m_metricPopover;
    std::optional<MenuMetric> m_openMetric; // whose popover the metric popover is
    // When a popover last closed because its focus went: a click on its own item takes the focus
    // before the item hears the click, and that click means "close", not "open again".
    QPointer<QQuickWindow> m_focusClosed;
    qint64 m_focusClosedAt = 0;
    bool m_combinedWanted = true;
};
