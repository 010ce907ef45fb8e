#include "App/MainWindowController.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/Settings.h"
#include "Core/Navigation/AppNavigation.h"
#include "Views/Components/FocusKeeper.h"
#include "Views/Components/Sheets.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>

namespace {
void centre(QQuickWindow& w, QScreen& screen) {
    w.setPosition(screen.availableGeometry().center() - QPoint(w.width() / 2, w.height() / 2));
}
} // namespace

MainWindowController::MainWindowController(QQmlApplicationEngine& engine, AppNavigation& nav, QObject* parent)
    : QObject(parent), m_engine(engine), m_nav(nav) {}

QQuickWindow* MainWindowController::window() const {
    return m_window;
}

bool MainWindowController::shown() const {
    return m_window && m_window->isVisible();
}

void MainWindowController::create() {
    m_engine.load(ModuleFiles::url("Navigation/MainWindow"));
    const auto roots = m_engine.rootObjects();
    auto* w = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.last());
    if (!w) return;
    m_window = w;
    // A screenshot shows the screen asked for; the first-run sheet only when the command line
    // asks for it with -onboarded false.
    const QVariant asked = Settings::shared().argument(SettingKey::onboarded);
    w->setProperty("onboardingAllowed", !m_snapshotMode || (asked.isValid() && !Settings::toBool(asked)));
    // Alerts that wait for their answer are asked in this window.
    Sheets::setHost(w);
    FocusKeeper::watch(w);
    w->resize(kContentWidth, kContentHeight);
    if (QScreen* screen = w->screen()) centre(*w, *screen);
    // A frame saved by an earlier run replaces the centred one; screenshots keep the standard size.
    const QStringList frame = Settings::shared().string(SettingKey::windowFrame).split(',');
    if (!m_snapshotMode && frame.size() == 4) {
        QRect r(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
        if (r.width() >= w->minimumWidth() && r.height() >= w->minimumHeight()) w->setGeometry(r);
    }
    // The application stays in the tray after a close; the same window comes back with the next
    // show, where the user left it.
    connect(w, &QQuickWindow::visibleChanged, this, [this](bool visible) {
        if (visible)
            emit opened();
        else
            saveFrame();
    });
}

void MainWindowController::saveFrame() {
    if (!m_window || m_snapshotMode) return;
    const QRect r = m_window->geometry();
    Settings::shared().set(SettingKey::windowFrame,
                           QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
}

void MainWindowController::show(std::optional<Section> section) {
    if (section) m_nav.setSection(*section);
    if (!m_window) create();
    if (!m_window) return;
    // A frame left on a display that is gone is brought back to the middle of this one.
    bool onScreen = false;
    for (QScreen* s : QGuiApplication::screens())
        onScreen = onScreen || s->availableGeometry().intersects(m_window->geometry());
    if (!onScreen && m_window->screen()) centre(*m_window, *m_window->screen());
    if (m_window->visibility() == QWindow::Minimized)
        m_window->showNormal();
    else
        m_window->show();
    if (QGuiApplication::platformName() != "offscreen") m_window->raise();
    m_window->requestActivate();
}
