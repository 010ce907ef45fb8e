// Every screen is built from the project's own controls: a stock Qt Quick control left among
// them draws in the style's colours, not the theme's, and looks foreign in dark mode.
#include "App/AppDelegate.h"
#include "App/MainWindowController.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/Section.h"
#include "Tests/Support/LaunchedShell.h"
#include "Views/Style/ModuleFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMetaObject>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace {
AppDelegate& shell() {
    return launchedShell();
}

// The stock controls that Views/Components has a themed counterpart of.
const QSet<QByteArray>& stockControls() {
    static const QSet<QByteArray> names{"QQuickButton",      "QQuickToolButton", "QQuickRoundButton",
                                        "QQuickDelayButton", "QQuickCheckBox",   "QQuickSwitch",
                                        "QQuickRadioButton", "QQuickComboBox",   "QQuickScrollView",
                                        "QQuickTabBar",      "QQuickSlider",     "QQuickTextField"};
    return names;
}

// The type names of the shared components, from the module's own folder.
const QSet<QString>& componentTypes() {
    static const QSet<QString> names = [] {
        QSet<QString> out;
        const QString dir = ModuleFiles::path("Components/x").chopped(QStringLiteral("x.qml").size());
        for (const QString& file : QDir(dir).entryList({"*.qml"}, QDir::Files))
            out << file.chopped(4);
        return out;
    }();
    return names;
}

// "PushButton_QMLTYPE_12" and the compiled "PushButton" are both the component PushButton.
QString typeName(const QMetaObject* meta) {
    QString name = QString::fromLatin1(meta->className());
    for (const char* mark : {"_QMLTYPE_", "_QML_"})
        if (const qsizetype at = name.indexOf(QLatin1String(mark)); at > 0) name.truncate(at);
    return name;
}

// Where the item was declared, as a module file ("Fans/DiskSpeedCard"), or empty outside it.
QString declaredIn(QQuickItem* item) {
    const QQmlContext* context = qmlContext(item);
    if (!context) return {};
    const QString url = context->baseUrl().toString();
    const QString module = ModuleFiles::url("x").toString().chopped(QStringLiteral("x.qml").size());
    return url.startsWith(module) ? url.mid(module.size()).chopped(4) : QString();
}

// A stock control is fine inside a shared component, or as the base a component builds on.
void collectStock(QQuickItem* item, QStringList& out) {
    const QMetaObject* meta = item->metaObject();
    bool wrapped = false;
    for (const QMetaObject* m = meta; m; m = m->superClass()) {
        if (componentTypes().contains(typeName(m))) wrapped = true;
        if (!stockControls().contains(m->className())) continue;
        const QString file = declaredIn(item);
        if (!wrapped && !file.isEmpty() && !file.startsWith(QLatin1String("Components/")))
            out << QStringLiteral("%1 in %2 (\"%3\")")
                       .arg(QString::fromLatin1(m->className()).mid(6), file,
                            item->property("text").toString());
        break;
    }
    for (QQuickItem* child : item->childItems())
        collectStock(child, out);
}

QQuickItem* screenItem(QQuickItem* root) {
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == QLatin1String("screen"))
            return child->property("item").value<QQuickItem*>();
        if (QQuickItem* found = screenItem(child)) return found;
    }
    return nullptr;
}
} // namespace

class ScreenControls : public ::testing::TestWithParam<Section> {};

TEST_P(ScreenControls, EveryControlIsAProjectComponent) {
    AppDelegate& d = shell();
    d.showMain(GetParam());
    QQuickWindow* window = d.windows().window();
    ASSERT_TRUE(window);
    QTest::qWait(50);
    QQuickTest::qWaitForPolish(window, 5000);
    QQuickItem* screen = screenItem(window->contentItem());
    ASSERT_TRUE(screen) << GetParam().caseName().toStdString();
    QStringList stock;
    collectStock(screen, stock);
    EXPECT_TRUE(stock.isEmpty()) << stock.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EverySection, ScreenControls, ::testing::ValuesIn(Section::allCases()),
                         [](const auto& info) { return info.param.caseName().toStdString(); });
