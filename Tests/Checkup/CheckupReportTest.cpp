/*
 * Checks how a CheckupReport rates itself and how it is stored as JSON. Two helpers build small
 * reports from a list of statuses and a map of manual verdicts, and the tests read the worst
 * status, the score and the lists of failures and warnings from them. The JSON tests send a report
 * through text and back, then damage a good object in one place at a time to show that decoding
 * gives either a whole report or nothing.
 */
#include "Core/Checkup/CheckupReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using Status = CheckItem::Status;

namespace {
CheckItem item(Status s, const QString& title = "x") {
    CheckItem i;
    i.title = title;
    i.status = s;
    return i;
}

// The report gets one group even when the list of statuses is empty, so callers can index
// groups[0].
CheckupReport withItems(const QList<Status>& statuses, const QMap<QString, bool>& tests = {}) {
    CheckupReport r;
    CheckGroup g{"G", "gear", {}};
    for (Status s : statuses)
        g.items << item(s);
    r.groups << g;
    r.manualTests = tests;
    return r;
}
} // namespace

TEST(CheckupReport, WorstOfAGroup) {
    // Info doesn't take part in the ranking: a group that is empty or holds only info items counts
    // as pass.
    EXPECT_EQ(CheckGroup{}.worst(), Status::pass);
    EXPECT_EQ((CheckGroup{"", "", {item(Status::info), item(Status::info)}}.worst()), Status::pass);
    EXPECT_EQ((CheckGroup{"", "", {item(Status::warn), item(Status::fail)}}.worst()), Status::fail);
    EXPECT_EQ((CheckGroup{"", "", {item(Status::info), item(Status::warn), item(Status::pass)}}.worst()),
              Status::warn);
}

TEST(CheckupReport, ScoreCountsFailuresWarningsAndProblemVerdicts) {
    struct Case {
        QList<Status> items;
        QMap<QString, bool> tests;
        int score;
    };
    const QList<Status> twoFailsThreeWarns = {Status::fail, Status::warn, Status::fail, Status::warn,
                                              Status::warn, Status::info, Status::pass};
    // A failure costs 12 points, a warning 4 and a manual test marked false 12, down to a floor of
    // 0. Two failures and three warnings give 100 - 24 - 12 = 64, nine failures would be 108
    // points and stop at 0, and two false verdicts leave 76.
    const Case cases[] = {
        {{}, {}, 100},
        {twoFailsThreeWarns, {}, 64},
        {QList<Status>(9, Status::fail), {}, 0},
        {QList<Status>(25, Status::warn), {}, 0},
        {QList<Status>(30, Status::fail), {}, 0},
        {{}, {{"Camera", false}, {"Ports", false}}, 76},
        {{Status::info}, {{"Display", true}}, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withItems(c.items, c.tests).score(), c.score) << c.items.size();
    // False verdicts lower the score but are not items, so they don't appear in failures().
    const CheckupReport verdictsOnly = withItems({}, {{"Camera", false}, {"Ports", false}});
    EXPECT_TRUE(verdictsOnly.failures().isEmpty());
    CheckupReport two = withItems({Status::warn, Status::fail});
    two.groups << CheckGroup{"H", "", {item(Status::fail, "second")}};
    ASSERT_EQ(two.failures().size(), 2);
    // Failures are gathered group by group in report order, so the item of the second group comes
    // last.
    EXPECT_EQ(two.failures()[1].title, "second");
    EXPECT_EQ(two.warnings().size(), 1);
}

TEST(CheckupReport, RoundTripsThroughJson) {
    CheckupReport r = withItems({Status::pass, Status::fail}, {{"Camera", false}, {"Display", true}});
    r.date = QDateTime::fromMSecsSinceEpoch(1766000000123, Qt::UTC);
    r.macName = "Desk";
    r.model = "Box (X1)";
    r.serial = "ABC";
    // Only the first item gets a section, which lets the test compare a set value with an unset
    // one.
    r.groups[0].items[0].section = "SSD Health";
    const QJsonObject o = r.toJson();
    const QJsonObject first = o["groups"].toArray()[0].toObject()["items"].toArray()[0].toObject();
    const QJsonObject second = o["groups"].toArray()[0].toObject()["items"].toArray()[1].toObject();
    EXPECT_EQ(first["section"].toString(), "SSD Health");
    // An unset section is left out of the object rather than written as null.
    EXPECT_FALSE(second.contains("section"));
    const QString id = first["id"].toString();
    // 32 hex digits and 4 hyphens make 36 characters. The braces that QUuid adds by default would
    // make it 38.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
    // The object is turned into bytes and parsed again, so the test covers the stored text and not
    // just the object in memory.
    const auto back = CheckupReport::fromJson(QJsonDocument::fromJson(QJsonDocument(o).toJson()).object());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
    EXPECT_FALSE(back->groups[0].items[1].section);
}

TEST(CheckupReport, DecodingIsAllOrNothing) {
    CheckupReport r = withItems({Status::warn});
    r.date = QDateTime::currentDateTimeUtc();
    const QJsonObject good = r.toJson();
    // Returns a copy of the good object with its first item changed. Qt's JSON getters return
    // copies, so each changed level has to be put back into its parent, from the item outwards, or
    // the edit would be lost.
    auto itemEdit = [&](const std::function<void(QJsonObject&)>& edit) {
        QJsonObject o = good;
        QJsonArray groups = o["groups"].toArray();
        QJsonObject g = groups[0].toObject();
        QJsonArray items = g["items"].toArray();
        QJsonObject i = items[0].toObject();
        edit(i);
        items[0] = i;
        g["items"] = items;
        groups[0] = g;
        o["groups"] = groups;
        return o;
    };
    QJsonObject noTests = good;
    noTests.remove("manualTests");
    QJsonObject textDate = good;
    textDate["date"] = "yesterday";
    QJsonObject badVerdict = good;
    badVerdict["manualTests"] = QJsonObject{{"Camera", "yes"}};
    // Each object breaks one rule: a required key is gone, a value has the wrong type, or a text
    // isn't a known status, a date or a UUID. One such fault rejects the whole report.
    const QJsonObject bad[] = {
        noTests,
        textDate,
        badVerdict,
        itemEdit([](QJsonObject& i) { i["status"] = "error"; }),
        itemEdit([](QJsonObject& i) { i["id"] = "not-a-uuid"; }),
        itemEdit([](QJsonObject& i) { i.remove("detail"); }),
        itemEdit([](QJsonObject& i) { i["section"] = 3; }),
    };
    for (const QJsonObject& o : bad)
        EXPECT_FALSE(CheckupReport::fromJson(o)) << QJsonDocument(o).toJson().constData();
    // An explicit null is read as no section, while the number 3 above is refused.
    const QJsonObject nullSection = itemEdit([](QJsonObject& i) { i["section"] = QJsonValue::Null; });
    const auto read = CheckupReport::fromJson(nullSection);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->groups[0].items[0].section);
    QJsonObject extra = good;
    // Unknown keys are ignored. This also shows that the good object decodes, so the failures
    // above come from the edits alone.
    extra["unknown"] = 1;
    EXPECT_TRUE(CheckupReport::fromJson(extra));
}
