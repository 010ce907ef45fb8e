#include "App/StatusItems.h"
#include "App/TrayDesktop.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarLabel.h"
#include "Core/MenuBar/MenuBarPrefs.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Toggles/KeepAwake.h"
#include "Platform/Desktop/ColorScheme.h"
#include "Views/Components/Sheets.h"
#include "Views/MenuBar/LabelPainter.h"
#include "Views/MenuBar/MenuBar.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {
// Whether a tray is there to show the labels. Asking costs a round trip to the display server, so
// the answer is kept for a few seconds: a tray that appears gets the labels within that time.
bool trayAvailable() {
    static QElapsedTimer asked;
    static bool available = false;
    if (!asked.isValid() || asked.elapsed() >= 10000) {
        available = QSystemTrayIcon::isSystemTrayAvailable();
        asked.start();
    }
    return available;
}

// A light label on a panel of unknown shade: ringed in a dark outline one pixel wide, so it reads
// on a dark panel and on a light one alike.
QImage outlined(const QImage& label) {
    QImage mask = label.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter tint(&mask);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(mask.rect(), QColor(0, 0, 0, 220));
    tint.end();
    QImage out(label.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(label.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter p(&out);
    const qreal d = 1.0 / label.devicePixelRatio(); // one device pixel
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) p.drawImage(QPointF(dx * d, dy * d), mask);
    p.drawImage(QPointF(0, 0), label);
    return out;
}
} // namespace

StatusItems::StatusItems(QQmlEngine& engine, ShellActions& shell, QObject* parent)
    : QObject(parent), m_engine(engine), m_shell(shell) {}

StatusItems::~StatusItems() {
    delete m_combined.icon;
    for (Item& i : m_metricItems)
        delete i.icon;
    delete m_menu;
    if (m_popover) delete m_popover.data();
    if (m_metricPopover) delete m_metricPopover.data();
}

QSystemTrayIcon* StatusItems::makeIcon() {
    auto* icon = new QSystemTrayIcon;
    icon->setContextMenu(m_menu);
    return icon;
}

void StatusItems::showAbout() {
    // A sheet of the main window: a window of its own would be one more the desktop may not draw.
    m_shell.showMain(std::nullopt);
    QQuickItem* sheet =
        Sheets::open(QStringLiteral("Components/Sheet"),
                     {{"title", QStringLiteral("About Rurodida")},
                      {"message", "Rurodida " + QCoreApplication::applicationVersion() +
                                      "\nA live monitor of this machine, with the tools around it."},
                      {"buttons", QStringList{QStringLiteral("OK")}},
                      {"objectName", QStringLiteral("aboutSheet")}});
    if (sheet) connect(sheet, SIGNAL(chosen(int)), sheet, SLOT(deleteLater()));
}

void StatusItems::create() {
    // Made even when no tray is there yet: a panel that starts after us (a login start) still
    // gets the items, since a visible tray icon enters a tray as soon as one appears. A headless
    // platform never has one.
    const QString platform = QGuiApplication::platformName();
    if ((platform == "offscreen" || platform == "minimal") && !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayAllowed = true;
    m_menu = new QMenu;
    m_menu->addAction("Open Rurodida", this, [this] { m_shell.showMain(std::nullopt); });
    // The settings live as a section of the main window.
    m_menu->addAction("Settings…", this, [this] { m_shell.showMain(Section::settings); });
    m_menu->addSeparator();
    m_menu->addAction("About Rurodida", this, [this] { showAbout(); });
    m_menu->addSeparator();
    m_menu->addAction("Quit Rurodida", qApp, &QCoreApplication::quit);
    // Its first picture goes to the X server before the menu is mapped (see eventFilter).
    m_menu->installEventFilter(this);
    m_combined.icon = makeIcon();
    m_combined.icon->setToolTip("Rurodida");
    connect(m_combined.icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) togglePopover();
    });
    // The panel follows the desktop's scheme, not the window's theme: redraw when it changes.
    connect(&DesktopColorScheme::shared(), &DesktopColorScheme::changed, this,
            &StatusItems::updateStatusImage);
    qApp->installEventFilter(this);
}

bool StatusItems::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) updateStatusImage();
    // The menu is shown at its place and size, not yet mapped: a program too busy to paint the
    // moment the server maps it (a loaded processor, a frame of the main window under way) would
    // show an empty box until it gets round to it, black without a compositor. The server is
    // given the picture first, as the window's background.
    if (watched == m_menu && event->type() == QEvent::Show && m_menu->windowHandle())
        TrayDesktop::showFirst(m_menu->windowHandle(), m_menu->grab().toImage());
    return QObject::eventFilter(watched, event);
}

StatusItems::Tint StatusItems::tint() const {
    // An XEmbed tray draws its icons on its own panel and may say in which colour.
    if (!TrayDesktop::statusNotifierHost())
        if (const std::optional<QColor> tray = TrayDesktop::trayForeground()) return {*tray};
    switch (DesktopColorScheme::shared().preference()) {
    case DesktopColorScheme::Preference::dark:
        return {Qt::white};
    case DesktopColorScheme::Preference::light:
        return {Qt::black};
    case DesktopColorScheme::Preference::unknown:
        break;
    }
    // The application's palette says nothing of the panel (a dark panel over a light theme is
    // common): the tray's own colour where it publishes one, else a label readable on both.
    if (const std::optional<QColor> tray = TrayDesktop::trayForeground()) return {*tray};
    return {Qt::white, true};
}

std::optional<qreal> StatusItems::squareSide(const QSystemTrayIcon* icon) const {
    if (TrayDesktop::statusNotifierHost() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    // The slot the tray gave once docked; the common 22 pixels before.
    const QRect slot = icon ? icon->geometry() : QRect();
    const int px = slot.isValid() && std::min(slot.width(), slot.height()) >= 16
                       ? std::min({slot.width(), slot.height(), 64})
                       : 22;
    return px / scale();
}

qreal StatusItems::scale() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->devicePixelRatio() : 2.0;
}

void StatusItems::setLabel(Item& item, const LabelModel& label, qreal scale, bool outline,
                           const QString& tooltip) {
    if (item.icon->toolTip() != tooltip) item.icon->setToolTip(tooltip);
    // A still machine brings the same label: it is neither drawn again nor handed to the tray.
    if (item.drawn == label && item.drawnScale == scale && item.drawnOutlined == outline) return;
    // No tray to show it (a desktop without one, or before the panel starts): the icon keeps its
    // first image and is drawn afresh at the first tick once a tray is seen.
    if (!item.image.isNull() && !trayAvailable()) return;
    QImage image = LabelPainter::render(label, scale);
    if (image.isNull()) return;
    if (outline) image = outlined(image);
    item.drawn = label;
    item.drawnScale = scale;
    item.drawnOutlined = outline;
    if (image == item.image) return;
    item.image = image;
    item.icon->setIcon(QIcon(QPixmap::fromImage(image)));
}

bool StatusItems::combinedVisible() const {
    return m_combined.icon && m_combined.icon->isVisible();
}

void StatusItems::syncMetricItems() {
    const SystemMonitor& monitor = SystemMonitor::shared();
    const Settings& d = Settings::shared();
    const QList<MenuMetric> wanted = MenuBarItems::shown(monitor, d);
    QStringList raw;
    for (MenuMetric m : wanted)
        raw << MenuMetrics::rawValue(m);
    const QString key = raw.join(',');
    if (key != m_metricItemsKey && m_trayAllowed) {
        if (m_metricPopover) m_metricPopover->hide();
        for (Item& i : m_metricItems)
            delete i.icon;
        m_metricItems.clear();
        // Docked in the order of the setting: a tray puts each icon after those it has (the
        // XEmbed trays of tint2, xfce4-panel and stalonetray add on the right).
        for (const MenuMetric m : wanted) {
            Item item;
            item.icon = makeIcon();
            item.icon->setToolTip(MenuMetrics::title(m));
            connect(item.icon, &QSystemTrayIcon::activated, this,
                    [this, m](QSystemTrayIcon::ActivationReason r) {
                        if (r == QSystemTrayIcon::Trigger) metricClicked(m);
                    });
            m_metricItems.insert(m, item);
        }
        m_metricItemsKey = key;
    } else if (!m_trayAllowed) {
        m_metricItemsKey = key;
    }
    // The combined item is shown once it has its image (see updateStatusImage), never without.
    m_combinedWanted = wanted.isEmpty();
    if (m_combined.icon && !m_combinedWanted) m_combined.icon->hide();
    if (wanted.isEmpty()) return;
    const Tint tinted = tint();
    const Rgb t{tinted.color.redF(), tinted.color.greenF(), tinted.color.blueF()};
    for (const MenuMetric m : wanted) {
        auto found = m_metricItems.find(m);
        if (found == m_metricItems.end()) continue;
        const auto reading = MetricReading::of(m, monitor);
        if (!reading) continue; // the item keeps its image
        const MetricMenuLabel label = MetricMenuLabel::from(m, *reading, d, t);
        const std::optional<qreal> side = squareSide(found->icon);
        setLabel(*found, side ? label.squareModel(*side) : label.model(), scale(), tinted.outlined,
                 MenuMetrics::title(m) + ": " + reading->value);
        if (!found->icon->isVisible() && !found->image.isNull()) found->icon->show();
    }
}

void StatusItems::updateStatusImage() {
    // The settings preview draws what the tray draws: square slots under an XEmbed tray.
    QSystemTrayIcon* docked =
        m_combinedWanted || m_metricItems.isEmpty() ? m_combined.icon : m_metricItems.first().icon;
    if (m_trayAllowed) MenuBar::shared().setTraySlot(squareSide(docked));
    syncMetricItems();
    if (!m_combined.icon || !m_combinedWanted) return;
    // Without a tray the label is not even worked out (see setLabel).
    if (!m_combined.image.isNull() && !trayAvailable()) return;
    const Settings& d = Settings::shared();
    const Tint tinted = tint();
    const QColor& c = tinted.color;
    const MenuBarLabel label =
        MenuBarLabel::from(SystemMonitor::shared(), d, Rgb{c.redF(), c.greenF(), c.blueF()},
                           !MenuBar::shared().strained().isEmpty(), KeepAwake::shared().active());
    const QString summary = label.summary(d);
    const std::optional<qreal> side = squareSide(m_combined.icon);
    setLabel(m_combined, side ? label.squareModel(d, *side) : label.model(d), scale(), tinted.outlined,
             summary.isEmpty() ? QStringLiteral("Rurodida") : "Rurodida\n" + summary);
    // The image first, then the item: a tray icon shown without one has nothing to show.
    if (!m_combined.icon->isVisible() && !m_combined.image.isNull()) m_combined.icon->show();
}

QQuickWindow* StatusItems::makePopover(const QString& file, const QVariantMap& props) {
    QQmlComponent component(&m_engine, ModuleFiles::url("Navigation/PopoverHost"));
    if (component.isError()) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    QVariantMap host{{"contentUrl", ModuleFiles::url(file)}, {"contentProperties", props}};
    QObject* o = component.createWithInitialProperties(host);
    auto* w = qobject_cast<QQuickWindow*>(o);
    if (!w) {
        delete o;
        return nullptr;
    }
    // A click elsewhere takes the focus away, which closes the popover like a transient one.
    connect(w, &QWindow::activeChanged, this, [this, w] {
        if (!w->isActive() && w->isVisible()) {
            w->hide();
            m_focusClosed = w;
            m_focusClosedAt = QDateTime::currentMSecsSinceEpoch();
        }
    });
    return w;
}

bool StatusItems::justClosedByClick(QQuickWindow* w) const {
    // The focus goes at the press and the tray reports the click at the release, a moment later.
    return w && m_focusClosed == w && QDateTime::currentMSecsSinceEpoch() - m_focusClosedAt < 400;
}

void StatusItems::open(QQuickWindow* w, QSystemTrayIcon* anchor) {
    place(w, anchor);
    // A popup of the tray, not a task of its own in the panel.
    w->create();
    TrayDesktop::markAsPopup(w);
    w->show();
    w->raise();
    w->requestActivate();
}

void StatusItems::closePopover() {
    if (m_popover) m_popover->hide();
    if (m_metricPopover) m_metricPopover->hide();
}

void StatusItems::togglePopover() {
    if (m_popover && m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    if (justClosedByClick(m_popover)) return;
    // One popover at a time: the click on this item opens its own in the other's place.
    if (m_metricPopover) m_metricPopover->hide();
    // The anchor: the combined item, else the first shown metric's item in the menu-bar order.
    QSystemTrayIcon* anchor = combinedVisible() ? m_combined.icon : nullptr;
    if (!anchor)
        for (MenuMetric m : MenuBarPrefs::ordered())
            if (m_metricItems.contains(m)) {
                anchor = m_metricItems.value(m).icon;
                break;
            }
    if (!m_popover) m_popover = makePopover("MenuBar/PopoverView", {});
    if (!m_popover) return;
    open(m_popover, anchor);
}

void StatusItems::metricClicked(MenuMetric metric) {
    if (m_metricPopover && m_metricPopover->isVisible() && m_openMetric == metric) {
        m_metricPopover->hide();
        return;
    }
    if (m_popover) m_popover->hide();
    // The click on its own item that took its focus closes it; one on another item opens that one.
    if (justClosedByClick(m_metricPopover) && m_openMetric == metric) return;
    // One popover for all items; each opening gives it new content.
    if (m_metricPopover) delete m_metricPopover.data();
    m_metricPopover = makePopover("MenuBar/MetricPopoverView", {{"metric", MenuMetrics::rawValue(metric)}});
    if (!m_metricPopover) return;
    m_openMetric = metric;
    open(m_metricPopover, m_metricItems.value(metric).icon);
}

void StatusItems::place(QQuickWindow* w, QSystemTrayIcon* icon) {
    QRect anchor = icon ? icon->geometry() : QRect();
    QScreen* screen = anchor.isValid() ? QGuiApplication::screenAt(anchor.center()) : nullptr;
    if (!screen) screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    if (!anchor.isValid()) anchor = QRect(QCursor::pos(), QSize(1, 1));
    const QSize size = w->size();
    // Below a tray at the top of the screen, above one at the bottom, never off the screen.
    int y = anchor.center().y() < avail.center().y() ? anchor.bottom() + 6 : anchor.top() - 6 - size.height();
    int x = anchor.center().x() - size.width() / 2;
    x = std::clamp(x, avail.left() + 6, std::max(avail.left() + 6, avail.right() - size.width() - 6));
    y = std::clamp(y, avail.top() + 6, std::max(avail.top() + 6, avail.bottom() - size.height() - 6));
    w->setPosition(x, y);
}
