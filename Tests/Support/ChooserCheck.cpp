// A file chooser asked for under a window manager, as on a desktop without a portal: on a
// private X server with openbox, a real click (xdotool) on "Export…" opens the chooser inside
// the window, which stays the only window and keeps drawing while it is open (its pulse, a
// square that changes colour every frame tick, is sampled from the X server's own pixels), and
// a typed name and Return write the settings there.
#include "Tests/Support/PrivateX.h"
#include "Views/Components/Sheets.h"
#include "Views/Style/SymbolImages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(RurodidaPlugin)

namespace {
int fail(const QString& why) {
    std::fprintf(stderr, "FAIL: %s\n", why.toLocal8Bit().constData());
    return 1;
}

QQuickItem* named(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = named(child, name)) return found;
    return nullptr;
}

bool xdotool(const QStringList& args) {
    return QProcess::execute("/usr/bin/xdotool", args) == 0;
}

bool clickOn(QQuickItem* item) {
    const QPoint p = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    return xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())}) &&
           xdotool({"click", "1"});
}

// The window's pixels as the X server holds them: what the person sees.
QImage onScreen(QQuickWindow& w) {
    const QRect r = w.geometry();
    return w.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

const char* kScene = R"(
import QtQuick
import Rurodida
Item {
    id: root
    property string result
    Rectangle {
        objectName: "pulse"
        x: 0; y: 0; width: 40; height: 40
        property bool on
        color: on ? "#ff0000" : "#0000ff"
        Timer { interval: 100; running: true; repeat: true; onTriggered: parent.on = !parent.on }
    }
    PushButton {
        objectName: "export"
        x: 100; y: 100
        text: "Export…"
        onClicked: SettingsActions.exportSettings(line => root.result = line)
    }
}
)";
} // namespace

int main(int argc, char** argv) {
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/xdotool"})
        if (!QFileInfo(tool).isExecutable()) {
            std::printf("no %s on this machine: skipped\n", tool);
            return 0;
        }
    PrivateX x("1280x800x24");
    if (x.display.isEmpty()) return fail("Xvfb did not start");
    QTemporaryDir home;
    const QByteArray h = QFile::encodeName(home.path());
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("DISPLAY", x.display.toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus, so no portal: the chooser is the window's own.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    QProcess wm;
    wm.start("/usr/bin/openbox", {});
    if (!wm.waitForStarted(3000)) return fail("openbox did not start");
    QTest::qWait(800);

    QApplication app(argc, argv);
    QQmlEngine engine;
    SymbolImages::install(engine);
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl("qrc:/check/Scene.qml"));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) return fail(component.errorString());
    QQuickWindow window;
    window.resize(800, 600);
    root->setParentItem(window.contentItem());
    root->setSize({800, 600});
    Sheets::setHost(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 5000)) return fail("the window was never shown");
    QTest::qWait(800); // the window manager frames and places it
    const int windowsBefore = int(QGuiApplication::topLevelWindows().size());

    QQuickItem* button = named(root, "export");
    if (!clickOn(button)) return fail("xdotool could not click");
    QElapsedTimer t;
    t.start();
    QQuickItem* sheet = nullptr;
    while (!(sheet = named(window.contentItem(), "fileChooserSheet")) && t.elapsed() < 5000)
        QTest::qWait(50);
    if (!sheet) return fail("no chooser opened on the click");
    QTest::qWait(500);
    int status = 0;
    int visible = 0;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        visible += w->isVisible() ? 1 : 0;
    if (visible != 1 || int(QGuiApplication::topLevelWindows().size()) > windowsBefore + 1)
        status = fail(QString("%1 windows are shown, the chooser should be inside the one").arg(visible));

    // Drawn: the card's pixels are no black hole, and hold more than one colour (rows, text).
    QQuickItem* card = named(window.contentItem(), "sheetCard");
    const QImage first = onScreen(window);
    const QRect cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).toRect();
    int black = 0, total = 0;
    QSet<QRgb> colours;
    for (int y = cardRect.top() + 4; y < cardRect.bottom() - 4; y += 3)
        for (int x2 = cardRect.left() + 4; x2 < cardRect.right() - 4; x2 += 3) {
            const QRgb c = first.pixel(x2, y);
            black += qGray(c) < 16 ? 1 : 0;
            colours.insert(c);
            ++total;
        }
    if (total == 0 || black * 2 > total || colours.size() < 3)
        status = fail(QString("the chooser is not drawn: %1 of %2 pixels black, %3 colours")
                          .arg(black)
                          .arg(total)
                          .arg(colours.size()));
    // Still drawing: the pulse takes both colours while the chooser is open.
    QSet<QRgb> pulse;
    for (int i = 0; i < 12 && pulse.size() < 2; ++i) {
        pulse.insert(onScreen(window).pixel(20, 20) & 0xffffff);
        QTest::qWait(70);
    }
    if (pulse.size() < 2) status = fail("the window stopped drawing while the chooser was open");

    // A name typed with real keys, then Return: the settings are written there.
    QQuickItem* name = named(window.contentItem(), "chooserName");
    if (!name || !clickOn(name)) return fail("no name field");
    QTest::qWait(200);
    xdotool({"key", "--clearmodifiers", "ctrl+a", "BackSpace"});
    xdotool({"type", "--delay", "20", "exported.json"});
    xdotool({"key", "Return"});
    t.restart();
    while (root->property("result").toString().isEmpty() && t.elapsed() < 5000)
        QTest::qWait(50);
    if (!QFileInfo(home.filePath("exported.json")).isFile())
        status = fail("nothing written; the answer was: " + root->property("result").toString());
    if (named(window.contentItem(), "fileChooserSheet")) status = fail("the chooser stayed open");

    delete root;
    wm.terminate();
    wm.waitForFinished(3000);
    if (status == 0)
        std::printf("the chooser opened inside the window, drawn, and the window kept drawing\n");
    return status;
}
