/*
 * Checks the HTML page and the file name that CheckupReportExporter builds from a CheckupReport.
 * One hand-made report, full of characters that have a meaning in HTML, is rendered and compared
 * with a stored page, while small reports made inside the tests cover the empty page and the
 * naming rules. Tests that compare dates as text pass a US English locale, so the machine's own
 * settings can't change the result.
 */
#include "Core/Checkup/CheckupReportExporter.h"

#include "Tests/Support/Fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using Status = CheckItem::Status;

namespace {
CheckItem item(const QString& title, const QString& value, const QString& detail, Status s) {
    CheckItem i;
    i.title = title;
    i.value = value;
    i.detail = detail;
    i.status = s;
    return i;
}

CheckupReport sample() {
    CheckupReport r;
    // A fixed local date and time keeps the rendered page identical from run to run, which the
    // stored copy depends on.
    r.date = QDateTime(QDate(2025, 12, 10), QTime(15, 4), Qt::LocalTime);
    // The text is unlike anything else in the report, so finding it in the page can only mean the
    // name leaked into it.
    r.macName = "Never shown";
    r.model = "Box <Pro> & Co";
    r.serial = "C02\"X'1";
    r.groups << CheckGroup{"Storage & <disks>",
                           "internaldrive",
                           {item("Free space", "5 < 6 & 7 > 2", "", Status::pass),
                            item("TRIM", "Off", "Run \"it\" now", Status::warn)}};
    r.groups << CheckGroup{"Empty", "gear", {}};
    r.groups << CheckGroup{"Facts",
                           "info",
                           {item("System", "Debian", "", Status::info),
                            item("SSD errors", "3 errors", "Back up.", Status::fail)}};
    // The tests are listed out of alphabetical order on purpose: the map sorts by key, so the page
    // has to show Camera before Display.
    r.manualTests = {{"Display", true}, {"Camera", false}};
    return r;
}
} // namespace

TEST(CheckupReportExporter, EscapesAmpersandFirstAndLeavesQuotes) {
    // The ampersand must be replaced first. Done last, it would hit the entities just made, and
    // "<" would end up as "&amp;lt;".
    EXPECT_EQ(CheckupReportExporter::escape("5 < 6 & 7 > 2"), "5 &lt; 6 &amp; 7 &gt; 2");
    EXPECT_EQ(CheckupReportExporter::escape("&lt;"), "&amp;lt;");
    EXPECT_EQ(CheckupReportExporter::escape("\"a'b\""), "\"a'b\"");
}

// The whole page against a saved copy, so every piece and its order is held in place.
TEST(CheckupReportExporter, PageMatchesTheGoldenCopy) {
    const QString page =
        CheckupReportExporter::html(sample(), QLocale(QLocale::English, QLocale::UnitedStates));
    // The page is compared as decoded UTF-8 text, so a change in markup, wording or date format
    // also needs a new stored file.
    QFile golden(fixture("checkup/report.html"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(page, QString::fromUtf8(golden.readAll()));
    EXPECT_FALSE(page.contains("Never shown"));
    // One item has status fail and one has warn. The Camera test that was marked false is not part
    // of the problem count.
    EXPECT_TRUE(page.contains("1 problems · 1 warnings"));
    EXPECT_LT(page.indexOf("<b>Camera</b>"), page.indexOf("<b>Display</b>"));
}

TEST(CheckupReportExporter, EmptyReportHasHeaderAndFooterOnly) {
    CheckupReport r;
    r.date = QDateTime::currentDateTime();
    const QString page = CheckupReportExporter::html(r);
    EXPECT_FALSE(page.contains("<h2>"));
    EXPECT_TRUE(page.contains("Serial: <b></b>"));
    EXPECT_TRUE(page.contains("<div class=score>100</div>"));
    EXPECT_TRUE(page.endsWith("</body></html>"));
}

TEST(CheckupReportExporter, FileNameKeepsTheSerialInsideTheFolder) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    CheckupReport r;
    r.date = QDateTime(QDate(2025, 12, 10), QTime(9, 0), Qt::LocalTime);
    // Dots, slashes, line breaks, angle brackets and colons are dropped from the serial, so
    // "../x/y" becomes "xy". A serial that is empty, or has nothing left as with "..", gives the
    // word "report". 80 letters are cut to 64.
    const struct {
        QString serial, name;
    } cases[] = {
        {"", "Vid Idurivu – report – Dec 10, 2025.html"},
        {"C02XK1", "Vid Idurivu – C02XK1 – Dec 10, 2025.html"},
        {"../x/y", "Vid Idurivu – xy – Dec 10, 2025.html"},
        {"..", "Vid Idurivu – report – Dec 10, 2025.html"},
        {"a\nb<c>:d", "Vid Idurivu – abcd – Dec 10, 2025.html"},
        {QString(80, 'A'), "Vid Idurivu – " + QString(64, 'A') + " – Dec 10, 2025.html"},
    };
    for (const auto& c : cases) {
        r.serial = c.serial;
        EXPECT_EQ(CheckupReportExporter::fileName(r, us), c.name) << c.serial.toStdString();
    }
    // Two reports of one day share the name, so the later export replaces the earlier.
    CheckupReport later = r;
    // Eight hours after 9:00 is 17:00 on the same day, and the name carries the date without the
    // time.
    later.date = r.date.addSecs(3600 * 8);
    EXPECT_EQ(CheckupReportExporter::fileName(later, us), CheckupReportExporter::fileName(r, us));
}
