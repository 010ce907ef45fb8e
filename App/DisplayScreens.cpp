/*
 * Gives the display controller a function that lists Qt's current screens, then ties the screen
 * signals to its reload. The list is built anew on each call, so no copy of it is kept here. One
 * helper follows the mode of a single screen, while install follows screens arriving, leaving and
 * becoming primary.
 */
#include "App/DisplayScreens.h"

#include "Core/Displays/DisplayController.h"

#include <QGuiApplication>
#include <QScreen>

namespace DisplayScreens {
namespace {
QList<DisplayController::ScreenFacts> screens() {
    QList<DisplayController::ScreenFacts> out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens())
        out.append(
            {s->name(), s->model(), s->refreshRate(), s->devicePixelRatio(), s->geometry(), s == primary});
    return out;
}

void watch(QScreen* s, QObject* context) {
    DisplayController* dc = &DisplayController::shared();
    // The connection ends when either the screen or the context is destroyed, so a removed screen
    // needs no disconnect.
    QObject::connect(s, &QScreen::geometryChanged, context, [dc] { dc->reload(); });
    QObject::connect(s, &QScreen::refreshRateChanged, context, [dc] { dc->reload(); });
}
} // namespace

void install(QObject* context) {
    DisplayController::Options o;
    o.screens = &screens;
    // RandR answers only where Qt itself draws through X; under Wayland the X server is a
    // compatibility layer whose outputs are not the real ones.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) o.xDisplay = qEnvironmentVariable("DISPLAY");
    DisplayController& dc = DisplayController::shared();
    // The options go in before the signals are connected, so a reload they cause finds the screen
    // source in place.
    dc.setOptions(std::move(o));
    auto* app = qGuiApp;
    for (QScreen* s : QGuiApplication::screens())
        watch(s, context);
    QObject::connect(app, &QGuiApplication::screenAdded, context, [context, &dc](QScreen* s) {
        // The loop above reached just the screens present at install; without this, a later
        // screen's mode changes would go unnoticed.
        watch(s, context);
        dc.reload();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, context, [&dc] { dc.reload(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, context, [&dc] { dc.reload(); });
}
} // namespace DisplayScreens
