// settle(): what work under way brings to the scene is laid out and drawn before it returns.
#include "Core/Base/SerialQueue.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QThread>

TEST(SettleTest, LaysOutAndDrawsWhatAQueuedJobBrought) {
    QmlHarness h;
    QQuickItem* root = h.load("import QtQuick\n"
                              "Item { property int rows: 0\n"
                              "  ListView { anchors.fill: parent; model: parent.rows\n"
                              "    delegate: Rectangle { objectName: \"row\"; width: 100; height: 20 } } }");
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    int frames = 0;
    QObject::connect(h.window(), &QQuickWindow::frameSwapped, root, [&] { ++frames; });
    SerialQueue queue(QStringLiteral("rurodida.test.rows"));
    queue.async([root] {
        QThread::msleep(150); // longer than any fixed pause a test used to take
        SerialQueue::onMain([root] { root->setProperty("rows", 5); });
    });
    h.settle();
    EXPECT_EQ(itemsNamed(root, "row").size(), 5) << "the list made its rows at the polish";
    EXPECT_GT(frames, 0) << "a frame was drawn from them";
}
