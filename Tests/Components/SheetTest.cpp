// The one sheet and alert of the application, driven with real pointer and key events over a
// window that has a tappable row, a hover-and-wheel area, a focused text field, a shortcut and
// an open menu beneath: none of them may notice the sheet's input.
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Components/Sheets.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWheelEvent>
#include <functional>

namespace {
// Builds the QML source of one window: things beneath that count the input they get, and a Sheet
// on top that writes its answers to root.log. sheetProperties goes into the Sheet's body before
// its handlers and sheetContent after them, so both may name root. The handlers only log and leave
// shown alone, so the sheet stays open after an answer until the test lowers it.
QByteArray scene(const QByteArray& sheetProperties, const QByteArray& sheetContent = {}) {
    return "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Layouts\nimport Rurodida\n"
           "Item {\n"
           "  id: root\n"
           "  property string log\n"
           "  property int taps\n"
           "  property int presses\n"
           "  property int wheels\n"
           "  property int shortcuts\n"
           "  property int pairs\n"
           "  Rectangle { objectName: 'row'; x: 0; y: 60; width: 320; height: 420\n"
           "    HoverHandler { objectName: 'rowHover' }\n"
           "    TapHandler { onTapped: root.taps++ }\n"
           "    TapHandler { acceptedButtons: Qt.RightButton; onTapped: root.taps++ } }\n"
           "  MouseArea { objectName: 'area'; x: 320; y: 60; width: 320; height: 420; hoverEnabled: true\n"
           "    onPressed: root.presses++; onWheel: root.wheels++ }\n"
           "  TextField { objectName: 'field'; x: 10; y: 10; width: 200; focus: true }\n"
           "  Shortcut { sequence: 'Ctrl+K'; onActivated: root.shortcuts++ }\n"
           "  Menu { id: menu; objectName: 'menu'; MenuItem { text: 'Move to Trash…' } }\n"
           "  function openMenu() { menu.popup(400, 100) }\n"
           "  Sheet {\n"
           "    objectName: 'sheet'\n" +
           sheetProperties +
           "\n    onChosen: index => root.log += 'chosen' + index + ';'\n"
           "    onAccepted: root.log += 'accepted;'\n"
           "    onCancelled: root.log += 'cancelled;'\n" +
           sheetContent + "\n  }\n}\n";
}

struct Case {
    const char* name;
    QByteArray properties;
    QByteArray content;
    const char* control;        // pressed inside the card
    const char* controlAnswer;  // what that press logs
    const char* backdropAnswer; // what a click on the dimmed window logs
    const char* returnAnswer;
    const char* escapeAnswer;
};

const QByteArray kPair = "PushButton { objectName: 'pair'; text: 'Pair'; onClicked: root.pairs++ }";

class SheetTest : public ::testing::TestWithParam<Case> {};

// Runs one sheet through opening over a menu, pointer input outside the card, a press inside it,
// keys, and closing. The order matters: the sheet stays open from the second opening to the end,
// and the log is emptied between steps so that each comparison sees just its own answers.
TEST_P(SheetTest, HoldsThePointerAndTheKeysAndGivesTheFocusBack) {
    const Case& c = GetParam();
    QmlHarness h;
    QQuickItem* root = h.load(scene(c.properties, c.content), {640, 480});
    ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    QQuickWindow* w = h.window();
    QQuickItem* field = findItem(root, "field");
    QQuickItem* area = findItem(root, "area");
    // A HoverHandler and a Menu are QObjects but not items, so they are found through the object
    // tree.
    QObject* rowHover = root->findChild<QObject*>("rowHover");
    QObject* menu = root->findChild<QObject*>("menu");
    auto* sheet = root->findChild<QQuickItem*>("sheet");
    ASSERT_TRUE(field && area && rowHover && menu && sheet);
    field->forceActiveFocus();
    QMetaObject::invokeMethod(root, "openMenu");
    h.settle();
    ASSERT_TRUE(menu->property("opened").toBool());

    // The first opening is there for the menu alone. The field is focused again before the second
    // one, so that the sheet has a known place to give the focus back to.
    sheet->setProperty("shown", true);
    h.settle();
    EXPECT_FALSE(menu->property("visible").toBool()) << "an open menu closes when a sheet opens";
    sheet->setProperty("shown", false);
    h.settle();
    field->forceActiveFocus();
    sheet->setProperty("shown", true);
    h.settle();
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_TRUE(sheet->hasActiveFocus());
    EXPECT_EQ(sheet->parentItem(), w->contentItem()) << "over the whole window";
    // The sheet now hangs under the window's content item, so its card is searched for from there
    // and not from root.
    QQuickItem* card = findItem(w->contentItem(), "sheetCard");
    ASSERT_NE(card, nullptr);
    // The mouse positions below are in window coordinates, so the card's rectangle is mapped to
    // the scene before the two are compared.
    const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));

    // Nothing beneath is hovered, pressed, tapped or scrolled, wherever on the window it lands.
    for (const QPoint p : {QPoint(40, 200), QPoint(600, 200), QPoint(40, 470), QPoint(600, 470)}) {
        // A card grown over one of these points would turn a click on the backdrop into one on the
        // card, and the counts below would mean something else. Points with x 40 lie over the row,
        // those with x 600 over the mouse area.
        ASSERT_FALSE(cardRect.contains(p));
        QTest::mouseMove(w, p);
        h.settle();
        EXPECT_FALSE(rowHover->property("hovered").toBool());
        EXPECT_FALSE(area->property("containsMouse").toBool());
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, p);
        // The wheel event is built by hand, with an angle delta of 120 downwards, and sent
        // straight to the window, so it is delivered before sendEvent returns.
        QWheelEvent wheel(p, w->mapToGlobal(p), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &wheel);
        h.settle();
    }
    // The row counts left and right taps alike, so eight clicks that leaked through would show
    // here or in presses.
    EXPECT_EQ(root->property("taps").toInt(), 0);
    EXPECT_EQ(root->property("presses").toInt(), 0);
    EXPECT_EQ(root->property("wheels").toInt(), 0);
    // Four left clicks on the dimmed window.
    QString backdrop;
    // Each of the four points got a left and a right click, yet four answers are expected: a right
    // click must log nothing. The panel that its backdrop closes logs 'cancelled;' four times, the
    // confirmation nothing.
    for (int i = 0; i < 4; ++i)
        backdrop += c.backdropAnswer;
    EXPECT_EQ(root->property("log").toString(), backdrop);
    root->setProperty("log", QString());

    // A press inside the card reaches the control under it, and only that.
    QQuickItem* control = findItem(w->contentItem(), c.control);
    ASSERT_NE(control, nullptr);
    clickItem(h, control);
    EXPECT_EQ(root->property("log").toString(), c.controlAnswer);
    EXPECT_EQ(root->property("taps").toInt(), 0);
    EXPECT_EQ(root->property("presses").toInt(), 0);
    // Answering doesn't hide the sheet by itself. It has to be open still, as the keys below are
    // meant for it.
    EXPECT_TRUE(sheet->isVisible());
    root->setProperty("log", QString());

    // The keys are the sheet's: typing, window shortcuts and Return and Escape.
    QTest::keyClick(w, Qt::Key_X);
    // The same shortcut is pressed again once the sheet is closed and must then count 1, which
    // shows that the 0 here comes from the sheet and not from a shortcut that never works.
    QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_EQ(root->property("shortcuts").toInt(), 0);
    QTest::keyClick(w, Qt::Key_Return);
    // Return gives the first button, whichever was clicked before: the confirmation logs
    // 'chosen0;' after a click on sheetButton1. A sheet without buttons logs 'accepted;'.
    EXPECT_EQ(root->property("log").toString(), c.returnAnswer);
    root->setProperty("log", QString());
    QTest::keyClick(w, Qt::Key_Escape);
    // Escape gives the last button, so a notice with the single button OK answers 'chosen0;' to
    // both keys. Without buttons it is 'cancelled;', or nothing when escapeCancels is false.
    EXPECT_EQ(root->property("log").toString(), c.escapeAnswer);

    sheet->setProperty("shown", false);
    h.settle();
    EXPECT_TRUE(field->hasActiveFocus()) << "the focus goes back where it was";
    QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(root->property("shortcuts").toInt(), 1);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EverySheetKind, SheetTest,
    ::testing::Values(
        Case{"confirmation", "title: 'Move 3 items to the Trash?'; buttons: ['Move to Trash', 'Cancel']", "",
             "sheetButton1", "chosen1;", "", "chosen0;", "chosen1;"},
        Case{"notice", "title: 'One item couldn\\'t be moved to the Trash.'; buttons: ['OK']", "",
             "sheetButton0", "chosen0;", "", "chosen0;", "chosen0;"},
        Case{"panel the backdrop closes", "backdropCloses: true", kPair, "pair", "", "cancelled;",
             "accepted;", "cancelled;"},
        Case{"sheet only its buttons end", "escapeCancels: false", kPair, "pair", "", "", "accepted;", ""}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string n = info.param.name;
        // GoogleTest takes only letters, digits and underscores in a test name, so 'panel the
        // backdrop closes' becomes 'panel_the_backdrop_closes'. The cast is needed because isalnum
        // is undefined for a negative char.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The keyboard of an open sheet: Tab and Shift+Tab walk its own controls round and round,
// Space presses the one with the focus, and neither the field beneath nor a view that grabs
// the focus meanwhile gets a key.
struct KeyCase {
    const char* name;
    QByteArray properties;
    QByteArray content;
    // It begins with the control that the first Tab reaches, not the one the sheet opens on: the
    // confirmation opens on sheetButton0, so its chain starts with sheetButton1. Empty for a sheet
    // without controls.
    QList<const char*> chain; // the controls Tab walks, in order
    const char* escapeAnswer;
};

class SheetKeys : public ::testing::TestWithParam<KeyCase> {};

// Walks the chain forwards and backwards, then tries to steal the focus, then presses each control
// and Escape. All of it happens in one opening of the sheet, so each part starts with the focus
// where the part before left it.
TEST_P(SheetKeys, TabCyclesInsideAndSpacePresses) {
    const KeyCase& c = GetParam();
    QmlHarness h;
    QQuickItem* root = h.load(scene(c.properties, c.content), {640, 480});
    ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    QQuickWindow* w = h.window();
    QQuickItem* field = findItem(root, "field");
    auto* sheet = root->findChild<QQuickItem*>("sheet");
    ASSERT_TRUE(field && sheet);
    field->forceActiveFocus();
    sheet->setProperty("shown", true);
    h.settle();
    // Names the item that holds the active focus itself, so the names in a chain must belong to
    // those very items and not to a parent around them. Empty when nothing has the focus.
    const auto focused = [&] {
        return w->activeFocusItem() ? w->activeFocusItem()->objectName() : QString();
    };
    const int n = int(c.chain.size());
    // Where the focus is after that many steps round the chain; a sheet without controls keeps it.
    const auto at = [&](int steps) {
        // The empty chain is answered first, since a remainder by zero is undefined. With two
        // controls, at(3) is chain[1].
        return n == 0 ? QString("sheet") : QString(c.chain[((steps % n) + n) % n]);
    };

    // Two full rounds and one step more, so the wrap from the last control to the first is seen
    // twice. With n = 2 the five presses land on chain entries 0, 1, 0, 1, 0; with n = 0 the
    // single press leaves the focus on the sheet.
    for (int presses = 1; presses <= 2 * n + 1; ++presses) {
        SCOPED_TRACE(presses);
        QTest::keyClick(w, Qt::Key_Tab);
        h.settle();
        EXPECT_EQ(focused(), at(presses - 1)) << "round and round inside the sheet";
    }
    // The walk forwards ended at step 2n, so the first Shift+Tab belongs at 2n - 1. With n = 2 the
    // three presses land on entries 1, 0, 1, which takes the wrap backwards as well.
    for (int presses = 1; presses <= n + 1; ++presses) {
        SCOPED_TRACE(presses);
        QTest::keyClick(w, Qt::Key_Tab, Qt::ShiftModifier);
        h.settle();
        EXPECT_EQ(focused(), at(2 * n - presses));
    }
    EXPECT_EQ(root->property("log").toString(), "") << "Tab answers nothing";
    EXPECT_FALSE(field->hasActiveFocus());

    // A view beneath that takes the focus gets it back to the sheet at once.
    field->forceActiveFocus();
    h.settle();
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_TRUE(sheet->hasActiveFocus());
    QTest::keyClick(w, Qt::Key_X);
    EXPECT_EQ(field->property("text").toString(), "");

    // A click on the card's plain background keeps the keys in the sheet.
    QQuickItem* card = findItem(w->contentItem(), "sheetCard");
    ASSERT_NE(card, nullptr);
    clickItem(h, card, QPointF(4, 4));
    EXPECT_TRUE(sheet->hasActiveFocus());

    // Space on each control presses that one.
    for (const char* name : c.chain) {
        SCOPED_TRACE(name);
        root->setProperty("log", QString());
        root->setProperty("pairs", 0);
        // In a ring of n controls, n Tabs are enough to reach any of them. The bound makes a
        // broken chain fail at the assertion below instead of looping for ever.
        for (int i = 0; i < n && focused() != name; ++i)
            QTest::keyClick(w, Qt::Key_Tab);
        ASSERT_EQ(focused(), name);
        QTest::keyClick(w, Qt::Key_Space);
        h.settle();
        const QString log = root->property("log").toString();
        const int pairs = root->property("pairs").toInt();
        // A sheet's own button answers with its index; a control of the content acts.
        const QString name_(name);
        // sheetButton1 must log 'chosen1;', its index read from the last character of its name,
        // which holds for indexes of one digit. The other controls log nothing and must have
        // raised pairs from 0 to exactly 1.
        EXPECT_EQ(log.isEmpty() ? QString::number(pairs) : log,
                  name_.startsWith("sheetButton") ? "chosen" + name_.right(1) + ";" : "1");
    }

    // Tab a few times, then Escape: the cancel answer, as if Tab was never pressed.
    for (int tabs = 1; tabs <= 5; ++tabs) {
        // The focus isn't put back between rounds, so the Tabs add up to 1, 3, 6, 10 and 15, and
        // Escape is tried from different places in the chain.
        SCOPED_TRACE(tabs);
        root->setProperty("log", QString());
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(w, Qt::Key_Tab);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_EQ(root->property("log").toString(), c.escapeAnswer);
    }
    sheet->setProperty("shown", false);
    h.settle();
    EXPECT_TRUE(field->hasActiveFocus()) << "the focus goes back where it was";
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Both controls count in root.pairs, so one Space on either gives 1 and the test needn't know
// which kind it pressed.
const QByteArray kTwoControls =
    "PushButton { objectName: 'pair'; text: 'Pair'; onClicked: root.pairs++ }\n"
    "Toggle { objectName: 'toggle'; text: 'Remember'; onToggled: on => root.pairs++ }";

// The case 'alone' has neither buttons nor content and covers the empty chain: Tab has nowhere to
// go and the sheet itself must keep the keys.
INSTANTIATE_TEST_SUITE_P(
    SheetKinds, SheetKeys,
    ::testing::Values(KeyCase{"confirmation",
                              "title: 'Move 3 items to the Trash?'; buttons: ['Move to Trash', 'Cancel']",
                              "",
                              {"sheetButton1", "sheetButton0"},
                              "chosen1;"},
                      KeyCase{"alone", "title: 'Measuring…'", "", {}, "cancelled;"},
                      KeyCase{
                          "panel", "backdropCloses: true", kTwoControls, {"pair", "toggle"}, "cancelled;"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Measures the card with a short title, then gives the open sheet a long message and measures
// again, so the width has to follow a change made while the sheet is shown.
TEST(SheetWidth, FollowsItsTextUpToTheWidestAndWraps) {
    QmlHarness h;
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nItem {\n"
               "Sheet { objectName: 'short'; shown: true; title: 'Quit?'; buttons: ['Quit', 'Cancel'] }\n"
               "}\n",
               {900, 600});
    ASSERT_NE(root, nullptr);
    h.settle();
    QQuickItem* card = findItem(h.window()->contentItem(), "sheetCard");
    ASSERT_NE(card, nullptr);
    // Read after settle(), because the width means nothing until the card has been laid out.
    const qreal narrow = card->width();
    QObject* sheet = root->findChild<QObject*>("short");
    sheet->setProperty("message",
                       QString("This frees about 2.5 MB once you empty the Trash. You can put them "
                               "back from the Trash until then. ")
                           .repeated(3));
    h.settle();
    EXPECT_GT(card->width(), narrow);
    EXPECT_LE(card->width(), sheet->property("maximumWidth").toReal());
    QQuickItem* message = findItem(h.window()->contentItem(), "sheetMessage");
    ASSERT_NE(message, nullptr);
    // The width limit alone would also hold for a text cut off or running out of the card, so the
    // message must have wrapped and must end within the card too.
    EXPECT_GT(message->property("lineCount").toInt(), 1);
    EXPECT_LE(message->x() + message->width(), card->width());
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Code that asks from C++ gets the sheet in the host window and, later, the button chosen.
TEST(SheetAsk, AnswersTheAskerInTheHostWindow) {
    QmlHarness h;
    QQuickItem* root = h.load(scene("shown: false"), {640, 480});
    ASSERT_NE(root, nullptr);
    // Questions are shown in the host window, so it is set before the first ask. It is unset at
    // the end while the harness still exists.
    Sheets::setHost(h.window());
    const Sheets::Question q{
        "Move “a.txt” to the Trash?", "This frees about 1 kB.", {"Move to Trash", "Cancel"}, true};
    // One way to answer the question and the index of the button it should give: 0 for Move to
    // Trash, 1 for Cancel.
    struct Step {
        const char* name;
        std::function<void()> act;
        int answer;
    } steps[] = {
        {"Return", [&] { QTest::keyClick(h.window(), Qt::Key_Return); }, 0},
        {"Escape", [&] { QTest::keyClick(h.window(), Qt::Key_Escape); }, 1},
        {"backdrop, then Cancel",
         [&] {
             // This point lies on the row beneath. The click must neither answer the question, or
             // there would be no Cancel left to press, nor reach the row, whose taps are checked
             // after the loop.
             QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, {40, 300});
             clickItem(h, findItem(h.window()->contentItem(), "sheetButton1"));
         },
         1},
        {"Tab, Space",
         [&] {
             QTest::keyClick(h.window(), Qt::Key_Tab);
             QTest::keyClick(h.window(), Qt::Key_Space);
         },
         1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // -2 is neither a button's index nor the -1 of a closed window, so it shows that no answer
        // came. The count catches a question answered twice. The callback writes to these locals
        // later, so the answer has to arrive before the round ends.
        int answer = -2, answers = 0;
        Sheets::ask(q, [&](int a) { answer = a, ++answers; });
        h.settle();
        EXPECT_EQ(answers, 0) << "asking returns at once";
        ASSERT_NE(findItem(h.window()->contentItem(), "alertSheet"), nullptr);
        s.act();
        h.settle();
        EXPECT_EQ(answer, s.answer);
        EXPECT_EQ(answers, 1);
        // The alert must be gone before the next round, or its search by name could find the old
        // one.
        EXPECT_EQ(findItem(h.window()->contentItem(), "alertSheet"), nullptr);
    }
    EXPECT_EQ(root->property("taps").toInt(), 0);
    // A window that goes away answers as closed.
    int answer = -2;
    Sheets::ask(q, [&](int a) { answer = a; });
    h.window()->hide();
    // Waits for the answer to arrive after the window is hidden; -1 stands for closed without a
    // button chosen.
    EXPECT_TRUE(Wait::equal([&] { return answer; }, -1));
    Sheets::setHost(nullptr);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// A prompt opens on its default control, ringed, so that Space and Return both answer it at
// once; Return stays the default wherever Tab has gone; a sheet that names a field to type into
// opens on it.
TEST(SheetFocus, OpensOnItsDefaultControl) {
    // The first part opens one prompt four times and answers it with different keys. The second
    // uses a harness of its own for a sheet that names the field to open on.
    QmlHarness h;
    QQuickItem* root = h.load(
        scene("title: 'Move 3 items to the Trash?'; buttons: ['Move to Trash', 'Cancel']"), {640, 480});
    ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    QQuickWindow* w = h.window();
    auto* sheet = root->findChild<QQuickItem*>("sheet");
    ASSERT_NE(sheet, nullptr);
    const auto focused = [&] {
        return w->activeFocusItem() ? w->activeFocusItem()->objectName() : QString();
    };
    const auto ringed = [&] {
        // The ring is looked for inside the focused item, so one shown on another control doesn't
        // count.
        QQuickItem* ring = w->activeFocusItem() ? findItem(w->activeFocusItem(), "focusRing") : nullptr;
        return ring && ring->isVisible();
    };
    // Space presses the focused button and Return the default one. After a Tab the two part:
    // Return still gives 'chosen0;', Space gives 'chosen1;'.
    struct Step {
        const char* name;
        std::function<void()> keys;
        const char* answer;
    } steps[] = {
        {"Space", [&] { QTest::keyClick(w, Qt::Key_Space); }, "chosen0;"},
        {"Return", [&] { QTest::keyClick(w, Qt::Key_Return); }, "chosen0;"},
        {"Tab, Return",
         [&] {
             QTest::keyClick(w, Qt::Key_Tab);
             QTest::keyClick(w, Qt::Key_Return);
         },
         "chosen0;"},
        {"Tab, Space",
         [&] {
             QTest::keyClick(w, Qt::Key_Tab);
             QTest::keyClick(w, Qt::Key_Space);
         },
         "chosen1;"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        root->setProperty("log", QString());
        // Opened anew for each step. Where Tab left the focus last time must not be remembered: it
        // has to be on sheetButton0 again.
        sheet->setProperty("shown", true);
        h.settle();
        EXPECT_EQ(focused(), "sheetButton0");
        EXPECT_TRUE(ringed());
        s.keys();
        h.settle();
        EXPECT_EQ(root->property("log").toString(), s.answer);
        sheet->setProperty("shown", false);
        h.settle();
    }

    QmlHarness named;
    QQuickItem* form = named.load(
        scene("initialFocus: name; buttons: ['Save', 'Cancel']", "TextBox { id: name; objectName: 'name' }"),
        {640, 480});
    ASSERT_NE(form, nullptr) << named.warnings().join('\n').toStdString();
    form->findChild<QQuickItem*>("sheet")->setProperty("shown", true);
    named.settle();
    // The keys go to the window and the field is never clicked, so the text can only arrive if the
    // sheet opened with the focus in it.
    for (const char ch : QByteArray("out"))
        QTest::keyClick(named.window(), ch);
    QQuickItem* name = findItem(named.window()->contentItem(), "name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), "out");
    // Return typed in the field still answers with the default button, Save.
    QTest::keyClick(named.window(), Qt::Key_Return);
    EXPECT_EQ(form->property("log").toString(), "chosen0;");
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// A prompt chosen from a menu gives the keys back, when it closes, to what opened the menu.
TEST(SheetFocus, GivesTheKeysBackToWhatOpenedTheMenu) {
    // Opens the prompt by keyboard through a button and its menu, once for each answering key.
    // Unlike in scene(), onChosen lowers the sheet here, and both keys choose a button: Escape the
    // last, Return the first.
    QmlHarness h;
    QQuickItem* root =
        h.load("import QtQuick\nimport QtQuick.Controls\nimport Rurodida\n"
               "Item {\n"
               "  TextField { objectName: 'field'; width: 100; focus: true }\n"
               "  PushButton { objectName: 'opener'; y: 60; text: 'More'; onClicked: menu.popup(0, 30) }\n"
               "  Menu { id: menu; MenuItem { text: 'Move to Trash…'; onTriggered: sheet.shown = true } }\n"
               "  Sheet { id: sheet; objectName: 'sheet'; title: 'Move it?'\n"
               "    buttons: ['Move to Trash', 'Cancel']; onChosen: sheet.shown = false }\n"
               "}\n",
               {480, 360});
    ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    QQuickWindow* w = h.window();
    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(answer);
        // The field is the one that asks for the focus in the scene, so the opener is given it by
        // hand. Focus that came back to the field would then show as a failure.
        findItem(root, "opener")->forceActiveFocus(Qt::TabFocusReason);
        h.settle();
        QTest::keyClick(w, Qt::Key_Space);
        h.settle();
        // Down moves to the menu's only item and Return triggers it, which raises the sheet while
        // the menu is closing.
        QTest::keyClick(w, Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_Return);
        h.settle();
        auto* sheet = root->findChild<QQuickItem*>("sheet");
        ASSERT_TRUE(sheet->isVisible()) << "the menu's item opened the prompt";
        QTest::keyClick(w, answer);
        h.settle();
        ASSERT_FALSE(sheet->isVisible());
        // Polled, since the focus may pass through other items before it settles on the opener;
        // the message names where it was left.
        EXPECT_TRUE(Wait::until([&] {
            return w->activeFocusItem() && w->activeFocusItem()->objectName() == "opener";
        })) << "the keys are on "
            << (w->activeFocusItem() ? w->activeFocusItem()->objectName().toStdString() : "nothing");
    }
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

} // namespace
