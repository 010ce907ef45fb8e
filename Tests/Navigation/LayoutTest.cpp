// Every screen at the window's smallest and its first size, light and dark: no text is cut short
// by its own eliding and none is drawn over another. A text meant to shorten (a file name in a
// list, a path) says so with `property bool mayElide: true`.
#include "App/AppDelegate.h"
#include "App/MainWindowController.h"
#include "App/StatusItems.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Navigation/Section.h"
#include "Views/Style/Theme.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <functional>

namespace {
AppDelegate& shell() {
    static AppDelegate* d = [] {
        Settings::shared().set("onboarded", true);
        auto* d = new AppDelegate;
        d->applicationDidFinishLaunching();
        return d;
    }();
    return *d;
}

void settle(QQuickWindow* w, int ms) {
    QTest::qWait(ms);
    if (w && w->isVisible()) QQuickTest::qWaitForPolish(w, 2000);
}

struct Placed {
    QQuickItem* item;
    QRectF ink; // where its glyphs are in sight, in the window
    QString text;
    bool cutAtSide; // glyphs hidden past a side of what clips it, where nothing scrolls them in
};

// A clipping item that scrolls sideways shows the rest of a text on a flick.
bool scrollsSideways(QQuickItem* item) {
    const QVariant contentWidth = item->property("contentWidth");
    return item->property("flickableDirection").isValid() && contentWidth.toDouble() > item->width() + 1;
}

bool isText(QQuickItem* item) {
    // Text and what derives from it; editable fields scroll rather than elide.
    return item->property("truncated").isValid() && item->property("contentWidth").isValid() &&
           !item->property("cursorPosition").isValid();
}

// The rectangle its glyphs cover, from its alignment and the size of what it lays out.
QRectF inkOf(QQuickItem* t) {
    const double cw = t->property("contentWidth").toDouble(), ch = t->property("contentHeight").toDouble();
    const int h = t->property("effectiveHorizontalAlignment").toInt(),
              v = t->property("verticalAlignment").toInt();
    double x = 0, y = 0;
    if (h & Qt::AlignRight)
        x = t->width() - cw;
    else if (h & Qt::AlignHCenter)
        x = (t->width() - cw) / 2;
    if (v & Qt::AlignBottom)
        y = t->height() - ch;
    else if (v & Qt::AlignVCenter)
        y = (t->height() - ch) / 2;
    return t->mapRectToScene(QRectF(x, y, cw, ch));
}

// A list keeps rows it took out of sight in a pool, in place but not drawn: the list's own item
// at a row's place is the row it shows there.
bool pooledRow(QQuickItem* item) {
    QQuickItem* content = item->parentItem();
    QQuickItem* list = content ? content->parentItem() : nullptr;
    if (!list || !list->property("reuseItems").isValid()) return false;
    QQuickItem* shown = nullptr;
    QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem*, shown), Q_ARG(qreal, item->x() + 1),
                              Q_ARG(qreal, item->y() + 1));
    return shown != item;
}

// Texts in sight: shown, not faded out, inside every clipping parent and the window.
void collect(QQuickItem* item, QRectF clip, QRectF sides, QList<Placed>& out) {
    if (!item->isVisible() || item->opacity() < 0.05 || pooledRow(item)) return;
    if (item->clip()) {
        const QRectF own = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        clip &= own;
        if (!scrollsSideways(item)) sides &= own;
    }
    if (clip.isEmpty()) return;
    if (isText(item)) {
        const QString text = item->property("text").toString().trimmed();
        const QRectF whole = inkOf(item);
        const QRectF ink = whole & clip;
        const bool cut = whole.left() < sides.left() - 1 || whole.right() > sides.right() + 1;
        if (!text.isEmpty() && !ink.isEmpty()) out.append({item, ink, text, cut});
    }
    for (QQuickItem* child : item->childItems())
        collect(child, clip, sides, out);
}

QString describe(const Placed& p) {
    return QString("\"%1\" at %2,%3 %4x%5")
        .arg(p.text.left(40))
        .arg(p.ink.x())
        .arg(p.ink.y())
        .arg(p.ink.width())
        .arg(p.ink.height());
}

// The faults in a window as it is drawn now, one line each.
QStringList faultsIn(QQuickWindow* w) {
    QList<Placed> texts;
    const QRectF window(QPointF(0, 0), w->size());
    collect(w->contentItem(), window, window, texts);
    QStringList faults;
    for (const Placed& p : texts) {
        if (p.item->property("mayElide").toBool()) continue;
        if (p.item->property("truncated").toBool()) faults << "cut short: " + describe(p);
        if (p.cutAtSide) faults << "runs past its edge: " + describe(p);
    }
    // Glyph boxes carry a little leading above and below; a touch of one pixel is not a fault.
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts[i].ink.adjusted(1, 2, -1, -2) & texts[j].ink.adjusted(1, 2, -1, -2);
            if (!both.isEmpty()) faults << "drawn over: " + describe(texts[i]) + " and " + describe(texts[j]);
        }
    return faults;
}

const QSize kSmallest(880, 560);
const QSize kFirst(1120, 760);

// Each size, light and dark, after `prepare` has put the screen in the state to look at.
void expectNothingCutOrOver(QQuickWindow* w, const QString& what, bool resize = true) {
    for (const QSize size : {kSmallest, kFirst})
        for (const bool dark : {false, true}) {
            Theme::shared().setDark(dark);
            if (resize) w->resize(size);
            settle(w, 150);
            const QStringList faults = faultsIn(w);
            if (qEnvironmentVariableIsSet("LAYOUT_PNG"))
                w->grabWindow().save(QString("/tmp/w2-%1-%2-%3.png").arg(what).arg(w->width()).arg(dark));
            EXPECT_TRUE(faults.isEmpty())
                << what.toStdString() << " at " << w->width() << "x" << w->height()
                << (dark ? " dark" : " light") << ":\n  " << faults.join("\n  ").toStdString();
        }
}

class ScreenLayout : public ::testing::TestWithParam<Section> {};
} // namespace

TEST_P(ScreenLayout, NothingCutShortOrDrawnOver) {
    AppDelegate& d = shell();
    d.showMain(GetParam());
    QQuickWindow* w = d.windows().window();
    ASSERT_NE(w, nullptr);
    // Readings and lists that arrive a moment after the screen is built.
    settle(w, 600);
    expectNothingCutOrOver(w, GetParam().caseName());
}

INSTANTIATE_TEST_SUITE_P(EverySection, ScreenLayout, ::testing::ValuesIn(Section::allCases()),
                         [](const ::testing::TestParamInfo<Section>& info) {
                             return info.param.caseName().toStdString();
                         });

TEST(ScreenLayout, ProcessesWithTheInspectorOpen) {
    AppDelegate& d = shell();
    d.showMain(Section::processes);
    QQuickWindow* w = d.windows().window();
    settle(w, 800);
    for (const QSize size : {kSmallest, kFirst}) {
        w->resize(size);
        settle(w, 100);
        // A click on the first app's row opens its inspector.
        QQuickItem* list = nullptr;
        std::function<void(QQuickItem*)> find = [&](QQuickItem* i) {
            if (i->objectName() == "appsList" && i->isVisible()) list = i;
            for (QQuickItem* c : i->childItems())
                if (!list) find(c);
        };
        find(w->contentItem());
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, list->mapToScene(QPointF(120, 14)).toPoint());
        settle(w, 300);
        expectNothingCutOrOver(w, "processes with the inspector", false);
    }
}

TEST(ScreenLayout, Popover) {
    AppDelegate& d = shell();
    d.statusItems().togglePopover();
    QQuickWindow* popover = nullptr;
    for (QWindow* win : QGuiApplication::topLevelWindows())
        if (win != d.windows().window() && win->isVisible()) popover = qobject_cast<QQuickWindow*>(win);
    ASSERT_NE(popover, nullptr);
    settle(popover, 600);
    expectNothingCutOrOver(popover, "the popover", false);
    d.statusItems().closePopover();
}
