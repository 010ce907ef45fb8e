// The similar-photos finder over a seeded set of large JPEGs with planted groups (each a photo
// and its resized, quality-40 and brightened copies) among unrelated photos:
//   SimilarPhotosDriver FOLDER [COUNT GROUPS] — draws the set into FOLDER unless it is there,
//   runs the finder three times, prints the median wall time and how many planted groups were
//   found whole and alone.
#include "SimilarPhotoFinder.h"
#include "Tests/FileTools/PhotoFixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    // The folder setting goes to a settings file of the benchmark's own, never the user's.
    if (argc > 1) qputenv("XDG_CONFIG_HOME", QByteArray(argv[1]) + "/.config");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [COUNT GROUPS]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int planted = argc > 3 ? std::atoi(argv[3]) : 150;
    QDir().mkpath(folder);
    const QSize size(3000, 2000);
    int n = 0;
    for (int g = 0; g < planted && n < count; ++g) {
        const QString stem = QDir(folder).filePath(QString("g%1-").arg(g, 3, 10, QChar('0')));
        if (QFileInfo::exists(stem + "bright.jpg")) {
            n += 4;
            continue;
        }
        const QImage base = drawnPhoto(quint32(g + 1), size);
        base.save(stem + "base.jpg", "jpeg", 90);
        base.scaled(size / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(stem + "small.jpg", "jpeg", 90);
        base.save(stem + "q40.jpg", "jpeg", 40);
        brightened(base, 30).save(stem + "bright.jpg", "jpeg", 90);
        n += 4;
    }
    for (int i = 0; n < count; ++i, ++n) {
        const QString path = QDir(folder).filePath(QString("u%1.jpg").arg(i, 4, 10, QChar('0')));
        if (!QFileInfo::exists(path)) drawnPhoto(quint32(100000 + i), size).save(path, "jpeg", 90);
    }
    std::vector<double> times;
    int whole = 0;
    for (int run = 0; run < 3; ++run) {
        SimilarPhotoFinder f;
        f.setFolder(folder);
        QElapsedTimer t;
        t.start();
        f.scan();
        while (!f.scanned())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        times.push_back(double(t.nsecsElapsed()) / 1e9);
        whole = 0;
        for (const QVariant& g : f.groups()) {
            QStringList names;
            for (const QVariant& p : g.toList())
                names << QFileInfo(p.toMap()["path"].toString()).fileName().left(5);
            names.removeDuplicates();
            if (names.size() == 1 && names[0].startsWith('g') && g.toList().size() == 4)
                ++whole;
            else if (run == 2)
                std::printf("not a planted group: %s (%d photos)\n", qPrintable(names.join(' ')),
                            int(g.toList().size()));
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("photos %d, planted groups %d, found whole %d, median %.2f s (runs %.2f %.2f %.2f)\n", count,
                planted, whole, times[1], times[0], times[1], times[2]);
    return whole == planted ? 0 : 1;
}
