// The password sheet as drawn, on a reveal whose answers the test gives: the masked field's
// length, a reveal for the QR code opening its block, "Try again" keeping the sheet open, and
// the countdown's end closing it. Then the clipboard: cleared after its interval, left alone
// when something else was copied meanwhile.
#include "Core/WiFi/PasswordReveal.h"
#include "Core/WiFi/WiFiPassword.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Tests/WiFi/WiFiPageStand.h"
#include "Views/WiFi/SecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlContext>
#include <gtest/gtest.h>

using WiFiPassword::Outcome;

namespace {
// Joins a real PasswordReveal, a real page and the QML sheet. Each password request lands in
// `asked` and leaves its callback in `answer`, so a test decides when and how the system replies.
class PasswordSheet : public ::testing::Test {
protected:
    void SetUp() override {
        PasswordReveal::Options ro;
        // The countdown moves only when a test calls `tick()`, so no test waits out real seconds.
        ro.manualTicks = true;
        ro.ask = [this](const QStringList& connections, PasswordReveal::Answer a) {
            asked.append(connections);
            answer = std::move(a);
        };
        reveal = std::make_unique<PasswordReveal>(ro);
        WiFiPage::Options o = stand.options();
        // The stand's own callback would merely record the request. It is emptied so that the
        // page's reveals go through PasswordReveal.
        o.reveal = {};
        o.passwordReveal = reveal.get();
        page = std::make_unique<WiFiPage>(o);
        // The list has to be in before a test reveals "Home": the page takes that network's
        // connection paths from it.
        page->loadSaved();
        ASSERT_TRUE(Wait::until([&] { return !page->savedLoading(); }));
        // Set before loading, because the sheet's `page` binding looks up `testPage` as soon as it
        // is created.
        h.engine().rootContext()->setContextProperty("testPage", page.get());
        root = h.load(
            "import QtQuick\nimport Rurodida\nItem { WiFiPasswordSheet { page: testPage; anchors.centerIn: "
            "parent } }",
            {640, 720});
        ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    }
    QQuickItem* item(const char* name) { return findItem(h.window()->contentItem(), name); }
    // False for an item that does not exist as well as for a hidden one, so a block that was not
    // created counts as not shown.
    bool shown(const char* name) {
        QQuickItem* i = item(name);
        return i && i->isVisible();
    }
    bool sheetOpen() {
        QObject* sheet = root->findChild<QObject*>("passwordSheet");
        return sheet && sheet->property("visible").toBool();
    }
    // Answers the pending request once. `answer` is emptied before the call, so a new request made
    // from inside the callback keeps its own answer, and a second `give` without a new request
    // fails the assertion.
    void give(const Outcome& o) {
        ASSERT_TRUE(answer);
        std::exchange(answer, {})(o);
        h.settle();
    }
    void open(bool qr, const QString& password) {
        page->reveal("Home", qr);
        h.settle();
        give({Outcome::found, password});
    }

    // Members are destroyed in reverse order: the QML engine goes before the page it shows, and
    // the page before the reveal and the stand's history, to which it holds plain pointers.
    WiFiPageStand stand;
    std::unique_ptr<PasswordReveal> reveal;
    std::unique_ptr<WiFiPage> page;
    QList<QStringList> asked;
    PasswordReveal::Answer answer;
    QmlHarness h;
    QQuickItem* root = nullptr;
};
} // namespace

TEST_F(PasswordSheet, TheMaskHoldsEightToTwentyEightBullets) {
    page->reveal("Home", false);
    h.settle();
    EXPECT_EQ(asked, (QList<QStringList>{{"/c/1", "/c/2"}}));
    EXPECT_TRUE(sheetOpen());
    EXPECT_TRUE(shown("waitingRow"));
    // Five characters still show eight bullets, and the forty below show twenty-eight, so beyond
    // these limits the mask does not give the length away.
    give({Outcome::found, "abcde"});
    EXPECT_TRUE(shown("shownBlock"));
    EXPECT_EQ(item("passwordField")->property("text").toString(), QString(8, QChar(0x2022)));
    EXPECT_FALSE(shown("qrBlock"));
    clickItem(h, item("eyeButton"));
    EXPECT_EQ(item("passwordField")->property("text").toString(), "abcde");
    clickItem(h, item("eyeButton"));
    EXPECT_EQ(item("passwordField")->property("text").toString(), QString(8, QChar(0x2022)));

    page->reveal("Home", false);
    h.settle();
    give({Outcome::found, QString(40, 'x')});
    EXPECT_EQ(item("passwordField")->property("text").toString(), QString(28, QChar(0x2022)));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST_F(PasswordSheet, ARevealForTheCodeOpensItsBlock) {
    open(true, "pass:word");
    ASSERT_TRUE(shown("qrBlock"));
    EXPECT_TRUE(item("qrImage")->property("valid").toBool());
    EXPECT_TRUE(shown("copyImage"));
    clickItem(h, item("qrToggle"));
    EXPECT_FALSE(shown("qrBlock"));
    // With this variable set, the sheet is saved as a picture to the path it holds. The block was
    // just closed, so it is opened again first.
    if (const char* out = getenv("RURODIDA_SHEET_PNG")) {
        clickItem(h, item("qrToggle"));
        h.grab().save(out);
    }
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST_F(PasswordSheet, TryAgainKeepsTheSheetAndTheCountdownsEndClosesIt) {
    page->reveal("Home", false);
    h.settle();
    give({Outcome::refused, {}});
    ASSERT_TRUE(shown("failedBlock"));
    // The retry makes a second request for the same network while the sheet stays open, hence two
    // entries in `asked`.
    clickItem(h, item("tryAgain"));
    EXPECT_TRUE(sheetOpen());
    EXPECT_TRUE(shown("waitingRow"));
    EXPECT_EQ(asked.size(), 2);
    give({Outcome::found, "abcdefgh"});
    clickItem(h, item("qrToggle"));
    // The countdown is 30 ticks long: 29 leave one second on display, and the next one closes the
    // sheet and drops the password.
    for (int i = 0; i < 29; ++i)
        reveal->tick();
    h.settle();
    EXPECT_TRUE(sheetOpen());
    EXPECT_EQ(item("countdown")->property("text").toString(), "Closes and forgets this password in 1 s.");
    reveal->tick();
    h.settle();
    EXPECT_FALSE(sheetOpen());
    EXPECT_TRUE(page->revealTarget().isEmpty());
    EXPECT_EQ(reveal->password(), "");
}

// The keyboard: Tab reaches the eye, Space presses it, and Return closes the sheet and forgets
// the password as its close button does.
TEST_F(PasswordSheet, SpacePressesTheFocusedButtonAndReturnCloses) {
    open(false, "abcdefgh");
    ASSERT_TRUE(sheetOpen());
    QQuickItem* eye = item("eyeButton");
    ASSERT_TRUE(eye);
    // Tabs until the eye has the focus, so the test does not depend on how many controls come
    // before it; ten presses are the limit.
    for (int i = 0; i < 10 && !eye->hasActiveFocus(); ++i)
        QTest::keyClick(h.window(), Qt::Key_Tab);
    ASSERT_TRUE(eye->hasActiveFocus());
    QTest::keyClick(h.window(), Qt::Key_Space);
    h.settle();
    EXPECT_EQ(item("passwordField")->property("text").toString(), "abcdefgh");
    QTest::keyClick(h.window(), Qt::Key_Return);
    h.settle();
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(reveal->password(), "");
}

TEST(SecretClipboard, ClearedLaterUnlessReplaced) {
    QClipboard* c = QGuiApplication::clipboard();
    // Clears after 50 ms, well within the 2 s allowed below.
    SecretClipboard clip(50);
    clip.copyText("hunter2");
    EXPECT_EQ(c->text(), "hunter2");
    // The hint that KDE's clipboard history goes by to leave a secret out of its record.
    EXPECT_EQ(c->mimeData()->data("x-kde-passwordManagerHint"), "secret");
    EXPECT_TRUE(Wait::until([&] { return c->text().isEmpty(); }, 2000));

    clip.copyText("hunter2");
    c->setText("something else");
    // The clearing timer runs out and finds the clipboard no longer ours.
    ASSERT_TRUE(Wait::until([&] { return !clip.findChild<QTimer*>()->isActive(); }));
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(c->text(), "something else");

    // The code is copied as an image, and it counts as ours just as text does: clearing it
    // directly, without waiting for the timer, empties the clipboard.
    clip.copyQR("WIFI:T:WPA;S:Home;P:x;;");
    EXPECT_FALSE(c->image().isNull());
    clip.clearIfOurs();
    EXPECT_TRUE(c->image().isNull());
}
