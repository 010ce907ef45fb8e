#pragma once
// The desktop's icon themes: which file draws an icon name at a size, found through the themes'
// index files, the themes they inherit, hicolor, and last the unthemed pixmaps. The index files
// are read through the named-file reader and an icon file is told apart without opening it, so
// nothing a user's icon folders hold (a FIFO, a link to a device) can hold the caller; the disk
// can all the same, so it runs on a worker. Not thread-safe: one worker owns an instance.
#include <QHash>
#include <QString>
#include <QStringList>

namespace Platform {

class IconThemes {
public:
    struct Options {
        QString theme;             // the user's theme; empty: hicolor alone
        QStringList folders;       // icon folders in lookup order
        QStringList pixmapFolders; // unthemed icons
        QStringList extensions = {QStringLiteral("png"), QStringLiteral("svg")};
    };
    explicit IconThemes(Options options);

    // The file that draws `name` at `size` pixels at `scale`; empty when none does. A name none
    // of the themes has is tried again without its last "-part" ("text-x-python", "text-x").
    QString find(const QString& name, int size, int scale = 1);

    // Index files larger than this are no theme's.
    static constexpr qint64 kMaxIndexBytes = 1 << 20;

private:
    struct Folder {
        QString name;
        enum Type { fixed, scalable, thresholded } type = thresholded;
        int size = 0, scale = 1, minSize = 0, maxSize = 0, threshold = 2;
        QStringList paths; // the folder under each icon folder that has it
        bool matches(int size, int scale) const;
        int distance(int size, int scale) const;
    };
    struct Theme {
        bool valid = false;
        QStringList parents;
        QList<Folder> folders;
    };
    const Theme& theme(const QString& name);
    QString inTheme(const QString& themeName, const QString& icon, int size, int scale, QStringList& visited);
    QString inFolders(const Theme& theme, const QString& icon, int size, int scale) const;
    QString unthemed(const QString& icon) const;

    Options m_options;
    QHash<QString, Theme> m_themes;
    QHash<QString, QString> m_found; // by "name size scale"
};

} // namespace Platform
