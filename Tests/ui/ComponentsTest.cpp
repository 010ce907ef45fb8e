// The shared QML components, built offscreen: what they show for their inputs and settings.
#include "QmlHarness.h"

#include "Core/Prefs.h"
#include "Core/Settings.h"
#include "Views/Items/ScreenExplainers.h"

#include <gtest/gtest.h>

namespace {
class Components : public ::testing::Test {
protected:
    // The settings are shared by the whole process, so a value left by one test would reach the
    // next. Removing the keys lets the defaults registered just before apply again.
    void SetUp() override {
        Prefs::registerDefaults();
        for (const char* k :
             {"appearance.compact", "appearance.explainers", "appearance.chartArea", "hoverAt"})
            Settings::shared().remove(QString::fromLatin1(k));
    }
    // This covers the fixture's own harness only. A test that builds a local one has to check that
    // one's warnings itself.
    void TearDown() override { EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString(); }
    QmlHarness h;
};

QByteArray doc(const QByteArray& body) {
    return "import QtQuick\nimport QtQuick.Layouts\nimport Rurodida 1.0\nimport \"qrc:/Views/Components\"\n" +
           body;
}
} // namespace

TEST_F(Components, HeaderShowsTheInformationButtonOnlyWithAnExplanation) {
    // Each row gives a header as QML text, the setting, and whether the button should show. The
    // text must end in its closing brace, because the loop cuts off that last character.
    struct Case {
        const char* name;
        QByteArray header;
        bool explainersOn;
        bool button;
    } cases[] = {
        {"table entry", "ScreenHeader { title: 'Overview'; subtitle: 'x' }", true, true},
        {"no entry", "ScreenHeader { title: 'File Tools'; subtitle: 'x' }", true, false},
        {"empty explainer hides the table's", "ScreenHeader { title: 'Overview'; explainer: '' }", true,
         false},
        {"own explainer without entry", "ScreenHeader { title: 'File Tools'; explainer: 'Mine' }", true,
         true},
        {"switched off", "ScreenHeader { title: 'Overview'; explainer: 'Mine' }", false, false},
        {"page header", "PageHeader { title: 'Storage'; subtitle: 'x' }", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is in place before the header is built, and a fresh harness for each case
        // keeps find() from meeting the previous header.
        Settings::shared().set("appearance.explainers", c.explainersOn);
        QmlHarness local;
        // Cutting the brace makes room for a width: "ScreenHeader { title: 'Overview'; explainer:
        // '' }" becomes "Item { ScreenHeader { title: 'Overview'; explainer: '' ; width: 400 } }".
        ASSERT_TRUE(local.load(doc("Item { " + c.header.chopped(1) + "; width: 400 } }")));
        auto* button = local.find("infoButton");
        // The button exists in every case and is merely hidden, so the check is on its visibility
        // and not on its presence.
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isVisible(), c.button);
        EXPECT_TRUE(local.warnings().isEmpty()) << local.warnings().join('\n').toStdString();
    }
}

TEST_F(Components, HeaderUnfoldsItsExplanationOnClick) {
    // File Tools has no entry in the table, so the explanation can come only from the text given
    // here.
    QQuickItem* root = h.load(
        doc("ScreenHeader { width: 460; title: 'File Tools'; subtitle: 'Tools'; explainer: 'Given text' }"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->property("explanation").toString(), "Given text");
    auto* panel = h.find("explanationPanel");
    auto* button = h.find("infoButton");
    ASSERT_TRUE(panel && button);
    EXPECT_FALSE(panel->isVisible());
    QPointF c = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(h.window(), Qt::LeftButton, {}, c.toPoint());
    // The panel needs time to unfold before its height is read. The second click reuses the same
    // point, so the button must not move when the panel opens.
    h.settle(400);
    EXPECT_TRUE(root->property("expanded").toBool());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(panel->height(), 20);
    QTest::mouseClick(h.window(), Qt::LeftButton, {}, c.toPoint());
    h.settle(400);
    EXPECT_FALSE(panel->isVisible());
}

TEST(ScreenExplainers, TableAndPrecedence) {
    // The count is exact, so adding or removing an explanation means changing it here too.
    EXPECT_EQ(ScreenExplainers::count(), 33);
    EXPECT_FALSE(ScreenExplainers::text("File Tools"));
    EXPECT_TRUE(ScreenExplainers::text("Settings")->startsWith("Every option in one place."));
    // With the setting on, a missing own text falls back to the table, a given one wins over it,
    // and an empty one suppresses both. With the setting off nothing is shown, even when the page
    // has its own text.
    EXPECT_EQ(ScreenExplainers::explanation(true, std::nullopt, "Settings"),
              ScreenExplainers::text("Settings"));
    EXPECT_EQ(ScreenExplainers::explanation(true, QString("Own"), "Settings"), QString("Own"));
    EXPECT_FALSE(ScreenExplainers::explanation(true, QString(""), "Settings"));
    EXPECT_FALSE(ScreenExplainers::explanation(false, QString("Own"), "Settings"));
}
