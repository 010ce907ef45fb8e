// Writes a month of made-up history into the data folder ($XDG_DATA_HOME/Rurodida), ending now,
// for looking at the history pages with a full file: history-fixture [days].
#include "Core/Base/AppPaths.h"
#include "Tests/Support/HistoryFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const QString dir = AppPaths::dataDir();
    QDir().mkpath(dir);
    if (!writeFixtureHistory(dir, double(QDateTime::currentSecsSinceEpoch()), days)) {
        std::fprintf(stderr, "%s: could not write the history\n", qPrintable(dir));
        return 1;
    }
    std::printf("%s: %d days of history\n", qPrintable(dir), days);
    return 0;
}
