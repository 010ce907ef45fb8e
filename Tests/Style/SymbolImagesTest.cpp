// Every symbol the table names is embedded; an unknown name still draws something neutral.
#include "Views/Style/SymbolImages.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {
QStringList tableSymbols() {
    // The table sits in the source tree, found from the fixtures' folder: this file's own name
    // may be relative to wherever it was compiled (a compiler cache rewrites it so).
    QFile f(fixture("../../Views/Style/symbols.tsv"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith('#')) continue;
        out << line.section('\t', 0, 0);
    }
    return out;
}

int inkPixels(const QImage& img, QColor* sample = nullptr) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 200) {
                ++n;
                if (sample && qAlpha(img.pixel(x, y)) == 255) *sample = QColor(img.pixel(x, y));
            }
    return n;
}
} // namespace

TEST(SymbolImages, EveryTableEntryIsEmbedded) {
    const QStringList symbols = tableSymbols();
    ASSERT_GT(symbols.size(), 150);
    QStringList missing;
    for (const QString& s : symbols)
        if (!SymbolImages::has(s)) missing << s;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    // The names the shared components themselves draw.
    for (const char* s : {"info.circle", "info.circle.fill", "arrow.down", "arrow.up"})
        EXPECT_TRUE(SymbolImages::has(s)) << s;
}

// A symbol a screen names as a literal ("name: \"app\"", "symbol: \"timer\"") is in the table,
// so no screen shows the neutral placeholder for an icon it meant to draw.
TEST(SymbolImages, EveryLiteralTheScreensNameIsInTheTable) {
    const QStringList known = tableSymbols();
    const QString views = fixture("../../Views");
    const QRegularExpression literal(R"re((?:\bname|\bsymbol):\s*"([a-z0-9][a-z0-9.]*)")re");
    QStringList missing;
    int files = 0;
    QDirIterator it(views, {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        ++files;
        const QString text = QString::fromUtf8(f.readAll());
        for (const QRegularExpressionMatch& m : literal.globalMatch(text)) {
            const QString s = m.captured(1);
            // The component gallery shows the placeholder on purpose.
            if (s != "no.such.symbol" && !known.contains(s)) missing << QFileInfo(f).fileName() + ": " + s;
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

TEST(SymbolImages, DrawnInTheTint) {
    QColor seen;
    const QImage img = SymbolImages::render("cpu", QColor(255, 0, 0), QSize(48, 48));
    EXPECT_GT(inkPixels(img, &seen), 40);
    EXPECT_EQ(seen, QColor(255, 0, 0));
    EXPECT_FALSE(SymbolImages::svg("cpu", Qt::red).contains("currentColor"));
}

TEST(SymbolImages, UnknownNamesDrawTheNeutralGlyph) {
    for (const char* name : {"no.such.symbol", "", "../../etc/passwd", "cpu/../cpu"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SymbolImages::has(name));
        const QImage img = SymbolImages::render(name, Qt::black, QSize(48, 48));
        EXPECT_GT(inkPixels(img), 20); // never nothing
        EXPECT_EQ(img, SymbolImages::render("another.unknown", Qt::black, QSize(48, 48)));
    }
    // The image provider answers the same way, with the size asked for.
    SymbolImageProvider provider;
    QSize size;
    QImage img = provider.requestImage("no.such.symbol?color=%23336699", &size, QSize(20, 20));
    EXPECT_EQ(size, QSize(20, 20));
    EXPECT_GT(inkPixels(img), 5);
    img = provider.requestImage("fanblades.fill?color=%23ff0000&weight=2.3", &size, QSize(32, 32));
    QColor seen;
    EXPECT_GT(inkPixels(img, &seen), 20);
    EXPECT_EQ(seen, QColor(255, 0, 0));
}
