#include "App/StatusItems.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Navigation/AppNavigation.h"
#include "Views/Style/SymbolImages.h"
#include "Views/Style/Theme.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>

StatusItems::StatusItems(QQmlEngine& engine, ShellActions& shell, QObject* parent)
    : QObject(parent), m_engine(engine), m_shell(shell) {}

StatusItems::~StatusItems() {
    delete m_tray;
    delete m_menu;
    if (m_popover) delete m_popover.data();
}

void StatusItems::create() {
    // Made even when no tray is there yet: a panel that starts after us (a login start) still
    // gets the item, since a visible tray icon enters a tray as soon as one appears. A headless
    // platform never has one.
    const QString platform = QGuiApplication::platformName();
    if ((platform == "offscreen" || platform == "minimal") && !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon;
    m_tray->setToolTip("Rurodida");
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) togglePopover();
    });
    m_menu = new QMenu;
    m_menu->addAction("Open Rurodida", this, [this] { m_shell.showMain(std::nullopt); });
    // The settings live as a section of the main window.
    m_menu->addAction("Settings…", this, [this] { m_shell.showMain(Section::settings); });
    m_menu->addSeparator();
    m_menu->addAction("About Rurodida", this, [] {
        QMessageBox::about(nullptr, "About Rurodida",
                           "Rurodida " + QCoreApplication::applicationVersion() +
                               "\nA live monitor of this machine, with the tools around it.");
    });
    m_menu->addSeparator();
    m_menu->addAction("Quit Rurodida", qApp, &QCoreApplication::quit);
    m_tray->setContextMenu(m_menu);
}

void StatusItems::updateStatusImage() {
    if (!m_tray) return;
    // The menu-bar readings come later; until then the item shows the application's symbol.
    const QColor tint = Theme::shared().dark() ? QColor(Qt::white) : QColor(Qt::black);
    if (tint == m_trayTint && !m_tray->icon().isNull()) return;
    const qreal scale = qApp->primaryScreen() ? qApp->primaryScreen()->devicePixelRatio() : 2.0;
    const int side = int(22 * std::max<qreal>(scale, 1));
    const QImage image = SymbolImages::render("gauge.with.dots.needle.67percent", tint, QSize(side, side));
    if (image.isNull()) return; // the previous image stays
    m_trayTint = tint;
    m_tray->setIcon(QIcon(QPixmap::fromImage(image)));
    m_tray->show();
}

void StatusItems::closePopover() {
    if (m_popover) m_popover->hide();
}

void StatusItems::togglePopover() {
    if (m_popover && m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    if (!m_popover) {
        QQmlComponent component(&m_engine, ModuleFiles::url("Navigation/PopoverHost"));
        if (component.isError()) {
            qWarning("%s", qPrintable(component.errorString()));
            return;
        }
        QVariantMap props;
        if (ModuleFiles::exists("MenuBar/PopoverView"))
            props.insert("contentUrl", ModuleFiles::url("MenuBar/PopoverView"));
        QObject* o = component.createWithInitialProperties(props);
        m_popover = qobject_cast<QQuickWindow*>(o);
        if (!m_popover) {
            delete o;
            return;
        }
        // A click elsewhere takes the focus away, which closes the popover like a transient one.
        connect(m_popover, &QWindow::activeChanged, this, [this] {
            if (m_popover && !m_popover->isActive() && m_popover->isVisible()) m_popover->hide();
        });
    }
    placePopover();
    m_popover->show();
    m_popover->raise();
    m_popover->requestActivate();
}

void StatusItems::placePopover() {
    QRect anchor = m_tray ? m_tray->geometry() : QRect();
    QScreen* screen = anchor.isValid() ? QGuiApplication::screenAt(anchor.center()) : nullptr;
    if (!screen) screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    if (!anchor.isValid()) anchor = QRect(QCursor::pos(), QSize(1, 1));
    const QSize size = m_popover->size();
    // Below a tray at the top of the screen, above one at the bottom, never off the screen.
    int y = anchor.center().y() < avail.center().y() ? anchor.bottom() + 6 : anchor.top() - 6 - size.height();
    int x = anchor.center().x() - size.width() / 2;
    x = std::clamp(x, avail.left() + 6, std::max(avail.left() + 6, avail.right() - size.width() - 6));
    y = std::clamp(y, avail.top() + 6, std::max(avail.top() + 6, avail.bottom() - size.height() - 6));
    m_popover->setPosition(x, y);
}
