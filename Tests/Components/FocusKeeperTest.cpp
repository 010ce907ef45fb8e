// Where the keyboard goes when the control that has it goes, driven by keys alone over a window
// with rows a prompt removes, chips that are made anew when chosen and a button that hides
// itself: the focus stays with the work instead of falling out of the window.
#include "Views/Components/FocusKeeper.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/QtPrint.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {
// The buttons are declared in the order the tests expect Tab to take: rows a to c, chips x and y,
// then hide, scan and after. Both Repeaters run on plain JavaScript arrays, so a new array, from
// round++ or from the filter, rebuilds the delegates even where the values are equal. The sheet's
// handler replaces rows before it clears asking, so the button that opened the prompt is gone
// before the sheet closes.
const QByteArray kScene = R"(
import QtQuick
import Rurodida
Item {
    id: root
    property var rows: ["a", "b", "c"]
    property string log
    property bool asking: false
    property string asked
    property int round
    property bool scanning: false
    Column {
        y: 10
        Repeater {
            model: root.rows
            delegate: PushButton {
                required property string modelData
                objectName: "row " + modelData
                text: "Move " + modelData + " to the Trash…"
                onClicked: { root.asked = modelData; root.asking = true }
            }
        }
    }
    Row {
        y: 200
        Repeater {
            id: chips
            model: [{name: "x", round: root.round}, {name: "y", round: root.round}]
            // Choosing one hands the row a new list, as a model that publishes anew does.
            delegate: PushButton {
                required property var modelData
                objectName: "chip " + modelData.name
                text: modelData.name
                onClicked: root.round++
            }
        }
        PushButton { objectName: "hide"; text: "Hide"; onClicked: visible = false }
        // Disabled while the work it started runs, as a scan's button is.
        PushButton { objectName: "scan"; text: "Scan"; enabled: !root.scanning; onClicked: root.scanning = true }
        PushButton { objectName: "after"; text: "After" }
    }
    Sheet {
        objectName: "sheet"
        shown: root.asking
        title: "Move it to the Trash?"
        buttons: ["Move to Trash", "Cancel"]
        onChosen: index => {
            root.log += index + ";";
            if (index === 0)
                root.rows = root.rows.filter(r => r !== root.asked);
            root.asking = false;
        }
    }
}
)";

// Each test gets its own window and scene, so the log starts empty and the rows are whole. The
// tests move with press and tabTo, then read the result by object name, because a rebuilt control
// is a different object under the same name.
class FocusKeeping : public ::testing::Test {
protected:
    // A failed load ends here with a fatal assertion, and GoogleTest then skips the test body, so
    // the tests use root without a null check. Watching starts before the first key is sent.
    void SetUp() override {
        root = h.load(kScene, {480, 320});
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        FocusKeeper::watch(h.window());
    }
    QQuickItem* focus() const { return h.window()->activeFocusItem(); }
    // With no focused item this gives "nothing", so a lost focus shows up as a readable mismatch
    // instead of a null dereference.
    QString focusName() const { return focus() ? focus()->objectName() : QString("nothing"); }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(h.window(), key, mods);
        h.settle();
    }
    ::testing::AssertionResult tabTo(const QString& name) {
        for (int i = 0; i < 12; ++i) {
            press(Qt::Key_Tab);
            if (focusName() == name) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << name.toStdString() << " never had the focus";
    }
    QString log() const { return root->property("log").toString(); }

    QmlHarness h;
    // Borrowed from the scene that h loaded; null until SetUp has run.
    QQuickItem* root = nullptr;
};
} // namespace

TEST_F(FocusKeeping, AChipMadeAnewKeepsTheKeyboard) {
    ASSERT_TRUE(tabTo("chip y"));
    // A weak pointer turns null when the old chip is destroyed. The name alone could not tell the
    // old chip from the new one, as both are "chip y".
    QPointer<QQuickItem> old = focus();
    press(Qt::Key_Space);
    ASSERT_TRUE(Wait::until([&] { return old.isNull(); })) << "the chips were made anew";
    EXPECT_TRUE(Wait::equal([&] { return focusName(); }, QString("chip y")));
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "hide") << "Tab goes on from the chip";
}

TEST_F(FocusKeeping, AControlThatHidesItselfHandsTheKeyboardOn) {
    ASSERT_TRUE(tabTo("hide"));
    press(Qt::Key_Space);
    EXPECT_TRUE(Wait::equal([&] { return focusName(); }, QString("scan")));
}

TEST_F(FocusKeeping, ARemovedRowsPlaceIsTakenByTheNextRow) {
    ASSERT_TRUE(tabTo("row b"));
    press(Qt::Key_Space);
    ASSERT_TRUE(root->property("asking").toBool());
    // Return takes the default button, index 0, which logs "0;" and filters out "b", the value
    // stored in asked when the row was pressed.
    press(Qt::Key_Return);
    EXPECT_EQ(log(), "0;");
    EXPECT_EQ(root->property("rows").toStringList(), (QStringList{"a", "c"}));
    EXPECT_TRUE(Wait::equal([&] { return focusName(); }, QString("row c")));
}

TEST_F(FocusKeeping, ASheetGivesTheKeyboardBackAndOpensOnItsDefaultEachTime) {
    ASSERT_TRUE(tabTo("row a"));
    press(Qt::Key_Space);
    EXPECT_EQ(focusName(), "sheetButton0") << "the prompt opens on its default button";
    // Tab onto the prompt's other button, then cancel.
    ASSERT_TRUE(tabTo("sheetButton1"));
    press(Qt::Key_Escape);
    // Escape arrives through the same handler as a click on Cancel, index 1, so the rows stay as
    // they are.
    EXPECT_EQ(log(), "1;");
    EXPECT_EQ(focusName(), "row a") << "given back where it was";
    // Asked again, the prompt opens as it first did, on its default, not where Tab left it.
    press(Qt::Key_Space);
    ASSERT_TRUE(root->property("asking").toBool());
    EXPECT_EQ(focusName(), "sheetButton0");
    press(Qt::Key_Escape);
    // The log only grows, so two entries show that each prompt was answered exactly once.
    EXPECT_EQ(log(), "1;1;");
    EXPECT_EQ(focusName(), "row a");
}

TEST_F(FocusKeeping, AControlDisabledWhileItWorksHasTheKeyboardBackWhenDone) {
    ASSERT_TRUE(tabTo("scan"));
    press(Qt::Key_Space);
    ASSERT_TRUE(root->property("scanning").toBool());
    EXPECT_TRUE(Wait::equal([&] { return focusName(); }, QString("after"))) << "the next control stands in";
    // The test plays the end of the work itself: clearing the flag enables the button again
    // through its binding, with no key pressed since the focus moved to "after".
    root->setProperty("scanning", false);
    h.settle();
    EXPECT_TRUE(Wait::equal([&] { return focusName(); }, QString("scan")));
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "after");
}
