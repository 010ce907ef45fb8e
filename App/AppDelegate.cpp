#include "App/AppDelegate.h"
#include "Views/Style/ModuleFiles.h"

#include "App/HotKey.h"
#include "App/Seams.h"
#include "App/ShellBridge.h"
#include "Core/Base/Prefs.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Platform/Desktop/Notifier.h"
#include "Platform/Desktop/SchemeHandler.h"
#include "Views/Style/SymbolImages.h"
#include "Views/Style/Theme.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QScreen>
#include <QSystemTrayIcon>
#include <cstdio>

namespace {
constexpr int contentWidth = 1120, contentHeight = 760;
const char* frameKey = "window.frame.RurodidaMain";

void printLine(FILE* stream, const QString& line) {
    std::fputs((line + "\n").toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
} // namespace

AppDelegate::AppDelegate(QObject* parent) : QObject(parent), m_engine(new QQmlApplicationEngine) {
    Seams::touchMonitor();
    SymbolImages::install(*m_engine);
    m_bridge = &ShellBridge::shared();
    connect(m_bridge, &ShellBridge::openMainRequested, this, [this](const QString& name) {
        if (m_popover) m_popover->hide();
        showMain(Section::fromCaseName(name));
    });

    m_liveDebounce.setSingleShot(true);
    m_liveDebounce.setInterval(50);
    connect(&m_liveDebounce, &QTimer::timeout, this, [this] {
        m_bridge->liveStateChanged();
        updateStatusImage();
    });
    m_settingsDebounce.setSingleShot(true);
    m_settingsDebounce.setInterval(100);
    connect(&m_settingsDebounce, &QTimer::timeout, this, [this] {
        updateStatusImage();
        applyAppearance();
    });
}

AppDelegate::~AppDelegate() {
    delete m_tray;
    delete m_menu;
    if (m_popover) delete m_popover.data();
}

void AppDelegate::applicationDidFinishLaunching() {
    // 1. Defaults first: everything after reads through them.
    Prefs::registerDefaults();
    m_snapshotMode = Settings::shared().contains("snapshot");

    // 2. Notification clicks come back with their rule.
    QPointer<AppDelegate> self(this);
    connect(&Notifier::shared(), &Notifier::clicked, this,
            [this](const QString& rule) { showMain(Seams::alertSection(rule)); });

    // 3. No software-update feed is declared for this build, so there is no updater.
    // 4. The main menu lives in the status item's menu and the window's shortcuts here.

    // 5. The monitor's interval and its first sample.
    Seams::startMonitor();

    // 6. Status item and popover.
    createStatusItem();

    // 7. Redraws after the live state or the settings changed, in bursts.
    Seams::observeLiveState(this, [this] { m_liveDebounce.start(); });
    connect(&Settings::shared(), &Settings::changed, this, [this] { m_settingsDebounce.start(); });

    // 8.
    updateStatusImage();

    // 9, 10. The hot key toggles the popover unless switched off (only the Boolean false counts).
    HotKey::shared().action = [self] {
        if (self) self->togglePopover();
    };
    if (!Settings::shared().holdsFalse("hotkey.enabled")) HotKey::shared().registerSaved();

    // 11.
    applyAppearance();

    // 12. Fans the user set keep their speed across a restart.
    Seams::fanResyncIfControlling();

    if (!m_snapshotMode) {
        const QString exe = QCoreApplication::applicationFilePath();
        static SerialQueue desktop("rurodida.desktop");
        desktop.async([exe] { SchemeHandler::install(exe); });
    }

    // 13. Launch arguments, then the links the program was started with.
    LaunchRouting::handleArguments(Settings::shared(), *this);
    if (!m_snapshotMode) handleURLs(LaunchRouting::urlsIn(QCoreApplication::arguments()));
}

void AppDelegate::applicationWillTerminate() {
    if (m_terminated) return;
    m_terminated = true;
    if (!m_snapshotMode) saveFrame();
    Seams::fanReleaseNow();
    Seams::saveBatteryHistory();
    Seams::saveHistory();
}

void AppDelegate::handOffReceived(const QStringList& argv) {
    LaunchRouting::handleHandOff(argv, *this);
}

void AppDelegate::handleURLs(const QStringList& urls) {
    for (const QString& u : urls)
        LaunchRouting::handleURL(u, *this);
}

void AppDelegate::scan(const QString& path) {
    Seams::scan(path);
}
void AppDelegate::runCheckup() {
    Seams::runCheckup();
}
bool AppDelegate::hasCheckupReport() const {
    return Seams::hasCheckupReport();
}

// --- main window ---------------------------------------------------------------------------

void AppDelegate::createWindow() {
    m_engine->load(ModuleFiles::url("Navigation/MainWindow"));
    const auto roots = m_engine->rootObjects();
    auto* w = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.last());
    if (!w) return;
    m_window = w;
    w->resize(contentWidth, contentHeight);
    if (QScreen* screen = w->screen()) {
        QRect avail = screen->availableGeometry();
        w->setPosition(avail.center() - QPoint(contentWidth / 2, contentHeight / 2));
    }
    // A frame saved by an earlier run replaces the centred one; screenshots keep the standard size.
    const QStringList frame = Settings::shared().string(frameKey).split(',');
    if (!m_snapshotMode && frame.size() == 4) {
        QRect r(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
        if (r.width() >= w->minimumWidth() && r.height() >= w->minimumHeight()) w->setGeometry(r);
    }
    connect(w, &QQuickWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) windowClosed();
    });
}

void AppDelegate::windowClosed() {
    // The application stays in the tray; the same window comes back with the next showMain.
    if (!m_snapshotMode) saveFrame();
}

void AppDelegate::saveFrame() {
    if (!m_window) return;
    const QRect r = m_window->geometry();
    Settings::shared().set(frameKey,
                           QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
}

void AppDelegate::showMain(std::optional<Section> section) {
    if (m_popover) m_popover->hide();
    if (section) m_nav.setSection(*section);
    if (!m_window) createWindow();
    if (!m_window) return;
    // A frame left on a display that is gone is brought back to the middle of this one.
    bool onScreen = false;
    for (QScreen* s : QGuiApplication::screens())
        onScreen = onScreen || s->availableGeometry().intersects(m_window->geometry());
    if (!onScreen && m_window->screen())
        m_window->setPosition(m_window->screen()->availableGeometry().center() -
                              QPoint(m_window->width() / 2, m_window->height() / 2));
    if (m_window->visibility() == QWindow::Minimized)
        m_window->showNormal();
    else
        m_window->show();
    if (QGuiApplication::platformName() != "offscreen") m_window->raise();
    m_window->requestActivate();
}

// --- screenshot mode -----------------------------------------------------------------------

void AppDelegate::startSnapshot(const QString& path) {
    m_snapshotMode = true;
    showMain(std::nullopt);
    const Settings& st = Settings::shared();
    const double height = st.number("snapshotHeight");
    QPointer<AppDelegate> self(this);
    if (height > 200)
        QTimer::singleShot(1500, this, [self, height] {
            if (self && self->m_window) self->m_window->resize(1180, int(height));
        });
    double wait = height > 200 ? 4.5 : 3.0;
    if (st.contains("snapshotDelay")) wait = std::max(st.number("snapshotDelay"), 0.5);
    QTimer::singleShot(int(wait * 1000), this, [self, path] {
        if (self) self->saveSnapshot(path);
    });
}

std::optional<QImage> AppDelegate::windowSnapshot() {
    if (!m_window || !m_window->isVisible() || !m_window->isExposed()) return std::nullopt;
    QImage image = m_window->grabWindow();
    if (image.isNull()) return std::nullopt;
    printLine(stdout, QString("snapshot: window capture %1x%2").arg(image.width()).arg(image.height()));
    return image;
}

void AppDelegate::saveSnapshot(const QString& path) {
    std::optional<QImage> image = windowSnapshot();
    if (!image && m_window) {
        // Not on screen: a window that is not shown is drawn off screen instead. One that is shown
        // but not exposed never draws a frame, so it is taken off the screen first; the process
        // quits right after.
        if (m_window->isVisible()) m_window->hide();
        const QImage drawn = m_window->grabWindow();
        if (!drawn.isNull()) image = drawn;
    }
    QByteArray png;
    if (image) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image->save(&buffer, "PNG")) png.clear();
    }
    int status = 1;
    if (png.isEmpty()) {
        printLine(stderr, "snapshot failed");
    } else {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit()) {
            printLine(stdout, "snapshot: " + path);
            status = 0;
        } else {
            printLine(stderr, "snapshot write failed: " + file.errorString());
        }
    }
    // Scripts tell a written screenshot from a failed one by the exit status.
    QCoreApplication::exit(status);
}

// --- status item and popover ---------------------------------------------------------------

void AppDelegate::createStatusItem() {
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
    m_menu->addAction("Open Rurodida", this, [this] { showMain(std::nullopt); });
    m_menu->addAction("Settings…", this, [this] { openSettings(); });
    m_menu->addSeparator();
    m_menu->addAction("About Rurodida", this, [] {
        QMessageBox::about(nullptr, "About Rurodida",
                           "Rurodida " + QCoreApplication::applicationVersion() +
                               "\nA live monitor of this machine, with the tools around it.");
    });
    m_menu->addSeparator();
    m_menu->addAction("Quit Rurodida", qApp, &QCoreApplication::quit);
    m_tray->setContextMenu(m_menu);
    // Shown with its first image (updateStatusImage).
}

void AppDelegate::updateStatusImage() {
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

void AppDelegate::togglePopover() {
    if (m_popover && m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    if (!m_popover) {
        QQmlComponent component(m_engine.get(), ModuleFiles::url("Navigation/PopoverHost"));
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

void AppDelegate::placePopover() {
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

void AppDelegate::openPopoverLater() {
    QPointer<AppDelegate> self(this);
    QTimer::singleShot(2500, this, [self] {
        if (self) self->togglePopover();
    });
}

void AppDelegate::applyAppearance() {
    Theme::shared().applySetting();
}
