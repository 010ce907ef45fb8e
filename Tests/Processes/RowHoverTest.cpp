// The one hover of a live list: it marks the row slot under the pointer, stays put when the rows
// reorder beneath a resting pointer, and lets go beyond the last row.
#include "Tests/Support/QmlHarness.h"

#include <gtest/gtest.h>

TEST(RowHover, MarksTheSlotUnderThePointerWhateverMovesThere) {
    QmlHarness h;
    QQuickItem* list = h.load(R"(
        import QtQuick
        import Rurodida
        ListView {
            id: list
            width: 200; height: 200
            model: ListModel {
                id: rows
                objectName: "rows"
                ListElement { n: "a" } ListElement { n: "b" } ListElement { n: "c" }
                ListElement { n: "d" } ListElement { n: "e" } ListElement { n: "f" }
            }
            RowHover { objectName: "hover"; list: list; rowHeight: 20 }
            delegate: Text { required property string n; width: list.width; height: 20; text: n }
        })",
                              {220, 220});
    ASSERT_TRUE(list) << h.warnings().join('\n').toStdString();
    QQuickItem* hover = h.find("hover");
    QObject* rows = h.find<QObject>("rows");
    ASSERT_TRUE(hover && rows);
    h.settle();

    QTest::mouseMove(h.window(), {50, 45});
    h.settle();
    EXPECT_EQ(hover->property("hoveredIndex").toInt(), 2);
    EXPECT_EQ(h.window()->cursor().shape(), Qt::PointingHandCursor);

    // The rows reorder under the resting pointer: the marked slot is the same one.
    QMetaObject::invokeMethod(rows, "move", Q_ARG(int, 0), Q_ARG(int, 5), Q_ARG(int, 1));
    h.settle();
    EXPECT_EQ(hover->property("hoveredIndex").toInt(), 2);

    // Below the last row nothing is marked.
    QTest::mouseMove(h.window(), {50, 170});
    h.settle();
    EXPECT_EQ(hover->property("hoveredIndex").toInt(), -1);
    EXPECT_NE(h.window()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
