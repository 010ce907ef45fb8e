// A row's painted figures: each text stays inside its own cell (a long one is cut short), the
// second figure of a pair sits at the cell's end with the first before it, and the same figures
// handed again change nothing.
#include "Views/Processes/FigureCells.h"
#include "Core/Processes/KeyedListModel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

namespace {

// The columns [from, to) of an image that hold any drawn pixel.
std::pair<int, int> inked(const QImage& image) {
    int from = image.width(), to = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                from = std::min(from, x);
                to = std::max(to, x + 1);
            }
    return {from, to};
}

QImage painted(FigureCells& cells, const QVariantList& list) {
    cells.setCells(list);
    cells.setSize(QSizeF(cells.implicitWidth(), 24));
    QImage image(int(cells.implicitWidth()) + 40, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    cells.paint(&p);
    return image;
}

QVariantMap cell(const QString& text, double width, const QVariantMap& more = {}) {
    QVariantMap c{{"text", text}, {"width", width}, {"color", QColor(Qt::black)}};
    c.insert(more);
    return c;
}

} // namespace

TEST(FigureCells, TextsStayInTheirCells) {
    FigureCells cells;
    QFont font;
    font.setPixelSize(12);
    cells.setFont(font);
    cells.setSpacing(8);

    const QString longName = "a-user-name-far-too-long-for-its-column";
    for (const bool left : {true, false}) {
        const auto [from, to] = inked(painted(cells, {cell(longName, 60, {{"left", left}})}));
        EXPECT_GE(from, 0) << left;
        EXPECT_LE(to, 60) << "cut short, not spilling into the next cell: " << left;
    }

    // Right-aligned figures end at their cell's end; the second cell starts after the spacing.
    const QImage two = painted(cells, {cell("12.5", 50), cell("7", 30)});
    EXPECT_DOUBLE_EQ(cells.starts().value(1).toDouble(), 58);
    EXPECT_DOUBLE_EQ(cells.implicitWidth(), 88);
    EXPECT_GT(inked(two.copy(0, 0, 50, 24)).second, 40) << "the first figure reaches its cell's end";
    EXPECT_EQ(inked(two.copy(50, 0, 8, 24)).second, 0) << "nothing in the gap";

    // A pair: the second figure at the end, the first before it, neither over the other.
    QImage pair =
        painted(cells, {cell("1.2 MB/s", 130, {{"second", "3 KB/s"}, {"secondColor", QColor(Qt::red)}})});
    int lastBlack = -1, firstRed = pair.width();
    for (int y = 0; y < pair.height(); ++y)
        for (int x = 0; x < pair.width(); ++x) {
            const QRgb px = pair.pixel(x, y);
            if (qAlpha(px) < 128) continue;
            if (qRed(px) > 128 && qGreen(px) < 100)
                firstRed = std::min(firstRed, x);
            else if (qRed(px) < 100)
                lastBlack = std::max(lastBlack, x);
        }
    EXPECT_LT(lastBlack, firstRed);
    EXPECT_LE(inked(pair).second, 130);
}

// Rows share the texts they have laid out: one row's shortened text is not another's, whose
// cell is wide enough for all of it, nor one in another font.
TEST(FigureCells, RowsShareTextsOnlyOfTheSameWidthAndFont) {
    const QString text = "a-user-name-too-long-for-the-narrow-column";
    QFont font;
    font.setPixelSize(12);
    FigureCells narrow, wide, large;
    for (FigureCells* c : {&narrow, &wide})
        c->setFont(font);
    font.setPixelSize(18);
    large.setFont(font);
    const auto [nFrom, nTo] = inked(painted(narrow, {cell(text, 60, {{"left", true}})}));
    EXPECT_LE(nTo, 60);
    const auto [wFrom, wTo] = inked(painted(wide, {cell(text, 400, {{"left", true}})}));
    EXPECT_GT(wTo, 150) << "the whole text, not the narrow row's shortened one";
    const auto [lFrom, lTo] = inked(painted(large, {cell(text, 400, {{"left", true}})}));
    EXPECT_GT(lTo, wTo + 40) << "drawn in its own, larger font";
}

TEST(FigureCells, TheSameFiguresAgainChangeNothing) {
    FigureCells cells;
    QSignalSpy spy(&cells, &FigureCells::cellsChanged);
    const QVariantList list{cell("1.0", 40), cell("2 MB", 60)};
    cells.setCells(list);
    cells.setCells(QVariantList(list));
    EXPECT_EQ(spy.count(), 1);
    cells.setCells({cell("1.1", 40), cell("2 MB", 60)});
    EXPECT_EQ(spy.count(), 2);
}

TEST(FigureCells, ReadsItsRowOfAModelAndFollowsOnlyThatRowsCells) {
    struct Rec {
        int key = 0;
        QString text;
        bool operator==(const Rec&) const = default;
    };
    KeyedList<Rec, int> list(
        [](const Rec& r) { return r.key; },
        [](const Rec& r) {
            return QVariantMap{
                {"cells", QVariantList{QVariantMap{{"text", r.text}, {"width", 40}, {"color", 1}}}},
                {"other", r.key}};
        },
        QStringList{"cells", "other"});
    list.update({{1, "1.0"}, {2, "2.0"}});
    FigureCells cells;
    cells.setPalette({QColor(Qt::black), QColor(Qt::red)});
    QSignalSpy spy(&cells, &FigureCells::cellsChanged);
    cells.setModel(&list);
    cells.setRole(list.roleOf("cells"));
    cells.setRow(1);
    ASSERT_EQ(cells.cells().size(), 1);
    EXPECT_EQ(cells.cells()[0].toMap().value("text").toString(), "2.0");
    spy.clear();

    list.update({{1, "1.5"}, {2, "2.0"}}); // another row
    EXPECT_EQ(spy.count(), 0);
    list.update({{1, "1.5"}, {2, "2.5"}});
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(cells.cells()[0].toMap().value("text").toString(), "2.5");
    cells.setRow(0); // the pool hands it another row
    EXPECT_EQ(cells.cells()[0].toMap().value("text").toString(), "1.5");

    // A colour given as a number is drawn from the palette.
    cells.setSize(QSizeF(cells.implicitWidth(), 24));
    QImage image(int(cells.implicitWidth()), 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    cells.paint(&p);
    p.end();
    int red = 0, other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) < 200) continue;
            (qRed(px) > 200 && qGreen(px) < 60 ? red : other)++;
        }
    EXPECT_GT(red, 0);
    EXPECT_EQ(other, 0);
}
